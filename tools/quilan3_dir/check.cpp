#include "tools/quilan3_dir/check.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>

#include "directory/descriptions.h"
#include "directory/orders.h"
#include "tools/quilan3_dir/coverage.h"
#include "tools/quilan3_dir/menu_view.h"
#include "tools/quilan3_dir/table_rows.h"
#include "tools/quilan3_dir/text.h"

namespace quilan::dirtool {
namespace {

constexpr std::size_t kQueueWidth = 27, kShownName = 19, kMatched = 18;
constexpr const char* kPrinter = "printer.dbf";
constexpr const char* kQueues = "queues.dbf";

std::string row_label(const char* table, std::size_t index) {
  return std::string(table) + " row " + std::to_string(index + 1);
}

std::string login_of(const printer_rec& r) {
  return field_text(r.user_name, kLoginWidth);
}
template <typename Row>
std::string queue_of(const Row& r) {
  return field_text(r.que_name, kQueueWidth);
}

// A filler row: a login field of blanks alone, before every login, naming no queue.
bool is_filler(const printer_rec& r) {
  return std::all_of(r.user_name, r.user_name + kLoginWidth, [](char ch) { return ch == ' '; });
}

template <typename Row>
bool has_control(const Row& row) {
  const auto* bytes = reinterpret_cast<const char*>(&row);
  return std::any_of(bytes, bytes + sizeof row,
                     [](char ch) { return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F; });
}

std::string folded(const char* bytes, std::size_t length) {
  std::string key(bytes, length);
  for (char& ch : key)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return key;
}

class Findings {
 public:
  explicit Findings(std::vector<Finding>& out) : out_(out) {}
  void breach(const std::string& text) { out_.push_back({Level::breach, text}); }
  void warning(const std::string& text) { out_.push_back({Level::warning, text}); }
  void note(const std::string& text) { out_.push_back({Level::note, text}); }

 private:
  std::vector<Finding>& out_;
};

std::string layout_text(const std::vector<FieldLayout>& fields) {
  std::string text;
  for (const FieldLayout& f : fields)
    text += (text.empty() ? "" : " ") + shown(std::string(1, f.type)) + "(" +
            std::to_string(f.width) + ")";
  return text.empty() ? "none" : text;
}

// Whether the table is laid out as the menu reads it.
bool check_layout(const char* table, const TableLayout& layout, const std::vector<int>& widths,
                  std::size_t rows, Findings& findings) {
  std::vector<FieldLayout> expected;
  int row_length = 1;
  for (int w : widths) {
    expected.push_back({"", 'C', w});
    row_length += w;
  }
  const bool same = std::equal(layout.fields.begin(), layout.fields.end(), expected.begin(),
                               expected.end(), [](const FieldLayout& a, const FieldLayout& b) {
                                 return a.type == b.type && a.width == b.width;
                               });
  if (!same)
    findings.breach(std::string(table) + ": the fields are " + layout_text(layout.fields) +
                    "; the menu reads " + layout_text(expected) + " by position");
  if (layout.header.len_record != row_length)
    findings.breach(std::string(table) + ": rows of " + std::to_string(layout.header.len_record) +
                    " bytes; the menu reads " + std::to_string(row_length));
  if (layout.header.num_of_records != rows)
    findings.breach(std::string(table) + ": the header counts " +
                    std::to_string(layout.header.num_of_records) + " rows, the table holds " +
                    std::to_string(rows));
  return same && layout.header.len_record == row_length;
}

void check_printer_order(const std::vector<printer_rec>& rows, Findings& findings) {
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const printer_rec &above = rows[i - 1], &row = rows[i];
    const int by_login = std::memcmp(above.user_name, row.user_name, kLoginWidth);
    const std::string where = row_label(kPrinter, i) + ": ";
    if (by_login > 0) {
      findings.breach(where + "login " + quoted(login_of(row)) + " sorts before login " +
                      quoted(login_of(above)) + " of the row above");
    } else if (by_login == 0 && !is_filler(row)) {
      const int by_queue = compare_names(above.que_name, row.que_name, kQueueWidth);
      if (by_queue > 0)
        findings.breach(where + "queue " + quoted(queue_of(row)) + " of login " +
                        quoted(login_of(row)) + " sorts before queue " + quoted(queue_of(above)) +
                        " of the row above");
      else if (by_queue == 0)
        findings.breach(where + "login " + quoted(login_of(row)) + " names queue " +
                        quoted(queue_of(row)) + " again: the second finds no description");
    }
  }
}

void check_queue_order(const std::vector<queue_rec>& rows, Findings& findings) {
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const queue_rec &above = rows[i - 1], &row = rows[i];
    const std::string where = row_label(kQueues, i) + ": queue " + quoted(queue_of(row));
    const int order = compare_names(above.que_name, row.que_name, kQueueWidth);
    if (order > 0)
      findings.breach(where + " sorts before queue " + quoted(queue_of(above)) +
                      " of the row above");
    else if (order == 0)
      findings.breach(where + " again");
    else if (compare_names(above.que_name, row.que_name, kMatched) == 0)
      findings.warning(where + " and " + quoted(queue_of(above)) +
                       " of the row above agree in their first 18 characters: the menu "
                       "cannot tell them apart");
  }
}

