// A printer directory as its keepers write it: logins with their queues, and queues with
// their locations and messages; read from CSV (UTF-8, stored as code page 437), checked
// against the fields, and sorted in the orders the menu needs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quilan::dirtool {

// Texts in code page 437.
struct PrinterLine {
  std::string login, queue;
};
struct QueueLine {
  std::string queue, location, message;
};

struct Site {
  std::vector<PrinterLine> printers;  // by login (bytes), then queue (name order)
  std::vector<QueueLine> queues;      // by queue (name order)
};

// The largest CSV file read: far more than the lines kMaxCsvLines allows.
inline constexpr std::int64_t kMaxCsvBytes = 256 << 20;

// Reads both CSV files. Every line that cannot go into the tables as it stands is an
// error "file:line:column: what", and then there is no site.
std::optional<Site> read_site(const std::string& printers_csv, const std::string& queues_csv,
                              std::vector<std::string>& errors);

// The name order over a whole queue field (27 characters, blanks after the name).
bool queue_before(const std::string& a, const std::string& b);
// Login names by byte value over their 12-character field.
bool login_before(const std::string& a, const std::string& b);

}  // namespace quilan::dirtool
