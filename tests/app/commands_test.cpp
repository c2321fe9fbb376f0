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
using test::cells_bytes;
using test::dump;
using test::listed_name;
using test::RealUtilities;
using test::rows_attrs;
using test::rows_text;
using test::TempDir;

const std::string kFirst = "capture.exe /q=" + listed_name(0);
const std::string kFresh = " nb Nonotify ti=10 nff";

struct LineCase {
  const char* what;
  int queues;
  const char* keys;
  std::string line;
};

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
    EXPECT_TRUE(b.vc.unread_keys().empty());
  }
}

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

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
  name.resize(19, ' ');
  std::strcpy(printer_dir.display_line[0], name.c_str());
  b.draw_main_screen();
  b.vc.type_ahead(keys);
  b.main_loop();
  return {utilities.runs(), utilities.files_here()};
}

// Characters that a shell would act on reach the utility as plain words; nothing else
// runs and nothing is created.
TEST(CommandLines, QueueNamesAreNeverInterpreted) {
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
  test::ScopedEnv locale("LC_ALL", "C.UTF-8");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(runs_with_queue("Caf\x82 Fl\x81gel", c.keys).words,
              std::vector<std::vector<std::string>>{c.words});
    EXPECT_EQ(st.temp, c.temp);
  }
}

// With no utility to be found the child says so where its output would have gone, `stat`
// gets 127, and the menu goes on as after any command: back from '2', ended by a letter.
TEST(CommandLines, AUtilityThatCannotBeFoundIsReportedAndTheMenuGoesOn) {
  TempDir empty_path, out;
  const std::string old_path = getenv("PATH");
  setenv("PATH", empty_path.path().c_str(), 1);
  std::fflush(nullptr);
  const int saved_err = dup(STDERR_FILENO);
  const int err = open((out / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(err, STDERR_FILENO);

  BoundConsole b;
  b.vc.set_command_runner(run_command_line);
  b.start(3);
  b.vc.type_ahead("2xB");
  b.main_loop();

  dup2(saved_err, STDERR_FILENO);
  close(err);
  close(saved_err);
  setenv("PATH", old_path.c_str(), 1);

  EXPECT_EQ(b.lines(), (std::vector<std::string>{"capture.exe /sh", kFirst + kFresh}));
  EXPECT_EQ(out.read("err"), "capture.exe: command not found\ncapture.exe: command not found\n");
  EXPECT_EQ(st.stat, 127);
  EXPECT_EQ(st.done, 1);
}

class CaptureToFile : public ::testing::Test {
 protected:
  void SetUp() override {
    b.start(3);
    choice1();
    before = b.vc.screen().cells();
  }
  // '1' and the typed name, then '3' to end the run should the name be refused.
  void type_name(const std::string& keys) {
    b.vc.type_ahead("1" + keys + "{Enter}3");
    b.vc.snapshot_at(b.vc.now_ms() + 800);
    b.main_loop();
  }
  BoundConsole b;
  Grid before;
};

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
  const Grid& asked = b.vc.screens_at_reads().back();  // as Enter ends the name
  EXPECT_EQ(rows_text(asked, 3, 20), kDialogue) << dump(asked);
  EXPECT_EQ(test::row_attrs(asked, 15), "1-1:07 2-7:1E 8-73:4F 74-80:07");
  EXPECT_EQ(test::row_attrs(asked, 11), "1-1:1E 2-2:07 3-78:31 79-79:07 80-80:1E");
  EXPECT_EQ(b.vc.commands().size(), 1u);
  const CommandRun& run = b.vc.commands()[0];
  EXPECT_EQ(rows_text(run.screen, 3, 20), kDialogue) << "run with the dialogue on screen";
  const Grid& after = b.vc.screen().cells();
  EXPECT_EQ(rows_text(after, 3, 17), rows_text(before, 3, 17)) << dump(after);
  EXPECT_EQ(rows_attrs(after, 3, 17), rows_attrs(before, 3, 17));
  EXPECT_EQ(st.done, 1);
  EXPECT_STREQ(st.ca_file, "test1.scr");
}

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
    fresh.vc.snapshot_at(fresh.vc.now_ms() + 800);
    fresh.main_loop();
    EXPECT_TRUE(fresh.vc.commands().empty());
    EXPECT_EQ(fresh.vc.tones().size(), 5u);
    ASSERT_EQ(fresh.vc.snapshots().size(), 1u);
    const Grid& message = fresh.vc.snapshots()[0].cells;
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
    b.vc.type_ahead(std::string(c.name) + "{Enter}");
    const unsigned long start = b.vc.now_ms();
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
  type_name("abcdefghijklmnopqrstuVWX{BS}z");
  EXPECT_STREQ(st.ca_file, "abcdefghijklmnopqrstz");
  EXPECT_EQ(b.vc.tones().size(), 3u * 5);
  const Grid& asked = b.vc.screens_at_reads().back();
  EXPECT_EQ(cells_bytes(asked, 15, 11, 35), "K:abcdefghijklmnopqrstz  ");
}

TEST(FullScreenCommands, StatusAndPrintConsole) {
  for (const auto& [key, line] : {std::pair{"2", "capture.exe /sh"}, {"4", "pconsole"}}) {
    SCOPED_TRACE(key);
    BoundConsole b;
    b.start(3);
    choice1();
    b.vc.arrive_at(1000, key);
    b.vc.arrive_at(2000, "x");
    get_option();
    const Grid before = b.vc.screen().cells();
    options();
    ASSERT_EQ(b.lines(), std::vector<std::string>{line});
    const Grid& during = b.vc.commands()[0].screen;
    for (const Cell& cell : during) ASSERT_EQ(cell, (Cell{' ', 0x1E})) << dump(during);
    const Grid& pause = b.vc.screens_at_reads().back();
    std::vector<std::string> only_the_pause(25);  // no clock runs while it waits
    only_the_pause[22] = "  Hit any key to continue.";
    EXPECT_EQ(rows_text(pause), only_the_pause) << dump(pause);
    EXPECT_EQ(b.vc.screen().cells(), before);
    EXPECT_EQ(st.c, 'x');
    EXPECT_EQ(st.done, 0);
  }
}

// A two-code key at the pause is taken whole: Home's second code, 0x47, would be 'G', a
// printer letter on a page of nine, and Up's 'H' another.
TEST(FullScreenCommands, TwoCodeKeyAtThePauseIsTakenWhole) {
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
    b.main_loop();
    EXPECT_EQ(b.vc.screen().cursor_column(), c.column);
    EXPECT_EQ(b.vc.screen().cursor_row(), c.row);
  }
}

}  // namespace
}  // namespace quilan
