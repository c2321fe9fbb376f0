/*
 * Sets up the globals `st` and `printer_dir` by hand and runs the program's drawing and menu loop
 * on a virtual console. Construction binds the console and resets the state, queues fills the
 * list, and drawing or the loop then works on it. The commands of a run are read back from the
 * console.
 */
#include "tests/support/menu_state.h"

#include <cstdio>
#include <cstring>

#include "app/startup.h"
#include "directory/directory_state.h"
#include "platform/conio.h"
#include "screens/main_screen.h"
#include "state/run_state.h"

namespace quilan::test {

std::string listed_name(int n) {
  std::string name = "PRN" + std::to_string(n);
  name.resize(19, ' ');
  return name;
}

// The widths add up to 1 + 3 + 2 + 30 = 36; filling the number to three places keeps the messages
// in line.
std::string listed_description(int n) {
  char text[40];
  std::snprintf(text, sizeof text, "R%-3d  %-30s", n,
                ("Message of PRN" + std::to_string(n)).c_str());
  return text;
}

BoundConsole::BoundConsole() {
  vc.set_drive('K');
  bind_platform(&vc);
  st = RunState{};
  printer_dir = DirectoryState{};
  init();
  std::strcpy(st.userI, "LAB7");
  st.user = "LAB7";
}

BoundConsole::~BoundConsole() {
  // Runs before the member `vc` is destroyed, so no binding outlives it.
  bind_platform(nullptr);
}

void BoundConsole::queues(int n) {
  printer_dir.que_population = n;
  for (int q = 0; q < n; ++q) {
    std::strcpy(printer_dir.display_line[q], listed_name(q).c_str());
    std::strcpy(printer_dir.queue_mess[q], listed_description(q).c_str());
  }
}

void BoundConsole::draw_main_screen() {
  textbackground(1);
  textcolor(14);
  title();
  screen1();
  screen2();
  gotoxy(1, 4);
}

void BoundConsole::main_loop() {
  // Qualified, because the plain name would call this member again without end.
  quilan::main_loop();
}

std::vector<std::string> BoundConsole::lines() const {
  std::vector<std::string> out;
  for (const CommandRun& run : vc.commands()) out.push_back(run.line);
  return out;
}

}  // namespace quilan::test
