#include "app/menu_keys.h"

#include "app/commands.h"
#include "directory/directory_state.h"
#include "directory/records.h"
#include "platform/conio.h"
#include "screens/defaults_editor.h"
#include "screens/help.h"
#include "screens/main_screen.h"
#include "state/run_state.h"
#include "ui/beep.h"
#include "ui/clock.h"
#include "ui/colours.h"
#include "ui/rect.h"

namespace quilan {
namespace {

constexpr int kEnter = 13, kEsc = 27;
constexpr int kF1 = 0x3B, kF2 = 0x3C, kHome = 0x47, kPgUp = 0x49, kEnd = 0x4F, kPgDn = 0x51;

// The list row, 1 for B up to 8 for I, that a printer letter of either case names; 0 for
// every other key ('A' included).
int letter_row(int key) {
  if (key >= 'B' && key <= 'I') return key - 'A';
  if (key >= 'b' && key <= 'i') return key - 'a';
  return 0;
}

// The codes the menu offers at all. Codes above 127 are none of them, as they were when
// the key was a signed character.
bool offered(int key) {
  return key == kEnter || key == kEsc || key == 0 || (key >= '0' && key <= '4') ||
         (key >= 'A' && key <= 'I') || (key >= 'a' && key <= 'i');
}

// The keys that end the run without running a command.
bool ends_without_command(int key) {
  return key == '3' || key == kEnter || key == kEsc;
}

// A printer letter whose row of the page shows no printer: past the list, on the empty
// page after End, or a blank name. It would run the capture utility with no queue.
bool is_refused_letter(int key) {
  return letter_row(key) > 0 && !row_shows_printer(letter_row(key));
}

// A refused key: the beep, "Invalid choice." for 1200 ms, then the message cleared.
void refuse_with_message() {
  beep2();
  gotoxy(30, 18);
  mess_vid();
  cprintf("Invalid choice.  Please try again.");
  delay(1200);
  norm_vid();
  gotoxy(30, 18);
  cprintf("%34s", "");
}

// Whether the menu takes the key: offered, not 0 (which only beeps), not a letter of no printer.
bool accepted(int key) {
  if (!offered(key)) {
    refuse_with_message();
    return false;
  }
  if (key == '0') {
    beep2();
    return false;
  }
  if (is_refused_letter(key)) {
    refuse_with_message();
    return false;
  }
  return true;
}

// The answer field's blinking mark, with the cursor on it.
void input_mark() {
  gotoxy(26, 18);
  textcolor(WHITE + BLINK);
  textbackground(RED);
  cprintf("_");
  gotoxy(26, 18);
}

// The second code of a two-code key: F1, F2 and the paging keys; the others do nothing.
void two_code_key() {
  switch (getch()) {
    case kF1:
      help1();
      break;
    case kF2:
      edit_defaults();
      break;
    case kHome:
      st.page = 0;
      screen2();
      break;
    case kPgUp:
      if (st.page > 0) --st.page;
      screen2();
      break;
    case kEnd:
      st.page = printer_dir.que_population / kRowsPerPage;
      screen2();
      break;
    case kPgDn:
      if (printer_dir.que_population / kRowsPerPage > st.page) ++st.page;
      screen2();
      break;
    default:
      break;
  }
}

}  // namespace

void choice1() {
  rev_vid();
  clrWin(25, 18, 27, 18);
  gotoxy(2, 18);
  cprintf("Enter your choice:");
  norm_vid();
}

void get_option() {
  int key;
  do {
    input_mark();
    time_on_scr();
    key = getch();
    st.c = static_cast<char>(key);
  } while (!accepted(key));
  gotoxy(26, 18);
  if (key > '0') cprintf("%c", key);
}

void options() {
  if (st.c == 0) two_code_key();
  const int key = static_cast<unsigned char>(st.c);
  if (key == '1') {
    capture_file();
  } else if (key == '2') {
    capture_status();
  } else if (ends_without_command(key)) {
    st.done = 1;
  } else if (key == 'A' || key == 'a') {
    end_capture();
  } else if (key == '4') {
    print_console();
  } else if (is_refused_letter(key)) {
    // The key that closed the help screen has not been through get_option's tests.
    refuse_with_message();
  } else if (letter_row(key) > 0) {
    st.i = kRowsPerPage * st.page + letter_row(key) - 1;
    set_queue();
  }
  _setcursortype(2);
}

bool run_ended_by_command() {
  return !ends_without_command(static_cast<unsigned char>(st.c));
}

int ending_status() {
  return run_ended_by_command() ? st.stat : 0;
}

}  // namespace quilan
