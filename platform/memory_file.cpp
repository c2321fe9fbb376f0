/*
 * Fills an anonymous memory file and owns its descriptor, which path() names through /proc and the
 * destructor closes.
 */
#include "platform/memory_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>

namespace quilan {

MemoryFile::MemoryFile(const char* name, std::string_view bytes)
    : fd_(memfd_create(name, MFD_CLOEXEC)) {
  for (std::size_t at = 0; fd_ >= 0 && at < bytes.size();) {
    // A write may take only part of the bytes; the next resumes at `at`.
    const ssize_t wrote = write(fd_, bytes.data() + at, bytes.size() - at);
    if (wrote > 0) {
      at += static_cast<std::size_t>(wrote);
    } else if (wrote < 0 && errno == EINTR) {
      continue;
    } else {
      close(fd_);
      // Makes ok() false and keeps the destructor from closing the descriptor again.
      fd_ = -1;
    }
  }
}

MemoryFile::~MemoryFile() {
  if (fd_ >= 0) close(fd_);
}

std::string MemoryFile::path() const {
  return "/proc/self/fd/" + std::to_string(fd_);
}

}  // namespace quilan
