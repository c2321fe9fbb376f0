#include "app/commands.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "app/menu_keys.h"
#include "directory/directory_state.h"
#include "platform/command_runner.h"
#include "state/run_state.h"
#include "tests/app/real_utilities.h"
#include "tests/support/menu_state.h"
#include "tests/support/scoped_env.h"
#include "tests/support/screen_dump.h"
#include "tests/support/temp_dir.h"

namespace quilan {
namespace {

using test::BoundConsole;
using test::dump;
using test::listed_name;
using test::RealUtilities;
using test::rows_text;
using test::TempDir;

// kLines is built from these two strings at program start. Objects of one file are initialized in
// the order they are written, so both have to stay above it.
const std::string kFirst = "capture.exe /q=" + listed_name(0);
const std::string kFresh = " nb Nonotify ti=10 nff";

// The blanks in `line` count: in "copies=5  ti=010" the second one is the unfilled place of the
// second digit.
struct LineCase {
  const char* what;
  int queues;
  const char* keys;
  std::string line;
};

// Two Tabs after F2 reach form feed, three the copies, four the timeout. A number short of digits
// needs two Enters, one to end it and one to close the editor; after 47 or 030 the field is full
// and one is enough. With 60 entries End shows page 7, whose row B is entry 7 * 8 = 56 counted
// from 0, so E is entry 59.
const LineCase kLines[] = {
    {"fresh start, letter B", 3, "B", kFirst + kFresh},
    {"editor opened and closed at once", 3, "{F2}{Enter}b",
     kFirst + " nb copies=01 ti=010 no form feed"},
    {"banner and notify on", 3, "{F2}{Tab}x{Tab}{Tab}{Tab}{Tab}y{Enter}B",
     kFirst + " banner  notify  copies=01 ti=010 no form feed"},
    {"form feed on", 3, "{F2}{Tab}{Tab}X{Enter}B", kFirst + " nb copies=01 ti=010"},
    {"copies 5 then Tab", 3, "{F2}{Tab}{Tab}{Tab}5{Tab}{Enter}B",
     kFirst + " nb copies=5  ti=010 no form feed"},
    {"copies 4 7", 3, "{F2}{Tab}{Tab}{Tab}47{Enter}B",
     kFirst + " nb copies=47 ti=010 no form feed"},
    {"copies 4, a letter refused, Enter", 3, "{F2}{Tab}{Tab}{Tab}4q{Enter}{Enter}B",
     kFirst + " nb copies=4  ti=010 no form feed"},
    {"timeout 0 3 0", 3, "{F2}{Tab}{Tab}{Tab}{Tab}030{Enter}B",
     kFirst + " nb copies=01 ti=030 no form feed"},
    {"timeout 1, a letter and a blank refused, 5", 3, "{F2}{Tab}{Tab}{Tab}{Tab}1q 5{Enter}{Enter}B",
     kFirst + " nb copies=01 ti=15 no form feed"},
    {"Enter as the second copies digit", 3, "{F2}{Tab}{Tab}{Tab}4{Enter}{Enter}B",
     kFirst + " nb copies=4  ti=010 no form feed"},
    {"Enter as the second timeout digit", 3, "{F2}{Tab}{Tab}{Tab}{Tab}2{Enter}{Enter}B",
     kFirst + " nb copies=01 ti=2  no form feed"},
    {"Enter as the third timeout digit", 3, "{F2}{Tab}{Tab}{Tab}{Tab}25{Enter}{Enter}B",
     kFirst + " nb copies=01 ti=25 no form feed"},
    // a two-code key at Number of copies is refused whole: its second code, '1', is no digit
    {"a two-code key refused whole", 3, "{F2}{Tab}{Tab}{Tab}{0x00}{0x31}{Tab}{Enter}B",
     kFirst + " nb copies=01 ti=010 no form feed"},
    {"a blank at Enable puts timeout back to 010", 3,
     "{F2}{Tab}{Tab}{Tab}{Tab}030{Tab}{Tab} {Enter}B",
     kFirst + " nb copies=01 ti=010 no form feed"},
    {"the last of 60 entries", 60, "{End}E", "capture.exe /q=" + listed_name(59) + kFresh},
    {"capture to a file", 3, "1test1.scr{Enter}", "capture /cr= K:test1.scr"},
    {"end capturing", 3, "a", "endcap"},
};

TEST(CommandLines, ByteForByte) {
  for (const LineCase& c : kLines) {
    SCOPED_TRACE(c.what);
    BoundConsole b;
    b.start(c.queues);
    b.vc.type_ahead(c.keys);
    b.main_loop();
    EXPECT_EQ(b.lines(), std::vector<std::string>{c.line});
    EXPECT_EQ(st.temp, c.line);
    // A key left over would mean that the loop ended early, so that the line came from only part
    // of the script.
    EXPECT_TRUE(b.vc.unread_keys().empty());
  }
}

// The words a line splits into at blanks, as the utility is given them.
std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  // Extraction skips whole runs of blanks, so the filling after a queue name yields no empty
  // words.
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Same table as ByteForByte, but compared word by word after a real program start, where
// differences in blanks no longer show.
TEST(CommandLines, AsTheWordsTheUtilitiesReceive) {
  for (const LineCase& c : kLines) {
    SCOPED_TRACE(c.what);
    RealUtilities utilities;
    BoundConsole b;
    b.vc.set_command_runner(run_command_line);
    b.start(c.queues);
    b.vc.type_ahead(c.keys);
    b.main_loop();
    EXPECT_EQ(utilities.runs(), std::vector<std::vector<std::string>>{words(c.line)});
    EXPECT_EQ(st.stat, 0);
  }
}

struct Runs {
  std::vector<std::vector<std::string>> words;
  std::vector<std::string> files_made;
};

// The menu with one queue named `name` (filled to 19 characters) after `keys`, with the
// real command runner and stand-ins that record the words they get.
Runs runs_with_queue(std::string name, const std::string& keys) {
  RealUtilities utilities;
  BoundConsole b;
  b.vc.set_command_runner(run_command_line);
  b.queues(1);
  // Pads a short name and would cut a long one, so strcpy writes exactly 20 bytes with the closing
  // NUL.
  name.resize(19, ' ');
  std::strcpy(printer_dir.display_line[0], name.c_str());
  // Drawn only now, after the name has replaced the one that queues(1) put there.
  b.draw_main_screen();
  b.vc.type_ahead(keys);
  b.main_loop();
  // Both lists are read while the temporary directories still exist; the destructors run after the
  // result is built.
  return {utilities.runs(), utilities.files_here()};
}

// Characters that a shell would act on reach the utility as plain words; nothing else
// runs and nothing is created.
TEST(CommandLines, QueueNamesAreNeverInterpreted) {
  // The menu's line is split at blanks and nowhere else, so "Q;touch made" gives "/q=Q;touch" and
  // "made". In a shell the `touch` and `>` cases would create a file called made, which files_made
  // would show; `<` creates nothing, and there the recorded words are the evidence.
  const struct {
    const char* name;
    std::vector<std::string> words;
  } cases[] = {
      {"Q;touch made", {"/q=Q;touch", "made"}},
      {"Q|touch made", {"/q=Q|touch", "made"}},
      {"Q&touch made", {"/q=Q&touch", "made"}},
      {"Q>made", {"/q=Q>made"}},
      {"Q<made", {"/q=Q<made"}},
      {"Q$(touch made)", {"/q=Q$(touch", "made)"}},
      {"Q`touch made`", {"/q=Q`touch", "made`"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> expected = {"capture.exe"};
    expected.insert(expected.end(), c.words.begin(), c.words.end());
    for (const char* w : {"nb", "Nonotify", "ti=10", "nff"}) expected.push_back(w);
    const Runs runs = runs_with_queue(c.name, "B");
    EXPECT_EQ(runs.words, std::vector<std::vector<std::string>>{expected});
    EXPECT_TRUE(runs.files_made.empty());
  }
}

TEST(CommandLines, FileNamesWithShellCharactersArePlainWords) {
  const struct {
    const char* name;
    std::vector<std::string> words;
  } cases[] = {
      {"a;touch made", {"K:a;touch", "made"}},
      {"b&touch made", {"K:b&touch", "made"}},
      {"c$(touch made)", {"K:c$(touch", "made)"}},
      {"d`touch made`", {"K:d`touch", "made`"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RealUtilities utilities;
    BoundConsole b;
    b.vc.set_command_runner(run_command_line);
    // No queues are needed, since '1' asks for a file name and not for a printer.
    b.draw_main_screen();
    b.vc.type_ahead(std::string("1") + c.name + "{Enter}");
    b.main_loop();
    std::vector<std::string> expected = {"capture", "/cr="};
    expected.insert(expected.end(), c.words.begin(), c.words.end());
    EXPECT_EQ(utilities.runs(), std::vector<std::vector<std::string>>{expected});
    EXPECT_TRUE(utilities.files_here().empty());
  }
}

// The tables and the typed keys are code page 437; the utility reads the locale's encoding.
// `temp` keeps the line as the menu built it.
TEST(CommandLines, CodePage437WordsReachTheUtilityInTheLocalesEncoding) {
  const struct {
    const char* what;
    const char* keys;
    // The first 15 characters of kFirst are "capture.exe /q=". The name has 11 characters, so 8
    // blanks fill it to 19.
    std::string temp;
    std::vector<std::string> words;
  } cases[] = {
      {"a queue name",
       "B",
       kFirst.substr(0, 15) + "Caf\x82 Fl\x81gel" + "        " + kFresh,
       {"capture.exe", "/q=Café", "Flügel", "nb", "Nonotify", "ti=10", "nff"}},
      {"a typed file name",
       "1r{0x82}sum{0x82}.txt{Enter}",
       "capture /cr= K:r\x82sum\x82.txt",
       {"capture", "/cr=", "K:résumé.txt"}},
  };
  // LC_ALL overrides the other locale variables, so the expected words are UTF-8 whatever the
  // machine uses: 0x82 arrives as the two bytes of é.
  test::ScopedEnv locale("LC_ALL", "C.UTF-8");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(runs_with_queue("Caf\x82 Fl\x81gel", c.keys).words,
              std::vector<std::vector<std::string>>{c.words});
    // `st` is global, so the line can still be read after the console inside runs_with_queue is
    // gone.
    EXPECT_EQ(st.temp, c.temp);
  }
}

// With no utility to be found the child says so where its output would have gone, `stat`
// gets 127, and the menu goes on as after any command: back from '2', ended by a letter.
TEST(CommandLines, AUtilityThatCannotBeFoundIsReportedAndTheMenuGoesOn) {
  TempDir empty_path, out;
  // Copied into a string, because a later setenv may invalidate the pointer getenv returns.
  const std::string old_path = getenv("PATH");
  setenv("PATH", empty_path.path().c_str(), 1);
  // Writes out buffered text first, so that a child process inherits none that it could print a
  // second time.
  std::fflush(nullptr);
  const int saved_err = dup(STDERR_FILENO);
  const int err = open((out / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Descriptor 2 itself is replaced, since a child process inherits descriptors and not the
  // parent's stream objects.
  dup2(err, STDERR_FILENO);

  BoundConsole b;
  b.vc.set_command_runner(run_command_line);
  b.start(3);
  // '2' runs the first command, x answers its pause, and B runs the second and ends the menu,
  // hence two messages.
  b.vc.type_ahead("2xB");
  b.main_loop();

  // Standard error and PATH are restored before the checks, so a failing one reports as usual and
  // leaves nothing changed for later tests.
  dup2(saved_err, STDERR_FILENO);
  close(err);
  close(saved_err);
  setenv("PATH", old_path.c_str(), 1);

  EXPECT_EQ(b.lines(), (std::vector<std::string>{"capture.exe /sh", kFirst + kFresh}));
  EXPECT_EQ(out.read("err"), "capture.exe: command not found\ncapture.exe: command not found\n");
  EXPECT_EQ(st.stat, 127);
  EXPECT_EQ(st.done, 1);
}

TEST(FullScreenCommands, StatusAndPrintConsole) {
  for (const auto& [key, line] : {std::pair{"2", "capture.exe /sh"}, {"4", "pconsole"}}) {
    SCOPED_TRACE(key);
    BoundConsole b;
    b.start(3);
    // The loop's steps are called by hand, so that the screen can be copied between reading the
    // key and acting on it.
    choice1();
    b.vc.arrive_at(1000, key);
    b.vc.arrive_at(2000, "x");
    get_option();
    // A copy, not a reference: options() clears the screen for the command and must bring back
    // exactly these cells after the pause.
    const Grid before = b.vc.screen().cells();
    options();
    ASSERT_EQ(b.lines(), std::vector<std::string>{line});
    const Grid& during = b.vc.commands()[0].screen;
    // ASSERT stops at the first differing cell; EXPECT could print the dump once for each of them.
    for (const Cell& cell : during) ASSERT_EQ(cell, (Cell{' ', 0x1E})) << dump(during);
    const Grid& pause = b.vc.screens_at_reads().back();
    std::vector<std::string> only_the_pause(25);  // no clock runs while it waits
    only_the_pause[22] = "  Hit any key to continue.";
    EXPECT_EQ(rows_text(pause), only_the_pause) << dump(pause);
    EXPECT_EQ(b.vc.screen().cells(), before);
    // The key that ended the pause stays in `c`, yet the menu is not done.
    EXPECT_EQ(st.c, 'x');
    EXPECT_EQ(st.done, 0);
  }
}

// A two-code key at the pause is taken whole: Home's second code, 0x47, would be 'G', a
// printer letter on a page of nine, and Up's 'H' another.
TEST(FullScreenCommands, TwoCodeKeyAtThePauseIsTakenWhole) {
  // The closing 3 ends the menu. Were only the first code of Home taken, 0x47 would be read as G
  // and run a second command; F1's second code, 0x3B, is ';', which would be refused with a beep,
  // so the tones are checked too.
  for (const char* keys : {"2{Home}3", "4{Up}3", "2{F1}3"}) {
    SCOPED_TRACE(keys);
    BoundConsole b;
    b.start(9);
    b.vc.type_ahead(keys);
    b.main_loop();
    EXPECT_EQ(b.lines().size(), 1u);
    EXPECT_TRUE(b.vc.tones().empty());
    EXPECT_TRUE(b.vc.unread_keys().empty());
  }
}

TEST(CommandScreens, CursorWhereEachCommandRuns) {
  const struct {
    const char* keys;
    int column, row;
  } cases[] = {{"A", 1, 23}, {"B", 3, 23}, {"1ab{Enter}", 1, 24}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    BoundConsole b;
    b.start(1);
    b.vc.type_ahead(c.keys);
    // Each of these commands ends the menu, so the cursor can be read after the loop has returned.
    b.main_loop();
    EXPECT_EQ(b.vc.screen().cursor_column(), c.column);
    EXPECT_EQ(b.vc.screen().cursor_row(), c.row);
  }
}

}  // namespace
}  // namespace quilan
