/*
 * Checks the two kinds of help. help1 covers rows 3 to 23, waits for a key, puts the old rows back
 * and leaves the key in st.c; its tests script that key beforehand and look at the screen recorded
 * when it was read. The field help functions only draw their text into a panel and return, without
 * a key and without restoring anything, so their test reads the live screen after each call.
 */
#include "screens/help.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/run_state.h"
#include "tests/support/menu_state.h"
#include "tests/support/screen_dump.h"

namespace quilan {
namespace {

using test::BoundConsole;
using test::dump;
using test::rows_attrs;
using test::rows_text;

// Rows 3 to 23, frame included; the 21 lines here match the 21 attribute rows the test expects.
const std::vector<std::string> kHelpScreen = {
    "╔══════════════════Help Screen═════════════════════════════════════════════════╗",
    "║ QUILAN3 ver. 3.1 helps you control where you want to send your print job.    ║",
    "║                                                                              ║",
    "║ All the printers that you are able to use are displayed.  Choose the letter  ║",
    "║ on the left side to choose a printer with the options at the bottom of the   ║",
    "║ screen.                                                                      ║",
    "║                                                                              ║",
    "║ If you want to capture to a file hit 1.  This means all output will          ║",
    "║ be saved to a file. Drive F: is assumed. To use this file end capturing      ║",
    "║ by choosing 'A' for local printer. This is the same as the Netware Endcap    ║",
    "║ command.                                                                     ║",
    "║ To view the capture status, hit 2.                                           ║",
    "║ To end this program without changes hit 3, <Escape> or <Enter>               ║",
    "║ F2 enables changing the defaults on the bottom of the screen.                ║",
    "║ Help is displayed when changing the default options.                         ║",
    "║                                                                              ║",
    "║                                                                              ║",
    "║ Call the Help Desk or enter 'Help Capture' at any DOS prompt to learn        ║",
    "║ more about the options.                                                      ║",
    "║                                                                              ║",
    "╚════════════Hit any key to continue═══════════════════════════════════════════╝",
};

class HelpScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    // The expected texts name drive F:, so the drive is fixed before anything is drawn.
    st.drive = 'F';
    b.start(3);
    // A copy of the screen under the help, for comparing rows that must come back or stay
    // untouched.
    before = b.vc.screen().cells();
  }
  BoundConsole b;
  Grid before;
};

TEST_F(HelpScreen, ShowsThePageWithTheClockRunningThenPutsRowsThreeToTwentyFiveBack) {
  // The wait has to pass a full second for the clock to show that it runs.
  b.vc.arrive_at(1500, "x");
  help1();
  // The page is gone once help1 returns, so it is checked on the screen kept at the moment of the
  // read. One entry also means that help1 read just once.
  ASSERT_EQ(b.vc.screens_at_reads().size(), 1u);
  const Grid& shown = b.vc.screens_at_reads()[0];
  EXPECT_EQ(rows_text(shown, 3, 23), kHelpScreen) << dump(shown);
  EXPECT_EQ(rows_attrs(shown, 3, 23), std::vector<std::string>(21, "1-80:4F"));
  // The page stops at row 23; the two rows below stay as they were even while it is open.
  EXPECT_EQ(rows_text(shown, 24, 25), rows_text(before, 24, 25));

  const Grid& after = b.vc.screen().cells();
  EXPECT_EQ(rows_text(after, 3, 25), rows_text(before, 3, 25)) << dump(after);
  EXPECT_EQ(rows_attrs(after, 3, 25), rows_attrs(before, 3, 25));
  // Row 2 lies outside the restored rows. A key at 1500 ms leaves one whole second on the clock,
  // hence :01.
  EXPECT_EQ(test::cells_bytes(after, 2, 69, 77), "9:00:01am") << "the clock ran";
  EXPECT_EQ(st.c, 'x');
  EXPECT_EQ(b.vc.screen().cursor_shape(), CursorShape::normal);
  EXPECT_EQ(b.vc.screen().attribute(), 0x1E);
}

TEST_F(HelpScreen, AKeyAlreadyWaitingClosesItAtOnceInWhiteOnRed) {
  b.vc.type_ahead("3");
  const unsigned long opened_at = b.vc.now_ms();
  help1();
  EXPECT_EQ(st.c, '3');
  // A key that is already there costs no simulated time.
  EXPECT_EQ(b.vc.now_ms(), opened_at);
  // The attribute left behind depends on the wait: still the page's white on red here, but 0x1E
  // after the 1500 ms wait in the test above.
  EXPECT_EQ(b.vc.screen().attribute(), 0x4F);
}

