#include <algorithm>

#include "directory/estimate.h"
#include "directory/records.h"
#include "tools/quilan3_dir/build.h"
#include "tools/quilan3_dir/text.h"

namespace quilan::dirtool {
namespace {

struct Rows {
  std::string login;
  std::size_t first, last;
};

// Each login's first and last line in the sorted site.
std::vector<Rows> rows_of_logins(const std::vector<PrinterLine>& sorted) {
  std::vector<Rows> logins;
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    if (logins.empty() || logins.back().login != std::string_view(sorted[i].login))
      logins.push_back({sorted[i].login.str(), i, i});
    logins.back().last = i;
  }
  return logins;
}

// The logins of one estimate share, by what binds them: every login's rows must begin at
// or after the estimate and end within the turns from it; a login of one row may also lie
// before the estimate, within the turns that step back to it.
struct ShareBounds {
  EstimateShare share;
  std::size_t first_of_many = SIZE_MAX, last_of_many = 0;
  std::size_t first_single = SIZE_MAX, last_single = 0;
  bool has_many = false, has_single = false;
};

// Whether every login of the share sees its whole list with `filler` rows added.
bool shown_all(const ShareBounds& b, std::size_t filler, std::size_t real) {
  const std::uint64_t n = filler + real;
  const std::uint64_t e = estimated_row(b.share, n), turns = std::min<std::uint64_t>(n, kMaxTurns);
  if (e >= n) return false;
  if (b.has_many && (e > b.first_of_many + filler || b.last_of_many + filler + 1 > e + turns))
    return false;
  if (b.has_single) {
    const std::uint64_t low = b.first_single + filler, high = b.last_single + filler;
    if ((high > e && high - e + 1 > turns) || (low < e && e - low + 1 > turns)) return false;
  }
  return true;
}

// Whether, with `filler` rows, the share's estimate lies at or before the first row of
// its logins of several rows: the count from which build names the logins left unserved.
bool estimate_before_rows(const ShareBounds& b, std::size_t filler, std::size_t real) {
  const std::uint64_t e = estimated_row(b.share, filler + real);
  return !b.has_many || e <= b.first_of_many + filler;
}

// The rows each share of the estimate holds, of its logins of one row and of several,
// by the initial each login falls in.
std::vector<ShareBounds> bounds_by_share(const std::vector<Rows>& logins) {
  std::vector<ShareBounds> shares;
  for (const Rows& l : logins) {
    const EstimateShare s = share_of(static_cast<unsigned char>(l.login.empty() ? 0 : l.login[0]));
    auto at = std::find_if(shares.begin(), shares.end(),
                           [&](const ShareBounds& b) { return b.share == s; });
    if (at == shares.end()) at = shares.insert(shares.end(), ShareBounds{s});
    if (l.first == l.last) {
      at->has_single = true;
      at->first_single = std::min(at->first_single, l.first);
      at->last_single = std::max(at->last_single, l.last);
    } else {
      at->has_many = true;
      at->first_of_many = std::min(at->first_of_many, l.first);
      at->last_of_many = std::max(at->last_of_many, l.last);
    }
  }
  return shares;
}

// The logins whose rows the turns do not reach from the estimate with `filler` rows.
std::vector<std::string> beyond_the_turns(const std::vector<Rows>& logins, std::size_t filler,
                                          std::size_t real) {
  std::vector<std::string> names;
  const std::uint64_t n = filler + real, turns = std::min<std::uint64_t>(n, kMaxTurns);
  for (const Rows& l : logins) {
    ShareBounds alone{share_of(static_cast<unsigned char>(l.login[0]))};
    (l.first == l.last ? alone.has_single : alone.has_many) = true;
    alone.first_of_many = alone.first_single = l.first;
    alone.last_of_many = alone.last_single = l.last;
    if (shown_all(alone, filler, real)) continue;
    const std::uint64_t e = estimated_row(alone.share, n);
    names.push_back(cat({l.login, " (rows ", std::to_string(l.first + filler + 1), "-",
                         std::to_string(l.last + filler + 1), ", estimated row ",
                         std::to_string(e + 1), ", ", std::to_string(turns), " turns)"}));
  }
  return names;
}

// Whether no count of filler rows can serve the share: its rows with more than one row
// span more than the turns, or its logins of one row lie further apart than the turns
// reach on both sides of one estimate. Filler rows move all of them alike.
bool never_served(const ShareBounds& b) {
  return (b.has_many && b.last_of_many - b.first_of_many + 1 > kMaxTurns) ||
         (b.has_single && b.last_single - b.first_single + 1 > 2 * std::size_t{kMaxTurns} - 1);
}

}  // namespace

std::optional<std::size_t> fewest_filler_rows(const std::vector<PrinterLine>& sorted,
                                              std::vector<std::string>& unserved) {
  const std::vector<Rows> logins = rows_of_logins(sorted);
  const std::vector<ShareBounds> shares = bounds_by_share(logins);
  const std::size_t real = sorted.size();
  // Each twelve rows added bring a login's first row at least one row nearer its estimate.
  const std::size_t bound = 12 * (real + 2);
  const bool hopeless = std::any_of(shares.begin(), shares.end(), never_served);
  std::optional<std::size_t> estimates_met;
  for (std::size_t filler = 0; filler <= bound && !(hopeless && estimates_met); ++filler) {
    const bool all =
        !hopeless && std::all_of(shares.begin(), shares.end(),
                                 [&](const ShareBounds& b) { return shown_all(b, filler, real); });
    if (all) return filler;
    if (!estimates_met && std::all_of(shares.begin(), shares.end(), [&](const ShareBounds& b) {
          return estimate_before_rows(b, filler, real);
        }))
      estimates_met = filler;
  }
  unserved = beyond_the_turns(logins, estimates_met.value_or(0), real);
  return std::nullopt;
}

}  // namespace quilan::dirtool
