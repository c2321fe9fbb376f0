#include "tools/quilan3_dir/site.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <numeric>
#include <sstream>

#include "directory/orders.h"
#include "directory/records.h"
#include "tools/quilan3_dir/csv.h"
#include "tools/quilan3_dir/text.h"

namespace quilan::dirtool {
namespace {

constexpr std::size_t kShortestLogin = 3;

struct Column {
  const char* heading;  // the column's name on a first line that names the columns
  const char* what;
  std::size_t width;
  bool may_be_empty;
  bool is_queue;  // a queue name, which the utilities take as one word
};
constexpr Column kPrinterColumns[] = {{"login", "login", kLoginWidth, false, false},
                                      {"queue", "queue name", kQueueNameWidth, false, true}};
constexpr Column kQueueColumns[] = {{"queue", "queue name", kQueueNameWidth, false, true},
                                    {"location", "location", kLocationWidth, true, false},
                                    {"message", "message", kMessageWidth, true, false}};

// A line's fields in code page 437, with where they stand. Three fields at most: the
// queues' lines have three, the printers' lines two and an empty third.
struct Line {
  int line;
  std::array<std::string, 3> text;
  std::array<int, 3> column;
};

// A printers.csv line kept for the checks across lines, in little more than its bytes.
struct NamedLine {
  PrinterLine fields;
  int line, login_column, queue_column;
};

// Collects the errors of one file with its name, line and column.
class Complaints {
 public:
  Complaints(std::string file, std::vector<std::pair<int, std::string>>& out)
      : file_(std::move(file)), out_(out) {}
  void at(int line, int column, const std::string& message) {
    out_.push_back(
        {line, file_ + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + message});
  }

 private:
  std::string file_;
  std::vector<std::pair<int, std::string>>& out_;
};

template <std::size_t N>
bool is_heading(const Line& line, const Column (&columns)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    std::string name = line.text[i];
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (name != columns[i].heading) return false;
  }
  return true;
}

// What is wrong with a field for its column, or nothing; `offset` is where in the field.
std::optional<std::string> field_trouble(const std::string& text, const Column& c,
                                         std::size_t& offset) {
  offset = 0;
  if (text.empty() && !c.may_be_empty) return std::string("no ") + c.what;
  if (text.size() > c.width)
    return std::string(c.what) + " " + dirtool::quoted(text) + " has " +
           std::to_string(text.size()) + " characters; its field holds " + std::to_string(c.width);
  const auto control = std::find_if(text.begin(), text.end(), dirtool::is_control);
  if (control != text.end()) {
    offset = static_cast<std::size_t>(control - text.begin());
    return cat({"a control character in the ", c.what});
  }
  if (c.is_queue && text.find(' ') != std::string::npos) {
    offset = text.find(' ');
    return cat({c.what, " ", dirtool::quoted(text),
                " holds a blank: the utilities would take it as more than one word"});
  }
  return std::nullopt;
}

// Hands `take` each line of one file whose fields fit their columns; the first line may
// name the columns instead.
template <std::size_t N, typename Take>
void read_lines(InputFile& file, const Column (&columns)[N], std::vector<std::string>& errors,
                std::vector<std::pair<int, std::string>>& complaints, Take take) {
  auto bytes = file.read(errors);
  if (!bytes) return;
  Complaints complain(shown(file.path()), complaints);
  std::vector<CsvError> csv_errors;
  bool first = true;
  Line line{};
  parse_csv(*bytes, csv_errors, [&](CsvRecord& r) {
    const bool may_be_heading = first;
    first = false;
    if (r.fields.size() != N) {
      complain.at(r.line, 1,
                  std::to_string(r.fields.size()) + " fields; a line has " + std::to_string(N));
      return;
    }
    line.line = r.line;
    for (std::size_t i = 0; i < N; ++i) {
      const CsvField& f = r.fields[i];
      std::string problem;
      std::size_t offset = 0;
      if (!to_cp437(f.text, line.text[i], offset, problem)) {
        complain.at(r.line, f.column + static_cast<int>(offset),
                    cat({"the ", columns[i].what, " holds ", problem}));
        return;
      }
      line.column[i] = f.column;
    }
    if (may_be_heading && is_heading(line, columns)) return;
    for (std::size_t i = 0; i < N; ++i) {
      std::size_t offset = 0;
      if (const auto trouble = field_trouble(line.text[i], columns[i], offset)) {
        complain.at(r.line, line.column[i] + static_cast<int>(offset), *trouble);
        return;
      }
    }
    take(line);
  });
  bytes.reset();
  for (const CsvError& e : csv_errors) complain.at(e.line, e.column, e.message);
}

// Names in the order the tables hold them, as the menu compares them.
int compare_queues(std::string_view a, std::string_view b) {
  return compare_padded(a, b, kQueueNameWidth, NameOrder::queue);
}
int compare_logins(std::string_view a, std::string_view b) {
  return compare_padded(a, b, kLoginWidth, NameOrder::login);
}

// The queues of queues.csv in the name order, each name once.
std::vector<QueueLine> queues_from(std::vector<Line>& lines, Complaints complain) {
  std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
    return compare_queues(a.text[0], b.text[0]) < 0;
  });
  std::vector<QueueLine> queues;
  int kept_line = 0;
  for (const Line& l : lines) {
    if (!queues.empty() && compare_queues(queues.back().queue, l.text[0]) == 0) {
      complain.at(l.line, l.column[0],
                  cat({"queue ", dirtool::quoted(l.text[0]), " again (line ",
                       std::to_string(kept_line), "; names compare without regard to case)"}));
      continue;
    }
    queues.push_back({l.text[0], l.text[1], l.text[2]});
    kept_line = l.line;
  }
  return queues;
}

