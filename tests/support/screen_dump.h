// Screens as text for golden comparisons: one string a row, box characters as their
// glyphs; and the attributes as runs of columns, one string a row.
#pragma once

#include <string>
#include <vector>

#include "platform/console_model.h"

namespace quilan::test {

// Row `row` (1-based) as UTF-8 text, trailing blanks kept.
std::string row_text(const Grid& grid, int row);
// Rows first..last, trailing blanks cut.
std::vector<std::string> rows_text(const Grid& grid, int first = 1, int last = kRows);
// Columns of one row as runs of equal attribute: "1-4:1E 5-80:4F".
std::string row_attrs(const Grid& grid, int row);
std::vector<std::string> rows_attrs(const Grid& grid, int first = 1, int last = kRows);
// Characters of columns first..last of a row, as raw code page 437 bytes.
std::string cells_bytes(const Grid& grid, int row, int first, int last);
// The whole screen, text then attributes, for failure messages.
std::string dump(const Grid& grid);

}  // namespace quilan::test
