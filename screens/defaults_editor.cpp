#include "screens/defaults_editor.h"

#include <cstring>

#include "platform/conio.h"
#include "screens/help.h"
#include "screens/placed_text.h"
#include "state/run_state.h"
#include "ui/beep.h"
#include "ui/clock.h"
#include "ui/colours.h"
#include "ui/rect.h"

namespace quilan {
namespace {

constexpr signed char kEnter = 13, kTab = 9;

// Keys compare as signed characters: codes above 127 count as below '0', like the blank,
// Escape and the 0 that starts a two-code key.
using Key = signed char;

Key key_at(int x, int y) {
  gotoxy(x, y);
  return static_cast<Key>(getch());
}

Key echoed_key_at(int x, int y) {
  gotoxy(x, y);
  return static_cast<Key>(getche());
}

void mark_key(int x, int y, Key key) {
  gotoxy(x, y);
  cprintf("%c", key);
}

bool is_digit(Key key) {
  return key >= '0' && key <= '9';
}
bool is_tick(Key key) {
  return key == ' ' || key == 'x' || key == 'X';
}

// A digit goes into its slot of the entry text; a rejected key above '9' beeps, one
// below '0' passes silently.
void take_digit(Key key, char& slot) {
  if (is_digit(key))
    slot = key;
  else if (key > '9')
    beep2();
}

// Each field returns false when Enter, read as its first key, closes the editor.

bool enable_field() {
  timout_scr();
  title_vid();
  pTime();
  norm_vid();
  _setcursortype(2);
  const Key key = key_at(10, 21);
  if (key == kEnter) return false;
  if (!is_tick(key)) return true;
  mark_key(10, 21, key);
  if (key == ' ') {
    text_at(11, 22, "010");
    std::strcpy(st.timeout, "010");
  }
  return true;
}

// Banner and Formfeed: the tick on row 21, its opposite ("No ban", "No Formfeed") below.
struct Toggle {
  void (*help)();
  int column;
  int RunState::*setting;
  bool tick_in_lower_case;
};
constexpr Toggle kBanner{banner_scr, 23, &RunState::ban, false};
constexpr Toggle kFormFeed{formf_scr, 40, &RunState::formf, true};

bool toggle_field(const Toggle& field) {
  field.help();
  const Key key = key_at(field.column, 21);
  if (key == kEnter) return false;
  if (!is_tick(key)) return true;
  mark_key(field.column, 21, key);
  const bool on = key != ' ';
  st.*field.setting = on;
  if (on && field.tick_in_lower_case) text_at(field.column, 21, "x");
  text_at(field.column, 22, on ? " " : "x");
  return true;
}

// Opens a digit field of `width` cells and reads its first key with echo. Enter comes
// back for the caller to close the editor; any other key that is no digit gives 0 and
// shows the stored value again, filled with blanks to the field's width, since that
// value is what the next capture command carries.
Key first_digit(void (*help)(), int x, int y, int width, const char* stored) {
  help();
  textcolor(WHITE);
  const Key key = echoed_key_at(x, y);
  if (key == kEnter || is_digit(key)) return key;
  gotoxy(x, y);
  cprintf("%-*s", width, stored);
  return 0;
}

bool copies_field() {
  const Key first = first_digit(copies_scr, 62, 21, 2, st.copies);
  if (first == kEnter) return false;
  if (!first) return true;
  char entry[4] = "  ";
  entry[0] = first;
  text_at(63, 21, " ");
  take_digit(echoed_key_at(63, 21), entry[1]);
  std::memcpy(st.copies, entry, 2);
  st.copies[2] = '\0';
  return true;
}

bool timeout_field() {
  const Key first = first_digit(timout_scr, 11, 22, 3, st.timeout);
  if (first == kEnter) return false;
  if (!first) return true;
  char entry[4] = "  ";
  entry[0] = first;
  const Key second = echoed_key_at(12, 22);
  if (second != kEnter && second != kTab) {
    take_digit(second, entry[1]);
    take_digit(echoed_key_at(13, 22), entry[2]);
  }
  std::strcpy(st.timeout, entry);
  return true;
}

// The form number shows but is stored nowhere: no command carries one.
bool form_field() {
  form_scr();
  textcolor(WHITE);
  const Key key = key_at(52, 22);
  if (key == kEnter) return false;
  if (is_digit(key)) mark_key(52, 22, key);
  return true;
}

bool notify_field() {
  notif_scr();
  textcolor(WHITE);
  const Key key = key_at(68, 22);
  if (key == kEnter) return false;
  if (key == 'y' || key == 'Y') {
    st.notif = 1;
    text_at(68, 22, "y");
  } else if (key == ' ' || key == 'n' || key == 'N') {
    // The field's help asks for an N to say no; the blank keeps working as it always did.
    st.notif = 0;
    text_at(68, 22, "n");
  }
  return true;
}

using Field = bool (*)();
constexpr Field kFields[] = {
    enable_field,
    [] { return toggle_field(kBanner); },
    [] { return toggle_field(kFormFeed); },
    copies_field,
    timeout_field,
    form_field,
    notify_field,
};

}  // namespace

void screen_d() {
  gettext(1, 3, 80, 20, st.scrbuff);
  rev_vid();
  panel(3, 16, 78, 19);
  text_at(6, 17, "Change the default settings.  Use the <Tab> key to move from field to");
  text_at(6, 18, "to field.  <Enter> to accept changes and end.                        ");
  norm_vid();
  textcolor(WHITE);
}

void edit_defaults() {
  st.deflt = 1;
  screen_d();
  for (;;) {
    for (Field field : kFields) {
      if (!field()) {
        puttext(1, 3, 80, 20, st.scrbuff);
        return;
      }
    }
  }
}

}  // namespace quilan
