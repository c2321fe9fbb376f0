/*
 * Writes a pair of tables into a temporary directory, runs the checker on them in-process and
 * hands back its status and printed text. Tests write their tables first, then call check, then
 * search the text with expect_lines; the directory is the only state the steps share.
 */
#include "tests/tools/quilan3_dir/check_run.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/files.h"
#include "tools/quilan3_dir/check.h"
#include "tools/quilan3_dir/dbf_writer.h"
#include "tools/quilan3_dir/report.h"

namespace quilan::test {

void write_tables(const TempDir& dir, const Rows& printers, const Rows& queues) {
  dir.write("printer.dbf", dirtool::dbf_table(dirtool::kPrinterFields, printers, kCheckDate));
  dir.write("queues.dbf", dirtool::dbf_table(dirtool::kQueueFields, queues, kCheckDate));
}

// Fields follow the column order of queues.dbf, location, message, queue: Q1 becomes L, About Q1,
// Q1.
Rows described(const std::vector<std::string>& queues) {
  Rows rows;
  for (const std::string& q : queues) rows.push_back({"L", "About " + q, q});
  return rows;
}

void write_site_breaking_the_rules(const TempDir& dir) {
  write_tables(dir,
               {{"AAA", "Q2"},
                {"AAA", "Q1"},
                {"CCC", "Q1"},
                {"BBB", "Q1"},
                {"BBB", "q1"},
                {"DDD", "NOWHERE"},
                {"EEE", "ABCDEFGHIJKLMNOPQRSTUVW"}},
               {{"L", "m", "Q2"},
                {"L", "m", "Q1"},
                {"L", "m", "ABCDEFGHIJKLMNOPQRSTUVW"},
                {"L", "m", "ABCDEFGHIJKLMNOPQRXYZ"}});
}

Checked check(const TempDir& dir) {
  const int printer = open_table("printer.dbf", dir.path().c_str());
  const int queues = open_table("queues.dbf", dir.path().c_str());
  // The report is printed only after both tables are closed, so it must not depend on the open
  // handles.
  const dirtool::CheckReport report = dirtool::check_tables(
      {printer, (dir / "printer.dbf").string()}, {queues, (dir / "queues.dbf").string()});
  close_table(printer);
  close_table(queues);
  std::ostringstream text;
  dirtool::print_report(report, text);
  return {report.status(), text.str()};
}

// The added newline pins the end of each line, so a longer line that merely starts the same does
// not match. Order and further lines are not checked.
void expect_lines(const std::string& text, const std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    EXPECT_NE(text.find(line + "\n"), std::string::npos) << line << "\nin:\n" << text;
}

}  // namespace quilan::test
