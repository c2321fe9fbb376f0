#include "tools/quilan3_dir/check.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <numeric>
#include <utility>

#include "directory/descriptions.h"
#include "directory/orders.h"
#include "tools/quilan3_dir/coverage.h"
#include "tools/quilan3_dir/menu_model.h"
#include "tools/quilan3_dir/table_rows.h"
#include "tools/quilan3_dir/text.h"

namespace quilan::dirtool {
namespace {

constexpr const char* kPrinter = "printer.dbf";
constexpr const char* kQueues = "queues.dbf";
// Rows the worked-out lookups may look at one by one before the rest of the logins go
// unchecked: sorted tables need a few per login; only tables far out of order come near.
constexpr std::uint64_t kLookupSteps = 40'000'000;

using Index = std::vector<std::uint32_t>;

std::string row_label(const char* table, std::uint64_t index) {
  return std::string(table) + " row " + std::to_string(index + 1);
}

std::string login_of(const printer_rec& r) {
  return field_text(r.user_name, kLoginWidth);
}
template <typename Row>
std::string queue_of(const Row& r) {
  return field_text(r.que_name, kQueueNameWidth);
}

// A filler row: a login field of blanks alone, before every login, naming no queue.
bool is_filler(const printer_rec& r) {
  return std::all_of(r.user_name, r.user_name + kLoginWidth, [](char ch) { return ch == ' '; });
}

bool has_control(const char* bytes, std::size_t length) {
  return std::any_of(bytes, bytes + length, is_control);
}

// Each finding under a kind: the first few of a kind are kept, the rest counted, so that
// a table broken on every row gives a report of a few lines.
class Findings {
 public:
  explicit Findings(std::vector<Finding>& out) : out_(out) {}
  void breach(const char* kind, const std::string& text) { add(Level::breach, kind, text); }
  void warning(const char* kind, const std::string& text) { add(Level::warning, kind, text); }
  void note(const char* kind, const std::string& text) { add(Level::note, kind, text); }
  // One finding for each kind that had more than it kept.
  void count_the_rest() {
    for (const auto& [kind, seen] : seen_)
      if (seen.count > kFindingsOfAKind)
        out_.push_back({seen.level, std::to_string(seen.count - kFindingsOfAKind) +
                                        " more like the above: " + kind});
  }

