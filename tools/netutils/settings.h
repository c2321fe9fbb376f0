// A change to one user's print settings as one transaction: under the user's lock, the
// record and lpoptions are read, changed in memory, and written together or not at all.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "capture_state.h"
#include "lpoptions.h"
#include "safe_files.h"

namespace quilan::netutils {

// The files of the user's settings: the record under the state folder, and the lpoptions
// libcups reads, ~/.cups/lpoptions.
struct SettingsFiles {
  std::filesystem::path record, lpoptions;
};

// The files by XDG_STATE_HOME and HOME, or the reason there are none.
std::optional<SettingsFiles> settings_files(std::string& error);

// Empty when lpoptions may be left to libcups to read (it is missing or a regular file),
// else why not: libcups would wait on a FIFO for ever.
std::string lpoptions_error(const SettingsFiles& files);

// The record for reading only: none when the state folder does not exist yet; nullopt,
// with the reason in `error`, when the folder is not the user's own.
std::optional<CaptureRecord> read_record(const SettingsFiles& files, std::string& error);

class SettingsChange {
 public:
  // Makes the folders (0700) as needed, takes the user's lock and reads both files.
  explicit SettingsChange(const SettingsFiles& files);
  // Empty when the change may go ahead, else why not (nothing has been changed).
  const std::string& error() const { return error_; }

  CaptureRecord record;
  Lpoptions lpoptions{""};

  // Writes both files as they now stand: empty when both are replaced, else why not, with
  // both left as they were.
  std::string commit();

 private:
  SettingsFiles files_;
  std::unique_ptr<SettingsLock> lock_;
  std::string old_record_;
  bool had_record_ = false;
  std::string error_;
};

}  // namespace quilan::netutils
