// The command line of quilan3, read as GNU programs read theirs: --help and --version,
// long options shortened to any unambiguous start, "--" ending the options.
#pragma once

#include <string>

namespace quilan {

struct CommandLineAnswer {
  enum class Action { run_menu, print_help, print_version, refuse };
  Action action;
  // For refuse: what was wrong, as one line without its line feed.
  std::string complaint;
};

// What the arguments after the program's name ask for.
CommandLineAnswer read_command_line(int argc, const char* const* argv);

// The texts of the answers, each ending in a line feed: the help and the version for
// standard output, the usage with a complaint for standard error.
std::string help_text();
std::string version_text();
std::string refusal_text(const std::string& complaint);

// The exit status of a refused command line, as GNU programs give it.
inline constexpr int kUsageStatus = 2;

}  // namespace quilan
