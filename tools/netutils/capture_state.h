// What the utilities did and what they were asked for that the print system cannot do:
// one small file under the user's state directory, shared by capture, endcap and pconsole.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quilan::netutils {

struct Option {
  std::string name, value;
  bool operator==(const Option&) const = default;
};

struct CaptureRecord {
  std::string queue;             // the destination capture made the user's default
  std::vector<Option> applied;   // the options it set on that destination
  std::vector<Option> prior;     // the values those options had there before it
  std::vector<Option> recorded;  // choices kept here only, with no meaning to the server
  std::string file;              // the file printing goes into, when it does
};

// The largest record file read: what the utilities write, even with a queue and a file
// name of their longest, is less than a tenth of it.
inline constexpr std::uintmax_t kMaxRecordBytes = 16 * 1024;

// $XDG_STATE_HOME/quilan3/capture, else ~/.local/state/quilan3/capture; each folder only
// when it is absolute, and the whole no longer than a path may be; else nullopt.
std::optional<std::filesystem::path> state_file();
// Why there is no state file.
inline constexpr const char* kNoStateFile =
    "no state directory: set XDG_STATE_HOME or HOME to an absolute path";

// An empty record when the file is missing or unreadable, or is not a regular file of
// at most kMaxRecordBytes.
CaptureRecord load_record(const std::filesystem::path& file);
// The record from the file's text, and the text of a record.
CaptureRecord parse_record(const std::string& text);
std::string record_text(const CaptureRecord& record);

// The recorded choices in words for people ("banner, no form feed, ti=10").
std::string recorded_words(const std::vector<Option>& recorded, const char* separator = ", ");

}  // namespace quilan::netutils
