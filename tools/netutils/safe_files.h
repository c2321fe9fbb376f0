// Files of one user in folders of their own: folders made 0700 and refused when another
// user could change them, files read only when they are regular, and new contents written
// beside the target under a name nobody can plant, then renamed into place.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quilan::netutils {

// Makes `folder` (and missing parents, each 0700 whatever the umask) or checks it: empty
// when it is a real folder of this user that no other may write, else why not.
std::string private_folder(const std::filesystem::path& folder);

// The bytes of `file`: empty when it does not exist; nullopt, with the reason in `error`,
// when it is not a regular file (a FIFO, a device, a folder, a link), cannot be read or is
// longer than `max_bytes`. Never waits on what it opens.
std::optional<std::string> read_regular(const std::filesystem::path& file, std::size_t max_bytes,
                                        std::string& error);

// `bytes` written and flushed to a new file beside `target`, created exclusively, until
// commit() renames it onto the target; the destructor removes it when it was not.
class PendingFile {
 public:
  PendingFile(const std::filesystem::path& target, const std::string& bytes);
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  // Empty when the file is written, else why not.
  const std::string& error() const { return error_; }
  // Renames the file onto the target: empty when done, else why not.
  std::string commit();

 private:
  std::filesystem::path target_, temporary_;
  std::string error_;
};

// The exclusive lock of one user's print settings: a lock file in the user's state folder,
// held until destroyed. error() is empty once it is held.
class SettingsLock {
 public:
  explicit SettingsLock(const std::filesystem::path& folder);
  ~SettingsLock();
  SettingsLock(const SettingsLock&) = delete;
  SettingsLock& operator=(const SettingsLock&) = delete;

  const std::string& error() const { return error_; }

 private:
  int fd_ = -1;
  std::string error_;
};

}  // namespace quilan::netutils
