#include "tools/file_backend/append.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr size_t CHUNK = 65536;
// How messages name the target: cupsd shows the last one on the queue to every user, so
// it never names one user's path.
constexpr const char* TARGET = "the capture file";
// A capture file the backend makes is its owner's alone.
constexpr mode_t NEW_FILE_MODE = 0600;

// Why a write failed, as a user acts on it: out of space, of quota or past the largest
// file, it is a full file system.
std::string reason(const std::string& what, int error) {
  if (error == ENOSPC || error == EDQUOT || error == EFBIG)
    return what + ": the file system is full";
  return what + ": " + std::strerror(error);
}

// Whether two looks at a path saw the same file, not one put in its place between them.
bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Opens the target for appending: a new file exclusively, an existing regular file without
// following a link, and a link only when its owner is the one who follows it.
int open_target(const std::string& path, std::string& error) {
  const char* name = path.c_str();
  for (int attempt = 0; attempt < 2; ++attempt) {
    struct stat before {};
    if (lstat(name, &before) != 0) {
      if (errno != ENOENT) {
        error = reason(TARGET, errno);
        return -1;
      }
      int fd = open(name, O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    NEW_FILE_MODE);
      if (fd >= 0 || errno != EEXIST) {
        if (fd < 0) error = reason(TARGET, errno);
        return fd;
      }
      continue;  // made by someone else meanwhile: look again
    }
    const bool link = S_ISLNK(before.st_mode);
    if (link && before.st_uid != geteuid()) {
      error = std::string(TARGET) + ": a symbolic link of another user";
      return -1;
    }
    if (!link && !S_ISREG(before.st_mode)) {
      error = std::string(TARGET) + ": not a regular file";
      return -1;
    }
    int flags = O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = open(name, link ? flags : flags | O_NOFOLLOW);
    if (fd < 0) {
      error = reason(TARGET, errno);
      return -1;
    }
    struct stat opened {};
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) ||
        (!link && !same_file(before, opened))) {
      close(fd);
      error = std::string(TARGET) + ": not a regular file";
      return -1;
    }
    return fd;
  }
  error = std::string(TARGET) + ": changed while it was opened";
  return -1;
}

bool write_all(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::string append_document(int input, const std::string& path,
                            const std::function<std::string()>& input_ended) {
  if (path.empty() || path[0] != '/') return std::string(TARGET) + " is not an absolute path";
  std::string error;
  int fd = open_target(path, error);
  if (fd < 0) return error;
  struct stat at_start {};
  fstat(fd, &at_start);
  char buffer[CHUNK];
  for (;;) {
    ssize_t n = read(input, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = reason("the document", errno);
      break;
    }
    if (n == 0) {
      if (input_ended) error = input_ended();
      if (error.empty() && fsync(fd) != 0 && errno != EINVAL) error = reason(TARGET, errno);
      break;
    }
    if (!write_all(fd, buffer, static_cast<size_t>(n))) {
      error = reason(TARGET, errno);
      break;
    }
  }
  if (!error.empty() && ftruncate(fd, at_start.st_size) != 0)
    error += " (and the part written could not be taken back)";
  if (close(fd) != 0 && error.empty()) {
    error = reason(TARGET, errno);
    if (truncate(path.c_str(), at_start.st_size) != 0)
      error += " (and the part written could not be taken back)";
  }
  return error;
}
