#include "platform/conio.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/virtual_console.h"
#include "tests/support/screen_dump.h"

namespace quilan {
namespace {

TEST(Conio, GetchWholeTakesBothCodesOfATwoCodeKey) {
  VirtualConsole vc;
  bind_platform(&vc);
  vc.type_ahead("{Up}7");
  EXPECT_EQ(getch_whole(), 0);
  EXPECT_EQ(getch_whole(), '7');
  bind_platform(nullptr);
  EXPECT_TRUE(vc.unread_keys().empty());
}

TEST(Conio, ReadLineEditsAndRefusesBeyondItsLength) {
  static int refusals;
  refusals = 0;
  VirtualConsole vc;
  bind_platform(&vc);
  vc.type_ahead("abX{BS}cd{Left}e{Enter}");
  gotoxy(13, 15);
  char line[5];
  read_line(line, 4, [] { ++refusals; });
  bind_platform(nullptr);
  EXPECT_STREQ(line, "abcd");
  EXPECT_EQ(refusals, 1);  // the e; the arrow key was passed over
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&vc.screen().at(13, 15).ch), 1), "a");
  EXPECT_EQ(vc.screen().at(16, 15).ch, 'd');
  EXPECT_EQ(vc.screen().at(17, 15).ch, ' ');
}

// Text from data, and the characters of a typed line, are glyphs: a BEL among them rings
// nothing, a BS moves nothing back.
TEST(Conio, DataAndTypedLinesAreWrittenAsGlyphs) {
  VirtualConsole vc;
  bind_platform(&vc);
  vc.type_ahead("a{0x07}{0x1B}{Enter}");
  gotoxy(1, 2);
  cputs_glyphs("\a\b\r\nx");
  gotoxy(1, 3);
  char line[5];
  read_line(line, 4, [] {});
  bind_platform(nullptr);
  EXPECT_STREQ(line, "a\a\x1b");
  EXPECT_EQ(test::cells_bytes(vc.screen().cells(), 2, 1, 5), "\a\b\r\nx");
  EXPECT_EQ(test::cells_bytes(vc.screen().cells(), 3, 1, 3), "a\a\x1b");
  EXPECT_TRUE(vc.tones().empty());
}

TEST(Conio, AnsiClearOnStandardOutputResetsTheConsole) {
  VirtualConsole vc;
  bind_platform(&vc);
  textbackground(1);
  textcolor(14);
  cprintf("old");
  printf_stdout("%c[2J", 27);
  bind_platform(nullptr);
  EXPECT_EQ(vc.screen().at(1, 1), (Cell{' ', 0x07}));
  EXPECT_EQ(vc.screen().cursor_column(), 1);
  EXPECT_EQ(vc.screen().attribute(), 0x1E);
}

TEST(Conio, BellByteRingsAndWritesNothing) {
  VirtualConsole vc;
  bind_platform(&vc);
  cprintf("a\ab");
  bind_platform(nullptr);
  EXPECT_EQ(vc.tones(), (std::vector<Tone>{{0, 0}}));
  EXPECT_EQ(vc.screen().at(2, 1).ch, 'b');
}

}  // namespace
}  // namespace quilan
