/*
 * Turns a console grid into strings that tests can compare and print. Text and attributes are read
 * separately, row by row, and dump joins both. Columns and rows count from 1, and
 * ConsoleModel::index takes the column first.
 */
#include "tests/support/screen_dump.h"

#include <cstdio>

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace quilan::test {

// A glyph can take several bytes of UTF-8, so the string's length is not the column count.
std::string row_text(const Grid& grid, int row) {
  std::string out;
  for (int col = 1; col <= kColumns; ++col)
    append_utf8(out, cp437_glyph(grid[ConsoleModel::index(col, row)].ch));
  return out;
}

std::vector<std::string> rows_text(const Grid& grid, int first, int last) {
  std::vector<std::string> out;
  for (int row = first; row <= last; ++row) {
    std::string text = row_text(grid, row);
    // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    out.push_back(text);
  }
  return out;
}

std::string row_attrs(const Grid& grid, int row) {
  std::string out;
  int start = 1;
  // The step past the last column closes the final run; `col` is tested first so that no cell
  // beyond the row is read. With 07 in column 1 and 1E after it, col 2 writes "1-1:07" and col 81
  // writes "2-80:1E".
  for (int col = 2; col <= kColumns + 1; ++col) {
    const auto attr = grid[ConsoleModel::index(start, row)].attr;
    if (col <= kColumns && grid[ConsoleModel::index(col, row)].attr == attr) continue;
    char run[24];
    std::snprintf(run, sizeof run, "%s%d-%d:%02X", out.empty() ? "" : " ", start, col - 1, attr);
    out += run;
    start = col;
  }
  return out;
}

std::vector<std::string> rows_attrs(const Grid& grid, int first, int last) {
  std::vector<std::string> out;
  for (int row = first; row <= last; ++row) out.push_back(row_attrs(grid, row));
  return out;
}

std::string cells_bytes(const Grid& grid, int row, int first, int last) {
  std::string out;
  for (int col = first; col <= last; ++col)
    out += static_cast<char>(grid[ConsoleModel::index(col, row)].ch);
  return out;
}

std::string dump(const Grid& grid) {
  std::string out;
  char label[8];
  for (int row = 1; row <= kRows; ++row) {
    std::snprintf(label, sizeof label, "%02d|", row);
    out += label + row_text(grid, row) + "|\n";
  }
  for (int row = 1; row <= kRows; ++row) {
    std::snprintf(label, sizeof label, "%02d ", row);
    out += label + row_attrs(grid, row) + "\n";
  }
  return out;
}

}  // namespace quilan::test
