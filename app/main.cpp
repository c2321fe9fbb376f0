// QUILAN3 on the terminal of standard input and output.
#include <cstdio>
#include <exception>

#include "app/startup.h"
#include "platform/terminal/terminal_platform.h"

// The menu has no options: any arguments are ignored.
int main(int, char**) {
  try {
    quilan::TerminalPlatform terminal;
    return quilan::run_menu(terminal);
  } catch (const std::exception& e) {
    // The terminal has been given back by now: the message lands on a sane screen.
    std::fprintf(stderr, "quilan3: %s\n", e.what());
    return 1;
  }
}
