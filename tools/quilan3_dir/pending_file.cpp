#include "tools/quilan3_dir/pending_file.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace quilan::dirtool {
namespace {

mode_t mode_for(const std::string& like) {
  struct stat info;
  if (stat(like.c_str(), &info) == 0) return info.st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool write_all(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool sync_directory(const std::string& dir) {
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = fsync(fd) == 0 || errno == EINVAL;  // some file systems cannot
  close(fd);
  return synced;
}

}  // namespace

PendingFile::PendingFile(const std::string& dir, const std::string& bytes, const std::string& like)
    : dir_(dir) {
  std::string path = dir + "/.quilan3-dir-XXXXXX";
  const int fd = mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0) {
    error_ = dir + ": cannot make a file there: " + std::strerror(errno);
    return;
  }
  name_ = path.substr(dir.size() + 1);
  if (fchmod(fd, mode_for(like)) != 0 || !write_all(fd, bytes) || fsync(fd) != 0)
    error_ = path + ": cannot be written: " + std::strerror(errno);
  if (close(fd) != 0 && error_.empty())
    error_ = path + ": cannot be written: " + std::strerror(errno);
}

PendingFile::~PendingFile() {
  if (!placed_ && !name_.empty()) std::remove((dir_ + "/" + name_).c_str());
}

bool PendingFile::put_in_place(const std::string& target) {
  if (std::rename((dir_ + "/" + name_).c_str(), target.c_str()) != 0) {
    error_ = target + ": cannot be replaced: " + std::strerror(errno);
    return false;
  }
  placed_ = true;
  if (!sync_directory(dir_)) {
    error_ = dir_ + ": cannot be flushed to disk: " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace quilan::dirtool
