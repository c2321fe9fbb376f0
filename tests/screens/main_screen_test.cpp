/*
 * Draws the main screen on a virtual console from hand-filled state and compares its cells with
 * expected text and attributes. A case builds a BoundConsole, then changes the globals `st` and
 * `printer_dir`, then draws; changes made before construction would be lost, as it resets both.
 * The checks read the cell grid and also what drawing leaves in `st`, such as the row limit and a
 * corrected page. Expected list rows come from the same helpers that fill the list.
 */
#include "screens/main_screen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "directory/directory_state.h"
#include "state/run_state.h"
#include "tests/support/menu_state.h"
#include "tests/support/screen_dump.h"

namespace quilan {
namespace {

using test::BoundConsole;
using test::dump;
using test::listed_description;
using test::listed_name;
using test::row_text;
using test::rows_attrs;
using test::rows_text;

// rows_text cuts trailing blanks, so a blank screen row is an empty string here.
const std::vector<std::string> kThreeQueuesText = {
    "╔══════════════════════════════════════════════════════════════════════════════╗",
    "║   Local Area Network Spooled Printers (QUILAN3.1)      12/22/2026 9:00:00am  ║",
    "╚═════════════════════════════════════════════════════════════User: LAB7═══════╝",
    "╔═════ Printer ════════ Location ═════════════════ Message ════════════════════╗",
    "║  (A) Local Printer             Do not use this choice on a shared printer.   ║",
    "║  (B) PRN0                 R0    Message of PRN0                              ║",
    "║  (C) PRN1                 R1    Message of PRN1                              ║",
    "║  (D) PRN2                 R2    Message of PRN2                              ║",
    "║                                                                              ║",
    "║                                                                              ║",
    "║                                                                              ║",
    "║                                                                              ║",
    "║                                                                              ║",
    "╚══════════════════════════════════════════════════════════════════════════════╝",
    " <Escape> to quit without making any changes.",
    " F1 Help   F2 Change default settings  1. Data file. 2. Show status  3. Exit.",
    "",
    "",
    "",
    " Default settings:",
    " Enable |x|    Banner| |   Formfeed   | |  Number of copies |01|",
    " Timeout |010| No ban|x|   No Formfeed|x|  Form # | 0|      Notify|N|",
    "",
    "",
    "",
};

// The frame's interior outside the list area keeps the light gray of the start-up clear.
const std::vector<std::string> kThreeQueuesAttrs = {
    "1-80:71",
    "1-80:71",
    "1-80:71",
    "1-80:1E",
    "1-1:1E 2-3:07 4-76:1E 77-79:07 80-80:1E",
    "1-1:1E 2-3:07 4-78:1E 79-79:07 80-80:1E",
    "1-1:1E 2-3:07 4-78:1E 79-79:07 80-80:1E",
    "1-1:1E 2-3:07 4-78:1E 79-79:07 80-80:1E",
    "1-1:1E 2-3:07 4-78:1E 79-79:07 80-80:1E",
    "1-1:1E 2-3:07 4-78:1E 79-79:07 80-80:1E",
    "1-1:1E 2-3:07 4-78:1E 79-79:07 80-80:1E",
    "1-1:1E 2-3:07 4-78:1E 79-79:07 80-80:1E",
    "1-1:1E 2-3:07 4-78:1E 79-79:07 80-80:1E",
    "1-80:1E",
    "1-1:07 2-45:1E 46-80:07",
    "1-1:07 2-77:1E 78-80:07",
    "1-80:07",
    "1-80:07",
    "1-80:07",
    "1-1:07 2-18:1E 19-80:07",
    "1-1:07 2-9:1E 10-10:1F 11-61:1E 62-63:1F 64-64:1E 65-80:07",
    "1-1:07 2-10:1E 11-13:1F 14-22:1E 23-23:1F 24-39:1E 40-40:1F 41-51:1E 52-53:1F 54-67:1E "
    "68-68:1F 69-69:1E 70-80:07",
    "1-80:07",
    "1-80:07",
    "1-80:07",
};

TEST(MainScreen, ThreeQueuesCellByCell) {
  BoundConsole b;
  b.start(3);
  const Grid& g = b.vc.screen().cells();
  EXPECT_EQ(rows_text(g), kThreeQueuesText) << dump(g);
  EXPECT_EQ(rows_attrs(g), kThreeQueuesAttrs) << dump(g);
  EXPECT_EQ(st.limit, 3);
  // Background 1 and foreground 14 pack into one byte: 1 * 16 + 14 = 0x1E.
  EXPECT_EQ(b.vc.screen().attribute(), 0x1E);
  EXPECT_EQ(b.vc.screen().cursor_shape(), CursorShape::normal);
}

// Row 6 + k as the list shows entry p under letter B + k.
std::string list_row(int k, int p) {
  // Letter, name, two blanks and description take 4 + 19 + 2 + 36 = 61 columns, from 4 to 64; the
  // rest is filled with blanks.
  std::string row = "║  (" + std::string(1, static_cast<char>('B' + k)) + ") " + listed_name(p) +
                    "  " + listed_description(p);
  row.resize(3 + 78, ' ');  // the bar takes three bytes of UTF-8, then 78 columns
  return row + "║";
}

// Rows of the list's frame: an empty list row, and the bottom edge with the page counter.
std::string blank_list_row() {
  return "║" + std::string(78, ' ') + "║";
}

// A counter has to be 8 characters long, like "screen 1": the edge runs to column 69, the counter
// takes 70 to 77, two more edge glyphs reach 79 and the corner is column 80.
std::string bottom_edge(const std::string& counter) {
  std::string row = "╚";
  for (int col = 2; col <= 69; ++col) row += "═";
  if (counter.empty())
    row += "══════════";
  else
    row += counter + "══";
  return row + "╝";
}

// `page` goes into `st.page` before drawing and `page_after` is expected there afterwards. `limit`
// can exceed `rows_shown`: 9 queues on page 1 show one row but keep limit 8.
struct PageCase {
  int queues, page;
  int first_entry;  // shown on row B, or -1 for an empty list
  int rows_shown;
  const char* counter;
  bool hint;
  int limit, page_after;
};

// A page holds 8 queues, so page 7 of 60 queues starts at entry 7 * 8 = 56 and shows 4. The
// counter appears from 8 queues on, the scroll hint from 9. With 16 queues the empty page 2 stays
// 2.
TEST(MainScreen, PagesOfTheList) {
  const PageCase cases[] = {
      {0, 0, -1, 0, "", false, 0, 0},         {3, 0, 0, 3, "", false, 3, 0},
      {7, 0, 0, 7, "", false, 7, 0},          {8, 0, 0, 8, "screen 1", false, 8, 0},
      {8, 1, 0, 8, "screen 1", false, 8, 0},  // a page past a short list goes back to 0
      {9, 0, 0, 8, "screen 1", true, 8, 0},   {9, 1, 8, 1, "screen 2", true, 8, 1},
      {16, 1, 8, 8, "screen 2", true, 8, 1},  {16, 2, -1, 0, "screen 3", true, 8, 2},
      {60, 7, 56, 4, "screen 8", true, 8, 7},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.queues) + " queues, page " + std::to_string(c.page));
    BoundConsole b;
    b.queues(c.queues);
    st.page = c.page;
    b.draw_main_screen();
    const Grid& g = b.vc.screen().cells();
    for (int k = 0; k < 8; ++k) {
      const std::string expected =
          k < c.rows_shown ? list_row(k, c.first_entry + k) : blank_list_row();
      EXPECT_EQ(row_text(g, 6 + k), expected) << dump(g);
    }
    EXPECT_EQ(row_text(g, 14), bottom_edge(c.counter));
    EXPECT_EQ(rows_text(g, 17, 17)[0],
              c.hint ? " <Pg Up>, <Pg Dn>, <Home>, <End> to scroll printer choices" : "");
    // Rows 6 to 13 are the list, 14 its bottom edge, 15 and 16 the key help, 17 the hint. Filled
    // and blank list rows have the same colours.
    std::vector<std::string> attrs(8, "1-1:1E 2-3:07 4-78:1E 79-79:07 80-80:1E");
    attrs.push_back("1-80:1E");
    attrs.insert(attrs.end(), {"1-1:07 2-45:1E 46-80:07", "1-1:07 2-77:1E 78-80:07"});
    attrs.push_back(c.hint ? "1-1:07 2-58:1E 59-80:07" : "1-80:07");
    EXPECT_EQ(rows_attrs(g, 6, 17), attrs) << dump(g);
    EXPECT_EQ(st.limit, c.limit);
    EXPECT_EQ(st.page, c.page_after);
  }
}

