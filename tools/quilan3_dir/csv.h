// Plain CSV: fields split by commas, a field in double quotes may hold commas and ""
// for a quote; blanks around an unquoted field are dropped. One record a line.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace quilan::dirtool {

struct CsvField {
  std::string text;
  int column;  // 1-based position of the field's first character in its line
};

struct CsvRecord {
  int line;  // 1-based
  std::vector<CsvField> fields;
};

struct CsvError {
  int line, column;
  std::string message;
};

// The bounds of a CSV file: longer lines and more lines than a directory can use are
// refused, each with its line, instead of being read on.
inline constexpr std::size_t kMaxCsvLineBytes = 1024;
inline constexpr int kMaxCsvLines = 5'000'000;

// Hands each record of `bytes` to `each`, blank lines left out; what cannot be read goes
// to `errors`. A line past kMaxCsvLines ends the reading with an error.
void parse_csv(const std::string& bytes, std::vector<CsvError>& errors,
               const std::function<void(CsvRecord&)>& each);

// One line of CSV, each field quoted where it has to be, ended by a line feed.
std::string csv_line(const std::vector<std::string>& fields);

}  // namespace quilan::dirtool
