#include "platform/console_model.h"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

#include "tests/support/screen_dump.h"

namespace quilan {
namespace {

using test::row_text;

TEST(ConsoleModel, StartsBlankLightGrayWithWholeScreenWindow) {
  ConsoleModel m;
  for (const Cell& cell : m.cells()) EXPECT_EQ(cell, (Cell{' ', 0x07}));
  EXPECT_EQ(m.current_window(), Rect{});
  EXPECT_EQ(m.cursor_column(), 1);
  EXPECT_EQ(m.cursor_row(), 1);
}

TEST(ConsoleModel, ForegroundAndBackgroundEachKeepTheOtherHalf) {
  ConsoleModel m;
  m.textbackground(4);
  m.textcolor(15 + 128);
  EXPECT_EQ(m.attribute(), 0xCF);
  m.textbackground(1);
  EXPECT_EQ(m.attribute(), 0x9F);  // blink and foreground kept
  m.textcolor(14);
  EXPECT_EQ(m.attribute(), 0x1E);  // blink gone with the new foreground
  m.textbackground(9);             // only three bits of a background count
  EXPECT_EQ(m.attribute(), 0x1E);
}

TEST(ConsoleModel, GotoxyIsRelativeToTheWindowAndIgnoresPositionsOutsideIt) {
  ConsoleModel m;
  m.window(10, 5, 20, 8);
  EXPECT_EQ(m.cursor_column(), 10);
  EXPECT_EQ(m.cursor_row(), 5);
  m.gotoxy(3, 2);
  EXPECT_EQ(m.cursor_column(), 12);
  EXPECT_EQ(m.cursor_row(), 6);
  for (auto [x, y] : {std::pair{12, 1}, {1, 5}, {0, 1}, {1, 0}}) {
    m.gotoxy(x, y);
    EXPECT_EQ(m.cursor_column(), 12) << x << "," << y;
    EXPECT_EQ(m.cursor_row(), 6) << x << "," << y;
  }
}

TEST(ConsoleModel, WritingWrapsAtTheWindowEdgeAndScrollsAtItsLastRow) {
  ConsoleModel m;
  m.window(1, 1, 4, 2);
  m.set_attribute(0x1E);
  m.write("abcdefgh");  // fills both rows; the cursor wraps onto a row that scrolls in
  EXPECT_EQ(row_text(m.cells(), 1).substr(0, 5), "efgh ");
  EXPECT_EQ(row_text(m.cells(), 2).substr(0, 5), "     ");
  EXPECT_EQ(m.at(1, 2).attr, 0x1E);  // the new row is blank in the current attribute
  EXPECT_EQ(m.at(5, 1).attr, 0x07);  // outside the window nothing moved
  EXPECT_EQ(m.cursor_column(), 1);
  EXPECT_EQ(m.cursor_row(), 2);
}

TEST(ConsoleModel, ControlBytes) {
  ConsoleModel m;
  m.gotoxy(5, 3);
  m.write("ab\ncd");  // line feed: down, same column
  EXPECT_EQ(m.at(5, 3).ch, 'a');
  EXPECT_EQ(m.at(7, 4).ch, 'c');
  m.write("\rX\bY\a\t\x1b");
  EXPECT_EQ(test::cells_bytes(m.cells(), 4, 1, 8), "Y\t\x1b   cd");
  EXPECT_EQ(row_text(m.cells(), 4).rfind("Y\u25CB\u2190   cd", 0), 0u);  // glyphs, not controls
}

// Text from data: the four bytes that act on the cursor in teletype output are glyphs
// like any other, and wrap and scroll as glyphs do.
TEST(ConsoleModel, PutGlyphShowsEveryByteAndMovesOnlyByWrapping) {
  ConsoleModel m;
  m.window(1, 1, 4, 2);
  m.gotoxy(1, 2);
  for (char ch : std::string_view("\a\n\r\bZ", 5)) m.put_glyph(static_cast<std::uint8_t>(ch));
  EXPECT_EQ(test::cells_bytes(m.cells(), 1, 1, 4), "\a\n\r\b");                 // scrolled up a row
  EXPECT_EQ(row_text(m.cells(), 1).substr(0, 12), "\u2022\u25D9\u266A\u25D8");  // • ◙ ♪ ◘
  EXPECT_EQ(m.at(1, 2).ch, 'Z');
  EXPECT_EQ(m.cursor_column(), 2);
  EXPECT_EQ(m.cursor_row(), 2);
}

TEST(ConsoleModel, LineFeedAtTheLastRowScrolls) {
  ConsoleModel m;
  m.gotoxy(1, 1);
  m.write("top");
  m.gotoxy(1, 25);
  m.write("end\n");
  EXPECT_EQ(row_text(m.cells(), 24).substr(0, 3), "end");
  EXPECT_EQ(m.cursor_row(), 25);
  EXPECT_EQ(m.cursor_column(), 4);
}

TEST(ConsoleModel, ClrscrFillsTheWindowAndHomesTheCursor) {
  ConsoleModel m;
  m.set_attribute(0x4F);
  m.window(3, 2, 5, 3);
  m.clear_written();
  m.clrscr();
  // The presenter sends what is marked written: the window's six cells, no other.
  EXPECT_EQ(m.written().count(), 6u);
  for (const auto& [column, row] :
       {std::pair{3, 2}, std::pair{5, 2}, std::pair{3, 3}, std::pair{5, 3}})
    EXPECT_TRUE(m.written().test(ConsoleModel::index(column, row))) << column << "," << row;
  EXPECT_EQ(m.at(3, 2).attr, 0x4F);
  EXPECT_EQ(m.at(5, 3).attr, 0x4F);
  EXPECT_EQ(m.at(6, 3).attr, 0x07);
  EXPECT_EQ(m.at(3, 4).attr, 0x07);
  EXPECT_EQ(m.cursor_column(), 3);
  EXPECT_EQ(m.cursor_row(), 2);
}

TEST(ConsoleModel, GettextPuttextRoundTrip) {
  ConsoleModel m;
  m.set_attribute(0x31);
  m.gotoxy(2, 2);
  m.write("hello");
  std::uint8_t saved[2 * 3 * 80];
  m.gettext(1, 1, 80, 3, saved);
  EXPECT_EQ(saved[2 * (80 + 1)], 'h');
  EXPECT_EQ(saved[2 * (80 + 1) + 1], 0x31);
  const Grid before = m.cells();
  m.reset_screen();
  m.puttext(1, 1, 80, 3, saved);
  EXPECT_EQ(m.cells(), before);
}

TEST(ConsoleModel, ResetScreenClearsInLightGrayAndKeepsTheColoursInForce) {
  ConsoleModel m;
  m.set_attribute(0x1E);
  m.window(5, 5, 10, 10);
  m.write("x");
  m.reset_screen();
  for (const Cell& cell : m.cells()) EXPECT_EQ(cell, (Cell{' ', 0x07}));
  EXPECT_EQ(m.current_window(), Rect{});
  EXPECT_EQ(m.attribute(), 0x1E);
}

TEST(ConsoleModel, WrittenMarksEveryStoreEvenUnchanged) {
  ConsoleModel m;
  m.clear_written();
  m.gotoxy(3, 1);
  m.write(" ");  // same value as before
  EXPECT_TRUE(m.written().test(ConsoleModel::index(3, 1)));
  EXPECT_EQ(m.written().count(), 1u);
}

}  // namespace
}  // namespace quilan
