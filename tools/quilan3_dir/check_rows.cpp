/*
 * Gives the checks readable fields and sorted lists of row numbers, without moving the rows
 * themselves. QueueIndex sorts queues.dbf twice, by the whole name and by its first 18 characters,
 * and answers lookups by binary search.
 */
#include "tools/quilan3_dir/check_rows.h"

#include <numeric>

#include "tools/quilan3_dir/text.h"

namespace quilan::dirtool {

std::string row_label(const char* table, std::uint64_t index) {
  return std::string(table) + " row " + std::to_string(index + 1);
}

std::string login_of(const printer_rec& r) {
  return field_text(r.user_name, kLoginWidth);
}
std::string queue_of(const printer_rec& r) {
  return field_text(r.que_name, kQueueNameWidth);
}
std::string queue_of(const queue_rec& r) {
  return field_text(r.que_name, kQueueNameWidth);
}

bool is_filler(const printer_rec& r) {
  return std::all_of(r.user_name, r.user_name + kLoginWidth, [](char ch) { return ch == ' '; });
}

Index all_rows(const RowImage& rows) {
  Index index(rows.rows());
  std::iota(index.begin(), index.end(), 0u);
  return index;
}

Index rows_of_logins(const RowImage& rows) {
  Index index;
  for (std::uint32_t r = 0; r < rows.rows(); ++r)
    if (!is_filler(rows.as<printer_rec>(r))) index.push_back(r);
  return index;
}

// Keeps a reference to `rows`, which must outlive the index. The 18-character order needs its own
// sort: it puts the earliest table row first among agreeing names, where the whole-name order
// would put the smallest name first.
QueueIndex::QueueIndex(const RowImage& rows)
    : rows_(rows),
      whole_(by_queue_name<queue_rec>(rows, kQueueNameWidth, all_rows(rows))),
      matched_(by_queue_name<queue_rec>(rows, kComparedNameLength, all_rows(rows))) {}

bool QueueIndex::has_own_row(const char* que_name) const {
  return first_agreeing(whole_, que_name, kQueueNameWidth) != nullptr;
}

const queue_rec* QueueIndex::row_of(const char* que_name) const {
  const queue_rec* own = first_agreeing(whole_, que_name, kQueueNameWidth);
  return own ? own : first_agreeing(matched_, que_name, kComparedNameLength);
}

const queue_rec* QueueIndex::first_agreeing(const Index& index, const char* name,
                                            std::size_t length) const {
  // `index` must be sorted by the same `length`. The search gives the first row not below the
  // name, which may be a later name or the end, hence the test after it.
  const auto at =
      std::lower_bound(index.begin(), index.end(), name, [&](std::uint32_t r, const char* n) {
        return compare_names(rows_.as<queue_rec>(r).que_name, n, length) < 0;
      });
  if (at == index.end() || compare_names(rows_.as<queue_rec>(*at).que_name, name, length) != 0)
    return nullptr;
  return &rows_.as<queue_rec>(*at);
}

}  // namespace quilan::dirtool
