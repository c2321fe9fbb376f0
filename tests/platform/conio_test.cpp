/*
 * Runs the console calls against a VirtualConsole in memory. Each test binds one, queues keys with
 * type_ahead where it needs them, makes its calls, and then checks the cells, tones or unread keys
 * left behind. The binding is global, so it is undone before the console goes out of scope.
 * Positions are column then row, counted from 1, but cells_bytes takes the row first.
 */
#include "platform/conio.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/virtual_console.h"
#include "tests/support/screen_dump.h"

namespace quilan {
namespace {

TEST(Conio, GetchWholeTakesBothCodesOfATwoCodeKey) {
  VirtualConsole vc;
  bind_platform(&vc);
  vc.type_ahead("{Up}7");
  // Up arrives as a 0 and a second code; the call returns the 0 and drops the other, which the
  // next call would otherwise return in place of '7'.
  EXPECT_EQ(getch_whole(), 0);
  EXPECT_EQ(getch_whole(), '7');
  bind_platform(nullptr);
  EXPECT_TRUE(vc.unread_keys().empty());
}

TEST(Conio, ReadLineEditsAndRefusesBeyondItsLength) {
  // Static, so that the lambda can count without a capture.
  static int refusals;
  refusals = 0;
  VirtualConsole vc;
  bind_platform(&vc);
  // BS takes back the X, so a, b, c and d fill the four places and e finds none.
  vc.type_ahead("abX{BS}cd{Left}e{Enter}");
  gotoxy(13, 15);
  char line[5];
  read_line(line, 4, [] { ++refusals; });
  bind_platform(nullptr);
  EXPECT_STREQ(line, "abcd");
  EXPECT_EQ(refusals, 1);  // the e; the arrow key was passed over
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&vc.screen().at(13, 15).ch), 1), "a");
  EXPECT_EQ(vc.screen().at(16, 15).ch, 'd');
  // Four letters from column 13 end at 16; a blank at 17 shows that the refused e was not drawn.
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
  // The clear fills the cells with 0x07 but leaves the current colours: background 1 times 16 plus
  // text 14 is 0x1E.
  EXPECT_EQ(vc.screen().attribute(), 0x1E);
}

TEST(Conio, BellByteRingsAndWritesNothing) {
  VirtualConsole vc;
  bind_platform(&vc);
  cprintf("a\ab");
  bind_platform(nullptr);
  EXPECT_EQ(vc.tones(), (std::vector<Tone>{{0, 0}}));
  // The b follows the a directly, as the BEL takes no cell.
  EXPECT_EQ(vc.screen().at(2, 1).ch, 'b');
}

// What vsnprintf makes of a format, whole.
std::string reference_text;
int reference(const char* format, ...) {
  va_list args, again;
  va_start(args, format);
  // A va_list can be walked only once, so the measuring pass uses args and the writing pass the
  // copy.
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  reference_text.assign(static_cast<std::size_t>(n), '\0');
  std::vsnprintf(reference_text.data(), reference_text.size() + 1, format, again);
  va_end(again);
  va_end(args);
  return n;
}

// cprintf formats the console's own conversions itself and leaves the rest to vsnprintf:
// either way the console shows what printf would write (its first 511 bytes) and cprintf
// returns printf's count.
TEST(Conio, CprintfWritesWhatPrintfWould) {
  using Print = int (*)(const char*, ...);
  const std::string long_a(400, 'a'), long_b(300, 'b');
  // Static, because the cases' lambdas become plain function pointers and so can capture nothing.
  static const char* a;
  static const char* b;
  a = long_a.c_str();
  b = long_b.c_str();
  struct Case {
    const char* what;
    int (*write)(Print);
  };
  // Some arguments test C's finer rules: %c keeps the low byte, so 0x182 prints 0x82, and a
  // negative width for * means left-aligned, so -4 gives "cd" and two blanks. The two long strings
  // make 700 characters, past the 511 shown, yet the count returned must still be 700.
  for (const Case& c : {
           Case{"decimals", [](Print p) { return p("%d|%d|%d|%i", 0, -7, INT_MIN, 123); }},
           Case{"widths", [](Print p) { return p("%5d|%-5d|%1d|", 42, 42, 4711); }},
           Case{"characters", [](Print p) { return p("%c%c%3c|%-3c|", 'A', 0x182, 'z', 'q'); }},
           Case{"strings",
                [](Print p) { return p("%s|%34s|%-*s|%*s|", "x", "", 6, "ab", -4, "cd"); }},
           Case{"a null string",
                [](Print p) { return p("%s.", static_cast<const char*>(nullptr)); }},
           Case{"percent", [](Print p) { return p("100%% %s", "sure"); }},
           Case{"left to vsnprintf",
                [](Print p) { return p("%05d|%x|%.2s|%+d|%ld|%-05d", 42, 255, "abc", 3, 7L, 9); }},
           Case{"longer than shown", [](Print p) { return p("%s%s", a, b); }},
           Case{"widest by hand", [](Print p) { return p("%9999d|", 5); }},
           Case{"wider than by hand", [](Print p) { return p("%-10000d|", 5); }},
       }) {
    VirtualConsole vc;
    bind_platform(&vc);
    const int n = c.write(cprintf);
    bind_platform(nullptr);
    EXPECT_EQ(n, c.write(reference)) << c.what;
    const std::string shown = reference_text.substr(0, 511);
    std::string cells;
    for (std::size_t i = 0; i < shown.size(); ++i)
      cells += static_cast<char>(vc.screen().cells()[i].ch);
    EXPECT_EQ(cells, shown) << c.what;
    // The next cell is still blank, so nothing was drawn past the expected text.
    EXPECT_EQ(vc.screen().cells()[shown.size()].ch, ' ') << c.what;
  }
}

}  // namespace
}  // namespace quilan
