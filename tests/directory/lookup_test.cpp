// The user's queues: the estimated start row, the scan forward, the steps back, the turn
// budget and the rows it reads.
#include <gtest/gtest.h>

#include <cstdio>
#include <numeric>

#include "directory/directory_state.h"
#include "platform/files.h"
#include "tests/support/dbf_bytes.h"
#include "tests/support/directory_run.h"
#include "tests/support/numbered.h"
#include "tests/support/temp_dir.h"

namespace quilan {
namespace {

using test::PrinterRow;
using test::RowReads;
using test::TempDir;

constexpr long kPrinterHeader = 97;  // two field descriptors

// The queue that row r of a table made by rows_with names.
std::string queue_of_row(int r) {
  char name[8];
  std::snprintf(name, sizeof name, "Q%03d", r);
  return name;
}

// A table of `n` rows in which `login` holds rows first to last; row r names queue
// "Q<r>". The rows before the login's sort before every login, those after after it.
std::vector<PrinterRow> rows_with(const std::string& login, int first, int last, int n) {
  std::vector<PrinterRow> rows;
  for (int r = 0; r < n; ++r) {
    const std::string other = test::numbered(std::string(1, r < first ? '!' : '~'), r);
    rows.push_back({r >= first && r <= last ? login : other, queue_of_row(r)});
  }
  return rows;
}

// The queues of rows first to last, as the lookup lists them.
std::vector<std::string> queues_of_rows(long first, long last) {
  std::vector<std::string> names;
  for (long r = first; r <= last; ++r) names.push_back(queue_of_row(static_cast<int>(r)));
  return names;
}

// The row numbers first to last, as RowReads gives the rows read.
std::vector<long> row_range(long first, long last) {
  std::vector<long> rows(static_cast<std::size_t>(last - first + 1));
  std::iota(rows.begin(), rows.end(), first);
  return rows;
}

class Lookup : public ::testing::Test {
 protected:
  Lookup() : here(dir.path()) {}
  void write(const std::vector<PrinterRow>& rows) {
    dir.write("printer.dbf", test::printer_table(rows));
    dir.write("queues.dbf", test::queues_table({}));
  }
  TempDir dir;
  test::InDirectory here;
};

TEST_F(Lookup, ListsTheRowsFromTheEstimateOnAndReadsOnlyTheRowsItNeeds) {
  struct Case {
    const char* login;
    int first, last;  // the login's rows in a table of 100
    long shown_first, shown_last;
    std::vector<long> reads;
  };
  const Case cases[] = {
      // D estimates row 16: after it, across it, and before it (stepping back).
      {"DOE", 20, 22, 20, 22, row_range(16, 23)},
      {"DOE", 10, 17, 16, 17, row_range(16, 18)},
      {"DOE", 5, 9, 9, 9, {16, 15, 14, 13, 12, 11, 10, 9, 10}},
      // Every row sorts after it: stepping back lists nothing and ends at the first row.
      {"DOE", 0, -1, 0, -1, {16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
      {"DOE", 0, 2, 2, 2, {16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 3}},
      // The last rows of the table: the end of the table ends the scan.
      {"DOE", 95, 99, 95, 99, row_range(16, 100)},
      {"WAY", 90, 99, 90, 99, row_range(88, 100)},
      {"WAY", 85, 99, 88, 99, row_range(88, 100)},
      // A small initial takes the row of any other character, 72.
      {"doe", 80, 89, 80, 89, row_range(72, 90)},
      // Only the first 12 characters of a longer login count.
      {"ABCDEFGHIJKLMN", 3, 4, 3, 4, row_range(0, 5)},
  };
  for (const Case& c : cases) {
    const std::string stored = std::string(c.login).substr(0, 12);
    write(rows_with(stored, c.first, c.last, 100));
    const RowReads reads(40, kPrinterHeader);
    EXPECT_EQ(test::shown_to(c.login).names, queues_of_rows(c.shown_first, c.shown_last))
        << c.login << " " << c.first << "-" << c.last;
    EXPECT_EQ(reads.rows(), c.reads) << c.login << " " << c.first << "-" << c.last;
  }
}

TEST_F(Lookup, CaseMattersAndLoginsOfOneOrTwoCharactersNeverMatch) {
  for (const char* login : {"D", "DO"}) {
    write(rows_with(login, 20, 22, 100));
    const RowReads reads(40, kPrinterHeader);
    EXPECT_TRUE(test::shown_to(login).names.empty()) << login;
    EXPECT_EQ(reads.rows().size(), 100u) << "a login without rows may spend every turn";
  }
  write(rows_with("DOE", 20, 22, 100));
  EXPECT_TRUE(test::shown_to("doe").names.empty());
  EXPECT_TRUE(test::shown_to("").names.empty());
}

TEST_F(Lookup, EntriesHoldTheFirst19CharactersWithTheirBlanksAndRepeatsStay) {
  write({{"LAB7", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0"}, {"LAB7", "Q1"}, {"LAB7", "Q1"}});
  test::shown_to("LAB7");
  ASSERT_EQ(printer_dir.que_population, 3);
  EXPECT_STREQ(printer_dir.display_line[0], "ABCDEFGHIJKLMNOPQRS");
  EXPECT_STREQ(printer_dir.display_line[1], "Q1                 ");
  EXPECT_STREQ(printer_dir.display_line[2], "Q1                 ");
  EXPECT_STREQ(printer_dir.display_line[3], "");
}

TEST_F(Lookup, StopsAtSixtyEntriesWithoutReadingFurther) {
  write(rows_with("AAA", 0, 64, 80));
  const RowReads reads(40, kPrinterHeader);
  EXPECT_EQ(test::shown_to("AAA").names, queues_of_rows(0, 59));
  EXPECT_EQ(reads.rows(), row_range(0, 59));
}

TEST_F(Lookup, DeletedRowsCountAndALastRowWithoutEndMarkerIsUsed) {
  std::vector<PrinterRow> rows = rows_with("AAA", 2, 4, 5);
  rows[3].deleted = true;
  std::string bytes = test::printer_table(rows);
  bytes.pop_back();  // no 0x1A
  dir.write("printer.dbf", bytes);
  dir.write("queues.dbf", test::queues_table({}));
  EXPECT_EQ(test::shown_to("AAA").names, queues_of_rows(2, 4));
}

TEST_F(Lookup, AnEmptyTableReadsNoRow) {
  write({});
  const RowReads reads(40, kPrinterHeader);
  EXPECT_TRUE(test::shown_to("AAA").names.empty());
  EXPECT_TRUE(reads.rows().empty());
}

TEST_F(Lookup, NeverMakesMoreThan32767Turns) {
  std::vector<PrinterRow> rows;
  for (int r = 0; r < 40000; ++r) rows.push_back({test::numbered("AA", r), "Q"});
  write(rows);
  const RowReads reads(40, kPrinterHeader);
  EXPECT_TRUE(test::shown_to("AZZ").names.empty());
  EXPECT_EQ(reads.rows().size(), 32767u);
}

// The rows come in large blocks behind the row-at-a-time reads: a login with no rows in
// 32,767, stepping back and forth across block boundaries until its turns run out, costs
// a few dozen system calls.
TEST_F(Lookup, ReadsTheTableInLargeBlocks) {
  std::vector<PrinterRow> rows;
  for (int r = 0; r < 32767; ++r) rows.push_back({test::numbered(r < 16000 ? "AB" : "ZZ", r), "Q"});
  write(rows);
  const RowReads reads(40, kPrinterHeader);
  reset_table_read_counts();
  EXPECT_TRUE(test::shown_to("LAB7").names.empty());
  EXPECT_EQ(reads.rows().size(), 32767u);
  // 32,767 rows of 40 bytes are 40 blocks of 32 KiB; the steps back cross a boundary or two.
  EXPECT_LE(table_read_counts().system_reads, 60u);
}

// The same lookup on tables that python3-dbf wrote, a deleted row among them.
TEST_F(Lookup, ReadsTablesOfAnIndependentWriter) {
  test::python_site(dir.path(),
                    "P\tAAA\tQ_OTHER\n"
                    "P\tLAB7\tLAB7_COLOR\n"
                    "P\tLAB7\tlab7_dot\tdeleted\n"
                    "P\tLAB7\tLAB7_LASER\n"
                    "P\tZED\tQ_OTHER\n"
                    "Q\tL7\tColour laser, lab 7\tLAB7_COLOR\n"
                    "Q\tL7\tDot matrix, lab 7\tLAB7_DOT\n"
                    "Q\tL7B\tLaserJet 4Si, lab 7, by the door\tLAB7_LASER\n"
                    "Q\tX\tElsewhere\tQ_OTHER\n");
  const auto shown = test::shown_to("LAB7");
  EXPECT_EQ(shown.names, (std::vector<std::string>{"LAB7_COLOR", "lab7_dot", "LAB7_LASER"}));
  EXPECT_EQ(shown.descriptions, (std::vector<std::string>{"L7    Colour laser, lab 7           ",
                                                          "L7    Dot matrix, lab 7             ",
                                                          "L7B   LaserJet 4Si, lab 7, by the do"}));
}

}  // namespace
}  // namespace quilan
