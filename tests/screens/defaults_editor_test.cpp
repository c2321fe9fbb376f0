/*
 * Drives edit_defaults with scripted keys and checks what it leaves on the screen and in the
 * global st. The editor returns only once it is closed, so keys and snapshots have to be set up
 * before the call; snapshots are the way to see its panels while a field waits. Tab walks seven
 * fields from Enable to Notify and round again, and Enter as the first key of a field closes the
 * editor. Refused keys are counted through the tones they sound.
 */
#include "screens/defaults_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/run_state.h"
#include "tests/support/menu_state.h"
#include "tests/support/screen_dump.h"

namespace quilan {
namespace {

using test::BoundConsole;
using test::cells_bytes;
using test::dump;
using test::rows_attrs;
using test::rows_text;

// Rows 3 to 20 while Enable waits. The help panel's frame runs from row 5 to row 12 with its text
// in rows 6 to 11, and the instruction box covers columns 3 to 78 of rows 16 to 19, which is why a
// lone F is left in row 16.
const std::vector<std::string> kEditorOpen = {
    "╚═════════════════════════════════════════════════════════════User: LAB7═══════╝",
    "╔═════ Printer ════════ Location ═════════════════ Message ════════════════════╗",
    "║ ╔══════════════════════════════════════════════════════════════════════════╗ ║",
    "║ ║ Include this option if you want to print from an application without     ║ ║",
    "║ ║ exiting.  The Timeout option sends data to the printer a specified number║ ║",
    "║ ║ of seconds after the application last writes to the file. Increase the   ║ ║",
    "║ ║ Timeout if only part of the file is printed.  If using a Postscript      ║ ║",
    "║ ║ printer, disable Timeout. That means TI=0 or make Enable a blank.        ║ ║",
    "║ ║ For example: 015 means wait 15 seconds before sending data to printer.   ║ ║",
    "║ ╚══════════════════════════════════════════════════════════════════════════╝ ║",
    "║                                                                              ║",
    "╚══════════════════════════════════════════════════════════════════════════════╝",
    " <Escape> to quit without making any changes.",
    " F╔══════════════════════════════════════════════════════════════════════════╗",
    "  ║  Change the default settings.  Use the <Tab> key to move from field to   ║",
    "  ║  to field.  <Enter> to accept changes and end.                           ║",
    "  ╚══════════════════════════════════════════════════════════════════════════╝",
    " Default settings:",
};

class Editor : public ::testing::Test {
 protected:
  void SetUp() override {
    b.start(3);
    // A copy, taken before the editor draws, so it can be compared with the screen after closing.
    before = b.vc.screen().cells();
  }
  // The editor run on these keys, typed ahead.
  void edit(const std::string& keys) {
    // The keys must include the Enter that closes the editor; otherwise the read after the last
    // key throws ScriptExhausted.
    b.vc.type_ahead(keys);
    edit_defaults();
  }
  // The refusals' beeps so far: five tones each.
  unsigned beeps() const { return static_cast<unsigned>(b.vc.tones().size()) / 5; }
  BoundConsole b;
  Grid before;
};

TEST_F(Editor, PanelsWhileEnableWaitsThenRowsThreeToTwentyBack) {
  // Due at the present moment, yet it must show the editor already open: the checks below look for
  // its panels, not for the screen before the call.
  b.vc.snapshot_at(b.vc.now_ms());
  edit("{Enter}");
  ASSERT_EQ(b.vc.snapshots().size(), 1u);
  const Snapshot& open = b.vc.snapshots()[0];
  EXPECT_EQ(rows_text(open.cells, 3, 20), kEditorOpen) << dump(open.cells);
  // Runs of equal attributes, as first column, last column and hex value. Column 2 keeps its own
  // colour because the box starts at column 3.
  EXPECT_EQ(test::row_attrs(open.cells, 16), "1-1:07 2-2:1E 3-78:4F 79-80:07");
  for (int row = 17; row <= 19; ++row)
    EXPECT_EQ(test::row_attrs(open.cells, row), "1-2:07 3-78:4F 79-80:07") << row;
  EXPECT_EQ(test::row_attrs(open.cells, 8), "1-1:1E 2-2:07 3-78:31 79-79:07 80-80:1E");
  // Column 10 of row 21 is Enable's own cell.
  EXPECT_EQ(open.cursor_column, 10);
  EXPECT_EQ(open.cursor_row, 21);
  EXPECT_EQ(open.shape, CursorShape::normal);

  const Grid& after = b.vc.screen().cells();
  // The comparison starts at row 3 because row 2 holds the clock, which the editor may refresh.
  EXPECT_EQ(rows_text(after, 3, 25), rows_text(before, 3, 25)) << dump(after);
  EXPECT_EQ(rows_attrs(after, 3, 25), rows_attrs(before, 3, 25));
  // Set even though Enter was the only key and no value changed.
  EXPECT_EQ(st.deflt, 1);
  EXPECT_STREQ(st.copies, "01");
  EXPECT_STREQ(st.timeout, "010");
}

// A run of cells starting at column x of row y, all in one attribute; the length of the text gives
// the last column.
struct Mark {
  int x, y;
  const char* text;
  std::uint8_t attr;
};

// The defaults are the settings of an editor closed without changes, so a case spells out only
// what differs. The values are positional: a case that expects a beep must also write out copies,
// timeout, ban, formf and notif before it.
struct EditCase {
  const char* what;
  const char* keys;
  std::vector<Mark> marks;
  const char* copies = "01";
  // Can be shorter than what is shown: a lone 2 is stored as "2 " but fills the three cells with
  // "2  ".
  const char* timeout = "010";
  int ban = 0, formf = 0, notif = 0;
  unsigned beeps = 0;
};

// Text attributes on a blue background, told apart by the foreground. Blank at Enable turns the
// timeout digits from white to yellow.
constexpr std::uint8_t kYellow = 0x1E, kWhite = 0x1F;

// Every case ends with Enter as the first key of some field.
const EditCase kEdits[] = {
    {"x at Enable", "x{Enter}", {{10, 21, "x", kYellow}, {11, 22, "010", kWhite}}},
    {"blank at Enable", " {Enter}", {{10, 21, " ", kYellow}, {11, 22, "010", kYellow}}},
    {"X at Banner",
     "{Tab}X{Enter}",
     {{23, 21, "X", kYellow}, {23, 22, " ", kYellow}},
     "01",
     "010",
     1},
    {"blank at Banner", "{Tab} {Enter}", {{23, 21, " ", kYellow}, {23, 22, "x", kYellow}}},
    {"X at Formfeed",
     "{Tab}{Tab}X{Enter}",
     {{40, 21, "x", kYellow}, {40, 22, " ", kYellow}},
     "01",
     "010",
     0,
     1},
    {"blank at Formfeed", "{Tab}{Tab} {Enter}", {{40, 21, " ", kYellow}, {40, 22, "x", kYellow}}},
    // Every key that ends a digit field writes back what the next capture carries.
    {"copies 5 then Tab", "{Tab}{Tab}{Tab}5{Tab}{Enter}", {{62, 21, "5 ", kWhite}}, "5 "},
    {"copies 4 7", "{Tab}{Tab}{Tab}47{Enter}", {{62, 21, "47", kWhite}}, "47"},
    // A key that is no digit is refused with a beep, and the cell waits again.
    {"copies 4, a letter refused, Enter",
     "{Tab}{Tab}{Tab}4q{Enter}{Enter}",
     {{62, 21, "4 ", kWhite}},
     "4 ",
     "010",
     0,
     0,
     0,
     1},
    {"copies 4, a key below 0 refused, 7",
     "{Tab}{Tab}{Tab}4.7{Enter}",
     {{62, 21, "47", kWhite}},
     "47",
     "010",
     0,
     0,
     0,
     1},
    {"copies 4, a code above 127 refused, Tab",
     "{Tab}{Tab}{Tab}4{0xE9}{Tab}{Enter}",
     {{62, 21, "4 ", kWhite}},
     "4 ",
     "010",
     0,
     0,
     0,
     1},
    {"copies 4 and Enter, the editor stays open",
     "{Tab}{Tab}{Tab}4{Enter}{Enter}",
     {{62, 21, "4 ", kWhite}},
     "4 "},
    {"a letter first at copies is refused",
     "{Tab}{Tab}{Tab}q{Enter}",
     {{62, 21, "01", kWhite}},
     "01",
     "010",
     0,
     0,
     0,
     1},
    {"timeout 0 3 0", "{Tab}{Tab}{Tab}{Tab}030{Enter}", {{11, 22, "030", kWhite}}, "01", "030"},
    {"timeout 1, a letter and a blank refused, 5",
     "{Tab}{Tab}{Tab}{Tab}1q 5{Enter}{Enter}",
     {{11, 22, "15 ", kWhite}},
     "01",
     "15",
     0,
     0,
     0,
     2},
    {"timeout 2 and Tab",
     "{Tab}{Tab}{Tab}{Tab}2{Tab}{Enter}",
     {{11, 22, "2  ", kWhite}},
     "01",
     "2 "},
    {"timeout 2 and Enter",
     "{Tab}{Tab}{Tab}{Tab}2{Enter}{Enter}",
     {{11, 22, "2  ", kWhite}},
     "01",
     "2 "},
    {"timeout 2 5, a letter refused, Enter",
     "{Tab}{Tab}{Tab}{Tab}25z{Enter}{Enter}",
     {{11, 22, "25 ", kWhite}},
     "01",
     "25",
     0,
     0,
     0,
     1},
    // A Tab at a digit field shows what the next capture command will carry.
    {"a Tab in a later pass shows the values typed before",
     "{Tab}{Tab}{Tab}47123{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Enter}",
     {{62, 21, "47", kWhite}, {11, 22, "123", kWhite}},
     "47",
     "123"},
    {"Enter first in a later pass shows a two-character timeout across the whole field",
     "{Tab}{Tab}{Tab}{Tab}2{Enter}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Enter}",
     {{11, 22, "2  ", kWhite}},
     "01",
     "2 "},
    // A two-code key is refused whole: one beep, and its second code is no key of its own.
    {"an arrow refused at copies in a later pass",
     "{Tab}{Tab}{Tab}5{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Down}{Enter}",
     {{62, 21, "5 ", kWhite}},
     "5 ",
     "010",
     0,
     0,
     0,
     1},
    {"blank at Enable after a typed timeout",
     "{Tab}{Tab}{Tab}{Tab}030{Tab}{Tab} {Enter}",
     {{11, 22, "010", kYellow}}},
    {"form number 5", "{Tab}{Tab}{Tab}{Tab}{Tab}5{Enter}", {{52, 22, "50", kWhite}}},
    {"form number letter", "{Tab}{Tab}{Tab}{Tab}{Tab}q{Enter}", {{52, 22, " 0", kWhite}}},
    {"notify y",
     "{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}y{Enter}",
     {{68, 22, "y", kWhite}},
     "01",
     "010",
     0,
     0,
     1},
    // Its help asks for an N to say no: n and N turn notification off as the blank does.
    {"notify N", "{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}N{Enter}", {{68, 22, "n", kWhite}}},
    {"notify y then blank",
     "{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}Y{Tab}{Tab}{Tab}{Tab}{Tab}{Tab} {Enter}",
     {{68, 22, "n", kWhite}}},
    {"notify y then n",
     "{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}Y{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}n{Enter}",
     {{68, 22, "n", kWhite}}},
    {"notify y then N",
     "{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}y{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}N{Enter}",
     {{68, 22, "n", kWhite}}},
    {"notify y then Tab keeps it on",
     "{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}y{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Enter}",
     {{68, 22, "y", kWhite}},
     "01",
     "010",
     0,
     0,
     1},
    {"an arrow refused at timeout",
     "{Tab}{Tab}{Tab}{Tab}{Down}{Enter}",
     {{62, 21, "01", kWhite}, {11, 22, "010", kWhite}},
     "01",
     "010",
     0,
     0,
     0,
     1},
};

// A full digit field moves on by itself, so 47 and one Enter close the editor from Timeout. After
// a single digit the first Enter only ends the field, so 4 needs a second one to close. The
// one-key fields move on as well: after y at Notify, six Tabs lead back to Notify.
TEST(EditorFields, KeysMarksAndSettings) {
  for (const EditCase& c : kEdits) {
    SCOPED_TRACE(c.what);
    // A new console and start for each case, since later cases expect 01 and 010 again after
    // earlier ones have changed st.
    BoundConsole b;
    b.start(3);
    b.vc.type_ahead(c.keys);
    edit_defaults();
    const Grid& g = b.vc.screen().cells();
    for (const Mark& m : c.marks) {
      // Both ends count: "010" at column 11 ends at 11 + 3 - 1 = 13. The texts are ASCII, so one
      // byte is one cell.
      const int last = m.x + static_cast<int>(std::string(m.text).size()) - 1;
      EXPECT_EQ(cells_bytes(g, m.y, m.x, last), m.text) << m.x << "," << m.y << "\n" << dump(g);
      // Mind the order of arguments: index takes the column first, cells_bytes the row first.
      for (int x = m.x; x <= last; ++x) EXPECT_EQ(g[ConsoleModel::index(x, m.y)].attr, m.attr) << x;
    }
    EXPECT_STREQ(st.copies, c.copies);
    EXPECT_STREQ(st.timeout, c.timeout);
    EXPECT_EQ(st.ban, c.ban);
    EXPECT_EQ(st.formf, c.formf);
    EXPECT_EQ(st.notif, c.notif);
    // A refusal sounds five tones, so two refusals make ten, and a case without any must stay
    // silent.
    EXPECT_EQ(b.vc.tones().size(), 5 * c.beeps);
    // A key left over would mean that the editor closed too early or that half of a two-code key
    // stayed behind.
    EXPECT_TRUE(b.vc.unread_keys().empty());
    EXPECT_EQ(st.deflt, 1);
  }
}

// Each field waits on its own cell under its own help panel, in the fixed cycle that
// returns to Enable after Notify. Tabs arrive one a second; the screen is taken between.
TEST_F(Editor, EachFieldWaitsOnItsCellUnderItsHelp) {
  // Enable and Timeout share this panel, so the cursor position has to tell them apart.
  const char* const kEnableHelp =
      "Include this option if you want to print from an application without";
  // Help is the first text line only. The last entry repeats Enable to show that the cycle wraps.
  const struct {
    const char* field;
    int column, row;
    const char* help;
  } fields[] = {
      {"Enable", 10, 21, kEnableHelp},
      {"Banner", 23, 21, "If Banner is enabled the printer will print a banner page at the "},
      {"Formfeed", 40, 21, "Include this option to enable a form feed after your job has been"},
      {"Number of copies", 62, 21,
       "Use this option to indicate how many copies you want to print."},
      {"Timeout", 11, 22, kEnableHelp},
      {"Form #", 52, 22, "Use this option to indicate which form number to use.  At this time"},
      {"Notify", 68, 22, "Use this option if you want the file server to send you a message"},
      {"Enable again", 10, 21, kEnableHelp},
  };
  // With eight entries, Tabs come at 1000 to 7000 ms and Enter at 8000. Snapshots at 500 to 7500
  // fall halfway between keys, so each one sees a single field waiting.
  const int n = static_cast<int>(std::size(fields));
  for (int k = 1; k < n; ++k) b.vc.arrive_at(1000UL * k, "{Tab}");
  b.vc.arrive_at(1000UL * n, "{Enter}");
  for (int k = 0; k < n; ++k) b.vc.snapshot_at(1000UL * k + 500);
  edit_defaults();
  ASSERT_EQ(b.vc.snapshots().size(), std::size(fields));
  for (int k = 0; k < n; ++k) {
    SCOPED_TRACE(fields[k].field);
    const Snapshot& s = b.vc.snapshots()[k];
    const std::string help = fields[k].help;
    // Text starts at column 5, so a line of 62 characters ends at column 66.
    EXPECT_EQ(cells_bytes(s.cells, 6, 5, 4 + static_cast<int>(help.size())), help) << dump(s.cells);
    EXPECT_EQ(s.cursor_column, fields[k].column);
    EXPECT_EQ(s.cursor_row, fields[k].row);
    EXPECT_EQ(s.shape, CursorShape::normal);
  }
}

// The clock is refreshed as each pass opens Enable, and stands still while a field waits.
TEST_F(Editor, AfterNotifyTheCycleStartsAgainAtEnable) {
  // Six Tabs reach Notify at once; the one at 2000 ms wraps to Enable, which still waits at 4000
  // when the snapshot is taken.
  b.vc.type_ahead("{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}");
  b.vc.arrive_at(2000, "{Tab}");
  b.vc.arrive_at(5000, "{Enter}");
  b.vc.snapshot_at(4000);
  edit_defaults();
  ASSERT_EQ(b.vc.snapshots().size(), 1u);
  const Grid& at_enable = b.vc.snapshots()[0].cells;
  EXPECT_EQ(cells_bytes(at_enable, 6, 5, 12), "Include ") << dump(at_enable);
  // The wrap at 2000 ms set the clock to :02. It does not read :05, although Enter came at 5000,
  // because waiting does not refresh it.
  EXPECT_EQ(cells_bytes(b.vc.screen().cells(), 2, 69, 77), "9:00:02am");
}

TEST(EditorPages, ClosingOnALaterPageKeepsThatPage) {
  BoundConsole many;
  many.queues(16);
  // Set before the drawing, so that page 1 is what the editor covers and must bring back.
  st.page = 1;
  many.draw_main_screen();
  // Copied, not bound by reference: the live screen changes under the editor, and a reference
  // would compare it with itself.
  const Grid shown = many.vc.screen().cells();
  many.vc.type_ahead("{Tab}{Enter}");
  edit_defaults();
  EXPECT_EQ(rows_text(many.vc.screen().cells(), 3, 20), rows_text(shown, 3, 20));
  EXPECT_EQ(st.page, 1);
}

}  // namespace
}  // namespace quilan
