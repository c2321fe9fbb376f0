/*
 * Checks, reads, replaces and locks the files that hold a user's settings. New content is written
 * to a temporary file first and takes the target's place only at commit(), so a failure before
 * that leaves the old file as it was. A lock lasts as long as its object, which must therefore
 * outlive the reading and the commit it guards. Failures are reported as text, and an empty text
 * means success.
 */
#include "safe_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "printable.h"

namespace quilan::netutils {
namespace {

// How long a utility waits for another one to finish changing the same user's settings:
// each holds the lock for one exchange with the server and two renames.
constexpr std::chrono::seconds kLockWait{10};
constexpr std::chrono::milliseconds kLockPoll{5};
constexpr const char* kLockName = "lock";

std::string shown(const std::filesystem::path& path) {
  return printable(path.string());
}

// The reason comes from errno, so nothing that may change it can run between the failing call and
// this one.
std::string failed(const char* doing, const std::filesystem::path& path) {
  return "cannot " + std::string(doing) + " " + shown(path) + ": " + std::strerror(errno);
}

// The folder's owner and mode, seen without following a link: empty when it may hold this
// user's settings.
std::string folder_error(const std::filesystem::path& folder) {
  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0) return failed("use", folder);
  if (!S_ISDIR(info.st_mode)) return shown(folder) + " is not a folder";
  if (info.st_uid != geteuid()) return shown(folder) + " belongs to another user";
  // Others may read the folder but not write to it: mode 0755 passes, 0775 is refused.
  if (info.st_mode & (S_IWGRP | S_IWOTH)) return shown(folder) + " may be changed by other users";
  return "";
}

}  // namespace

std::string private_folder(const std::filesystem::path& folder) {
  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0 && errno == ENOENT) {
    // Missing parents are made first, from the top down: with only a present, a/b/c makes b and
    // then c. The root is its own parent, which ends the recursion.
    if (folder.has_parent_path() && folder.parent_path() != folder) {
      struct stat parent {};
      if (stat(folder.parent_path().c_str(), &parent) != 0 && errno == ENOENT)
        if (const std::string error = private_folder(folder.parent_path()); !error.empty())
          return error;
    }
    // Whatever the umask takes, the folder is made 0700; the utilities make no file in
    // another thread meanwhile.
    const mode_t umask_before = umask(077);
    const int made = mkdir(folder.c_str(), 0700);
    const int error = errno;
    umask(umask_before);
    errno = error;
    // EEXIST means another process made the folder after the lstat, so it is judged below like one
    // that was there before.
    if (made != 0 && errno != EEXIST) return failed("make", folder);
  }
  return folder_error(folder);
}

// The caller passes error empty, since text already in it would count as a failure.
std::optional<std::string> read_regular(const std::filesystem::path& file, std::size_t max_bytes,
                                        std::string& error) {
  // O_NONBLOCK keeps the open from waiting on a FIFO with no writer, and O_NOFOLLOW turns a link
  // into ELOOP.
  const int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) return std::string();
  if (fd < 0) {
    error = errno == ELOOP ? shown(file) + " is a symbolic link" : failed("read", file);
    return std::nullopt;
  }
  struct stat info {};
  std::optional<std::string> bytes;
  // The open descriptor is examined, not the path, so the file checked is the file read.
  if (fstat(fd, &info) != 0) {
    error = failed("read", file);
  } else if (!S_ISREG(info.st_mode)) {
    error = shown(file) + " is not a regular file";
  } else if (static_cast<std::uintmax_t>(info.st_size) > max_bytes) {
    error = shown(file) + " is larger than " + std::to_string(max_bytes) + " bytes";
  } else {
    // One byte more than the limit shows a file that grew after the size check: with a limit of
    // 100, a 101st byte refuses it.
    std::string text(max_bytes + 1, '\0');
    std::size_t got = 0;
    for (ssize_t n; got < text.size(); got += static_cast<std::size_t>(n)) {
      n = read(fd, text.data() + got, text.size() - got);
      if (n < 0 && errno == EINTR) n = 0;
      if (n <= 0) {
        if (n < 0) error = failed("read", file);
        break;
      }
    }
    if (error.empty() && got > max_bytes)
      error = shown(file) + " is larger than " + std::to_string(max_bytes) + " bytes";
    text.resize(got);
    if (error.empty()) bytes = std::move(text);
  }
  close(fd);
  return bytes;
}

PendingFile::PendingFile(const std::filesystem::path& target, const std::string& bytes)
    : target_(target) {
  // The temporary file lies in the target's folder, since rename cannot cross file systems.
  std::string name = target.string() + ".XXXXXX";
  // mkstemp creates the file exclusively, mode 0600, and never through a link.
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    error_ = failed("write a new file beside", target);
    return;
  }
  // Set as soon as the file exists, so that the destructor removes it after a failed write too.
  temporary_ = name;
  std::size_t done = 0;
  for (ssize_t n; done < bytes.size(); done += static_cast<std::size_t>(n)) {
    n = write(fd, bytes.data() + done, bytes.size() - done);
    // An interrupted write counts as 0 bytes, so the same bytes are tried again.
    if (n < 0 && errno == EINTR) n = 0;
    if (n < 0) break;
  }
  // The bytes must reach the disk before the rename, or a crash could leave the target's name on
  // incomplete content.
  if (done < bytes.size() || fsync(fd) != 0) error_ = failed("write", target);
  if (close(fd) != 0 && error_.empty()) error_ = failed("write", target);
}

PendingFile::~PendingFile() {
  if (!temporary_.empty()) unlink(temporary_.c_str());
}

std::string PendingFile::commit() {
  if (!error_.empty()) return error_;
  if (rename(temporary_.c_str(), target_.c_str()) != 0) return failed("replace", target_);
  // The temporary name is gone after the rename, so the destructor has nothing to remove.
  temporary_.clear();
  return "";
}

SettingsLock::SettingsLock(const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / kLockName;
  fd_ = open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  struct stat info {};
  if (fd_ < 0 || fstat(fd_, &info) != 0) {
    error_ = failed("open the lock", file);
    return;
  }
  if (!S_ISREG(info.st_mode) || info.st_uid != geteuid()) {
    error_ = shown(file) + " is not a lock file of this user";
    return;
  }
  const auto end = std::chrono::steady_clock::now() + kLockWait;
  // A blocking flock could wait without end, so the lock is tried again every kLockPoll until
  // kLockWait has passed.
  while (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() > end) {
      error_ = errno == EWOULDBLOCK
                   ? "another utility kept the print settings locked (" + shown(file) + ") for " +
                         std::to_string(kLockWait.count()) + " s"
                   : failed("lock", file);
      return;
    }
    std::this_thread::sleep_for(kLockPoll);
  }
}

SettingsLock::~SettingsLock() {
  // Closing releases the lock. The file stays, because removing it would let one process lock the
  // old file and another a new one of the same name.
  if (fd_ >= 0) close(fd_);
}

}  // namespace quilan::netutils
