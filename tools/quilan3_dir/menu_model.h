// The menu's lookup and merge worked out on the two tables held in memory, row for row by
// the menu's rules, but passing in one step over the runs of sorted rows that the menu
// reads a row at a time: a login costs a few binary searches instead of up to 32,767
// reads, and the merge a few more instead of a pass over queues.dbf.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "directory/records.h"
#include "tools/quilan3_dir/menu_view.h"
#include "tools/quilan3_dir/table_rows.h"

namespace quilan::dirtool {

class MenuModel {
 public:
  MenuModel(const TableImage& printer, const TableImage& queues);
  // What the menu lists for `login`: the names and descriptions menu_view returns.
  std::vector<ShownQueue> shown(const std::string& login);
  // Rows looked at one by one so far (the runs passed in one step count once).
  std::uint64_t steps() const { return steps_; }

 private:
  std::vector<std::string> lookup(const char* key, unsigned char initial);
  std::vector<std::string> merge(const std::vector<std::string>& names);
  // The first row from `r` on whose login does not sort before `key`, passing at most
  // `budget` rows; rows() when the rows end first.
  std::uint64_t first_not_before(std::uint64_t r, const char* key, std::uint64_t budget);
  // The first row at or before `q`, in q's sorted run, from which every row to q sorts
  // after `key`; q + 1 when q itself does not.
  std::uint64_t first_after_back_to(std::uint64_t q, const char* key);
  // The first queue row from `r` below `limit` that does not sort before `name` over
  // `length` characters; `limit` when none.
  std::uint64_t first_queue_not_before(std::uint64_t r, std::uint64_t limit, const char* name,
                                       std::size_t length);

  const dbf_header printer_header_;
  RowImage printer_, queues_;
  // Rows that sort before the row above them: the runs of sorted rows end there.
  std::vector<std::uint64_t> printer_descents_, queue_descents_;
  std::uint64_t steps_ = 0;
};

}  // namespace quilan::dirtool
