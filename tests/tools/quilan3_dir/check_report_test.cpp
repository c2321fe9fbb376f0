// check's report: a table broken on every row gives a report of a few lines.
#include "tools/quilan3_dir/check_report.h"

#include <gtest/gtest.h>

#include "tests/support/dbf_bytes.h"
#include "tests/support/numbered.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/quilan3_dir/tool_run.h"

namespace quilan {
namespace {

using test::TempDir;

// A table broken on every row gives a report of a few lines: the first of each kind and
// a count of the rest.
TEST(CheckReport, GivesTheFirstFindingsOfAKindAndCountsTheRest) {
  TempDir dir;
  std::vector<test::PrinterRow> rows;
  for (int r = 0; r < 5000; ++r) rows.push_back({test::numbered("L", 99999 - r), "Q1"});
  dir.write("printer.dbf", test::printer_table(rows));
  dir.write("queues.dbf", test::queues_table({{"L", "x", "Q1"}}));
  const auto checked = test::run_tool({"check", dir.path().string()});
  EXPECT_EQ(checked.status, 1);
  EXPECT_NE(checked.out.find("breach: 4989 more like the above: printer.dbf rows whose login "
                             "sorts before the row above"),
            std::string::npos)
      << checked.out.substr(0, 2000);
  EXPECT_LT(checked.out.size(), 40'000u);
}

}  // namespace
}  // namespace quilan
