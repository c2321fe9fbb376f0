/*
 * Checks the time and date drawn on row 2 of the screen, and how the clock's waits treat the
 * keyboard. Each test sets the time and schedules keys or snapshots on a VirtualConsole, calls the
 * clock, then reads back cells, cursor and unread keys. The clock's functions take no console, so
 * one must be bound before they are called.
 */
#include "ui/clock.h"

#include <gtest/gtest.h>

#include "platform/conio.h"
#include "platform/virtual_console.h"
#include "tests/support/screen_dump.h"
#include "ui/colours.h"

namespace quilan {
namespace {

class Clock : public ::testing::Test {
 protected:
  Clock() { bind_platform(&vc); }
  // Unbinds before vc, a member, is destroyed.
  ~Clock() override { bind_platform(nullptr); }
  // Columns 69 to 80 of row 2.
  std::string reading() { return test::row_text(vc.screen().cells(), 2).substr(68); }
  VirtualConsole vc;
};

TEST_F(Clock, ReadingsByHourOfDay) {
  struct Case {
    int h, m, s;
    const char* shown;
  };
  // Hour 0 is shown as 0, not 12, and 13 as 1; only the noon hour has a space before its pm.
  for (const Case& c : {Case{0, 5, 9, "0:05:09am   "},
                        {9, 59, 59, "9:59:59am   "},
                        {10, 0, 0, "10:00:00am  "},
                        {12, 5, 9, "12:05:09 pm "},
                        {13, 5, 9, "1:05:09pm   "},
                        {23, 10, 0, "11:10:00pm  "}}) {
    // A new console for each case, as a shorter reading would leave part of the one before it on
    // the row.
    VirtualConsole fresh;
    bind_platform(&fresh);
    fresh.set_time(c.h, c.m, c.s);
    pTime();
    EXPECT_EQ(test::row_text(fresh.screen().cells(), 2).substr(68), c.shown) << c.h;
  }
}

TEST_F(Clock, ShorterReadingLeavesTheLongerOnesTail) {
  vc.set_time(12, 59, 59);
  pTime();
  vc.delay(1000);
  pTime();
  // "12:59:59 pm" takes 11 columns and "1:00:00pm" 9, so the old "pm" in the tenth and eleventh
  // stays.
  EXPECT_EQ(reading(), "1:00:00pmpm ");
}

TEST_F(Clock, MidnightAfterElevenPmLeavesColumn78) {
  vc.set_time(23, 59, 59);
  pTime();
  vc.delay(1000);
  pTime();
  // "11:59:59pm" takes 10 columns and "0:00:00am" 9, which leaves the old m.
  EXPECT_EQ(reading(), "0:00:00amm  ");
}

TEST_F(Clock, DateIsMonthDayYearFromColumn58) {
  vc.set_date(2026, 1, 5);
  pDate();
  EXPECT_EQ(test::row_text(vc.screen().cells(), 2).substr(57, 9), "1/5/2026 ");
}

TEST_F(Clock, CalltimeHidesTheCursorWhileWritingAndPausesEightyMs) {
  vc.snapshot_at(0);
  calltime();
  ASSERT_EQ(vc.snapshots().size(), 1u);
  EXPECT_EQ(vc.snapshots()[0].shape, CursorShape::hidden);
  EXPECT_EQ(vc.screen().cursor_shape(), CursorShape::normal);
  EXPECT_EQ(vc.now_ms(), 80u);
}

TEST_F(Clock, AKeyEndsCalltimesPauseAndStaysWaiting) {
  vc.arrive_at(30, "x");
  calltime();
  EXPECT_EQ(vc.now_ms(), 30u);
  EXPECT_EQ(vc.screen().cursor_shape(), CursorShape::normal);
  EXPECT_EQ(vc.unread_keys(), (std::vector<int>{'x'}));
}

TEST_F(Clock, IdleWaitRedrawsAsTheSecondTurnsAndAnswersAKeyAtOnce) {
  // Starting half a second in, the seconds turn at 500 and 1500 ms; the snapshots at 499, 502,
  // 1499 and 1502 lie just either side.
  vc.set_time(9, 0, 0, 50);
  vc.arrive_at(2300, "x");
  for (unsigned long at : {499, 502, 1499, 1502}) vc.snapshot_at(at);
  time_on_scr();
  EXPECT_EQ(vc.now_ms(), 2300u);
  std::vector<std::string> shown;
  for (const Snapshot& s : vc.snapshots())
    shown.push_back(test::row_text(s.cells, 2).substr(68, 7));
  EXPECT_EQ(shown, (std::vector<std::string>{"9:00:00", "9:00:01", "9:00:01", "9:00:02"}));
}

TEST_F(Clock, IdleWaitReturnsAtOnceWithoutDrawingWhenAKeyWaits) {
  vc.type_ahead("x");
  // A colour and cursor position of the test's own, so that a change to either would show below.
  rev_vid();
  gotoxy(26, 18);
  const Grid before = vc.screen().cells();
  time_on_scr();
  EXPECT_EQ(vc.screen().cells(), before);
  EXPECT_EQ(vc.screen().attribute(), 0x4F);
  EXPECT_EQ(vc.screen().cursor_column(), 26);
  EXPECT_EQ(vc.unread_keys(), (std::vector<int>{'x'}));
}

TEST_F(Clock, IdleWaitRunsTheClockUntilTheKeyArrives) {
  vc.set_time(9, 0, 0);
  vc.arrive_at(2500, "x");
  time_on_scr();
  EXPECT_GE(vc.now_ms(), 2500u);
  EXPECT_EQ(reading(), "9:00:02am   ");
  // The nine columns 69 to 77 are those of "9:00:02am"; the blanks after it keep the row's
  // attribute.
  EXPECT_EQ(test::row_attrs(vc.screen().cells(), 2), "1-68:07 69-77:71 78-80:07");
  EXPECT_EQ(vc.screen().attribute(), 0x1E);
  // Unlike calltime, the idle wait leaves the cursor hidden.
  EXPECT_EQ(vc.screen().cursor_shape(), CursorShape::hidden);
  EXPECT_EQ(vc.unread_keys(), (std::vector<int>{'x'}));
}

}  // namespace
}  // namespace quilan
