#include "app/commands.h"

#include <cstdio>
#include <cstring>

#include "directory/directory_state.h"
#include "platform/conio.h"
#include "state/run_state.h"

namespace quilan {
namespace {

// Runs the command line built in `temp` and keeps its status in `stat`.
void run_temp() {
  st.stat = system_command(st.temp);
}

// The chosen entry's name: the menu offers only the letters of rows that show a printer.
const char* chosen_queue() {
  return printer_dir.display_line[st.i];
}

// The capture command for the chosen queue: the fixed option words until F2, then the settings.
void build_queue_line() {
  if (!st.deflt) {
    std::snprintf(st.temp, sizeof st.temp, "capture.exe /q=%s%s", chosen_queue(), st.defaults);
    return;
  }
  std::snprintf(st.temp, sizeof st.temp, "capture.exe /q=%s%s%s copies=%s ti=%s%s", chosen_queue(),
                st.ban ? " banner " : " nb", st.notif ? " notify " : "", st.copies, st.timeout,
                st.formf ? "" : " no form feed");
}

// Runs a utility on a cleared screen and waits for a key before putting the screen back.
void run_full_screen(const char* line) {
  gettext(1, 1, 80, 25, st.scrbuff);
  clrscr();
  std::strcpy(st.temp, line);
  run_temp();
  gotoxy(3, 23);
  cprintf("Hit any key to continue.");
  // The key is taken whole: the second code of an arrow would otherwise be read as a menu
  // key (0x48, Up, is the letter H).
  st.c = static_cast<char>(getch_whole());
  puttext(1, 1, 80, 25, st.scrbuff);
}

}  // namespace

void capture_status() {
  run_full_screen("capture.exe /sh");
}

void print_console() {
  run_full_screen("pconsole");
}

void end_capture() {
  gotoxy(1, 23);
  std::strcpy(st.temp, "endcap");
  run_temp();
  st.done = 1;
}

void set_queue() {
  build_queue_line();
  gotoxy(3, 23);
  run_temp();
  st.done = 1;
}

}  // namespace quilan
