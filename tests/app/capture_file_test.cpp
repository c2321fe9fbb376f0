// Capture to a file: the file-name dialogue, the names refused and accepted, and how long
// the dialogue or the refusal stands before the rows come back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/commands.h"
#include "app/menu_keys.h"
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

// Brings up the menu and keeps a copy of the screen from before any choice is typed, for the tests
// to compare with what the dialogue leaves behind.
class CaptureToFile : public ::testing::Test {
 protected:
  void SetUp() override {
    b.start(3);
    choice1();
    before = b.vc.screen().cells();
  }
  // '1' and the typed name, then '3' to end the run should the name be refused.
  void type_name(const std::string& keys) {
    // An accepted name ends the run by itself and the '3' stays unread. After a refusal the menu
    // reads again, and without the '3' that read would throw ScriptExhausted.
    b.vc.type_ahead("1" + keys + "{Enter}3");
    b.vc.snapshot_at(b.vc.now_ms() + 800);
    b.main_loop();
  }
  BoundConsole b;
  Grid before;
};

// Rows 3 to 20 with both boxes up: the file help on rows 5 to 12 and the dialogue on rows 13 to
// 16, columns 8 to 73. Trailing blanks are left out, so an empty row is an empty string.
const std::vector<std::string> kDialogue = {
    "╚═════════════════════════════════════════════════════════════User: LAB7═══════╝",
    "╔═════ Printer ════════ Location ═════════════════ Message ════════════════════╗",
    "║ ╔══════════════════════════════════════════════════════════════════════════╗ ║",
    "║ ║ Use this option if you want to save all printer output to a disk file.   ║ ║",
    "║ ║ The 'K:' for the drive name is part of the program. Enter a valid        ║ ║",
    "║ ║ file name. You may include full directory names. Ex. test1.scr.          ║ ║",
    "║ ║ Note! File names may not start with or include blank spaces, *, or ?     ║ ║",
    "║ ║ In order to use the file you must end the capturing either with the      ║ ║",
    "║ ║ ENDCAP command at a DOS prompt or local printer option in this program.  ║ ║",
    "║ ╚══════════════════════════════════════════════════════════════════════════╝ ║",
    "║      ╔════════════════════════════════════════════════════════════════╗      ║",
    "╚══════║ Enter the name of a file to capture your printing:             ║══════╝",
    " <Escap║  K:test1.scr                                                   ║",
    " F1 Hel╚════════════════════════════════════════════════════════════════╝xit.",
    "",
    " Enter your choice:      1",
    "",
    " Default settings:",
};

TEST_F(CaptureToFile, DialogueThenTheCommandAndTheRowsBack) {
  type_name("test1.scr");
  // The last read is the Enter only because the run ends with the '3' unread; one more read would
  // make this the menu screen.
  const Grid& asked = b.vc.screens_at_reads().back();  // as Enter ends the name
  EXPECT_EQ(rows_text(asked, 3, 20), kDialogue) << dump(asked);
  // Each run is first column, last column and attribute in hex: 4F is the dialogue's white on red,
  // and 31 below is the help panel's blue on cyan.
  EXPECT_EQ(test::row_attrs(asked, 15), "1-1:07 2-7:1E 8-73:4F 74-80:07");
  EXPECT_EQ(test::row_attrs(asked, 11), "1-1:1E 2-2:07 3-78:31 79-79:07 80-80:1E");
  EXPECT_EQ(b.vc.commands().size(), 1u);
  const CommandRun& run = b.vc.commands()[0];
  EXPECT_EQ(rows_text(run.screen, 3, 20), kDialogue) << "run with the dialogue on screen";
  const Grid& after = b.vc.screen().cells();
  // The comparison stops at row 17 because row 18 shows the menu key typed, which `before` was
  // taken too early to hold.
  EXPECT_EQ(rows_text(after, 3, 17), rows_text(before, 3, 17)) << dump(after);
  EXPECT_EQ(rows_attrs(after, 3, 17), rows_attrs(before, 3, 17));
  EXPECT_EQ(st.done, 1);
  EXPECT_STREQ(st.ca_file, "test1.scr");
}