 private:
  struct Seen {
    Level level;
    std::size_t count = 0;
  };
  void add(Level level, const char* kind, const std::string& text) {
    Seen& seen = seen_.try_emplace(kind, Seen{level}).first->second;
    if (++seen.count <= kFindingsOfAKind) out_.push_back({level, text});
  }
  std::vector<Finding>& out_;
  std::map<std::string, Seen> seen_;
};

std::string layout_text(const std::vector<FieldLayout>& fields) {
  std::string text;
  for (const FieldLayout& f : fields) {
    if (!text.empty()) text += ' ';
    text += shown(std::string(1, f.type));
    text += '(';
    text += std::to_string(f.width);
    text += ')';
  }
  return text.empty() ? "none" : text;
}

// Whether the table is laid out as the menu reads it.
bool check_layout(const char* table, const TableLayout& layout,
                  const std::vector<std::size_t>& widths, std::uint64_t rows, Findings& findings) {
  std::vector<FieldLayout> expected;
  int row_length = 1;
  for (std::size_t w : widths) {
    expected.push_back({"", 'C', static_cast<int>(w)});
    row_length += static_cast<int>(w);
  }
  const bool same = std::equal(layout.fields.begin(), layout.fields.end(), expected.begin(),
                               expected.end(), [](const FieldLayout& a, const FieldLayout& b) {
                                 return a.type == b.type && a.width == b.width;
                               });
  const std::string name = table;
  if (!same)
    findings.breach("fields", name + ": the fields are " + layout_text(layout.fields) +
                                  "; the menu reads " + layout_text(expected) + " by position");
  if (layout.header.len_record != row_length)
    findings.breach("row length", name + ": rows of " + std::to_string(layout.header.len_record) +
                                      " bytes; the menu reads " + std::to_string(row_length));
  if (layout.header.num_of_records != rows)
    findings.breach("row count", name + ": the header counts " +
                                     std::to_string(layout.header.num_of_records) +
                                     " rows, the table holds " + std::to_string(rows));
  return same && layout.header.len_record == row_length;
}

void check_printer_order(const RowImage& rows, Findings& findings) {
  for (std::uint64_t i = 1; i < rows.rows(); ++i) {
    const auto &above = rows.as<printer_rec>(i - 1), &row = rows.as<printer_rec>(i);
    const int by_login = std::memcmp(above.user_name, row.user_name, kLoginWidth);
    const std::string where = row_label(kPrinter, i) + ": ";
    if (by_login > 0) {
      findings.breach("printer.dbf rows whose login sorts before the row above",
                      where + "login " + quoted(login_of(row)) + " sorts before login " +
                          quoted(login_of(above)) + " of the row above");
    } else if (by_login == 0 && !is_filler(row)) {
      const int by_queue = compare_names(above.que_name, row.que_name, kQueueNameWidth);
      if (by_queue > 0)
        findings.breach("printer.dbf rows whose queue sorts before the row above",
                        where + "queue " + quoted(queue_of(row)) + " of login " +
                            quoted(login_of(row)) + " sorts before queue " +
                            quoted(queue_of(above)) + " of the row above");
      else if (by_queue == 0)
        findings.breach("printer.dbf rows naming a login's queue again",
                        where + "login " + quoted(login_of(row)) + " names queue " +
                            quoted(queue_of(row)) + " again: the second finds no description");
    }
  }
}

void check_queue_order(const RowImage& rows, Findings& findings) {
  for (std::uint64_t i = 1; i < rows.rows(); ++i) {
    const auto &above = rows.as<queue_rec>(i - 1), &row = rows.as<queue_rec>(i);
    const std::string where = row_label(kQueues, i) + ": queue " + quoted(queue_of(row));
    const int order = compare_names(above.que_name, row.que_name, kQueueNameWidth);
    if (order > 0)
      findings.breach(
          "queues.dbf rows that sort before the row above",
          where + " sorts before queue " + quoted(queue_of(above)) + " of the row above");
    else if (order == 0)
      findings.breach("queues.dbf rows naming a queue again", where + " again");
    else if (compare_names(above.que_name, row.que_name, kComparedNameLength) == 0)
      findings.warning("queues.dbf rows that agree with the row above in 18 characters",
                       where + " and " + quoted(queue_of(above)) +
                           " of the row above agree in their first 18 characters: the menu "
                           "cannot tell them apart");
  }
}

// The rows of a table in the name order of their queue fields over `length` characters,
// the earlier row first among equals.
template <typename Row>
Index by_queue_name(const RowImage& rows, std::size_t length, const Index& which) {
  Index index = which;
  std::stable_sort(index.begin(), index.end(), [&](std::uint32_t a, std::uint32_t b) {
    return compare_names(rows.as<Row>(a).que_name, rows.as<Row>(b).que_name, length) < 0;
  });
  return index;
}

Index all_rows(const RowImage& rows) {
  Index index(rows.rows());
  std::iota(index.begin(), index.end(), 0u);
  return index;
}

// The row of queues.dbf that is a queue's own: the first of the same name, else the first
// that agrees in the 18 characters the menu compares.
class QueueIndex {
 public:
  explicit QueueIndex(const RowImage& rows)
      : rows_(rows),
        whole_(by_queue_name<queue_rec>(rows, kQueueNameWidth, all_rows(rows))),
        matched_(by_queue_name<queue_rec>(rows, kComparedNameLength, all_rows(rows))) {}
  bool has_own_row(const char* que_name) const {
    return first_agreeing(whole_, que_name, kQueueNameWidth) != nullptr;
  }
  const queue_rec* row_of(const char* que_name) const {
    const queue_rec* own = first_agreeing(whole_, que_name, kQueueNameWidth);
    return own ? own : first_agreeing(matched_, que_name, kComparedNameLength);
  }

