// QUILAN3 on the terminal of standard input and output.
#include <cstdio>
#include <exception>
#include <string>

#include "app/command_line.h"
#include "app/startup.h"
#include "platform/terminal/terminal_platform.h"
#include "platform/terminal_text.h"

namespace {

// The help or the version on standard output; a write that fails is an error, as it is
// for GNU programs (quilan3 --help >/dev/full).
int print(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  std::fputs("quilan3: write error\n", stderr);
  return 1;
}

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

int main(int argc, char** argv) {
  using Action = quilan::CommandLineAnswer::Action;
  const quilan::CommandLineAnswer answer = quilan::read_command_line(argc, argv);
  switch (answer.action) {
    case Action::print_help:
      return print(quilan::help_text());
    case Action::print_version:
      return print(quilan::version_text());
    case Action::refuse:
      std::fputs(quilan::shown_on_terminal(quilan::refusal_text(answer.complaint)).c_str(), stderr);
      return quilan::kUsageStatus;
    case Action::run_menu:
      break;
  }
  try {
    return run_on_terminal();
  } catch (const std::exception& e) {
    // The terminal has been given back by now: the message lands on a sane screen.
    const std::string message = std::string("quilan3: ") + e.what() + "\n";
    std::fputs(quilan::shown_on_terminal(message).c_str(), stderr);
    return 1;
  }
}
