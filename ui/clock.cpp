#include "ui/clock.h"

#include "app/state.h"
#include "platform/conio.h"
#include "ui/colours.h"

namespace quilan {
namespace {

// One pass of the idle wait: the clock in the title bar's colours, then yellow on blue and
// the cursor hidden.
void clock_pass() {
  title_vid();
  calltime();
  norm_vid();
  _setcursortype(0);
}

}  // namespace

void pTime() {
  gettime(&st.t);
  gotoxy(69, 2);
  const char* ampm = "am";
  if (st.t.ti_hour == 12) ampm = " pm";
  if (st.t.ti_hour > 12) {
    st.t.ti_hour -= 12;
    ampm = "pm";
  }
  cprintf("%d", st.t.ti_hour);
  cprintf(st.t.ti_min < 10 ? ":0%d" : ":%d", st.t.ti_min);
  cprintf(st.t.ti_sec < 10 ? ":0%d" : ":%d", st.t.ti_sec);
  gotoxy(st.t.ti_hour > 9 ? 77 : 76, 2);
  cprintf("%s", ampm);
}

void calltime() {
  _setcursortype(0);
  pTime();
  delay(80);
  _setcursortype(2);
}

void pDate() {
  getdate(&st.today);
  gotoxy(58, 2);
  cprintf("%d/%d/%d", st.today.da_mon, st.today.da_day, st.today.da_year);
}

void time_on_scr() {
  while (!kbhit()) clock_pass();
}

}  // namespace quilan
