#include "tools/quilan3_dir/pending_file.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/quilan3_dir/text.h"

namespace quilan::dirtool {
namespace {

// The paths of the pending files, for the signal handler: fixed storage, since the
// handler may neither allocate nor take a lock.
constexpr int kMostPending = 4;
constexpr std::size_t kLongestPath = 4096;
char pending_paths[kMostPending][kLongestPath];
volatile sig_atomic_t pending_in_use[kMostPending];
constexpr int kCleanedSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The handler: removes the pending files, then ends the process by the same signal.
void remove_and_end(int signal) {
  for (int n = 0; n < kMostPending; ++n)
    if (pending_in_use[n]) unlink(pending_paths[n]);
  ::signal(signal, SIG_DFL);
  raise(signal);
}

// Puts a pending file where the handler finds it.
void remember(const std::string& path) {
  if (path.size() >= kLongestPath) return;
  for (int n = 0; n < kMostPending; ++n) {
    if (pending_in_use[n]) continue;
    std::memcpy(pending_paths[n], path.c_str(), path.size() + 1);
    pending_in_use[n] = 1;
    return;
  }
}

// Takes a pending file out of the handler's reach, once it is in place or removed.
void forget(const std::string& path) {
  for (int n = 0; n < kMostPending; ++n)
    if (pending_in_use[n] && path == pending_paths[n]) pending_in_use[n] = 0;
}

// Gives the new file the old one's owner, group and permissions, as far as allowed: an
// owner that is not ours needs privilege, a group needs membership; the permissions come
// last, since a change of owner clears the set-id bits.
bool take_on(int fd, const std::string& target) {
  struct stat info;
  if (stat(target.c_str(), &info) == 0) {
    // When neither is allowed the file stays ours, as any file we make.
    [[maybe_unused]] const bool taken = fchown(fd, info.st_uid, info.st_gid) == 0 ||
                                        fchown(fd, static_cast<uid_t>(-1), info.st_gid) == 0;
    return fchmod(fd, info.st_mode & 07777) == 0;
  }
  return fchmod(fd, kReadableByAllMode) == 0;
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

// Makes a rename in the folder durable; a file system that cannot sync folders passes.
bool sync_directory(const std::string& dir) {
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = fsync(fd) == 0 || errno == EINVAL;  // some file systems cannot
  close(fd);
  return synced;
}

}  // namespace

PendingFile::PendingFile(const std::string& target, const std::string& bytes)
    : target_(target), folder_(folder_of(target)) {
  std::string path = folder_;
  path += '/';
  path += kPendingPrefix;
  path += "XXXXXX";
  // The cleaning signals wait while the file is made and its name remembered: a signal
  // between the two would leave a file the handler does not know of.
  sigset_t cleaned, before;
  sigemptyset(&cleaned);
  for (int s : kCleanedSignals) sigaddset(&cleaned, s);
  sigprocmask(SIG_BLOCK, &cleaned, &before);
  const int fd = mkostemp(path.data(), O_CLOEXEC);
  const int error = errno;
  if (fd >= 0) remember(path);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  errno = error;
  if (fd < 0) {
    error_ = folder_ + ": cannot make a file there: " + std::strerror(errno);
    return;
  }
  name_ = path.substr(folder_.size() + 1);
  if (!take_on(fd, target) || !write_all(fd, bytes) || fsync(fd) != 0)
    error_ = path + ": cannot be written: " + std::strerror(errno);
  if (close(fd) != 0 && error_.empty())
    error_ = path + ": cannot be written: " + std::strerror(errno);
}

PendingFile::~PendingFile() {
  if (placed_ || name_.empty()) return;
  const std::string path = folder_ + "/" + name_;
  std::remove(path.c_str());
  forget(path);
}

bool PendingFile::put_in_place() {
  const std::string path = folder_ + "/" + name_;
  if (std::rename(path.c_str(), target_.c_str()) != 0) {
    error_ = target_ + ": cannot be replaced: " + std::strerror(errno);
    return false;
  }
  placed_ = true;
  forget(path);
  if (!sync_directory(folder_)) {
    error_ = folder_ + ": cannot be flushed to disk: " + std::strerror(errno);
    return false;
  }
  return true;
}

void remove_pending_files_on_signals() {
  struct sigaction action {};
  action.sa_handler = remove_and_end;
  sigemptyset(&action.sa_mask);
  for (int s : kCleanedSignals) sigaddset(&action.sa_mask, s);
  for (int s : kCleanedSignals) sigaction(s, &action, nullptr);
}

std::string folder_of(const std::string& file) {
  const std::filesystem::path folder = std::filesystem::path(file).parent_path();
  return folder.empty() ? std::string(1, '.') : folder.string();
}

namespace {

// What a target holds before it is replaced, to put back; none when there is nothing.
std::optional<std::string> old_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

std::optional<std::string> replace_pair(PendingFile& first, const std::string& first_target,
                                        PendingFile& second, const char* what) {
  const std::string name = std::filesystem::path(first_target).filename().string();
  const auto before = old_bytes(first_target);
  std::optional<PendingFile> old_first;
  if (before) {
    old_first.emplace(first_target, *before);
    if (!old_first->ok())
      return cat({shown(old_first->error()), "; nothing written: the old ", shown(name),
                  " could not be kept to put back"});
  }
  if (!first.put_in_place()) return shown(first.error()) + "; nothing written";
  if (second.put_in_place()) return std::nullopt;
  if (old_first ? old_first->put_in_place() : std::remove(first_target.c_str()) == 0)
    return cat({shown(second.error()), "; ", shown(name),
                " is as it was: the folder holds its old ", what});
  return cat({shown(second.error()), "; the old ", shown(name),
              " could not be put back: the folder holds the new one beside the old ",
              shown(std::filesystem::path(second.target()).filename().string())});
}

}  // namespace quilan::dirtool
