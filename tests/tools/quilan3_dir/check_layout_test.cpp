// check's layout and order: the fields and rows the menu reads by position, and the
// orders its lookup and merge rely on.
#include "tools/quilan3_dir/check_layout.h"

#include <gtest/gtest.h>

#include "tests/tools/quilan3_dir/check_run.h"
#include "tools/quilan3_dir/dbf_writer.h"

namespace quilan::test {
namespace {

// Rows are counted from 1 and each is compared with the one above, so AAA's Q1 after Q2 is
// reported at row 2. Names differing only in case count as one queue, which makes q1 after Q1 a
// repeat. The last two queues share A to R, 18 characters, but X sorts after S, so row 4 draws a
// warning and no breach of order.
TEST(CheckLayout, ReportsEachRowOutOfOrderOrNamedAgain) {
  TempDir dir;
  write_site_breaking_the_rules(dir);
  const Checked c = check(dir);
  EXPECT_EQ(c.status, 1);
  expect_lines(
      c.text,
      {
          "breach: printer.dbf row 2: queue \"Q1\" of login \"AAA\" sorts before queue \"Q2\" of "
          "the row above",
          "breach: printer.dbf row 4: login \"BBB\" sorts before login \"CCC\" of the row above",
          "breach: printer.dbf row 5: login \"BBB\" names queue \"q1\" again: the second finds no "
          "description",
          "breach: queues.dbf row 2: queue \"Q1\" sorts before queue \"Q2\" of the row above",
          "breach: queues.dbf row 3: queue \"ABCDEFGHIJKLMNOPQRSTUVW\" sorts before queue \"Q1\" "
          "of the row above",
          "warning: queues.dbf row 4: queue \"ABCDEFGHIJKLMNOPQRXYZ\" and "
          "\"ABCDEFGHIJKLMNOPQRSTUVW\" of the row above agree in their first 18 characters: the "
          "menu cannot tell them apart",
      });
}

TEST(CheckLayout, ReportsALayoutTheMenuDoesNotReadAndAWrongRowCount) {
  TempDir dir;
  // QUE_NAME is one character short of the 27 the menu reads, and X is a field too many.
  dir.write("printer.dbf", dirtool::dbf_table({{"USER_NAME", 12}, {"QUE_NAME", 26}, {"X", 1}},
                                              {{"AAA", "Q1", "x"}}, kCheckDate));
  std::string queues = dirtool::dbf_table(dirtool::kQueueFields, described({"Q1"}), kCheckDate);
  // Byte 4 is the low byte of the header's little-endian row count: the count becomes 2 while the
  // table keeps its single row.
  queues[4] = 2;
  dir.write("queues.dbf", queues);
  const Checked c = check(dir);
  EXPECT_EQ(c.status, 1);
  expect_lines(c.text, {"breach: printer.dbf: the fields are C(12) C(26) C(1); the menu reads "
                        "C(12) C(27) by position",
                        "breach: queues.dbf: the header counts 2 rows, the table holds 1"});
}

}  // namespace
}  // namespace quilan::test