// The row of queues.dbf that is a queue's own: the one of the same name, else the first
// that agrees in the 18 characters the menu compares.
class QueueIndex {
 public:
  explicit QueueIndex(const std::vector<queue_rec>& rows) : rows_(rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      whole_.emplace(folded(rows[i].que_name, kQueueWidth), i);
      matched_.emplace(folded(rows[i].que_name, kMatched), i);
    }
  }
  bool has_own_row(const char* que_name) const {
    return whole_.count(folded(que_name, kQueueWidth)) > 0;
  }
  const queue_rec* row_of(const char* que_name) const {
    auto at = whole_.find(folded(que_name, kQueueWidth));
    if (at != whole_.end()) return &rows_[at->second];
    auto near = matched_.find(folded(que_name, kMatched));
    return near != matched_.end() ? &rows_[near->second] : nullptr;
  }

 private:
  const std::vector<queue_rec>& rows_;
  std::map<std::string, std::size_t> whole_, matched_;
};

void check_named_queues(const std::vector<printer_rec>& rows, const QueueIndex& index,
                        Findings& findings) {
  struct Use {
    std::string name, first_login;
    int logins = 0;
  };
  std::map<std::string, Use> named;
  for (const printer_rec& r : rows) {
    if (is_filler(r)) continue;
    Use& use = named[folded(r.que_name, kQueueWidth)];
    if (use.logins++ == 0) {
      use.name = queue_of(r);
      use.first_login = login_of(r);
    }
  }
  const std::pair<const std::string, Use>* previous = nullptr;
  for (const auto& entry : named) {
    const auto& [key, use] = entry;
    const std::string name = quoted(use.name);
    // Two named queues that agree where the merge compares share one row unless each has
    // its own; when each has, the warning on the rows of queues.dbf already says so.
    if (previous && key.compare(0, kMatched, previous->first, 0, kMatched) == 0 &&
        !(index.has_own_row(key.c_str()) && index.has_own_row(previous->first.c_str())))
      findings.warning("printer.dbf names queues " + quoted(previous->second.name) + " and " +
                       name + ", which agree in their first 18 characters: the menu cannot tell " +
                       "them apart");
    previous = &entry;
    if (!index.row_of(key.c_str()))
      findings.breach("queue " + name + " has no row in queues.dbf (" +
                      (use.logins == 1 ? "login " + quoted(use.first_login) + " names it"
                                       : std::to_string(use.logins) + " logins name it, " +
                                             quoted(use.first_login) + " first") +
                      ")");
    if (use.name.size() > kShownName)
      findings.warning("queue " + name + " is longer than 19 characters: the menu's command " +
                       "line names it " + quoted(use.name.substr(0, kShownName)));
  }
}

void check_control_characters(const std::vector<printer_rec>& printers,
                              const std::vector<queue_rec>& queues, Findings& findings) {
  for (std::size_t i = 0; i < printers.size(); ++i)
    if (has_control(printers[i]))
      findings.warning(row_label(kPrinter, i) + ": a control character in its fields");
  for (std::size_t i = 0; i < queues.size(); ++i)
    if (has_control(queues[i]))
      findings.warning(row_label(kQueues, i) + ": a control character in its fields");
}

struct LoginRows {
  std::string login;
  std::size_t first = 0, last = 0, count = 0;
};

