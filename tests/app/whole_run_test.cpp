// Whole runs of the menu, from start-up on real tables to the command it ends with.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/startup.h"
#include "directory/directory_state.h"
#include "platform/virtual_console.h"
#include "state/run_state.h"
#include "tests/support/dbf_bytes.h"
#include "tests/support/screen_dump.h"
#include "tests/support/temp_dir.h"

namespace quilan {
namespace {

using test::cells_bytes;
using test::dump;
using test::InDirectory;
using test::TempDir;

// The command lines a run ran, in order.
std::vector<std::string> lines_of(const VirtualConsole& vc) {
  std::vector<std::string> out;
  for (const CommandRun& run : vc.commands()) out.push_back(run.line);
  return out;
}

// A queue name as the list holds it: filled with blanks to 19 characters.
std::string padded(std::string name) {
  name.resize(19, ' ');
  return name;
}

class SmallSite : public ::testing::Test {
 protected:
  SmallSite() : here(site.path()) {
    test::write_site(site.path().string(), {{"KJONES", {"ANNEX"}},
                                            {"LAB7", {"LAB7_LASER", "LAB7_COLOR", "LAB7_DOT"}},
                                            {"ZED", {"ZZ"}}});
    vc.set_env("USER", "LAB7");
    vc.set_drive('K');
  }
  TempDir site;
  InDirectory here;
  VirtualConsole vc;
};

TEST_F(SmallSite, FreshStartAndLetterB) {
  vc.type_ahead("B");
  EXPECT_EQ(run_menu(vc), 0);
  ASSERT_EQ(lines_of(vc), std::vector<std::string>{"capture.exe /q=" + padded("LAB7_COLOR") +
                                                   " nb Nonotify ti=10 nff"});
  const Grid& shown = vc.screens_at_reads()[0];
  EXPECT_EQ(cells_bytes(shown, 6, 4, 35), "(B) LAB7_COLOR           L2    M") << dump(shown);
  EXPECT_EQ(cells_bytes(shown, 8, 4, 26), "(D) LAB7_LASER         ");
  EXPECT_EQ(cells_bytes(shown, 9, 4, 6), "   ");
  // The command ended the run: the cursor stays below what it printed.
  EXPECT_TRUE(vc.command_cursor_kept());
}

TEST_F(SmallSite, SettingsThenAPrinter) {
  vc.type_ahead("{F2}{Tab}x{Tab}{Tab}{Tab}{Tab}y{Enter}d");
  EXPECT_EQ(run_menu(vc), 0);
  EXPECT_EQ(lines_of(vc),
            std::vector<std::string>{"capture.exe /q=" + padded("LAB7_LASER") +
                                     " banner  notify  copies=01 ti=010 no form feed"});
}

TEST_F(SmallSite, EndingKeysRunNothing) {
  for (const char* key : {"3", "{Esc}", "{Enter}"}) {
    SCOPED_TRACE(key);
    VirtualConsole run;
    run.set_env("USER", "LAB7");
    run.type_ahead(key);
    EXPECT_EQ(run_menu(run), 0);
    EXPECT_TRUE(run.commands().empty());
    EXPECT_EQ(st.done, 1);
    EXPECT_EQ(run.screen().cursor_shape(), CursorShape::normal);
    EXPECT_EQ(run.screen().cursor_row(), 24);
    EXPECT_EQ(run.screen().cursor_column(), 1);
    EXPECT_FALSE(run.command_cursor_kept());
  }
}

TEST_F(SmallSite, StatusReturnsToTheMenuAndCaptureToAFileEndsIt) {
  vc.type_ahead("2x1test1.scr{Enter}");
  EXPECT_EQ(run_menu(vc), 0);
  EXPECT_EQ(lines_of(vc),
            (std::vector<std::string>{"capture.exe /sh", "capture /cr= K:test1.scr"}));
}

// A run that a command ends exits with that command's status, so that a failed capture is
// not reported as success; one that an ending key closes exits with 0, whatever an
// earlier command returned.
TEST_F(SmallSite, TheRunEndsWithTheStatusOfTheCommandThatEndedIt) {
  const struct {
    const char* keys;
    int exit_status;
  } cases[] = {
      {"B", 3},   {"a", 127},        {"{F1}A", 127},   {"1test1.scr{Enter}", 1},
      {"2x3", 0}, {"2x{Esc}", 0},    {"4x{Enter}", 0}, {"{F1}3", 0},
      {"2xb", 3}, {"1*{Enter}3", 0},
  };
  // capture.exe /q= fails with 3, endcap is nowhere (127), capture /cr= fails with 1, and
  // capture.exe /sh and pconsole with 5.
  const auto statuses = [](const char* line) {
    const std::string l = line;
    if (l.starts_with("capture.exe /q=")) return 3;
    if (l == "endcap") return 127;
    if (l.starts_with("capture /cr=")) return 1;
    return 5;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    VirtualConsole run;
    run.set_env("USER", "LAB7");
    run.set_command_runner(statuses);
    run.type_ahead(c.keys);
    EXPECT_EQ(run_menu(run), c.exit_status);
    EXPECT_TRUE(run.unread_keys().empty());
  }
}

// The sample directory: ADMIN has 60 queues, so paging reaches page 7, whose letters
// beyond E name no entry.
class SampleDirectory : public ::testing::Test {
 protected:
  SampleDirectory() : here(site.path()) {
    for (const char* table : {"printer.dbf", "queues.dbf"})
      std::filesystem::copy_file(std::filesystem::path(QUILAN_SOURCE_DIR) / "examples" / table,
                                 site / table);
    vc.set_env("USER", "ADMIN");
    vc.set_drive('F');
  }
  TempDir site;
  InDirectory here;
  VirtualConsole vc;
};

TEST_F(SampleDirectory, FromStartToAChosenPrinter) {
  vc.arrive_at(1000, "{PgDn}");
  vc.arrive_at(3000, "{F2}{Tab}x{Tab}02{Enter}");
  vc.arrive_at(6000, "c");
  EXPECT_EQ(run_menu(vc), 0);
  EXPECT_EQ(printer_dir.que_population, 60);
  EXPECT_EQ(lines_of(vc), std::vector<std::string>{"capture.exe /q=" + padded("BURSAR_DOT") +
                                                   " banner  copies=02 ti=010 no form feed"});
  const Grid& paged = vc.commands()[0].screen;
  EXPECT_EQ(cells_bytes(paged, 7, 4, 64),
            "(C) BURSAR_DOT           A110  Dot matrix, Bursar's office - ")
      << dump(paged);
  EXPECT_EQ(cells_bytes(paged, 14, 70, 77), "screen 2");
  EXPECT_EQ(cells_bytes(paged, 21, 23, 23), "x");
  EXPECT_EQ(cells_bytes(paged, 21, 62, 63), "02");
  EXPECT_EQ(cells_bytes(paged, 3, 63, 73), "User: ADMIN");
}

// A letter past the sixtieth entry shows no printer: it is refused, and Esc then ends the
// run with no command.
TEST_F(SampleDirectory, PageSevenLettersPastTheSixtiethEntry) {
  vc.type_ahead("{End}E");
  run_menu(vc);
  VirtualConsole past;
  past.set_env("USER", "ADMIN");
  past.type_ahead("{End}F{Esc}");
  run_menu(past);
  EXPECT_EQ(lines_of(vc), std::vector<std::string>{"capture.exe /q=" + padded("WORKS_COLOR") +
                                                   " nb Nonotify ti=10 nff"});
  EXPECT_TRUE(lines_of(past).empty());
  EXPECT_EQ(past.tones().size(), 5u) << "the refusal's beep";
}

}  // namespace
}  // namespace quilan
