#include "settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "printable.h"

namespace quilan::netutils {
namespace {

// lpoptions as people and libcups write it is a few lines a queue; this is far beyond.
constexpr std::size_t kMaxLpoptionsBytes = 1024 * 1024;

// Empty when `file` is missing or a regular file, else why it may not be replaced.
std::string replaceable(const std::filesystem::path& file) {
  struct stat info {};
  if (lstat(file.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return "";
  return printable(file.string()) + " is not a regular file";
}

}  // namespace

std::optional<SettingsFiles> settings_files(std::string& error) {
  const auto record = state_file();
  const char* home = std::getenv("HOME");
  if (!record || !home || *home != '/') {
    error = kNoStateFile;
    return std::nullopt;
  }
  return SettingsFiles{*record, std::filesystem::path(home) / ".cups" / "lpoptions"};
}

std::string lpoptions_error(const SettingsFiles& files) {
  return replaceable(files.lpoptions);
}

std::optional<CaptureRecord> read_record(const SettingsFiles& files, std::string& error) {
  const std::filesystem::path folder = files.record.parent_path();
  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0) return CaptureRecord{};
  if (error = private_folder(folder); !error.empty()) return std::nullopt;
  return load_record(files.record);
}

SettingsChange::SettingsChange(const SettingsFiles& files) : files_(files) {
  for (const auto& folder : {files.record.parent_path(), files.lpoptions.parent_path()})
    if (error_ = private_folder(folder); !error_.empty()) return;
  lock_ = std::make_unique<SettingsLock>(files.record.parent_path());
  if (error_ = lock_->error(); !error_.empty()) return;
  for (const auto& file : {files.record, files.lpoptions})
    if (error_ = replaceable(file); !error_.empty()) return;
  const auto stored = read_regular(files.record, kMaxRecordBytes, error_);
  if (!stored) return;
  struct stat info {};
  had_record_ = lstat(files.record.c_str(), &info) == 0;
  old_record_ = *stored;
  record = parse_record(old_record_);
  const auto options = read_regular(files.lpoptions, kMaxLpoptionsBytes, error_);
  if (!options) return;
  lpoptions = Lpoptions(*options);
}

std::string SettingsChange::commit() {
  if (!error_.empty()) return error_;
  PendingFile new_record(files_.record, record_text(record));
  PendingFile new_lpoptions(files_.lpoptions, lpoptions.text());
  for (const PendingFile* file : {&new_record, &new_lpoptions})
    if (!file->error().empty()) return file->error();
  if (std::string error = new_record.commit(); !error.empty()) return error;
  if (std::string error = new_lpoptions.commit(); !error.empty()) {
    // Both folders were checked and both files written; should this rename still fail,
    // the record goes back to what it said.
    if (!had_record_)
      unlink(files_.record.c_str());
    else
      PendingFile(files_.record, old_record_).commit();
    return error;
  }
  return "";
}

}  // namespace quilan::netutils