// Nothing of the key is left for the menu: Down's second code would be the letter P.
TEST_F(HelpScreen, ATwoCodeKeyIsTakenWhole) {
  b.vc.arrive_at(200, "{Down}");
  help1();
  // Down arrives as 0 and then 0x50. st.c keeps the 0, and the second code is read and dropped.
  EXPECT_EQ(st.c, 0);
  EXPECT_TRUE(b.vc.unread_keys().empty());
}

// One panel text: the function that draws it, a label for failures, and its lines without frame or
// padding.
struct FieldHelpCase {
  void (*draw)();
  const char* name;
  std::vector<std::string> lines;
};

// Blanks at the end of a line make no difference, since the test pads each line to the panel's
// width before comparing.
const FieldHelpCase kFieldHelps[] = {
    {timout_scr,
     "timout_scr",
     {"Include this option if you want to print from an application without",
      "exiting.  The Timeout option sends data to the printer a specified number",
      "of seconds after the application last writes to the file. Increase the",
      "Timeout if only part of the file is printed.  If using a Postscript ",
      "printer, disable Timeout. That means TI=0 or make Enable a blank.",
      "For example: 015 means wait 15 seconds before sending data to printer."}},
    {banner_scr,
     "banner_scr",
     {"If Banner is enabled the printer will print a banner page at the ",
      "beginning of your print job. Your logon name will be on the banner page.",
      "Enter an X to enable or <space> to disable."}},
    {formf_scr,
     "formf_scr",
     {"Include this option to enable a form feed after your job has been",
      "printed. FormFeed enabled means that the printer starts printing the next",
      "job at the top of the next sheet of paper.  If an application sends a ",
      "form feed at the end of a print job, adding this option causes a blank ",
      "page to be fed through printer. WordPerfect and 1-2-3 are among the ",
      "programs that send a form feed when done printing."}},
    {copies_scr,
     "copies_scr",
     {"Use this option to indicate how many copies you want to print.",
      "Default is 1. Enter two digits for number of copies. System allows ", "up to 99 copies."}},
    {form_scr,
     "form_scr",
     {"Use this option to indicate which form number to use.  At this time",
      "we have not defined forms other than 0."}},
    {notif_scr,
     "notif_scr",
     {"Use this option if you want the file server to send you a message",
      "when your print job is completed.", "Enter a Y to enable or N for no."}},
    {file_scr,
     "file_scr",
     {"Use this option if you want to save all printer output to a disk file.",
      "The 'F:' for the drive name is part of the program. Enter a valid",
      "file name. You may include full directory names. Ex. test1.scr.",
      "Note! File names may not start with or include blank spaces, *, or ?",
      "In order to use the file you must end the capturing either with the",
      "ENDCAP command at a DOS prompt or local printer option in this program."}},
};

// Each text replaces whatever the panel held: drawn after the six-line timeout help, the
// rows below its own last line are blank.
TEST_F(HelpScreen, FieldHelpTextsFillThePanelInBlueOnCyan) {
  for (const FieldHelpCase& c : kFieldHelps) {
    SCOPED_TRACE(c.name);
    // Fills all six text rows first, so that a shorter text which failed to clear the rest would
    // show old words. The banner help has three lines, so rows 9 to 11 must come out blank.
    timout_scr();
    c.draw();
    const Grid& g = b.vc.screen().cells();
    for (int k = 0; k < 6; ++k) {
      std::string line = k < static_cast<int>(c.lines.size()) ? c.lines[k] : "";
      // Columns 3 to 79 are 77 cells: the frame and a blank, 73 of text, then the frame and a
      // blank. The right-hand frame thus falls on column 78.
      line.resize(73, ' ');
      // Compared as the screen's own code page 437 bytes, where 0xBA is the double vertical line.
      EXPECT_EQ(test::cells_bytes(g, 6 + k, 3, 79), "\xBA " + line + "\xBA ") << dump(g);
      EXPECT_EQ(test::row_attrs(g, 6 + k), "1-1:1E 2-2:07 3-78:31 79-79:07 80-80:1E");
    }
    // Two opposite corners stand for the frame: the upper left in row 5 and the lower right in row
    // 12.
    EXPECT_EQ(test::cells_bytes(g, 5, 3, 4), "\xC9\xCD");
    EXPECT_EQ(test::cells_bytes(g, 12, 77, 78), "\xCD\xBC");
    // The panel ends at row 12, so nothing below it may change, however many texts have been
    // drawn.
    EXPECT_EQ(rows_text(g, 13, 25), rows_text(before, 13, 25));
    EXPECT_EQ(b.vc.screen().attribute(), 0x1E);
  }
}

}  // namespace
}  // namespace quilan
