// A file that replaces another in one step: written whole under a temporary name in the
// same directory and flushed to disk, then renamed over the old name, so that a reader
// opens either the old file or the new one, never part of one.
#pragma once

#include <string>

namespace quilan::dirtool {

class PendingFile {
 public:
  // `like` names the file it will replace: the new one takes its permissions, or those
  // of a newly made file when there is none.
  PendingFile(const std::string& dir, const std::string& bytes, const std::string& like);
  ~PendingFile();  // removes the file unless it was put in place
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  const std::string& name() const { return name_; }  // within the directory

  // Renames it to `target` and flushes the directory; false with error() set otherwise.
  bool put_in_place(const std::string& target);

 private:
  std::string dir_, name_, error_;
  bool placed_ = false;
};

}  // namespace quilan::dirtool
