// Which of a login's rows the lookup lists, worked out from where the rows lie instead of
// by reading them: for a printer.dbf sorted as the menu needs, in which the login holds
// rows first to last (counted from 0).
#pragma once

#include <cstdint>
#include <string_view>

namespace quilan {

// Why a login is not shown all of its rows.
enum class Loss {
  none,
  short_name,           // a login of 1 or 2 characters never equals a row
  past_end,             // the estimate lies past the table's last row
  estimate_past_first,  // the estimate lies inside its rows: those before are not listed
  last_row_only,        // the estimate lies past its rows: stepping back lists the last alone
  over_capacity,        // more than 60 rows: the first 60 are listed
  turn_budget,          // the turns (at most the row count, at most 32,767) run out first
};

struct Coverage {
  std::uint64_t estimated_row;
  std::uint64_t first_listed;
  std::uint64_t listed;  // rows first_listed onwards
  Loss loss;
};

// `counted_rows` is the header's row count (the estimate and the turn budget use it);
// `table_rows` the rows the table actually holds.
Coverage coverage(std::string_view login, std::uint32_t counted_rows, std::uint64_t table_rows,
                  std::uint64_t first, std::uint64_t last);

}  // namespace quilan
