/*
 * Serialises builds through an flock on the folder's own descriptor, and answers what the process
 * may do in that folder. The constructor polls until it gets the lock, fails or runs out of time,
 * and leaves either a descriptor or an error text behind.
 */
#include "tools/quilan3_dir/folder_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "tools/quilan3_dir/pending_file.h"

namespace quilan::dirtool {
namespace {

constexpr auto kPoll = std::chrono::milliseconds(20);
// mkostemp's six characters after the prefix.
constexpr std::size_t kPendingNameLength = std::char_traits<char>::length(kPendingPrefix) + 6;

}  // namespace

FolderLock::FolderLock(const std::string& folder, int wait_seconds) {
  const std::string& path = folder;
  // O_CLOEXEC keeps the descriptor out of programs started meanwhile, which would otherwise hold
  // the lock on after this object is gone.
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error_ = path + ": cannot be opened: " + std::strerror(errno);
    return;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(wait_seconds);
  // The deadline is looked at only after a failed try, so a wait of 0 still makes one attempt. An
  // interrupted call counts as a busy lock and is retried.
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) {
      error_ = path + ": cannot be locked: " + std::strerror(errno);
      close(fd);
      return;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      error_ = "another build holds " + path + " (waited " + std::to_string(wait_seconds) + " s)";
      close(fd);
      return;
    }
    std::this_thread::sleep_for(kPoll);
  }
  fd_ = fd;
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) close(fd_);  // the lock goes with the descriptor
}

void remove_stale_pending_files(const std::string& folder) {
  std::error_code failed;
  for (const auto& entry : std::filesystem::directory_iterator(folder, failed)) {
    const std::string name = entry.path().filename().string();
    // Both length and prefix must match, so a longer name that merely begins with the prefix is
    // kept.
    if (name.size() == kPendingNameLength && name.rfind(kPendingPrefix, 0) == 0 &&
        entry.is_regular_file(failed))
      std::filesystem::remove(entry.path(), failed);
  }
}

bool may_write_folder(const std::string& folder) {
  return access(folder.c_str(), W_OK | X_OK) == 0;
}

bool sticky_and_not_ours(const std::string& folder, const std::string& file) {
  struct stat dir, info;
  // lstat, because a rename replaces a symbolic link itself and not its target. A missing file
  // gives false: there is nothing to replace.
  if (stat(folder.c_str(), &dir) != 0 || lstat(file.c_str(), &info) != 0) return false;
  const uid_t us = geteuid();
  return (dir.st_mode & S_ISVTX) && us != 0 && info.st_uid != us && dir.st_uid != us;
}

}  // namespace quilan::dirtool
