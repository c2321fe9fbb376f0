#include "tools/quilan3_dir/coverage.h"

#include <algorithm>

#include "directory/estimate.h"
#include "directory/records.h"

namespace quilan {
namespace {

constexpr std::size_t kShortestFound = 3;

// Forward from the estimate: rows from `from` to the login's last, within the turns and
// the 60 entries.
Coverage forward(std::uint64_t e, std::uint64_t from, std::uint64_t last, std::uint64_t turns) {
  const std::uint64_t reachable = e + turns;  // one past the last row a turn reads
  const std::uint64_t end = std::min({last + 1, from + kMaxQueues, reachable});
  return {e, from, end > from ? end - from : 0, Loss::none};
}

}  // namespace

Coverage coverage(std::string_view login, std::uint32_t counted_rows, std::uint64_t table_rows,
                  std::uint64_t first, std::uint64_t last) {
  const std::uint64_t e = estimated_row(login.empty() ? 0 : login[0], counted_rows);
  const std::uint64_t turns = std::min<std::uint64_t>(counted_rows, kMaxTurns);
  const std::uint64_t rows = last - first + 1;
  Coverage c{e, first, 0, Loss::none};
  if (login.size() < kShortestFound) {
    c.loss = Loss::short_name;
  } else if (e >= table_rows) {
    c.loss = Loss::past_end;
  } else if (e > last) {
    // One turn reads the estimated row, one more each row back to the last.
    const bool reached = e - last + 1 <= turns;
    c = {e, last, reached ? 1u : 0u, reached ? Loss::last_row_only : Loss::turn_budget};
  } else {
    c = forward(e, std::max(e, first), last, turns);
    if (c.listed < rows) {
      if (e > first)
        c.loss = Loss::estimate_past_first;
      else if (c.listed == static_cast<std::uint64_t>(kMaxQueues))
        c.loss = Loss::over_capacity;
      else
        c.loss = Loss::turn_budget;
    }
  }
  if (c.loss == Loss::last_row_only && rows == 1) c.loss = Loss::none;
  return c;
}

}  // namespace quilan
