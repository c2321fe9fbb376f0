// Building the two tables from CSV: sorted by the rules, with as many filler rows at the
// top of printer.dbf as the estimates need, checked, and put in place one after the other.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tools/quilan3_dir/site.h"

namespace quilan::dirtool {

// The fewest filler rows that bring every login's first row to or past its estimated row
// (and its rows within the lookup's turns); none when no count up to a bound does.
std::optional<std::size_t> fewest_filler_rows(const std::vector<PrinterLine>& sorted);

// Exit status: 0 written, 1 refused (nothing written), 2 a file could not be read or written.
int build_command(const std::string& printers_csv, const std::string& queues_csv,
                  const std::string& dir, std::ostream& out, std::ostream& err);

}  // namespace quilan::dirtool
