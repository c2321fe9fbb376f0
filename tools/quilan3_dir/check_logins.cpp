#include "tools/quilan3_dir/check_logins.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <string>
#include <utility>

#include "directory/descriptions.h"
#include "directory/orders.h"
#include "tools/quilan3_dir/coverage.h"
#include "tools/quilan3_dir/menu_model.h"
#include "tools/quilan3_dir/text.h"

namespace quilan::dirtool {
namespace {

// Rows the worked-out lookups may look at one by one before the rest of the logins go
// unchecked: sorted tables need a few per login; only tables far out of order come near.
constexpr std::uint64_t kLookupSteps = 40'000'000;

struct LoginRows {
  std::uint32_t first = 0, last = 0;
  std::size_t from = 0, count = 0;  // its rows: `count` entries of the index from `from`
};

// Each login's rows, the logins in the order of their first rows.
std::vector<LoginRows> logins_in(const RowImage& rows, Index& by_login) {
  std::stable_sort(by_login.begin(), by_login.end(), [&](std::uint32_t a, std::uint32_t b) {
    return std::memcmp(rows.as<printer_rec>(a).user_name, rows.as<printer_rec>(b).user_name,
                       kLoginWidth) < 0;
  });
  std::vector<LoginRows> logins;
  for (std::size_t at = 0; at < by_login.size(); ++at) {
    if (logins.empty() ||
        std::memcmp(rows.as<printer_rec>(by_login[at]).user_name,
                    rows.as<printer_rec>(by_login[at - 1]).user_name, kLoginWidth) != 0)
      logins.push_back({by_login[at], by_login[at], at, 0});
    logins.back().last = by_login[at];
    ++logins.back().count;
  }
  std::sort(logins.begin(), logins.end(),
            [](const LoginRows& a, const LoginRows& b) { return a.first < b.first; });
  return logins;
}

// The logins holding small letters, in one finding: a site that keeps its logins in
// small letters has them all so, and a line for each would bury the rest of the report.
void check_small_letters(const RowImage& rows, const std::vector<LoginRows>& logins,
                         Findings& findings) {
  std::size_t count = 0;
  std::string named;
  for (const LoginRows& l : logins) {
    const std::string login = login_of(rows.as<printer_rec>(l.first));
    if (std::none_of(login.begin(), login.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; }))
      continue;
    if (++count <= kFindingsOfAKind) named += cat({named.empty() ? "" : ", ", quoted(login)});
  }
  if (count == 0) return;
  if (count > kFindingsOfAKind)
    named += cat({" and ", std::to_string(count - kFindingsOfAKind), " more"});
  findings.note("logins holding small letters",
                count == 1
                    ? cat({"login ", named,
                           " holds small letters: the menu finds it only when USER gives it so"})
                    : cat({std::to_string(count), " logins hold small letters (", named,
                           "): the menu finds each only when USER gives it so"}));
}

// Logins that the name order takes for one: a user whose USER gives the other spelling
// is not shown this login's list.
void check_login_case(const RowImage& rows, const std::vector<LoginRows>& logins,
                      Findings& findings) {
  const auto field = [&](std::size_t n) { return rows.as<printer_rec>(logins[n].first).user_name; };
  std::vector<std::size_t> folded(logins.size());
  std::iota(folded.begin(), folded.end(), std::size_t{0});
  std::stable_sort(folded.begin(), folded.end(), [&](std::size_t a, std::size_t b) {
    return compare_names(field(a), field(b), kLoginWidth) < 0;
  });
  const auto login_at = [&](std::size_t f) {
    return quoted(login_of(rows.as<printer_rec>(logins[folded[f]].first)));
  };
  for (std::size_t group = 0, at = 1; at < folded.size(); ++at) {
    if (compare_names(field(folded[at]), field(folded[group]), kLoginWidth) != 0) {
      group = at;
      continue;
    }
    findings.warning("logins that differ only in case",
                     "logins " + login_at(group) + " and " + login_at(at) + " differ only in case");
  }
}

// The number a keeper sees for a row: counted from 1.
std::string row_number(std::uint64_t index) {
  return std::to_string(index + 1);
}

// Why the menu does not list all of a login's queues, as the report line says it.
std::string why_missed(const std::string& login, const LoginRows& l, const dbf_header& header,
                       std::uint64_t table_rows) {
  if (l.last - l.first + 1 != l.count)
    return "its rows are not together: printer.dbf is out of order";
  const Coverage c = coverage(login, header.num_of_records, table_rows, l.first, l.last);
  const std::string starts = "the lookup starts at row " + row_number(c.estimated_row);
  switch (c.loss) {
    case Loss::short_name:
      return "a login of 1 or 2 characters never matches a row";
    case Loss::past_end:
      return starts + ", past the end of the table";
    case Loss::estimate_past_first:
      return starts + ", after its first row " + row_number(l.first);
    case Loss::last_row_only:
      return starts + ", past its last row " + row_number(l.last) +
             ", and steps back to that row alone";
    case Loss::over_capacity:
      return "it has more than 60 queues; the menu lists the first 60";
    case Loss::turn_budget:
      return "the lookup reads at most " +
             std::to_string(std::min(header.num_of_records, kMaxTurns)) +
             " rows and stops before its rows";
    case Loss::none:
      break;
  }
  return "printer.dbf is out of order around its rows";
}

// Whether a listed entry names this row's queue.
bool lists_row(const ShownQueue& entry, const printer_rec& row) {
  return std::string(row.que_name, strnlen(row.que_name, kShownNameLength)) == entry.name;
}

// The first byte of a login that no character of USER gives: the menu converts USER to
// code page 437, where every character it has is a byte from the blank up, DEL aside.
// None when every byte can be given.
const char* ungiven_byte(const std::string& login) {
  const auto at = std::find_if(login.begin(), login.end(), is_control);
  return at == login.end() ? nullptr : &*at;
}

// What the menu shows one login, against the rows it has, and why any are missed.
LoginReport view_of(const LoginRows& l, const RowImage& rows, const Index& by_login,
                    const QueueIndex& index, const dbf_header& header, MenuModel& model) {
  LoginReport report;
  report.login = login_of(rows.as<printer_rec>(l.first));
  report.queues = l.count;
  const char* ungiven = ungiven_byte(report.login);
  const std::vector<ShownQueue> view =
      ungiven ? std::vector<ShownQueue>{} : model.shown(report.login);
  report.shown = view.size();
  std::vector<const printer_rec*> unlisted;
  for (std::size_t n = l.from; n < l.from + l.count; ++n)
    unlisted.push_back(&rows.as<printer_rec>(by_login[n]));
  for (const ShownQueue& entry : view) {
    const auto row = std::find_if(unlisted.begin(), unlisted.end(),
                                  [&](const printer_rec* r) { return lists_row(entry, *r); });
    if (row == unlisted.end()) continue;
    const queue_rec* own = index.row_of((*row)->que_name);
    char expected[40] = "";
    if (own) describe(expected, *own);
    const std::string name = shown(queue_of(**row));
    if (!own)
      report.undescribed.push_back(name + ": no row in queues.dbf");
    else if (entry.description != expected)
      report.undescribed.push_back(name + (entry.description.empty()
                                               ? ": the merge does not reach its row"
                                               : ": shown another queue's description"));
    unlisted.erase(row);
  }
  for (const printer_rec* r : unlisted) report.missed.push_back(shown(queue_of(*r)));
  if (ungiven)
    report.why = cat({"the login holds ", shown(std::string_view(ungiven, 1)),
                      ", a control character, which no character of USER converts to in code "
                      "page 437: the menu never finds the login"});
  else if (!report.missed.empty())
    report.why = why_missed(report.login, l, header, rows.rows());
  return report;
}

}  // namespace

void check_logins(const LoadedTable& printer, const LoadedTable& queues, const RowImage& printers,
                  Index by_login, const QueueIndex& index, CheckReport& report,
                  Findings& findings) {
  const std::vector<LoginRows> logins = logins_in(printers, by_login);
  report.login_count = logins.size();
  check_small_letters(printers, logins, findings);
  check_login_case(printers, logins, findings);
  MenuModel model(printer.image, queues.image);
  for (std::size_t n = 0; n < logins.size(); ++n) {
    if (model.steps() > kLookupSteps) {
      findings.breach("logins not looked up",
                      std::to_string(logins.size() - n) +
                          " logins are not looked up: printer.dbf is so far out of order that "
                          "their lookups would take too long");
      return;
    }
    report.logins.push_back(
        view_of(logins[n], printers, by_login, index, printer.layout.header, model));
  }
}

}  // namespace quilan::dirtool