// In these cases the first two characters decide: "  TWO" begins with two blanks and loses its
// letter, while " ONE" has an O in second place and keeps it.
TEST(MainScreen, NamesThatDoNotSortAfterTwoBlanksLoseTheirLetter) {
  const struct {
    const char* name;
    bool letter;
  } cases[] = {
      {"", false},    {" ", false}, {"  TWO", false}, {"\x01X", false},
      {" ONE", true}, {"!", true},  {"PRN", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BoundConsole b;
    b.queues(2);
    std::strcpy(printer_dir.display_line[1], c.name);
    b.draw_main_screen();
    const std::string row = test::cells_bytes(b.vc.screen().cells(), 7, 4, 80);
    EXPECT_EQ(row.substr(0, 4), c.letter ? "(C) " : "    ");
    // The name was copied without filling it to 19 characters, so the message moves left with it:
    // after "PRN" it starts at offset 4 + 3 + 2 = 9.
    EXPECT_EQ(row.substr(4 + std::strlen(c.name) + 2, 6), "R1    ");  // the message stays
  }
}

// The main screen with one byte put into a queue name, a message and the login name.
Grid screen_with(char byte) {
  BoundConsole b;
  b.queues(3);
  printer_dir.display_line[0][1] = byte;
  printer_dir.queue_mess[1][8] = byte;
  st.userI[2] = byte;
  b.draw_main_screen();
  EXPECT_TRUE(b.vc.tones().empty());
  return b.vc.screen().cells();
}

// A control byte that comes from the tables or from USER is a glyph in its own cell:
// it rings nothing and moves nothing, so the screen is the same as with a letter there.
TEST(MainScreen, ControlBytesFromDataAreGlyphsInTheirCells) {
  const Grid with_letter = screen_with('X');
  // Where the three bytes of screen_with land: a name starts in column 8, so index 1 is column 9;
  // a description starts in 29, so index 8 is 37; the login starts in 69, so index 2 is 71.
  const std::pair<int, int> cells[] = {{9, 6}, {37, 7}, {71, 3}};
  for (const char byte : {'\a', '\b', '\n', '\r', '\t', '\x1b'}) {
    SCOPED_TRACE(static_cast<int>(byte));
    Grid expected = with_letter;
    for (auto [x, y] : cells)
      expected[ConsoleModel::index(x, y)].ch = static_cast<std::uint8_t>(byte);
    const Grid shown = screen_with(byte);
    EXPECT_EQ(shown, expected) << dump(shown);
  }
}

// "User: " takes columns 63 to 68 and the twelve characters 69 to 80, so the last one lands on the
// frame's corner. Only title is drawn, which leaves row 4 blank unless the login runs over the
// edge.
TEST(MainScreen, TwelveCharacterLoginReplacesTheCorner) {
  BoundConsole b;
  std::strcpy(st.userI, "ABCDEFGHIJKL");
  title();
  const Grid& g = b.vc.screen().cells();
  EXPECT_EQ(test::cells_bytes(g, 3, 63, 80), "User: ABCDEFGHIJKL");
  EXPECT_EQ(rows_text(g, 4, 4)[0], "");  // nothing spilled onto row 4
}

}  // namespace
}  // namespace quilan
