// Capture to a file: the file-name dialogue and the command it leads to.
#include <cstdio>
#include <cstring>

#include "app/commands.h"
#include "platform/conio.h"
#include "screens/help.h"
#include "state/run_state.h"
#include "ui/beep.h"
#include "ui/colours.h"
#include "ui/rect.h"

namespace quilan {
namespace {

constexpr int kMaxNameLength = sizeof st.ca_file - 1;

// A character no DOS file name can hold; a name with one would also be read by the
// utilities' own parsing as a redirection or a pipe.
bool forbidden_in_name(unsigned char ch) {
  return ch < 0x20 || std::strchr("\"<>|", ch);
}

// Two characters at least, the first no blank, * or ?, and none that a file name cannot hold.
bool name_accepted(const char* name) {
  if (std::strlen(name) < 2 || std::strchr(" *?", name[0])) return false;
  for (const char* at = name; *at; ++at)
    if (forbidden_in_name(static_cast<unsigned char>(*at))) return false;
  return true;
}

// The dialogue: the field help, the framed prompt, and the name typed after the drive.
void ask_for_name() {
  file_scr();
  rev_vid();
  panel(8, 13, 73, 16);
  gotoxy(10, 14);
  cprintf("Enter the name of a file to capture your printing:");
  gotoxy(11, 15);
  cprintf("%c:", st.drive);
  _setcursortype(2);
  gotoxy(13, 15);
  read_line(st.ca_file, kMaxNameLength, beep2);
  gotoxy(1, 24);
  norm_vid();
}

// A refused name: the beep, and the message for 1500 ms.
void refuse_name() {
  beep2();
  gotoxy(13, 16);
  mess_vid();
  cprintf("Invalid character.  Please try again.");
  delay(1500);
  norm_vid();
}

}  // namespace

void capture_file() {
  gettext(1, 3, 80, 20, st.scrbuff);
  ask_for_name();
  if (name_accepted(st.ca_file)) {
    std::snprintf(st.temp, sizeof st.temp, "capture /cr= %c:%s", st.drive, st.ca_file);
    st.stat = system_command(st.temp);
    delay(2000);
    st.done = 1;
  } else {
    refuse_name();
  }
  puttext(1, 3, 80, 20, st.scrbuff);
}

}  // namespace quilan
