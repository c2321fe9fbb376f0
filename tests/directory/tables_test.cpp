// Opening the tables under their two names, the missing-table message, a table another
// program holds for writing, and the header prefixes read byte for byte.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "app/startup.h"
#include "directory/directory_state.h"
#include "platform/virtual_console.h"
#include "tests/support/dbf_bytes.h"
#include "tests/support/directory_run.h"
#include "tests/support/numbered.h"
#include "tests/support/screen_dump.h"
#include "tests/support/temp_dir.h"
#include "tests/support/write_lock_holder.h"

namespace quilan {
namespace {

using test::InDirectory;
using test::ScopedEnv;
using test::TempDir;
using test::WriteLockHolder;

const std::vector<std::pair<std::string, std::vector<std::string>>> kSite = {
    {"LAB7", {"LAB7_LASER", "LAB7_DOT", "LAB7_COLOR"}}};

// One row of a frame's cells: its left edge, what lies between, its right edge. Built by
// appending: GCC 12's optimiser warns falsely (-Wrestrict) of `"\xBA" + std::string&&`.
std::string framed(char left, const std::string& inside, char right) {
  std::string row(1, left);
  row += inside;
  row += right;
  return row;
}

class Tables : public ::testing::Test {
 protected:
  Tables() : here(dir.path()) { vc.set_env("USER", "LAB7"); }
  // A run that ends with the missing-table message, and then has `for_stderr` to say.
  void expect_missing_table_message(const std::string& name, const std::string& for_stderr) {
    vc.type_ahead("{Esc}");
    std::string said;
    ASSERT_EQ(run_menu(vc, &said), 1);
    EXPECT_EQ(said, for_stderr);
    const Grid& grid = vc.screen().cells();
    const std::string inside(59, ' ');
    const std::string text = std::string("  Required file  ") + name + " doesn't exist.";
    const std::string ending = "  Please call the Help Desk.  Program is ending.";
    EXPECT_EQ(test::cells_bytes(grid, 20, 3, 63), framed('\xC9', std::string(59, '\xCD'), '\xBB'));
    EXPECT_EQ(test::cells_bytes(grid, 21, 3, 63),
              framed('\xBA', (text + inside).substr(0, 59), '\xBA'));
    EXPECT_EQ(test::cells_bytes(grid, 22, 3, 63),
              framed('\xBA', (ending + inside).substr(0, 59), '\xBA'));
    EXPECT_EQ(test::cells_bytes(grid, 23, 3, 63), framed('\xC8', std::string(59, '\xCD'), '\xBC'));
    for (int row = 20; row <= 23; ++row)
      EXPECT_NE(test::row_attrs(grid, row).find("3-63:31"), std::string::npos) << test::dump(grid);
    EXPECT_NE(test::rtrim(test::row_text(grid, 1)), "") << "the title was cleared";
    EXPECT_EQ(vc.screen().cursor_column(), 1);
    EXPECT_EQ(vc.screen().cursor_row(), 24);
    EXPECT_EQ(vc.screen().attribute(), 0x1E);
    ASSERT_EQ(vc.tones().size(), 5u);  // the warning beep, then the message stands
    EXPECT_GE(vc.now_ms(), 2000u + 105u);
    EXPECT_EQ(vc.unread_keys().size(), 1u) << "the menu must not start";
  }

