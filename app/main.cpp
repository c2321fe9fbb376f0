// QUILAN3 on the terminal of standard input and output.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/startup.h"
#include "platform/terminal/terminal_platform.h"
#include "platform/terminal_text.h"

namespace {

// The menu itself; what it has to say on standard error waits until the terminal is
// given back.
int run_on_terminal() {
  std::string for_stderr;
  int status;
  {
    quilan::TerminalPlatform terminal;
    status = quilan::run_menu(terminal, &for_stderr);
  }
  std::fputs(quilan::shown_on_terminal(for_stderr).c_str(), stderr);
  return status;
}

}  // namespace

// --help and --version are answered; any other command line runs the menu on the terminal.
int main(int argc, char** argv) {
  const std::vector<std::string> words(argv + 1, argv + argc);
  const quilan::CommandLine line = quilan::read_menu_command_line(words);
  if (const auto answered = quilan::answer_before_running(quilan::kMenuProgram, line, stdout,
                                                          stderr, quilan::shown_on_terminal))
    return *answered;
  try {
    return run_on_terminal();
  } catch (const std::exception& e) {
    // The terminal has been given back by now: the message lands on a sane screen.
    const std::string message = std::string("quilan3: ") + e.what() + "\n";
    std::fputs(quilan::shown_on_terminal(message).c_str(), stderr);
    return 1;
  }
}
