// A file that replaces another in one step: written whole under a temporary name beside
// the file it replaces and flushed to disk, then renamed over it, so that a reader opens
// either the old file or the new one, never part of one.
#pragma once

#include <optional>
#include <string>

namespace quilan::dirtool {

// The temporary files are named so: a build that holds the folder's lock removes any
// left by a build that was killed.
inline constexpr const char* kPendingPrefix = ".quilan3-dir-";

// The permissions of a file that replaces none, whatever the umask: the menu reads the
// tables as every user.
inline constexpr unsigned kReadableByAllMode = 0644;

// The folder a file is in: "." for a bare name.
std::string folder_of(const std::string& file);

class PendingFile {
 public:
  // `target` is the file it will replace, a symbolic link already followed to the file it
  // names: the new file is made in the target's folder and takes its permissions, owner
  // and group where the system allows (kReadableByAllMode when there is none).
  PendingFile(const std::string& target, const std::string& bytes);
  ~PendingFile();  // removes the file unless it was put in place
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  const std::string& folder() const { return folder_; }
  const std::string& name() const { return name_; }  // within the folder
  const std::string& target() const { return target_; }

  // Renames it to the target and flushes the folder; false with error() set otherwise.
  bool put_in_place();

 private:
  std::string target_, folder_, name_, error_;
  bool placed_ = false;
};

// Puts `first` (which replaces `first_target`) and then `second` in place. When `second`
// cannot be replaced after all, the old first file goes back (or the new one away, when
// there was none), so that the folder holds the old pair. None when both are in place,
// else what went wrong and what the folder holds (`what` names the pair: "tables").
std::optional<std::string> replace_pair(PendingFile& first, const std::string& first_target,
                                        PendingFile& second, const char* what);

// Removes the pending files that exist when one of SIGINT, SIGTERM, SIGHUP or SIGQUIT
// arrives, then ends the process by that signal.
void remove_pending_files_on_signals();

}  // namespace quilan::dirtool
