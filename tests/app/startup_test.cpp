#include "app/startup.h"

#include <gtest/gtest.h>

#include <string>

#include "directory/directory_state.h"
#include "platform/virtual_console.h"
#include "state/run_state.h"
#include "tests/support/dbf_bytes.h"
#include "tests/support/scoped_env.h"
#include "tests/support/screen_dump.h"
#include "tests/support/temp_dir.h"

namespace quilan {
namespace {

class StartUp : public ::testing::Test {
 protected:
  StartUp() : here(dir.path()) {
    test::write_site(dir.path(), {{"LAB7", {"Q1", "Q2", "Q3"}}});
    vc.set_env("USER", "LAB7");
  }
  test::TempDir dir;
  test::InDirectory here;
  VirtualConsole vc;
};

// A run on drive F starts from the capture defaults: its first command carries them,
// before the editor is ever opened and after it is closed at once, a file name is put on
// the drive current at start-up, and the login's rows are found with its key filled out
// by blanks.
TEST_F(StartUp, TheFirstCommandCarriesTheCaptureDefaultsAndTheStartUpDrive) {
  std::string q1 = "Q1";
  q1.resize(19, ' ');
  const struct {
    const char* keys;
    std::string line;
  } cases[] = {
      {"b", "capture.exe /q=" + q1 + " nb Nonotify ti=10 nff"},
      {"{F2}{Enter}b", "capture.exe /q=" + q1 + " nb copies=01 ti=010 no form feed"},
      {"1test1.scr{Enter}", "capture /cr= F:test1.scr"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    VirtualConsole run;
    run.set_env("USER", "LAB7");
    run.set_drive('F');
    run.type_ahead(c.keys);
    EXPECT_EQ(run_menu(run), 0);
    ASSERT_EQ(run.commands().size(), 1u);
    EXPECT_EQ(run.commands()[0].line, c.line);
  }
}

TEST_F(StartUp, EachEndingKeyEndsAfterOnePassWithTheCursorOnRow24) {
  for (const char* key : {"{Esc}", "{Enter}", "3"}) {
    VirtualConsole run;
    run.set_env("USER", "LAB7");
    run.type_ahead(key);
    EXPECT_EQ(run_menu(run), 0) << key;
    EXPECT_TRUE(run.commands().empty()) << key;
    EXPECT_EQ(run.screen().cursor_column(), 1) << key;
    EXPECT_EQ(run.screen().cursor_row(), 24) << key;
    EXPECT_EQ(run.screen().cursor_shape(), CursorShape::normal) << key;
    EXPECT_EQ(st.done, 1) << key;
  }
}

// The first run leaves page 1 of nine queues on screen; the second must start from page 0.
TEST_F(StartUp, RunsTwiceInOneProcessFromAFreshState) {
  test::write_site(dir.path(), {{"LAB7", {"Q1", "Q2", "Q3", "Q4", "Q5", "Q6", "Q7", "Q8", "Q9"}}});
  vc.type_ahead("{End}{Esc}");
  vc.set_drive('K');
  ASSERT_EQ(run_menu(vc), 0);
  ASSERT_EQ(st.page, 1);
  ASSERT_EQ(st.drive, 'K');
  VirtualConsole again;
  again.set_env("USER", "LAB7");
  again.type_ahead("{Esc}");
  ASSERT_EQ(run_menu(again), 0);
  EXPECT_EQ(st.page, 0);
  EXPECT_EQ(printer_dir.que_population, 9);
  EXPECT_EQ(test::cells_bytes(again.screens_at_reads()[0], 14, 70, 77), "screen 1");
  EXPECT_EQ(st.drive, 'C');
}

// A command that changes the current drive changes neither the help text nor the drive
// put in front of a capture file name.
TEST_F(StartUp, DriveIsTheOneCurrentAtStartUpForTheWholeRun) {
  vc.set_drive('K');
  vc.set_command_runner([this](const char*) {
    vc.set_drive('Z');
    return 0;
  });
  vc.type_ahead("2x{F1}1test1.scr{Enter}");
  ASSERT_EQ(run_menu(vc), 0);
  const auto shows = [&](int row, const std::string& text) {
    for (const Grid& g : vc.screens_at_reads())
      if (test::cells_bytes(g, row, 3, 80).find(text) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(shows(11, "Drive K: is assumed."));
  EXPECT_TRUE(shows(7, "The 'K:' for the drive name"));
  ASSERT_EQ(vc.commands().size(), 2u);
  EXPECT_EQ(vc.commands()[1].line, "capture /cr= K:test1.scr");
}

// The title bar and the table's login field both hold twelve characters: a longer login
// shows its first twelve and is given the rows of those twelve.
TEST_F(StartUp, ALongLoginIsCutToTwelveForTheTitleAndTheLookup) {
  test::write_site(dir.path(), {{"ABCDEFGHIJKL", {"Q1", "Q2"}}, {"LAB7", {"Q3"}}});
  vc.set_env("USER", "ABCDEFGHIJKLMNOP");
  vc.type_ahead("{Esc}");
  EXPECT_EQ(run_menu(vc), 0);
  const Grid& shown = vc.screens_at_reads()[0];
  EXPECT_EQ(test::cells_bytes(shown, 3, 63, 80), "User: ABCDEFGHIJKL") << test::dump(shown);
  EXPECT_EQ(test::cells_bytes(shown, 6, 4, 9), "(B) Q1");
  EXPECT_EQ(test::cells_bytes(shown, 7, 4, 9), "(C) Q2");
  EXPECT_EQ(test::cells_bytes(shown, 8, 4, 6), "   ");
}

// Without USER the login is empty: the title names no one, no row of the directory is
// the user's, not even one with a blank login, and the commands that need no queue still
// run.
TEST_F(StartUp, WithoutUserNoQueueIsListedAndTheOtherCommandsRun) {
  test::write_site(dir.path(), {{"", {"Q1"}}, {"LAB7", {"Q2"}}});
  for (const char* keys : {"2x{Esc}", "a", "1test1.scr{Enter}"}) {
    SCOPED_TRACE(keys);
    VirtualConsole run;  // no USER
    run.type_ahead(keys);
    EXPECT_EQ(run_menu(run), 0);
    EXPECT_EQ(run.commands().size(), 1u);
    const Grid& shown = run.screens_at_reads()[0];
    EXPECT_EQ(test::cells_bytes(shown, 3, 63, 69), "User: \xCD") << test::dump(shown);
    EXPECT_EQ(test::cells_bytes(shown, 6, 4, 78), std::string(75, ' '));
  }
}

// USER comes in the locale's encoding, the tables hold code page 437 (0x99 is Ö): the
// login is converted once, for the lookup and the title alike. A character that code page
// 437 lacks makes a login no row can be; the title shows it as the console shows an
// unknown character, the square 0xFE.
TEST_F(StartUp, TheLoginIsTakenInCodePage437ForTheLookupAndTheTitle) {
  test::write_site(dir.path(), {{"J?RG", {"Q9"}}, {"J\x99RG", {"Q1", "Q2"}}, {"J\xfeRG", {"Q8"}}});
  const struct {
    const char* locale;
    const char* user;
    const char* title;
    int queues;
  } cases[] = {
      {"C.UTF-8", "J\u00d6RG", "J\x99RG", 2},
      {"C.UTF-8", "J\u0141RG", "J\xfeRG", 0},  // Ł
      {"C.UTF-8", "J\xd6RG", "J\xfeRG", 0},    // no UTF-8
      {"C.UTF-8", "J\ufffdRG", "J\xfeRG", 0},  // the unknown character itself
      {"C", "J\u00d6RG", "J\xfe\xfeRG", 0},    // no ASCII
      {"C", "J?RG", "J?RG", 1},
      // A character broken off: a square for each byte.
      {"C.UTF-8", "J\xe2\x82RG", "J\xfe\xfeRG", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.user);
    test::ScopedEnv all("LC_ALL", c.locale);
    VirtualConsole run;
    run.set_env("USER", c.user);
    run.type_ahead("{Esc}");
    EXPECT_EQ(run_menu(run), 0);
    EXPECT_EQ(printer_dir.que_population, c.queues);
    EXPECT_STREQ(st.userI, c.title);
    const std::string title = c.title;
    EXPECT_EQ(
        test::cells_bytes(run.screens_at_reads()[0], 3, 69, 68 + static_cast<int>(title.size())),
        title);
  }
}

TEST_F(StartUp, AProgramWaitingPastItsScriptFailsClearly) {
  EXPECT_THROW(run_menu(vc), ScriptExhausted);
}

}  // namespace
}  // namespace quilan
