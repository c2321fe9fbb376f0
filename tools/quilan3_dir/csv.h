// Plain CSV: fields split by commas, a field in double quotes may hold commas and ""
// for a quote; blanks around an unquoted field are dropped. One record a line.
#pragma once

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

// The records of `bytes`, blank lines left out; what cannot be read goes to `errors`.
std::vector<CsvRecord> parse_csv(const std::string& bytes, std::vector<CsvError>& errors);

// One line of CSV, each field quoted where it has to be, ended by a line feed.
std::string csv_line(const std::vector<std::string>& fields);

}  // namespace quilan::dirtool
