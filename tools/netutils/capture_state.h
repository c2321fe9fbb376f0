// What the utilities did and what they were asked for that the print system cannot do:
// one small file under the user's state directory, shared by capture, endcap and pconsole.
#pragma once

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
  std::vector<Option> recorded;  // choices kept here only, with no meaning to the server
  std::string file;              // the last request to capture into a file
};

// $XDG_STATE_HOME/quilan3/capture, else ~/.local/state/quilan3/capture.
std::optional<std::filesystem::path> state_file();

// An empty record when the file is missing or unreadable.
CaptureRecord load_record(const std::filesystem::path& file);
// Replaces the file as a whole, so that a reader never sees half of it.
bool save_record(const std::filesystem::path& file, const CaptureRecord& record);

// The recorded choices in words for people ("banner, no form feed, ti=10").
std::string recorded_words(const std::vector<Option>& recorded, const char* separator = ", ");

}  // namespace quilan::netutils
