/*
 * Runs the menu from start to exit on a scripted console, then checks the global st and the screen
 * it left. Keys are queued with type_ahead before run_menu, because a run that wants more input
 * than its script holds throws. As st is shared by all runs in the process, a test reads it right
 * after the run it belongs to.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/state.h"
#include "platform/conio.h"
#include "platform/virtual_console.h"
#include "tests/support/dbf_bytes.h"
#include "tests/support/temp_dir.h"

namespace quilan {
namespace {

class StartUp : public ::testing::Test {
 protected:
  StartUp() : here(dir.path()) {
    testing::write_site(dir.path(), {{"LAB7", {"Q1", "Q2", "Q3"}}});
    vc.set_env("USER", "LAB7");
  }
  // Members are built in this order: here takes the path of dir, so dir must come first, and it is
  // also destroyed after here.
  testing::TempDir dir;
  testing::InDirectory here;
  VirtualConsole vc;
};

TEST_F(StartUp, InitSetsTheCaptureDefaultsAndTheDrive) {
  vc.set_drive('F');
  // init is called without run_menu, so the test binds the console itself and unbinds it before vc
  // goes away.
  bind_platform(&vc);
  st = State{};
  init();
  bind_platform(nullptr);
  EXPECT_EQ(st.done + st.ban + st.notif + st.formf + st.deflt, 0);
  EXPECT_STREQ(st.copies, "01");
  EXPECT_STREQ(st.timeout, "010");
  EXPECT_STREQ(st.spaces, "         ");
  EXPECT_STREQ(st.defaults, " nb Nonotify ti=10 nff");
  EXPECT_EQ(std::strlen(st.defaults), 22u);
  EXPECT_EQ(st.drive, 'F');
}

TEST_F(StartUp, EachEndingKeyEndsAfterOnePassWithTheCursorOnRow24) {
  for (const char* key : {"{Esc}", "{Enter}", "3"}) {
    // A new console for each key keeps unread keys and the old cursor out of the next pass.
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

TEST_F(StartUp, RunsTwiceInOneProcessFromAFreshState) {
  vc.type_ahead("{Esc}");
  vc.set_drive('K');
  ASSERT_EQ(run_menu(vc), 0);
  ASSERT_EQ(st.drive, 'K');
  VirtualConsole again;
  again.set_env("USER", "LAB7");
  again.type_ahead("{Esc}");
  ASSERT_EQ(run_menu(again), 0);
  // The second console sets no drive, so a K here would have leaked from the first run.
  EXPECT_EQ(st.drive, 'C');
}

TEST_F(StartUp, LoginNameIsCutToTwelveForTheTitleButKeptWhole) {
  vc.set_env("USER", "ABCDEFGHIJKLMNOP");
  vc.type_ahead("{Esc}");
  run_menu(vc);
  EXPECT_STREQ(st.userI, "ABCDEFGHIJKL");
  EXPECT_STREQ(st.user, "ABCDEFGHIJKLMNOP");
}

TEST_F(StartUp, MissingUserGivesAnEmptyLoginName) {
  vc.unset_env("USER");
  vc.type_ahead("{Esc}");
  EXPECT_EQ(run_menu(vc), 0);
  EXPECT_STREQ(st.user, "");
  EXPECT_STREQ(st.userI, "");
  EXPECT_EQ(st.que_population, 0);
}

TEST_F(StartUp, AProgramWaitingPastItsScriptFailsClearly) {
  EXPECT_THROW(run_menu(vc), ScriptExhausted);
}

}  // namespace
}  // namespace quilan
