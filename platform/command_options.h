// Command lines read as GNU programs read theirs, from one table of options for each
// command, which also gives the command's usage: --name=value and --name value, any start
// of a long name that only one option has, "--" ending the options, --help (-h) and
// --version on every command. Nothing is read or written here but what the callers pass.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quilan {

// One option of a command, as its usage lists it.
struct Option {
  std::string_view name = {};     // the long name, without "--"
  std::string_view value = {};    // what stands for its value in the usage; empty: it takes none
  std::string_view purpose = {};  // one line of the usage
  std::string_view needs = {};    // what its value must be, as a complaint names it
  int most = -1;                  // from 0 up: the value is a whole number from 0 to this
  char letter = 0;                // its one-letter form, if it has one (taking no value)
};

// A program's own command line, or one of its commands.
struct Command {
  std::string_view name = {};      // the command's word; empty for a program's own line
  std::string_view purpose = {};   // what it does, one sentence
  std::string_view operands = {};  // as the usage shows them; other forms on lines of their own
  std::size_t least = 0;           // how many operands it takes at least
  std::size_t most = 0;            // and at most
  std::span<const Option> options = {};  // its own; --help and --version come with every one
  std::string_view notes = {};           // the usage's last paragraphs
};

// A program: its own command line and, if it has commands, the first word after its own
// options names one of them.
struct Program {
  std::string_view name = {};  // as its messages name it
  std::string_view version = {};
  Command own = {};
  std::span<const Command> commands = {};
};

// What a command line asks for.
struct CommandLine {
  enum class Ask { run, help, version, refused };
  Ask ask = Ask::run;
  // The command read: one of the program's commands, or its own line.
  const Command* command = nullptr;
  // The options given, in their order, by their full names.
  std::vector<std::pair<std::string_view, std::string>> options;
  std::vector<std::string> operands;
  // Refused: what is wrong, one line without its line feed.
  std::string complaint;

  bool has(std::string_view name) const;
  // The value last given to an option.
  std::optional<std::string> value(std::string_view name) const;
  // The value of an option that takes a whole number, or `otherwise` when it is not given.
  int number(std::string_view name, int otherwise) const;
};

// The exit status of a command line refused, as GNU programs give it.
inline constexpr int kUsageStatus = 2;

// Reads the words after the program's name.
CommandLine read_command_line(const Program& program, std::span<const std::string> words);

// The usage of a program's own line (with its commands) or of one command, for --help.
std::string usage_text(const Program& program, const Command& command);
// The answer to --version: the program's name and its version, one line.
std::string version_text(const Program& program);
// The complaint in one line, naming the program and the command, then where to find help.
std::string refusal_text(const Program& program, const Command& command,
                         std::string_view complaint);

// How a program shows a text from its command line safely on a terminal.
using ShownSafely = std::string (*)(std::string_view);

// The answer to --help or --version on `out`, or the refusal on `err` (shown safely), with
// the exit status to end with; none when the program is to run. An answer that cannot be
// written is an error, as it is for GNU programs (--help >/dev/full).
std::optional<int> answer_before_running(const Program& program, const CommandLine& line,
                                         std::FILE* out, std::FILE* err, ShownSafely shown);
// A complaint of the program's own about its command line, on `err`; the usage status.
int refuse(const Program& program, const Command& command, std::string_view complaint,
           std::FILE* err, ShownSafely shown);

}  // namespace quilan
