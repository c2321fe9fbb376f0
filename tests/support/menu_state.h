// The program state of a menu run set up by hand, for tests of the screens and the menu
// keys without the printer directory: a virtual console bound for the test's lifetime
// and a fresh `st` as start-up leaves it.
#pragma once

#include <string>
#include <vector>

#include "platform/virtual_console.h"

namespace quilan::test {

// Queue n (from 0) as the directory would list it: "PRN<n>" cut or filled to 19
// characters, and a 36-character description "R<n>", two blanks, "Message of PRN<n>".
std::string listed_name(int n);
std::string listed_description(int n);

class BoundConsole {
 public:
  // Binds `vc`, resets `st` and runs init with drive `drive` and login "LAB7".
  BoundConsole();
  ~BoundConsole();
  BoundConsole(const BoundConsole&) = delete;
  BoundConsole& operator=(const BoundConsole&) = delete;

  // Fills the list with `n` queues (at most 60).
  void queues(int n);
  // title, screen1 and screen2, as start-up draws them.
  void draw_main_screen();
  // Both: the main screen with `n` queues.
  void start(int n) {
    queues(n);
    draw_main_screen();
  }
  // The main loop, until a key ends the run (or the script runs out).
  void main_loop();
  // The command lines run so far, in order.
  std::vector<std::string> lines() const;

  VirtualConsole vc;
};

}  // namespace quilan::test
