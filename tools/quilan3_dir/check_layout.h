// The checks of how the tables are laid out and sorted: the fields and rows the menu
// reads by position, and the orders its lookup and merge rely on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/quilan3_dir/check_report.h"
#include "tools/quilan3_dir/table_rows.h"

namespace quilan::dirtool {

// Whether the table is laid out as the menu reads it: character fields of these widths.
bool check_layout(const char* table, const TableLayout& layout,
                  const std::vector<std::size_t>& widths, std::uint64_t rows, Findings& findings);
// printer.dbf by login (bytes), then queue (name order), each pair once.
void check_printer_order(const RowImage& rows, Findings& findings);
// queues.dbf by queue (name order), each name once and told apart in 18 characters.
void check_queue_order(const RowImage& rows, Findings& findings);

}  // namespace quilan::dirtool
