// A printer directory as its keepers write it: logins with their queues, and queues with
// their locations and messages; read from CSV (UTF-8, stored as code page 437), checked
// against the fields, and sorted in the orders the menu needs.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "directory/records.h"
#include "tools/quilan3_dir/input_file.h"

namespace quilan::dirtool {

// A text of at most N bytes held in place, so that a site of a million lines costs its
// bytes and little more.
template <std::size_t N>
class FieldText {
 public:
  FieldText() = default;
  FieldText(std::string_view text) : size_(static_cast<std::uint8_t>(std::min(N, text.size()))) {
    std::memcpy(bytes_, text.data(), size_);
  }
  FieldText(const std::string& text) : FieldText(std::string_view(text)) {}
  FieldText(const char* text) : FieldText(std::string_view(text)) {}
  operator std::string_view() const { return {bytes_, size_}; }
  std::string str() const { return std::string(bytes_, size_); }
  bool operator==(const FieldText& other) const {
    return std::string_view(*this) == std::string_view(other);
  }

 private:
  char bytes_[N];
  std::uint8_t size_ = 0;
};

// Texts in code page 437.
struct PrinterLine {
  FieldText<kLoginWidth> login;
  FieldText<kQueueNameWidth> queue;
};
struct QueueLine {
  FieldText<kQueueNameWidth> queue;
  FieldText<kLocationWidth> location;
  FieldText<kMessageWidth> message;
};

struct Site {
  std::vector<PrinterLine> printers;  // by login (bytes), then queue (name order)
  std::vector<QueueLine> queues;      // by queue (name order)
};

// Reads both CSV files, queues.csv first. Every line that cannot go into the tables as it
// stands is an error "file:line:column: what", and then there is no site.
std::optional<Site> read_site(InputFile& printers_csv, InputFile& queues_csv,
                              std::vector<std::string>& errors);

}  // namespace quilan::dirtool
