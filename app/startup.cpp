#include "app/startup.h"

#include <cstring>
#include <string>
#include <utility>

#include "app/menu_keys.h"
#include "directory/descriptions.h"
#include "directory/directory_state.h"
#include "directory/lookup.h"
#include "directory/tables.h"
#include "platform/conio.h"
#include "platform/files.h"
#include "platform/locale_text.h"
#include "screens/main_screen.h"
#include "state/run_state.h"
#include "ui/colours.h"

namespace quilan {
namespace {

// The login name in the tables' code page 437, for the lookup and the title alike.
std::string login_name;

// The login name. Without USER the name is empty: the menu still offers capture to a
// file and ending capture, and an empty name matches no row of the directory. A name
// with a character that code page 437 lacks is no login of the directory: it matches no
// row, and the title shows that character as '?'.
void take_login_name() {
  const char* name = getenv_value("USER");
  Cp437Text login = locale_to_cp437(name ? name : "");
  login_name = std::move(login.text);
  st.user = login_name.c_str();
  st.user_unmatchable = !login.complete;
  std::strncpy(st.userI, st.user, sizeof st.userI - 1);
  st.userI[sizeof st.userI - 1] = '\0';
}

// Start-up in its order: defaults, login, screen cleared, directory read, main screen drawn.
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

// What the command that ended the run printed stays whole: the shell's prompt comes
// where that command left the cursor, not over its last line.
void finish() {
  _setcursortype(2);
  if (run_ended_by_command())
    keep_command_cursor();
  else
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