// Whether queues.csv has a line for the queue (the queues sorted).
bool names_a_queue(const std::vector<QueueLine>& queues, std::string_view queue) {
  const auto at = std::lower_bound(
      queues.begin(), queues.end(), queue,
      [](const QueueLine& q, std::string_view name) { return compare_queues(q.queue, name) < 0; });
  return at != queues.end() && compare_queues(at->queue, queue) == 0;
}

// A line's own faults: no login, a login too short, a queue queues.csv lacks.
std::optional<NamedLine> named_line(const Line& l, const std::vector<QueueLine>& queues,
                                    const std::string& queues_csv, Complaints& complain) {
  const std::string& login = l.text[0];
  if (login.find_first_not_of(' ') == std::string::npos)
    complain.at(l.line, l.column[0], "no login");
  else if (login.size() < kShortestLogin)
    complain.at(l.line, l.column[0],
                cat({"login ", dirtool::quoted(login),
                     " has fewer than 3 characters: the menu never finds it"}));
  else if (!names_a_queue(queues, l.text[1]))
    complain.at(l.line, l.column[1],
                cat({"queue ", dirtool::quoted(l.text[1]), " has no line in ", shown(queues_csv)}));
  else
    return NamedLine{{login, l.text[1]}, l.line, l.column[0], l.column[1]};
  return std::nullopt;
}

// The lines across which printers.csv can be wrong: a login naming a queue again, a login
// of more than 60 queues.
std::vector<PrinterLine> printers_from(const std::vector<NamedLine>& named, Complaints complain) {
  using Index = std::vector<std::uint32_t>;
  Index order(named.size());
  std::iota(order.begin(), order.end(), 0u);
  // By login and queue, each pair's first line first: the later lines of a pair are errors.
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    const int by_login = compare_logins(named[a].fields.login, named[b].fields.login);
    return by_login != 0 ? by_login < 0
                         : compare_queues(named[a].fields.queue, named[b].fields.queue) < 0;
  });
  Index once;
  for (std::uint32_t n : order) {
    const NamedLine& l = named[n];
    if (!once.empty()) {
      const NamedLine& kept = named[once.back()];
      if (compare_logins(kept.fields.login, l.fields.login) == 0 &&
          compare_queues(kept.fields.queue, l.fields.queue) == 0) {
        complain.at(
            l.line, l.queue_column,
            cat({"login ", dirtool::quoted(l.fields.login), " names queue ",
                 dirtool::quoted(l.fields.queue), " again (line ", std::to_string(kept.line),
                 "): the second entry would find no description"}));
        continue;
      }
    }
    once.push_back(n);
  }
  // A login's lines past its 60th, in the order of the file.
  Index by_line = once;
  std::stable_sort(by_line.begin(), by_line.end(), [&](std::uint32_t a, std::uint32_t b) {
    const int by_login = compare_logins(named[a].fields.login, named[b].fields.login);
    return by_login != 0 ? by_login < 0 : named[a].line < named[b].line;
  });
  for (std::size_t at = 0, of_login = 0; at < by_line.size(); ++at) {
    const NamedLine& l = named[by_line[at]];
    const bool same =
        at > 0 && compare_logins(named[by_line[at - 1]].fields.login, l.fields.login) == 0;
    of_login = same ? of_login + 1 : 1;
    if (of_login > static_cast<std::size_t>(kMaxQueues))
      complain.at(l.line, l.login_column,
                  cat({"login ", dirtool::quoted(l.fields.login),
                       " has more than 60 queues; the menu lists 60"}));
  }
  // `once` is in the order the tables need: by login, then queue.
  std::vector<PrinterLine> printers;
  printers.reserve(once.size());
  for (std::uint32_t n : once) printers.push_back(named[n].fields);
  return printers;
}

// Adds a file's complaints to the errors in the order of their lines.
void add_in_line_order(std::vector<std::pair<int, std::string>>& complaints,
                       std::vector<std::string>& errors) {
  std::stable_sort(complaints.begin(), complaints.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& c : complaints) errors.push_back(std::move(c.second));
  complaints.clear();
}

}  // namespace

std::optional<Site> read_site(InputFile& printers_csv, InputFile& queues_csv,
                              std::vector<std::string>& errors) {
  const std::size_t before = errors.size();
  std::vector<std::pair<int, std::string>> complaints;
  Site site;
  {
    std::vector<Line> queue_lines;
    read_lines(queues_csv, kQueueColumns, errors, complaints,
               [&](const Line& l) { queue_lines.push_back(l); });
    site.queues = queues_from(queue_lines, Complaints(shown(queues_csv.path()), complaints));
  }
  add_in_line_order(complaints, errors);
  {
    Complaints complain(shown(printers_csv.path()), complaints);
    std::vector<NamedLine> named;
    read_lines(printers_csv, kPrinterColumns, errors, complaints, [&](const Line& l) {
      if (auto n = named_line(l, site.queues, queues_csv.path(), complain)) named.push_back(*n);
    });
    site.printers = printers_from(named, complain);
  }
  add_in_line_order(complaints, errors);
  if (errors.size() != before) return std::nullopt;
  return site;
}

}  // namespace quilan::dirtool
