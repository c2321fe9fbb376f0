// A file that exists only in this process's memory, so that nothing is left on disk however
// the process ends, and that other code opens by a path like any file.
#pragma once

#include <string>
#include <string_view>

namespace quilan {

class MemoryFile {
 public:
  // An anonymous file named `name` (for the system's listings alone) holding `bytes`;
  // ok() is false when the system has no memory or no such files to give.
  MemoryFile(const char* name, std::string_view bytes);
  ~MemoryFile();
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  bool ok() const { return fd_ >= 0; }
  // The path by which this process opens the file, from its start, while it lasts.
  std::string path() const;

 private:
  int fd_;
};

}  // namespace quilan
