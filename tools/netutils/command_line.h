// The utilities' command lines; capture's as the menu writes them, split into words at
// blanks:
//   capture.exe /q=<queue> <options>   printing goes to a queue
//   capture.exe /sh                    where printing goes
//   capture /cr= <drive>:<file>        printing goes to a file
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/command_options.h"

namespace quilan::netutils {

// The choices of a queue line; what a line leaves out keeps these values.
struct QueueChoices {
  bool banner = true, notify = false, form_feed = true;
  int copies = 1, timeout = 0;
};

struct CaptureCommand {
  enum class Kind { show, queue, file } kind = Kind::show;
  std::string target;  // the queue or the file
  QueueChoices choices;
};

// The command of `words` (the arguments after the program's name); nullopt with the
// reason in `error` for a line the menu never writes.
std::optional<CaptureCommand> parse_capture(const std::vector<std::string>& words,
                                            std::string& error);

// The utilities for the option reader, which takes their own words (/q=, /sh, /cr=) as
// operands. capture is named as it was called: capture or capture.exe.
Program capture_program(const char* called_as);
extern const Program kEndcapProgram, kPconsoleProgram;

// A utility's command line, answered when it asks for help or the version or is refused:
// `answered` is then the status to end with.
struct UtilityLine {
  CommandLine line;
  std::optional<int> answered;
};
UtilityLine read_utility_line(const Program& program, int argc, char** argv);
// A command line that the utility refuses for a reason of its own; the status to end with.
int refuse_line(const Program& program, const std::string& complaint);

}  // namespace quilan::netutils
