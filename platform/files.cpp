#include "platform/files.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos_path.h"

namespace quilan {
namespace {

TableReadWatcher watcher;

// A whole-file read lock, taken without waiting. Open file description locks belong to
// this open alone; where the kernel lacks them, a POSIX record lock does the same job for
// a program that opens each table once. A file system that has no locks at all is like
// DOS without SHARE: the open is granted. Only a lock that another program holds counts
// as a refusal.
bool share_for_reading(int fd) {
  struct flock lock {};
  lock.l_type = F_RDLCK;
  lock.l_whence = SEEK_SET;
  if (fcntl(fd, F_OFD_SETLK, &lock) == 0) return true;
  if (errno == EINVAL) {
    lock = {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    if (fcntl(fd, F_SETLK, &lock) == 0) return true;
  }
  return errno != EAGAIN && errno != EACCES;
}

// Opened without blocking so that a FIFO or device under a table's name cannot hang the
// open; anything but a regular file is refused.
int open_regular_file(const char* path) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

int open_table(const char* dos_name, const char* base) {
  const auto path = resolve_dos_path(dos_name, base);
  if (!path) return -1;
  const int fd = open_regular_file(path->c_str());
  if (fd < 0) return -1;
  if (!share_for_reading(fd)) {
    close(fd);
    return -1;
  }
  return fd;
}

std::size_t read_table(int handle, void* dest, std::size_t count) {
  if (watcher) watcher(handle, static_cast<long>(lseek(handle, 0, SEEK_CUR)), count);
  auto* bytes = static_cast<char*>(dest);
  std::size_t delivered = 0;
  while (delivered < count) {
    const ssize_t n = read(handle, bytes + delivered, count - delivered);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    delivered += static_cast<std::size_t>(n);
  }
  return delivered;
}

void seek_table(int handle, long offset) {
  if (offset < 0)
    seek_table_end(handle);
  else
    lseek(handle, offset, SEEK_SET);
}

void seek_table_end(int handle) {
  lseek(handle, 0, SEEK_END);
}

bool table_at_end(int handle) {
  struct stat info;
  const off_t at = lseek(handle, 0, SEEK_CUR);
  return at < 0 || fstat(handle, &info) != 0 || at >= info.st_size;
}

void close_table(int handle) {
  if (handle >= 0) close(handle);
}

void watch_table_reads(TableReadWatcher w) {
  watcher = std::move(w);
}

}  // namespace quilan
