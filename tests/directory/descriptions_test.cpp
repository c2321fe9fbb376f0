// The descriptions: one merged pass over queues.dbf in the name order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/files.h"
#include "tests/support/dbf_bytes.h"
#include "tests/support/directory_run.h"
#include "tests/support/numbered.h"
#include "tests/support/temp_dir.h"

namespace quilan {
namespace {

using test::QueueRow;

constexpr long kQueuesHeader = 129;  // three field descriptors

// A description as the merge builds it: the 4-character location, two blanks, 30 of the message.
std::string described(const std::string& location, const std::string& message) {
  return (location + "    ").substr(0, 4) + "  " + (message + std::string(30, ' ')).substr(0, 30);
}

// A queues.dbf row of a queue, and the description that row gives it.
QueueRow row(const std::string& name) {
  return {"L", "Message of " + name, name};
}
std::string of(const std::string& name) {
  return described("L", "Message of " + name);
}

class Descriptions : public ::testing::Test {
 protected:
  Descriptions() : here(dir.path()) {}
  // The descriptions that LAB7's queues get from these rows of queues.dbf.
  std::vector<std::string> descriptions(const std::vector<std::string>& queues,
                                        const std::vector<QueueRow>& rows) {
    std::vector<test::PrinterRow> printer;
    for (const std::string& q : queues) printer.push_back({"LAB7", q});
    dir.write("printer.dbf", test::printer_table(printer));
    std::string table = test::queues_table(rows);
    if (counted) table[4] = static_cast<char>(*counted);
    if (drop_marker) table.pop_back();
    dir.write("queues.dbf", table + suffix);
    return test::shown_to("LAB7").descriptions;
  }
  test::TempDir dir;
  test::InDirectory here;
  std::optional<std::uint8_t> counted;  // the header's row count when it is not the true one
  bool drop_marker = false;             // the table written without its end marker
  std::string suffix;                   // bytes written after the table
};

TEST_F(Descriptions, MatchInTheNameOrderOverTheFirst18Characters) {
  struct Case {
    const char* what;
    std::vector<std::string> queues;
    std::vector<QueueRow> rows;
    std::vector<std::string> expected;
  };
  const std::string long_message = "123456789012345678901234567890ABCDEF";
  const Case cases[] = {
      {"small letters match capitals", {"lab7_laser"}, {row("LAB7_LASER")}, {of("LAB7_LASER")}},
      {"the 19th character takes no part",
       {"ABCDEFGHIJKLMNOPQR1"},
       {row("ABCDEFGHIJKLMNOPQR2")},
       {of("ABCDEFGHIJKLMNOPQR2")}},
      {"the last row of the table matches",
       {"Q1", "ZED"},
       {row("Q1"), row("Q2"), row("ZED")},
       {of("Q1"), of("ZED")}},
      {"a long message is cut to 30, a short location keeps its blanks",
       {"Q1"},
       {{"L1", long_message, "Q1"}},
       {"L1    123456789012345678901234567890"}},
      {"a repeated queue finds a used row again only as the last row",
       {"Q1", "Q1", "Q2", "Q2"},
       {row("Q1"), row("Q2")},
       {of("Q1"), "", of("Q2"), of("Q2")}},
      {"an empty queues table describes nothing", {"Q1", "Q2"}, {}, {"", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(descriptions(c.queues, c.rows), c.expected) << c.what;
}

// Where a queue has no row, its description stays empty and the row at which its search
// stopped is still offered to the next queue.
TEST_F(Descriptions, AQueueWithoutARowLeavesTheNextOnesAlone) {
  EXPECT_EQ(descriptions({"Q1", "Q2", "Q3"}, {row("Q1"), row("Q3"), row("Q4")}),
            (std::vector<std::string>{of("Q1"), "", of("Q3")}));
  EXPECT_EQ(descriptions({"Q1", "Q9"}, {row("Q1"), row("Q2")}),
            (std::vector<std::string>{of("Q1"), ""}));
}

TEST_F(Descriptions, ReadEachRowOnceFromTheTopDownToTheUsersLastQueue) {
  std::vector<QueueRow> rows;
  for (const char* q : {"A", "B", "C", "D", "E", "F", "G"}) rows.push_back(row(q));
  const test::RowReads reads(68, kQueuesHeader);
  EXPECT_EQ(descriptions({"B", "E"}, rows), (std::vector<std::string>{of("B"), of("E")}));
  EXPECT_EQ(reads.rows(), (std::vector<long>{0, 1, 2, 3, 4}));

  const test::RowReads none(68, kQueuesHeader);
  EXPECT_TRUE(descriptions({}, rows).empty());
  EXPECT_TRUE(none.rows().empty());
}

// The scan ends at the end marker or at the file's end; the header's count, which other
// writers leave stale, plays no part.
TEST_F(Descriptions, TheScanEndsAtTheMarkerOrTheFilesEndWhateverTheCount) {
  std::vector<QueueRow> rows;
  for (const char* q : {"A", "B", "C", "D", "E", "F", "G"}) rows.push_back(row(q));
  // The row of Z and its own marker, as bytes after the table's marker.
  const std::string row_of_z = test::queues_table({row("Z")}).substr(kQueuesHeader);
  struct Case {
    const char* what;
    std::uint8_t counted;
    bool marker;
    std::string after;  // bytes after the table
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"a count of none", 0, true, "", {of("B"), of("G")}},
      {"a count short of the rows", 3, true, "", {of("B"), of("G")}},
      {"a count past the rows", 200, true, "", {of("B"), of("G")}},
      {"no marker: the file's end", 3, false, "", {of("B"), of("G")}},
      {"a row after the marker is never read", 8, true, row_of_z, {of("B"), ""}},
  };
  for (const Case& c : cases) {
    counted = c.counted;
    drop_marker = !c.marker;
    suffix = c.after;
    const test::RowReads reads(68, kQueuesHeader);
    EXPECT_EQ(descriptions({"B", c.after.empty() ? "G" : "Z"}, rows), c.expected) << c.what;
    EXPECT_EQ(reads.rows(), (std::vector<long>{0, 1, 2, 3, 4, 5, 6})) << c.what;
  }
}

// The rows come in blocks: a scan of thousands of rows costs a few system calls.
TEST_F(Descriptions, ReadTheTableInLargeBlocks) {
  std::vector<QueueRow> rows;
  for (int q = 0; q < 5000; ++q) rows.push_back(row(std::to_string(10000 + q)));
  reset_table_read_counts();
  EXPECT_EQ(descriptions({"14999"}, rows), std::vector<std::string>{of("14999")});
  const TableReadCounts counts = table_read_counts();
  EXPECT_GE(counts.requests, 5000u);
  // 5,000 rows of 68 bytes are 340,000 bytes; the headers and the lookup cost a few more.
  EXPECT_LE(counts.system_reads, 20u);
}

}  // namespace
}  // namespace quilan