  ScopedEnv no_drive_k{"QUILAN_DRIVE_K", std::nullopt};
  TempDir dir;
  InDirectory here;
  VirtualConsole vc;
};

TEST_F(Tables, EachTableFallsBackToItsOwnNameOnDriveKMatchedWithoutCase) {
  TempDir share, site;
  test::write_site(site.path(), kSite);
  std::filesystem::copy_file(site / "printer.dbf", dir / "printer.dbf");
  std::filesystem::create_directories(share / "SHARED" / "Prntr");
  std::filesystem::copy_file(site / "queues.dbf", share / "SHARED" / "Prntr" / "QUEUES.DBF");
  const ScopedEnv drive_k("QUILAN_DRIVE_K", share.path().string());

  const auto shown = test::shown_to("LAB7");
  EXPECT_EQ(shown.names, (std::vector<std::string>{"LAB7_COLOR", "LAB7_DOT", "LAB7_LASER"}));
  EXPECT_EQ(test::rtrim(shown.descriptions[0]), "L1    Message of LAB7_COLOR");
  EXPECT_STREQ(printer_dir.tm_file, "k:\\shared\\prntr\\queues.dbf");

  std::filesystem::rename(dir / "printer.dbf", share / "SHARED" / "Prntr" / "prntr.dbf");
  std::filesystem::copy_file(site / "queues.dbf", dir / "queues.dbf");
  EXPECT_EQ(test::shown_to("LAB7").names.size(), 3u);
  EXPECT_STREQ(printer_dir.tm_file, "queues.dbf");
}

// The line for standard error about printer.dbf when drive K is not mapped.
std::string printer_not_opened(const std::string& tried_here) {
  return "quilan3: cannot open printer.dbf: tried " + tried_here +
         " and k:\\shared\\prntr\\prntr.dbf, but QUILAN_DRIVE_K is not set\n";
}

// A name in the current directory, made absolute as the messages name it.
std::string here_path(const std::string& name) {
  return (std::filesystem::current_path() / name).string();
}

TEST_F(Tables, MissingPrinterTableEndsWithItsDriveKName) {
  test::write_site(dir.path(), kSite);
  std::filesystem::remove(dir / "printer.dbf");
  expect_missing_table_message("k:\\shared\\prntr\\prntr.dbf",
                               printer_not_opened(here_path("printer.dbf")));
}

// The paths named on standard error take the spelling of the entries that exist.
TEST_F(Tables, MissingQueuesTableEndsWithItsDriveKName) {
  TempDir share;  // drive K mapped, but the share holds printer's table only
  test::write_site(dir.path(), kSite);
  std::filesystem::remove(dir / "queues.dbf");
  std::filesystem::create_directories(share / "Shared" / "PRNTR");
  std::filesystem::copy_file(dir / "printer.dbf", share / "Shared" / "PRNTR" / "prntr.dbf");
  const ScopedEnv drive_k("QUILAN_DRIVE_K", share.path().string());
  expect_missing_table_message("k:\\shared\\prntr\\queues.dbf",
                               "quilan3: cannot open queues.dbf: tried " + here_path("queues.dbf") +
                                   " and " + (share / "Shared" / "PRNTR" / "queues.dbf").string() +
                                   " (QUILAN_DRIVE_K=" + share.path().string() + ")\n");
}

TEST_F(Tables, ATableAnotherProgramHoldsForWritingCountsAsMissing) {
  test::write_site(dir.path(), kSite);
  {
    const WriteLockHolder writer(dir / "printer.dbf");
    ASSERT_TRUE(writer.locked());
    expect_missing_table_message("k:\\shared\\prntr\\prntr.dbf",
                                 printer_not_opened(here_path("printer.dbf")));
  }
  EXPECT_EQ(test::shown_to("LAB7").names.size(), 3u) << "the lock has gone with its holder";
}

TEST_F(Tables, AreNeverWrittenNorCreated) {
  test::write_site(dir.path(), kSite);
  struct stat before[2], after[2];
  const char* names[] = {"printer.dbf", "queues.dbf"};
  const std::string bytes[] = {dir.read(names[0]), dir.read(names[1])};
  for (int t = 0; t < 2; ++t) ASSERT_EQ(stat((dir / names[t]).c_str(), &before[t]), 0);
  vc.type_ahead("{Esc}");
  ASSERT_EQ(run_menu(vc), 0);
  ASSERT_EQ(printer_dir.que_population, 3);
  for (int t = 0; t < 2; ++t) {
    ASSERT_EQ(stat((dir / names[t]).c_str(), &after[t]), 0);
    EXPECT_EQ(dir.read(names[t]), bytes[t]) << names[t];
    EXPECT_EQ(after[t].st_mtim.tv_sec, before[t].st_mtim.tv_sec) << names[t];
    EXPECT_EQ(after[t].st_mtim.tv_nsec, before[t].st_mtim.tv_nsec) << names[t];
  }

  TempDir empty;
  const InDirectory there(empty.path());
  VirtualConsole again;
  again.type_ahead("{Esc}");
  EXPECT_EQ(run_menu(again), 1);
  EXPECT_TRUE(std::filesystem::is_empty(empty.path()));
}

TEST_F(Tables, AFifoOrDirectoryUnderATableNameIsRefusedWithoutWaiting) {
  test::write_site(dir.path(), kSite);
  std::filesystem::remove(dir / "printer.dbf");
  ASSERT_EQ(mkfifo((dir / "PRINTER.DBF").c_str(), 0600), 0);
  expect_missing_table_message("k:\\shared\\prntr\\prntr.dbf",
                               printer_not_opened(here_path("PRINTER.DBF")));
}

// Counts and dates that hold the bytes 0x0D and 0x1A are read as they stand: the last
// login of the table, whose rows a scan from the top reaches only when the whole count
// was read, is shown its queue, and the queue its description, which the queues table's
// header length places.
TEST_F(Tables, HeaderPrefixesAreReadByteForByte) {
  struct Case {
    int rows;
    std::uint8_t year, month, day;
  };
  for (const Case c : {Case{13, 113, 13, 26}, Case{26, 126, 12, 13}, Case{0x1A0D, 26, 1, 26}}) {
    SCOPED_TRACE(c.rows);
    std::vector<test::PrinterRow> rows;
    for (int r = 0; r < c.rows; ++r) rows.push_back({test::numbered("AAA", r), "Q"});
    std::sort(rows.begin(), rows.end(),
              [](const auto& a, const auto& b) { return a.user_name < b.user_name; });
    std::string bytes = test::printer_table(rows);
    bytes[1] = static_cast<char>(c.year);
    bytes[2] = static_cast<char>(c.month);
    bytes[3] = static_cast<char>(c.day);
    dir.write("printer.dbf", bytes);
    dir.write("queues.dbf", test::queues_table({{"L1", "Message", "Q"}}));

    const auto shown = test::shown_to(rows.back().user_name);
    EXPECT_EQ(shown.names, std::vector<std::string>{"Q"});
    EXPECT_EQ(shown.descriptions,
              std::vector<std::string>{std::string("L1    Message").append(23, ' ')});
  }
}

}  // namespace
}  // namespace quilan
