#include "ui/clock.h"

#include "platform/conio.h"
#include "ui/colours.h"

namespace quilan {
namespace {

// The clock's last readings: the time as shown (hour already on the 12-hour dial) and
// the date.
struct time t;
struct date today;

// How long calltime lets its reading stand, unless a key is waiting sooner.
constexpr unsigned kReadingPauseMs = 80;

// The time with the cursor hidden, a pause that a waiting key ends, then the normal
// cursor. In the idle wait nothing else on screen can change, so the pause may last
// until the time next changes.
void timed_reading(bool idle) {
  _setcursortype(0);
  pTime();
  if (idle)
    platform().pause_until_key_or_second();
  else
    platform().pause_until_key(kReadingPauseMs);
  _setcursortype(2);
}

// One pass of the idle wait: the clock in the title bar's colours, then yellow on blue and
// the cursor hidden.
void clock_pass() {
  title_vid();
  timed_reading(true);
  norm_vid();
  _setcursortype(0);
}

}  // namespace

void pTime() {
  gettime(&t);
  gotoxy(69, 2);
  const char* ampm = "am";
  if (t.ti_hour == 12) ampm = " pm";
  if (t.ti_hour > 12) {
    t.ti_hour -= 12;
    ampm = "pm";
  }
  cprintf("%d", t.ti_hour);
  cprintf(t.ti_min < 10 ? ":0%d" : ":%d", t.ti_min);
  cprintf(t.ti_sec < 10 ? ":0%d" : ":%d", t.ti_sec);
  gotoxy(t.ti_hour > 9 ? 77 : 76, 2);
  cprintf("%s", ampm);
}

void calltime() {
  timed_reading(false);
}

void pDate() {
  getdate(&today);
  gotoxy(58, 2);
  cprintf("%d/%d/%d", today.da_mon, today.da_day, today.da_year);
}

void time_on_scr() {
  while (!kbhit()) clock_pass();
}

}  // namespace quilan