// An empty name, a single character, and a blank, * or ? in first place are refused, and so are |,
// <, >, a quote or a control code after a good first character. Each name gets a fresh console,
// since tones, commands and snapshots add up over a run.
TEST(CaptureToFileNames, Refused) {
  const char* refused[] = {"",    "a",   " ab",  "*ab",     "?ab",     "a|b",
                           "a<b", "a>b", "a\"b", "a{Tab}b", "a{Esc}b", "a{0x01}"};
  for (const char* name : refused) {
    SCOPED_TRACE(name);
    BoundConsole fresh;
    fresh.start(3);
    choice1();
    const Grid shown = fresh.vc.screen().cells();
    fresh.vc.type_ahead(std::string("1") + name + "{Enter}3");
    // 800 ms falls inside the refusal, which stands from the end of the beep at 105 ms until 1605
    // ms.
    fresh.vc.snapshot_at(fresh.vc.now_ms() + 800);
    fresh.main_loop();
    EXPECT_TRUE(fresh.vc.commands().empty());
    // One beep is five tones, so the name was refused once, as a whole, and no character in it
    // beeped by itself.
    EXPECT_EQ(fresh.vc.tones().size(), 5u);
    ASSERT_EQ(fresh.vc.snapshots().size(), 1u);
    const Grid& message = fresh.vc.snapshots()[0].cells;
    // The message has 37 characters: columns 13 to 49.
    EXPECT_EQ(cells_bytes(message, 16, 13, 49), "Invalid character.  Please try again.");
    EXPECT_NE(test::row_attrs(message, 16).find("13-49:31"), std::string::npos);
    EXPECT_EQ(rows_text(fresh.vc.screen().cells(), 3, 17), rows_text(shown, 3, 17));
  }
}

// The dialogue stays for 2000 ms after the command, the refusal for 1500 ms after the
// beep (105 ms); only then are the rows put back.
TEST(CaptureToFileWaits, BeforeTheRowsComeBack) {
  const struct {
    const char* name;
    unsigned long until_ms;
    int x, y;
    std::string shown;
  } cases[] = {
      {"test1.scr", 2000, 10, 14, "Enter the name of a file to capture your printing:"},
      {"*ab", 105 + 1500, 13, 16, "Invalid character.  Please try again."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BoundConsole b;
    b.start(3);
    const Grid before = b.vc.screen().cells();
    // capture_file is called directly, so the script has neither the menu's '1' nor a closing '3'.
    // The keys are all waiting at the start, which leaves the dialogue's own delays as the time
    // measured.
    b.vc.type_ahead(std::string(c.name) + "{Enter}");
    const unsigned long start = b.vc.now_ms();
    // One millisecond before the end, 1604 for the refusal, the text must still be up. Together
    // with the exact total below, this shows that the rows come back after the wait and not before
    // it.
    b.vc.snapshot_at(start + c.until_ms - 1);
    capture_file();
    EXPECT_EQ(b.vc.now_ms() - start, c.until_ms);
    ASSERT_EQ(b.vc.snapshots().size(), 1u);
    const Grid& last_moment = b.vc.snapshots()[0].cells;
    const int last = c.x + static_cast<int>(c.shown.size()) - 1;
    EXPECT_EQ(cells_bytes(last_moment, c.y, c.x, last), c.shown) << dump(last_moment);
    EXPECT_EQ(rows_text(b.vc.screen().cells(), 3, 20), rows_text(before, 3, 20));
  }
}

// The characters refused in first place pass later in the name, two characters are enough, and
// codes above 127 are taken too. No '3' follows the Enter: a refusal would send the menu to an
// empty script and fail the test by exception. The command carries no options because the defaults
// editor was never opened.
TEST(CaptureToFileNames, AcceptedAfterTheFirstCharacter) {
  for (const char* name : {"a*b", "a?b", "a b", "ab", "\x82\xE9"}) {
    SCOPED_TRACE(name);
    BoundConsole fresh;
    fresh.draw_main_screen();
    fresh.vc.type_ahead(std::string("1") + name + "{Enter}");
    fresh.main_loop();
    EXPECT_EQ(fresh.lines(), std::vector<std::string>{std::string("capture /cr= K:") + name});
  }
}

// The name has room for 21 characters: further ones beep and are not echoed; Backspace
// takes one back and makes room again.
TEST_F(CaptureToFile, TwentyOneCharactersAtMost) {
  // a to u are 21 characters, so V, W and X are refused with five tones each, 15 in all. Backspace
  // then removes the u and z takes its place.
  type_name("abcdefghijklmnopqrstuVWX{BS}z");
  EXPECT_STREQ(st.ca_file, "abcdefghijklmnopqrstz");
  EXPECT_EQ(b.vc.tones().size(), 3u * 5);
  const Grid& asked = b.vc.screens_at_reads().back();
  // K: stands in columns 11 and 12 and the name in 13 to 33; the two blanks after it show that no
  // refused character was echoed.
  EXPECT_EQ(cells_bytes(asked, 15, 11, 35), "K:abcdefghijklmnopqrstz  ");
}

}  // namespace
}  // namespace quilan
