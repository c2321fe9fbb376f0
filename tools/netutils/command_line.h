// The command lines the menu runs capture with, split into words at blanks:
//   capture.exe /q=<queue> <options>   printing goes to a queue
//   capture.exe /sh                    where printing goes
//   capture /cr= <drive>:<file>        printing goes to a file
#pragma once

#include <optional>
#include <string>
#include <vector>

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

}  // namespace quilan::netutils
