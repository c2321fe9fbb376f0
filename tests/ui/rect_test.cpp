/*
 * Draws frames and clears a rectangle on a virtual console, then reads the cells back as text, raw
 * bytes and runs of attributes. Rows and columns count from 1 and both ends belong to the box, so
 * 1 to 80 is a full row. The tests also pin where the cursor ends up.
 */
#include "ui/rect.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/bound_platform.h"
#include "tests/support/screen_dump.h"
#include "ui/colours.h"

namespace quilan {
namespace {

using Toolkit = test::OnVirtualConsole;

TEST_F(Toolkit, FrameOfTheTitleBarDrawsOnlyItsBorder) {
  gotoxy(40, 2);
  cprintf("inside");
  frame(1, 1, 80, 3);
  const std::string top = "\u2554" + [] {
    std::string s;
    for (int i = 0; i < 78; ++i) s += "\u2550";
    return s;
  }();
  EXPECT_EQ(test::row_text(screen().cells(), 1), top + "\u2557");
  // The corner at the start of top takes three bytes in UTF-8, so substr(3) leaves just the 78
  // strokes.
  EXPECT_EQ(test::row_text(screen().cells(), 3), "\u255A" + top.substr(3) + "\u255D");
  EXPECT_EQ(test::cells_bytes(screen().cells(), 2, 1, 1), "\xBA");
  EXPECT_EQ(test::cells_bytes(screen().cells(), 2, 80, 80), "\xBA");
  // The word fills columns 40 to 45; the blank on either side shows that the frame added nothing
  // next to it.
  EXPECT_EQ(test::cells_bytes(screen().cells(), 2, 39, 46), " inside ");
  EXPECT_EQ(screen().cursor_column(), 2);  // behind the bottom-left corner
  EXPECT_EQ(screen().cursor_row(), 3);
}

TEST_F(Toolkit, FrameOfTheListLeavesItsInsideAlone) {
  textbackground(BLUE);
  textcolor(YELLOW);
  frame(1, 4, 80, 14);
  const Grid& g = screen().cells();
  EXPECT_EQ(test::cells_bytes(g, 4, 1, 3), "\xC9\xCD\xCD");
  EXPECT_EQ(test::cells_bytes(g, 4, 79, 80), "\xCD\xBB");
  EXPECT_EQ(test::cells_bytes(g, 14, 1, 2), "\xC8\xCD");
  EXPECT_EQ(test::cells_bytes(g, 14, 80, 80), "\xBC");
  for (int row = 5; row <= 13; ++row) {
    // Blue is 1 in the high half and yellow 14 in the low half, hence 1E.
    EXPECT_EQ(test::row_attrs(g, row), "1-1:1E 2-79:07 80-80:1E") << row;
    EXPECT_EQ(test::cells_bytes(g, row, 1, 1) + test::cells_bytes(g, row, 80, 80), "\xBA\xBA");
  }
  for (int row : {1, 2, 3, 15}) EXPECT_EQ(test::row_attrs(g, row), "1-80:07");
}

TEST_F(Toolkit, FrameWritesInTheDocumentedOrder) {
  // A one-row box shares its corners' cells: the later corners win.
  frame(5, 10, 7, 10);
  EXPECT_EQ(test::cells_bytes(screen().cells(), 10, 5, 7), "\xC8\xCD\xBC");
}

TEST_F(Toolkit, ClrWinLeavesTheWholeScreenWindowAndTheCursorHome) {
  rev_vid();
  gotoxy(50, 20);
  clrWin(25, 18, 27, 18);
  // The cleared cells take the attribute in force, 4F from rev_vid.
  EXPECT_EQ(test::row_attrs(screen().cells(), 18), "1-24:07 25-27:4F 28-80:07");
  EXPECT_EQ(screen().current_window(), Rect{});
  EXPECT_EQ(screen().cursor_column(), 1);
  EXPECT_EQ(screen().cursor_row(), 1);
}

}  // namespace
}  // namespace quilan
