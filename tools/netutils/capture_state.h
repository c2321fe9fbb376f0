// Where the stand-ins for the network's capture utilities keep the user's capture: one
// small file under the user's state directory, shared by capture, endcap and pconsole.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace netutils {

struct Capture {
  enum class Kind { none, queue, file } kind = Kind::none;
  std::string target;   // the queue or the file name
  std::string options;  // how a queue is printed to, in words for people
};

// $XDG_STATE_HOME/quilan3/capture, else ~/.local/state/quilan3/capture.
std::optional<std::filesystem::path> state_file();

Capture load_capture(const std::filesystem::path& file);
// Replaces the file as a whole, so that a reader never sees half of it.
bool save_capture(const std::filesystem::path& file, const Capture& capture);

// "Capturing to X: ...", "Capturing to file X." or "Not capturing: ...".
std::string describe(const Capture& capture);

// Text from a table or a command line, safe to print: control and non-ASCII bytes as "?".
std::string printable(std::string_view text);

// Prints `message` to standard error after the program's name and returns 1.
int fail(const char* program, const std::string& message);

}  // namespace netutils
