// A check of tables written as given, read back as its report's lines.
#pragma once

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tools/quilan3_dir/dbf_writer.h"

namespace quilan::test {

using Rows = std::vector<std::vector<std::string>>;

// The date the tables of a check are written with.
inline constexpr dirtool::TableDate kCheckDate{2026, 12, 22};

// printer.dbf and queues.dbf written in `dir` as given, in the order given, with no
// filler rows.
void write_tables(const TempDir& dir, const Rows& printers, const Rows& queues);
// Rows of queues.dbf for these queues, each described.
Rows described(const std::vector<std::string>& queues);
// A site that breaks a rule of each kind: logins and queues out of order, named again,
// without a row, longer than the menu shows, agreeing in 18 characters.
void write_site_breaking_the_rules(const TempDir& dir);

struct Checked {
  int status;
  std::string text;  // the report as check prints it
};
Checked check(const TempDir& dir);

// Each line is one of the report's lines.
void expect_lines(const std::string& text, const std::vector<std::string>& lines);

}  // namespace quilan::test
