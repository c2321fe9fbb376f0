#include "app/startup.h"

#include <cstring>

#include "app/menu_keys.h"
#include "directory/descriptions.h"
#include "directory/directory_state.h"
#include "directory/lookup.h"
#include "directory/tables.h"
#include "platform/conio.h"
#include "platform/files.h"
#include "screens/main_screen.h"
#include "state/run_state.h"
#include "ui/colours.h"

namespace quilan {
namespace {

// The login name. Without USER the name is empty: the menu still offers capture to a
// file and ending capture, and an empty name matches no row of the directory.
void take_login_name() {
  const char* name = getenv_value("USER");
  st.user = name ? name : "";
  std::strncpy(st.userI, st.user, sizeof st.userI - 1);
  st.userI[sizeof st.userI - 1] = '\0';
}

void start_up() {
  textbackground(BLUE);
  textcolor(YELLOW);
  init();
  take_login_name();
  printf_stdout("%c[2J", 27);
  title();
  get_ques();
  screen1();
  screen2();
  gotoxy(1, 4);
}

void finish() {
  _setcursortype(2);
  gotoxy(1, 24);
}

}  // namespace

void init() {
  st.ban = 0;
  st.notif = 0;
  std::strcpy(st.copies, "01");
  std::strcpy(st.timeout, "010");
  st.done = 0;
  st.formf = 0;
  st.deflt = 0;
  std::strcpy(st.spaces, "         ");
  std::strcpy(st.defaults, " nb Nonotify ti=10 nff");
  st.drive = static_cast<char>('A' + getdisk());
}

void main_loop() {
  do {
    choice1();
    get_option();
    options();
  } while (!st.done);
}

void get_ques() {
  open_files();
  get_headers();
  read_dfiles();
  read_file2();
  close_table(printer_dir.prn1);
  close_table(printer_dir.prn2);
}

int run_menu(Platform& p, std::string* for_stderr) {
  struct Binding {
    explicit Binding(Platform& p) { bind_platform(&p); }
    ~Binding() { bind_platform(nullptr); }
  } binding(p);
  st = RunState{};
  printer_dir = DirectoryState{};
  try {
    start_up();
    main_loop();
    finish();
  } catch (const ProgramExit& e) {
    if (for_stderr) *for_stderr = e.for_stderr;
    return e.status;
  }
  return ending_status();
}

}  // namespace quilan
