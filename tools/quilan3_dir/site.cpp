#include "tools/quilan3_dir/site.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "directory/orders.h"
#include "directory/records.h"
#include "tools/quilan3_dir/csv.h"
#include "tools/quilan3_dir/text.h"

namespace quilan::dirtool {
namespace {

constexpr std::size_t kQueueWidth = 27;
constexpr std::size_t kShortestLogin = 3;

struct Column {
  const char* heading;  // the column's name on a first line that names the columns
  const char* what;
  std::size_t width;
  bool may_be_empty;
};
constexpr Column kPrinterColumns[] = {{"login", "login", kLoginWidth, false},
                                      {"queue", "queue name", kQueueWidth, false}};
constexpr Column kQueueColumns[] = {{"queue", "queue name", kQueueWidth, false},
                                    {"location", "location", 4, true},
                                    {"message", "message", 36, true}};

std::string padded(const std::string& text, std::size_t width) {
  return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

// Collects the errors of one file with its name, line and column.
class Complaints {
 public:
  Complaints(std::string file, std::vector<std::string>& out) : file_(std::move(file)), out_(out) {}
  void at(int line, int column, const std::string& message) {
    out_.push_back(file_ + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " +
                   message);
  }

 private:
  std::string file_;
  std::vector<std::string>& out_;
};

std::optional<std::string> read_file(const std::string& path, std::vector<std::string>& errors) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors.push_back(path + ": cannot be read");
    return std::nullopt;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool is_heading(const CsvRecord& record, const Column* columns, std::size_t count) {
  if (record.fields.size() != count) return false;
  for (std::size_t i = 0; i < count; ++i) {
    std::string name = record.fields[i].text;
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (name != columns[i].heading) return false;
  }
  return true;
}

// The records of one file whose fields fit their columns; the first line may name the
// columns instead.
template <std::size_t N>
std::vector<CsvRecord> fitting_records(const std::string& path, const Column (&columns)[N],
                                       std::vector<std::string>& errors) {
  const auto bytes = read_file(path, errors);
  if (!bytes) return {};
  Complaints complain(path, errors);
  std::vector<CsvError> csv_errors;
  std::vector<CsvRecord> records = parse_csv(*bytes, csv_errors);
  for (const CsvError& e : csv_errors) complain.at(e.line, e.column, e.message);
  if (!records.empty() && is_heading(records.front(), columns, N)) records.erase(records.begin());
  std::vector<CsvRecord> fitting;
  for (const CsvRecord& r : records) {
    bool fits = r.fields.size() == N;
    if (!fits)
      complain.at(r.line, 1,
                  std::to_string(r.fields.size()) + " fields; a line has " + std::to_string(N));
    for (std::size_t i = 0; fits && i < N; ++i) {
      const CsvField& f = r.fields[i];
      const Column& c = columns[i];
      const auto control = std::find_if(f.text.begin(), f.text.end(), [](char ch) {
        return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F;
      });
      if (f.text.empty() && !c.may_be_empty) {
        complain.at(r.line, f.column, std::string("no ") + c.what);
        fits = false;
      } else if (f.text.size() > c.width) {
        complain.at(r.line, f.column,
                    std::string(c.what) + " " + quoted(f.text) + " has " +
                        std::to_string(f.text.size()) + " characters; its field holds " +
                        std::to_string(c.width));
        fits = false;
      } else if (control != f.text.end()) {
        complain.at(r.line, f.column + static_cast<int>(control - f.text.begin()),
                    std::string("a control character in the ") + c.what);
        fits = false;
      }
    }
    if (fits) fitting.push_back(r);
  }
  return fitting;
}

std::string folded(const std::string& queue) {
  std::string key = padded(queue, kQueueWidth);
  for (char& ch : key)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return key;
}

std::vector<QueueLine> queues_from(const std::vector<CsvRecord>& records, Complaints complain,
                                   std::map<std::string, int>& line_of_queue) {
  std::vector<QueueLine> queues;
  for (const CsvRecord& r : records) {
    const std::string& name = r.fields[0].text;
    const auto [at, fresh] = line_of_queue.emplace(folded(name), r.line);
    if (!fresh) {
      complain.at(r.line, r.fields[0].column,
                  "queue " + quoted(name) + " again (line " + std::to_string(at->second) +
                      "; names compare without regard to case)");
      continue;
    }
    queues.push_back({name, r.fields[1].text, r.fields[2].text});
  }
  return queues;
}

std::vector<PrinterLine> printers_from(const std::vector<CsvRecord>& records, Complaints complain,
                                       const std::map<std::string, int>& line_of_queue,
                                       const std::string& queues_csv) {
  std::vector<PrinterLine> printers;
  std::map<std::pair<std::string, std::string>, int> line_of_pair;
  std::map<std::string, int> queues_of_login;
  for (const CsvRecord& r : records) {
    const std::string& login = r.fields[0].text;
    const std::string& queue = r.fields[1].text;
    const int login_column = r.fields[0].column, queue_column = r.fields[1].column;
    if (login.find_first_not_of(' ') == std::string::npos) {
      complain.at(r.line, login_column, "no login");
    } else if (login.size() < kShortestLogin) {
      complain.at(
          r.line, login_column,
          "login " + quoted(login) + " has fewer than 3 characters: the menu never finds it");
    } else if (!line_of_queue.count(folded(queue))) {
      complain.at(r.line, queue_column, "queue " + quoted(queue) + " has no line in " + queues_csv);
    } else if (const auto [at, fresh] =
                   line_of_pair.emplace(std::pair{login, folded(queue)}, r.line);
               !fresh) {
      complain.at(r.line, queue_column,
                  "login " + quoted(login) + " names queue " + quoted(queue) + " again (line " +
                      std::to_string(at->second) + "): the second entry would find no description");
    } else if (++queues_of_login[login] > kMaxQueues) {
      complain.at(r.line, login_column,
                  "login " + quoted(login) + " has more than 60 queues; the menu lists 60");
    } else {
      printers.push_back({login, queue});
    }
  }
  return printers;
}

}  // namespace

bool queue_before(const std::string& a, const std::string& b) {
  return compare_names(padded(a, kQueueWidth).c_str(), padded(b, kQueueWidth).c_str(),
                       kQueueWidth) < 0;
}

bool login_before(const std::string& a, const std::string& b) {
  return std::memcmp(padded(a, kLoginWidth).c_str(), padded(b, kLoginWidth).c_str(), kLoginWidth) <
         0;
}

std::optional<Site> read_site(const std::string& printers_csv, const std::string& queues_csv,
                              std::vector<std::string>& errors) {
  const std::size_t before = errors.size();
  std::map<std::string, int> line_of_queue;
  Site site;
  site.queues = queues_from(fitting_records(queues_csv, kQueueColumns, errors),
                            Complaints(queues_csv, errors), line_of_queue);
  site.printers = printers_from(fitting_records(printers_csv, kPrinterColumns, errors),
                                Complaints(printers_csv, errors), line_of_queue, queues_csv);
  if (errors.size() != before) return std::nullopt;
  std::sort(site.queues.begin(), site.queues.end(),
            [](const QueueLine& a, const QueueLine& b) { return queue_before(a.queue, b.queue); });
  std::stable_sort(site.printers.begin(), site.printers.end(),
                   [](const PrinterLine& a, const PrinterLine& b) {
                     if (login_before(a.login, b.login)) return true;
                     if (login_before(b.login, a.login)) return false;
                     return queue_before(a.queue, b.queue);
                   });
  return site;
}

}  // namespace quilan::dirtool
