#include "tools/quilan3_dir/site.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>

#include "directory/records.h"
#include "tools/quilan3_dir/csv.h"
#include "tools/quilan3_dir/text.h"

namespace quilan::dirtool {
namespace {

constexpr std::size_t kShortestLogin = 3;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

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

std::optional<std::string> read_file(const std::string& path, std::vector<std::string>& errors) {
  std::error_code failed;
  const auto size = std::filesystem::file_size(path, failed);
  if (!failed && size > static_cast<std::uintmax_t>(kMaxCsvBytes)) {
    errors.push_back(shown(path) + ": " + std::to_string(size) + " bytes; a CSV file of the " +
                     "directory holds at most " + std::to_string(kMaxCsvBytes) + ": not read");
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors.push_back(shown(path) + ": cannot be read");
    return std::nullopt;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  std::string text = bytes.str();
  if (text.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0)
    text.erase(0, kByteOrderMark.size());
  return text;
}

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
  const auto control = std::find_if(text.begin(), text.end(), [](char ch) {
    return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F;
  });
  if (control != text.end()) {
    offset = static_cast<std::size_t>(control - text.begin());
    return std::string("a control character in the ") + c.what;
  }
  if (c.is_queue && text.find(' ') != std::string::npos) {
    offset = text.find(' ');
    return std::string(c.what) + " " + dirtool::quoted(text) +
           " holds a blank: the utilities would take it as more than one word";
  }
  return std::nullopt;
}

// The lines of one file whose fields fit their columns; the first line may name the
// columns instead.
template <std::size_t N>
std::vector<Line> fitting_lines(const std::string& path, const Column (&columns)[N],
                                std::vector<std::string>& errors,
                                std::vector<std::pair<int, std::string>>& complaints) {
  const auto bytes = read_file(path, errors);
  if (!bytes) return {};
  Complaints complain(shown(path), complaints);
  std::vector<CsvError> csv_errors;
  std::vector<Line> fitting;
  bool first = true;
  parse_csv(*bytes, csv_errors, [&](CsvRecord& r) {
    const bool may_be_heading = first;
    first = false;
    if (r.fields.size() != N) {
      complain.at(r.line, 1,
                  std::to_string(r.fields.size()) + " fields; a line has " + std::to_string(N));
      return;
    }
    Line line{r.line, {}, {}};
    for (std::size_t i = 0; i < N; ++i) {
      const CsvField& f = r.fields[i];
      std::string text, problem;
      std::size_t offset = 0;
      if (!to_cp437(f.text, text, offset, problem)) {
        complain.at(r.line, f.column + static_cast<int>(offset),
                    "the " + std::string(columns[i].what) + " holds " + problem);
        return;
      }
      line.text[i] = std::move(text);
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
    fitting.push_back(std::move(line));
  });
  for (const CsvError& e : csv_errors) complain.at(e.line, e.column, e.message);
  return fitting;
}

// Field comparisons as over the padded fields, without padding them.
int compare_padded(const std::string& a, const std::string& b, std::size_t width, bool fold) {
  for (std::size_t i = 0; i < width; ++i) {
    auto x = static_cast<unsigned char>(i < a.size() ? a[i] : ' ');
    auto y = static_cast<unsigned char>(i < b.size() ? b[i] : ' ');
    if (fold) {
      if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 'a' + 'A');
      if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 'a' + 'A');
    }
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}
int compare_queues(const std::string& a, const std::string& b) {
  return compare_padded(a, b, kQueueNameWidth, true);
}
int compare_logins(const std::string& a, const std::string& b) {
  return compare_padded(a, b, kLoginWidth, false);
}

// The queues of queues.csv, each name once; `names` their lines in the name order.
std::vector<QueueLine> queues_from(std::vector<Line>& lines, Complaints complain,
                                   std::vector<Line*>& names) {
  for (Line& l : lines) names.push_back(&l);
  std::stable_sort(names.begin(), names.end(), [](const Line* a, const Line* b) {
    return compare_queues(a->text[0], b->text[0]) < 0;
  });
  std::vector<Line*> kept;
  for (std::size_t at = 0; at < names.size(); ++at) {
    if (!kept.empty() && compare_queues(kept.back()->text[0], names[at]->text[0]) == 0) {
      complain.at(names[at]->line, names[at]->column[0],
                  "queue " + dirtool::quoted(names[at]->text[0]) + " again (line " +
                      std::to_string(kept.back()->line) +
                      "; names compare without regard to case)");
      continue;
    }
    kept.push_back(names[at]);
  }
  names = kept;
  std::vector<QueueLine> queues;
  for (const Line* l : kept) queues.push_back({l->text[0], l->text[1], l->text[2]});
  return queues;
}

bool names_a_queue(const std::vector<Line*>& queues, const std::string& queue) {
  const auto at = std::lower_bound(
      queues.begin(), queues.end(), queue,
      [](const Line* l, const std::string& q) { return compare_queues(l->text[0], q) < 0; });
  return at != queues.end() && compare_queues((*at)->text[0], queue) == 0;
}

std::vector<PrinterLine> printers_from(std::vector<Line>& lines, Complaints complain,
                                       const std::vector<Line*>& queues,
                                       const std::string& queues_csv) {
  std::vector<Line*> named;
  for (Line& l : lines) {
    const std::string& login = l.text[0];
    if (login.find_first_not_of(' ') == std::string::npos)
      complain.at(l.line, l.column[0], "no login");
    else if (login.size() < kShortestLogin)
      complain.at(l.line, l.column[0],
                  "login " + dirtool::quoted(login) +
                      " has fewer than 3 characters: the menu never finds it");
    else if (!names_a_queue(queues, l.text[1]))
      complain.at(l.line, l.column[1],
                  "queue " + dirtool::quoted(l.text[1]) + " has no line in " + shown(queues_csv));
    else
      named.push_back(&l);
  }
  // By login and queue, each pair's first line first: the later lines of a pair are errors.
  std::stable_sort(named.begin(), named.end(), [](const Line* a, const Line* b) {
    const int by_login = compare_logins(a->text[0], b->text[0]);
    return by_login != 0 ? by_login < 0 : compare_queues(a->text[1], b->text[1]) < 0;
  });
  std::vector<Line*> once;
  for (Line* l : named) {
    if (!once.empty() && compare_logins(once.back()->text[0], l->text[0]) == 0 &&
        compare_queues(once.back()->text[1], l->text[1]) == 0) {
      complain.at(l->line, l->column[1],
                  "login " + dirtool::quoted(l->text[0]) + " names queue " +
                      dirtool::quoted(l->text[1]) + " again (line " +
                      std::to_string(once.back()->line) +
                      "): the second entry would find no description");
      continue;
    }
    once.push_back(l);
  }
  // A login's lines past its 60th, in the order of the file.
  std::vector<Line*> by_line = once;
  std::stable_sort(by_line.begin(), by_line.end(), [](const Line* a, const Line* b) {
    const int by_login = compare_logins(a->text[0], b->text[0]);
    return by_login != 0 ? by_login < 0 : a->line < b->line;
  });
  std::vector<PrinterLine> printers;
  for (std::size_t at = 0, of_login = 0; at < by_line.size(); ++at) {
    const Line* l = by_line[at];
    of_login =
        at > 0 && compare_logins(by_line[at - 1]->text[0], l->text[0]) == 0 ? of_login + 1 : 1;
    if (of_login > static_cast<std::size_t>(kMaxQueues))
      complain.at(
          l->line, l->column[0],
          "login " + dirtool::quoted(l->text[0]) + " has more than 60 queues; the menu lists 60");
  }
  for (const Line* l : once) printers.push_back({l->text[0], l->text[1]});
  return printers;
}

void add_in_line_order(std::vector<std::pair<int, std::string>>& complaints,
                       std::vector<std::string>& errors) {
  std::stable_sort(complaints.begin(), complaints.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& c : complaints) errors.push_back(std::move(c.second));
  complaints.clear();
}

}  // namespace

bool queue_before(const std::string& a, const std::string& b) {
  return compare_queues(a, b) < 0;
}

bool login_before(const std::string& a, const std::string& b) {
  return compare_logins(a, b) < 0;
}

std::optional<Site> read_site(const std::string& printers_csv, const std::string& queues_csv,
                              std::vector<std::string>& errors) {
  const std::size_t before = errors.size();
  std::vector<std::pair<int, std::string>> complaints;
  Site site;
  std::vector<Line> queue_lines = fitting_lines(queues_csv, kQueueColumns, errors, complaints);
  std::vector<Line*> queue_names;
  site.queues = queues_from(queue_lines, Complaints(shown(queues_csv), complaints), queue_names);
  add_in_line_order(complaints, errors);
  {
    std::vector<Line> printer_lines =
        fitting_lines(printers_csv, kPrinterColumns, errors, complaints);
    site.printers = printers_from(printer_lines, Complaints(shown(printers_csv), complaints),
                                  queue_names, queues_csv);
  }
  add_in_line_order(complaints, errors);
  if (errors.size() != before) return std::nullopt;
  std::stable_sort(site.printers.begin(), site.printers.end(),
                   [](const PrinterLine& a, const PrinterLine& b) {
                     const int by_login = compare_logins(a.login, b.login);
                     return by_login != 0 ? by_login < 0 : compare_queues(a.queue, b.queue) < 0;
                   });
  return site;
}

}  // namespace quilan::dirtool
