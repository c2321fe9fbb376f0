#include "tools/quilan3_dir/menu_model.h"

#include <algorithm>
#include <cstring>

#include "directory/blocks.h"
#include "directory/descriptions.h"
#include "directory/estimate.h"
#include "directory/orders.h"

namespace quilan::dirtool {
namespace {

// The blanks the menu pads a login's key with.
constexpr const char* kKeySpaces = "         ";

// The queue name field of a queues.dbf row's field bytes.
const char* queue_name_of(const char* fields) {
  return fields + kLocationWidth + kMessageWidth;
}

// The end of the sorted run that holds row `r`: the first descent after it, or `rows`.
std::uint64_t run_end(const std::vector<std::uint64_t>& descents, std::uint64_t r,
                      std::uint64_t rows) {
  const auto at = std::upper_bound(descents.begin(), descents.end(), r);
  return at == descents.end() ? rows : *at;
}

// The start of the sorted run that holds row `r`.
std::uint64_t run_start(const std::vector<std::uint64_t>& descents, std::uint64_t r) {
  const auto at = std::upper_bound(descents.begin(), descents.end(), r);
  return at == descents.begin() ? 0 : *(at - 1);
}

// The first row of [from, to) for which `before` no longer holds, `before` holding for a
// leading part of the range alone.
template <typename Before>
std::uint64_t partition_point(std::uint64_t from, std::uint64_t to, Before before) {
  while (from < to) {
    const std::uint64_t mid = from + (to - from) / 2;
    if (before(mid))
      from = mid + 1;
    else
      to = mid;
  }
  return from;
}

// The rows that sort before the row above them: where a sorted run ends.
template <typename Descends>
std::vector<std::uint64_t> descents_of(const RowImage& rows, Descends descends) {
  std::vector<std::uint64_t> descents;
  for (std::uint64_t r = 1; r < rows.rows(); ++r)
    if (descends(rows.row(r), rows.row(r - 1))) descents.push_back(r);
  return descents;
}

}  // namespace

MenuModel::MenuModel(const TableImage& printer, const TableImage& queues)
    : printer_header_(printer.header),
      printer_(printer, sizeof(printer_rec)),
      queues_(queues, sizeof(queue_rec)) {
  printer_descents_ = descents_of(printer_, [](const char* row, const char* above) {
    return std::memcmp(row, above, kLoginWidth) < 0;
  });
  queue_descents_ = descents_of(queues_, [](const char* row, const char* above) {
    return compare_names(queue_name_of(row), queue_name_of(above), kComparedNameLength) < 0;
  });
}

std::uint64_t MenuModel::first_not_before(std::uint64_t r, const char* key, std::uint64_t budget) {
  const std::uint64_t stop = std::min(printer_.rows(), r + budget);
  for (std::uint64_t from = r; from < stop;) {
    ++steps_;
    const std::uint64_t end = std::min(stop, run_end(printer_descents_, from, printer_.rows()));
    const std::uint64_t found = partition_point(
        from, end, [&](std::uint64_t x) { return compare_login(printer_.row(x), key) < 0; });
    if (found < end) return found;
    from = end;
  }
  return stop;
}

std::uint64_t MenuModel::first_after_back_to(std::uint64_t q, const char* key) {
  ++steps_;
  return partition_point(run_start(printer_descents_, q), q + 1,
                         [&](std::uint64_t x) { return compare_login(printer_.row(x), key) <= 0; });
}

std::uint64_t MenuModel::first_queue_not_before(std::uint64_t r, std::uint64_t limit,
                                                const char* name, std::size_t length) {
  for (std::uint64_t from = r; from < limit;) {
    ++steps_;
    const std::uint64_t end = std::min(limit, run_end(queue_descents_, from, queues_.rows()));
    const std::uint64_t found = partition_point(from, end, [&](std::uint64_t x) {
      return compare_names(queue_name_of(queues_.row(x)), name, length) < 0;
    });
    if (found < end) return found;
    from = end;
  }
  return limit;
}

// read_dfiles, with seek_address's 32-bit offsets: each turn reads a row; runs of rows
// that sort before the key, and of rows after it that the steps back pass, go in one step.
std::vector<std::string> MenuModel::lookup(const char* key, unsigned char initial) {
  std::vector<std::string> names;
  const std::int64_t first = printer_.first_offset();
  const auto step = static_cast<std::int64_t>(printer_.row_length());
  std::int64_t rec = static_cast<std::int32_t>(
      static_cast<std::uint32_t>(first) + estimate_bytes(initial, printer_header_.num_of_records));
  std::int64_t pos = rec < 0 ? printer_.size() : rec;
  const std::uint64_t turns = std::min(printer_header_.num_of_records, kMaxTurns);
  std::uint64_t used = 0;
  while (used < turns) {
    if (const std::int64_t r = printer_.row_at(pos); r >= 0) {
      const std::uint64_t s = first_not_before(static_cast<std::uint64_t>(r), key, turns - used);
      used += s - static_cast<std::uint64_t>(r);
      if (s >= printer_.rows() || used >= turns) break;
      pos = first + static_cast<std::int64_t>(s) * step;
    }
    std::int64_t next = 0;
    const char* fields = printer_.block_at(pos, next);
    if (!fields) break;
    ++steps_;
    ++used;
    pos = next;
    const int order = compare_login(fields, key);
    if (order == 0) {
      const char* name = fields + kLoginWidth;
      names.emplace_back(name, strnlen(name, kShownNameLength));
      if (names.size() == static_cast<std::size_t>(kMaxQueues)) break;
    } else if (order > 0) {
      if (!names.empty() || rec - step < first) break;
      rec -= step;
      pos = rec;
      // The rows from here back that sort after the key: each costs a turn and a step back.
      const std::int64_t q = printer_.row_at(rec);
      if (q < 0) continue;
      const std::uint64_t back =
          std::min<std::uint64_t>(static_cast<std::uint64_t>(q) + 1 -
                                      first_after_back_to(static_cast<std::uint64_t>(q), key),
                                  turns - used);
      if (back == 0) continue;
      used += back;
      const std::uint64_t read_last = static_cast<std::uint64_t>(q) + 1 - back;
      if (used >= turns || read_last == 0) break;
      rec = first + static_cast<std::int64_t>(read_last - 1) * step;
      pos = rec;
    }
  }
  return names;
}

// read_file2: one pass down queues.dbf to its end marker or its end, whatever the
// header counts, each entry compared over its length less one; runs of rows that sort
// before an entry go in one step.
std::vector<std::string> MenuModel::merge(const std::vector<std::string>& names) {
  static const char kNoRow[sizeof(queue_rec)] = {};
  std::vector<std::string> descriptions(names.size());
  const std::uint64_t limit = queues_.rows();
  const char* current = kNoRow;
  std::uint64_t next = 0;
  bool ended = limit == 0;
  bool row_unused = false;
  for (std::size_t n = 0; n < names.size(); ++n) {
    const char* entry = names[n].c_str();
    const std::size_t length = names[n].empty() ? 0 : names[n].size() - 1;
    int order;
    do {
      if (!row_unused && !ended) {
        const std::uint64_t s = first_queue_not_before(next, limit, entry, length);
        const std::uint64_t read = std::min(s, limit - 1);
        current = queues_.row(read);
        next = read + 1;
        ended = next >= limit;
      }
      row_unused = false;
      order = compare_names(queue_name_of(current), entry, length);
    } while (order < 0 && !ended);
    if (order == 0) {
      queue_rec row;
      std::memcpy(&row, current, sizeof row);
      char mess[40];
      describe(mess, row);
      descriptions[n] = mess;
    } else {
      row_unused = order > 0;
    }
  }
  return descriptions;
}

std::vector<ShownQueue> MenuModel::shown(const std::string& login) {
  char key[kLoginWidth + 1];
  make_login_key(key, login.c_str(), kKeySpaces);
  const std::vector<std::string> names =
      lookup(key, static_cast<unsigned char>(login.empty() ? 0 : login[0]));
  const std::vector<std::string> descriptions = merge(names);
  std::vector<ShownQueue> list;
  for (std::size_t n = 0; n < names.size(); ++n) list.push_back({names[n], descriptions[n]});
  return list;
}

}  // namespace quilan::dirtool