 private:
  const queue_rec* first_agreeing(const Index& index, const char* name, std::size_t length) const {
    const auto at =
        std::lower_bound(index.begin(), index.end(), name, [&](std::uint32_t r, const char* n) {
          return compare_names(rows_.as<queue_rec>(r).que_name, n, length) < 0;
        });
    if (at == index.end() || compare_names(rows_.as<queue_rec>(*at).que_name, name, length) != 0)
      return nullptr;
    return &rows_.as<queue_rec>(*at);
  }
  const RowImage& rows_;
  Index whole_, matched_;
};

Index rows_of_logins(const RowImage& rows) {
  Index index;
  for (std::uint32_t r = 0; r < rows.rows(); ++r)
    if (!is_filler(rows.as<printer_rec>(r))) index.push_back(r);
  return index;
}

// What a queue name does on the utilities' command line, or nothing.
const char* command_line_trouble(const std::string& name) {
  if (name.find(' ') != std::string::npos)
    return "holds a blank: the utilities take it as more than one word";
  if (!name.empty() && (name[0] == '/' || name[0] == '-'))
    return "begins with an option character: the utilities may take it as an option";
  return nullptr;
}

void check_named_queues(const RowImage& rows, const Index& named_rows, const QueueIndex& index,
                        Findings& findings) {
  const Index named = by_queue_name<printer_rec>(rows, kQueueNameWidth, named_rows);
  const printer_rec* previous = nullptr;
  for (std::size_t at = 0; at < named.size();) {
    const printer_rec& r = rows.as<printer_rec>(named[at]);
    std::size_t end = at + 1;
    while (end < named.size() && compare_names(rows.as<printer_rec>(named[end]).que_name,
                                               r.que_name, kQueueNameWidth) == 0)
      ++end;
    const std::size_t uses = end - at;
    at = end;
    const std::string name_text = queue_of(r);
    const std::string name = quoted(name_text);
    // Two named queues that agree where the merge compares share one row unless each has
    // its own; when each has, the warning on the rows of queues.dbf already says so.
    if (previous && compare_names(previous->que_name, r.que_name, kComparedNameLength) == 0 &&
        !(index.has_own_row(r.que_name) && index.has_own_row(previous->que_name)))
      findings.warning("named queues that agree in 18 characters",
                       "printer.dbf names queues " + quoted(queue_of(*previous)) + " and " + name +
                           ", which agree in their first 18 characters: the menu cannot tell " +
                           "them apart");
    previous = &r;
    if (!index.row_of(r.que_name))
      findings.breach("queues without a row in queues.dbf",
                      "queue " + name + " has no row in queues.dbf (" +
                          (uses == 1 ? "login " + quoted(login_of(r)) + " names it"
                                     : std::to_string(uses) + " logins name it, " +
                                           quoted(login_of(r)) + " first") +
                          ")");
    if (name_text.size() > kShownNameLength)
      findings.warning("queue names longer than 19 characters",
                       "queue " + name + " is longer than 19 characters: the menu's command " +
                           "line names it " + quoted(name_text.substr(0, kShownNameLength)));
    if (const char* trouble = command_line_trouble(name_text))
      findings.warning("queue names the utilities misread", "queue " + name + " " + trouble);
  }
}

void check_fields(const RowImage& printers, const RowImage& queues, Findings& findings) {
  for (std::uint64_t i = 0; i < printers.rows(); ++i)
    if (has_control(printers.row(i), sizeof(printer_rec)))
      findings.warning("printer.dbf rows holding control characters",
                       row_label(kPrinter, i) + ": a control character in its login or queue");
  for (std::uint64_t i = 0; i < queues.rows(); ++i) {
    const queue_rec& r = queues.as<queue_rec>(i);
    if (has_control(queues.row(i), sizeof(queue_rec)))
      findings.warning(
          "queues.dbf rows holding control characters",
          row_label(kQueues, i) + ": a control character in its location, message or queue");
    const std::string message = field_text(r.message, kMessageWidth);
    if (message.size() > kShownMessageLength)
      findings.warning("messages longer than the menu shows",
                       row_label(kQueues, i) + ": the message of queue " + quoted(queue_of(r)) +
                           " has " + std::to_string(message.size()) +
                           " characters; the menu shows the first 30, " +
                           quoted(message.substr(0, kShownMessageLength)));
  }
}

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

void check_login_case(const RowImage& rows, const std::vector<LoginRows>& logins,
                      Findings& findings) {
  std::vector<std::pair<std::string, std::size_t>> folded;  // login folded, its place
  for (std::size_t n = 0; n < logins.size(); ++n) {
    const std::string login = login_of(rows.as<printer_rec>(logins[n].first));
    if (std::any_of(login.begin(), login.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; }))
      findings.note("logins holding small letters",
                    "login " + quoted(login) +
                        " holds small letters: the menu finds it only when USER gives it so");
    std::string key = login;
    for (char& ch : key)
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    folded.push_back({key, n});
  }
  std::sort(folded.begin(), folded.end());
  const auto login_at = [&](std::size_t f) {
    return quoted(login_of(rows.as<printer_rec>(logins[folded[f].second].first)));
  };
  for (std::size_t group = 0, at = 1; at < folded.size(); ++at) {
    if (folded[at].first != folded[group].first) {
      group = at;
      continue;
    }
    findings.warning("logins that differ only in case",
                     "logins " + login_at(group) + " and " + login_at(at) + " differ only in case");
  }
}

std::string row_number(std::uint64_t index) {
  return std::to_string(index + 1);
}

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

LoginReport view_of(const LoginRows& l, const RowImage& rows, const Index& by_login,
                    const QueueIndex& index, const dbf_header& header, MenuModel& model) {
  LoginReport report;
  report.login = login_of(rows.as<printer_rec>(l.first));
  report.queues = l.count;
  const std::vector<ShownQueue> view = model.shown(report.login);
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
  if (!report.missed.empty()) report.why = why_missed(report.login, l, header, rows.rows());
  return report;
}

// `by_login`: the rows of the logins (rows_of_logins), which it sorts in place.
void check_logins(const LoadedTable& printer, const LoadedTable& queues, const RowImage& rows,
                  Index by_login, const QueueIndex& index, CheckReport& report,
                  Findings& findings) {
  const std::vector<LoginRows> logins = logins_in(rows, by_login);
  report.login_count = logins.size();
  check_login_case(rows, logins, findings);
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
        view_of(logins[n], rows, by_login, index, printer.layout.header, model));
  }
}

}  // namespace

