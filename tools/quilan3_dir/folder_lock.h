// One build at a time in a printer directory's folder, and what the folder lets a build do.
#pragma once

#include <string>

namespace quilan::dirtool {

// An exclusive lock on the folder itself (no file is left in it), waited for at most
// `wait_seconds`, held for as long as the object lives.
class FolderLock {
 public:
  // Waits up to `wait_seconds` for the folder's lock; held() says whether it was taken.
  FolderLock(const std::string& folder, int wait_seconds);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  bool held() const { return fd_ >= 0; }
  const std::string& error() const { return error_; }

 private:
  int fd_ = -1;
  std::string error_;
};

// Removes the pending files of builds that were killed; only under the folder's lock,
// where no other build has one.
void remove_stale_pending_files(const std::string& folder);

// Whether this process may make and rename files in the folder.
bool may_write_folder(const std::string& folder);
// Whether the folder is sticky and the file in it another user's, so that only its owner
// (or the folder's) may rename over it.
bool sticky_and_not_ours(const std::string& folder, const std::string& file);

}  // namespace quilan::dirtool
