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

// The next key, with the cursor on a field's cell; not echoed.
Key key_at(int x, int y) {
  gotoxy(x, y);
  return static_cast<Key>(getch());
}

// The key typed, written as the field's mark.
void mark_key(int x, int y, Key key) {
  gotoxy(x, y);
  cprintf("%c", key);
}

bool is_digit(Key key) {
  return key >= '0' && key <= '9';
}
// A key that answers a tick field: the blank clears it, x or X sets it.
bool is_tick(Key key) {
  return key == ' ' || key == 'x' || key == 'X';
}

// Each field returns false when Enter, read as its first key, closes the editor.

// Enable, under the timeout's help: a tick, and a blank puts the timeout back to 010.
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

// A tick field: the setting follows the tick, and the opposite mark goes below it.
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

// Number of copies and Timeout: up to `width` digits, each on its own cell.
struct DigitField {
  void (*help)();
  int x, y, width;
  char* (*stored)();  // the setting, at least two characters once a digit was typed
};

// The next key of a digit field: a digit, Tab or Enter. Any other key is refused with the
// editor's beep and the cell waits again; a two-code key is refused whole, so that its
// second code cannot pass for a key of its own.
Key digit_field_key(int x, int y) {
  for (;;) {
    gotoxy(x, y);
    const auto key = static_cast<Key>(getch_whole());
    if (is_digit(key) || key == kTab || key == kEnter) return key;
    beep2();
  }
}

// Shows the field as the next capture command carries it: the value, filled with blanks
// to the field's width.
void show_value(const DigitField& field, const char* value) {
  gotoxy(field.x, field.y);
  cprintf("%-*s", field.width, value);
}

// Enter as the first key closes the editor; Enter or Tab after a digit ends the field with
// what was typed, the digit and a blank after a single one; so does a full field.
bool digit_field(const DigitField& field) {
  field.help();
  textcolor(WHITE);
  char entry[4] = "  ";
  int typed = 0;
  Key key = digit_field_key(field.x, field.y);
  while (is_digit(key)) {
    entry[typed++] = key;
    show_value(field, entry);
    if (typed == field.width) break;
    key = digit_field_key(field.x + typed, field.y);
  }
  char* stored = field.stored();
  if (typed > 0) std::strcpy(stored, entry);
  show_value(field, stored);
  return typed > 0 || key != kEnter;
}

constexpr DigitField kCopies{copies_scr, 62, 21, 2, [] { return st.copies; }};
constexpr DigitField kTimeout{timout_scr, 11, 22, 3, [] { return st.timeout; }};

// The form number shows but is stored nowhere: no command carries one.
bool form_field() {
  form_scr();
  textcolor(WHITE);
  const Key key = key_at(52, 22);
  if (key == kEnter) return false;
  if (is_digit(key)) mark_key(52, 22, key);
  return true;
}

// Notify: Y sets it; N, or the blank, clears it.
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
    [] { return digit_field(kCopies); },
    [] { return digit_field(kTimeout); },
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