int CheckReport::status() const {
  if (!refused.empty()) return 2;
  const bool broken = std::any_of(findings.begin(), findings.end(),
                                  [](const Finding& f) { return f.level == Level::breach; });
  const bool partial =
      std::any_of(logins.begin(), logins.end(), [](const LoginReport& l) { return !l.whole(); });
  return broken || partial ? 1 : 0;
}

CheckReport check_tables(int printer, int queues) {
  CheckReport report;
  const auto printer_table = load_table(printer, kPrinter, report.refused);
  const auto queues_table = load_table(queues, kQueues, report.refused);
  if (!printer_table || !queues_table) return report;
  const RowImage printers(printer_table->image, sizeof(printer_rec));
  const RowImage queue_rows(queues_table->image, sizeof(queue_rec));

  report.printer_rows = printers.rows();
  for (std::uint64_t r = 0; r < printers.rows(); ++r)
    report.filler_rows += is_filler(printers.as<printer_rec>(r));
  report.queue_rows = queue_rows.rows();
  Findings findings(report.findings);
  const bool readable = check_layout(kPrinter, printer_table->layout,
                                     {kLoginWidth, kQueueNameWidth}, printers.rows(), findings);
  check_layout(kQueues, queues_table->layout, {kLocationWidth, kMessageWidth, kQueueNameWidth},
               queue_rows.rows(), findings);
  check_printer_order(printers, findings);
  check_queue_order(queue_rows, findings);
  const QueueIndex index(queue_rows);
  Index named_rows = rows_of_logins(printers);
  check_named_queues(printers, named_rows, index, findings);
  check_fields(printers, queue_rows, findings);
  // A file of another layout (or none) would give a "login" for every few bytes.
  if (readable)
    check_logins(*printer_table, *queues_table, printers, std::move(named_rows), index, report,
                 findings);
  else
    findings.breach("logins not looked up",
                    "the logins are not checked: printer.dbf is not laid out as the menu reads it");
  findings.count_the_rest();
  return report;
}

}  // namespace quilan::dirtool
