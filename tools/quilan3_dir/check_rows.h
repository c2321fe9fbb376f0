// The rows of the two tables as the checks see them: labelled for messages, indexed by
// the name order, each queue's own row in queues.dbf.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "directory/orders.h"
#include "directory/records.h"
#include "tools/quilan3_dir/table_rows.h"

namespace quilan::dirtool {

inline constexpr const char* kPrinterTable = "printer.dbf";
inline constexpr const char* kQueuesTable = "queues.dbf";

// Rows by their index in a table.
using Index = std::vector<std::uint32_t>;

// "printer.dbf row 3" for the row of index 2.
std::string row_label(const char* table, std::uint64_t index);
// A row's fields as text, their padding blanks cut.
std::string login_of(const printer_rec& r);
std::string queue_of(const printer_rec& r);
std::string queue_of(const queue_rec& r);
// A filler row: a login field of blanks alone, before every login, naming no queue.
bool is_filler(const printer_rec& r);

// Every row, in the table's order.
Index all_rows(const RowImage& rows);
// The rows of printer.dbf that are not filler rows.
Index rows_of_logins(const RowImage& rows);

// The rows `which` of a table in the name order of their queue fields over `length`
// characters, the earlier row first among equals.
template <typename Row>
Index by_queue_name(const RowImage& rows, std::size_t length, const Index& which) {
  Index index = which;
  std::stable_sort(index.begin(), index.end(), [&](std::uint32_t a, std::uint32_t b) {
    return compare_names(rows.as<Row>(a).que_name, rows.as<Row>(b).que_name, length) < 0;
  });
  return index;
}

// The row of queues.dbf that is a queue's own: the first of the same name, else the first
// that agrees in the 18 characters the menu compares.
class QueueIndex {
 public:
  explicit QueueIndex(const RowImage& rows);
  // Whether a row has the queue's whole name, not only its first 18 characters.
  bool has_own_row(const char* que_name) const;
  // The queue's own row, else the first that agrees in the 18 characters; none when
  // neither is there.
  const queue_rec* row_of(const char* que_name) const;

 private:
  // The first row of `index` (sorted by that many characters of the name) whose name
  // agrees with `name` in `length` characters.
  const queue_rec* first_agreeing(const Index& index, const char* name, std::size_t length) const;
  const RowImage& rows_;
  Index whole_, matched_;
};

}  // namespace quilan::dirtool