std::vector<LoginRows> logins_in(const std::vector<printer_rec>& rows) {
  std::vector<LoginRows> logins;
  std::map<std::string, std::size_t> seen;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (is_filler(rows[i])) continue;
    const auto [at, fresh] =
        seen.emplace(std::string(rows[i].user_name, kLoginWidth), logins.size());
    if (fresh) logins.push_back({login_of(rows[i]), i, i, 0});
    LoginRows& l = logins[at->second];
    l.last = i;
    ++l.count;
  }
  return logins;
}

void check_login_case(const std::vector<LoginRows>& logins, Findings& findings) {
  std::map<std::string, std::string> by_folded;
  for (const LoginRows& l : logins) {
    if (std::any_of(l.login.begin(), l.login.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; }))
      findings.note("login " + quoted(l.login) +
                    " holds small letters: the menu finds it only when USER gives it so");
    const auto [at, fresh] = by_folded.emplace(folded(l.login.data(), l.login.size()), l.login);
    if (!fresh)
      findings.warning("logins " + quoted(at->second) + " and " + quoted(l.login) +
                       " differ only in case");
  }
}

std::string row_number(std::uint64_t index) {
  return std::to_string(index + 1);
}

std::string why_missed(const LoginRows& l, const dbf_header& header, std::size_t table_rows) {
  if (l.last - l.first + 1 != l.count)
    return "its rows are not together: printer.dbf is out of order";
  const Coverage c = coverage(l.login, header.num_of_records, table_rows, l.first, l.last);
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
             std::to_string(std::min<std::uint32_t>(header.num_of_records, 32767)) +
             " rows and stops before its rows";
    case Loss::none:
      break;
  }
  return "printer.dbf is out of order around its rows";
}

LoginReport view_of(const LoginRows& l, const std::vector<printer_rec>& rows,
                    const QueueIndex& index, const dbf_header& header, int printer, int queues) {
  LoginReport report;
  report.login = l.login;
  report.queues = l.count;
  const std::vector<ShownQueue> view = menu_view(l.login, printer, queues);
  report.shown = view.size();
  std::vector<const printer_rec*> unlisted;
  for (std::size_t i = l.first; i <= l.last; ++i)
    if (std::memcmp(rows[i].user_name, rows[l.first].user_name, kLoginWidth) == 0)
      unlisted.push_back(&rows[i]);
  for (const ShownQueue& entry : view) {
    const auto row = std::find_if(unlisted.begin(), unlisted.end(), [&](const printer_rec* r) {
      return std::string(r->que_name, strnlen(r->que_name, kShownName)) == entry.name;
    });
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
  if (!report.missed.empty()) report.why = why_missed(l, header, rows.size());
  return report;
}

}  // namespace

int CheckReport::status() const {
  const bool broken = std::any_of(findings.begin(), findings.end(),
                                  [](const Finding& f) { return f.level == Level::breach; });
  const bool partial =
      std::any_of(logins.begin(), logins.end(), [](const LoginReport& l) { return !l.whole(); });
  return broken || partial ? 1 : 0;
}

CheckReport check_tables(int printer, int queues) {
  const TableLayout printer_layout = read_layout(printer);
  const TableLayout queue_layout = read_layout(queues);
  const std::vector<printer_rec> printers = read_printer_rows(printer, printer_layout.header);
  const std::vector<queue_rec> queue_rows = read_queue_rows(queues, queue_layout.header);

  CheckReport report;
  report.printer_rows = printers.size();
  report.filler_rows =
      static_cast<std::size_t>(std::count_if(printers.begin(), printers.end(), is_filler));
  report.queue_rows = queue_rows.size();
  Findings findings(report.findings);
  const bool readable = check_layout(kPrinter, printer_layout, {12, 27}, printers.size(), findings);
  check_layout(kQueues, queue_layout, {4, 36, 27}, queue_rows.size(), findings);
  check_printer_order(printers, findings);
  check_queue_order(queue_rows, findings);
  const QueueIndex index(queue_rows);
  check_named_queues(printers, index, findings);
  check_control_characters(printers, queue_rows, findings);
  const std::vector<LoginRows> logins = logins_in(printers);
  check_login_case(logins, findings);
  // A file of another layout (or none) would give a "login" for every few bytes, each
  // looked up with every turn the budget allows.
  if (!readable) {
    findings.breach("the logins are not checked: printer.dbf is not laid out as the menu reads it");
    return report;
  }
  for (const LoginRows& l : logins)
    report.logins.push_back(view_of(l, printers, index, printer_layout.header, printer, queues));
  return report;
}

}  // namespace quilan::dirtool
