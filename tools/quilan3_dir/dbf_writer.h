// dBASE III tables as bytes: the header with a descriptor for each character field, the
// rows, the end marker.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quilan::dirtool {

struct FieldSpec {
  const char* name;  // up to 10 characters
  int width;
};

inline const std::vector<FieldSpec> kPrinterFields = {{"USER_NAME", 12}, {"QUE_NAME", 27}};
inline const std::vector<FieldSpec> kQueueFields = {
    {"LOCATION", 4}, {"MESSAGE", 36}, {"QUE_NAME", 27}};

struct TableDate {
  int year, month, day;
};
// The date a build gives its tables: today's, or the day of SOURCE_DATE_EPOCH when that
// is set, so that tables rebuilt from the same CSV come out byte for byte the same. None,
// with `error` saying why, when SOURCE_DATE_EPOCH is empty, not a number of seconds or
// past the last day a table's date can hold (2155-12-31).
std::optional<TableDate> table_date(std::string& error);

// Puts the values of row `row`, one per field, into `values`.
using RowValues = std::function<void(std::size_t row, std::string_view* values)>;

// Each row holds one value per field, none longer than its field; values are padded with
// blanks.
std::string dbf_table(const std::vector<FieldSpec>& fields, std::size_t rows,
                      const RowValues& values, TableDate updated);
std::string dbf_table(const std::vector<FieldSpec>& fields,
                      const std::vector<std::vector<std::string>>& rows, TableDate updated);

}  // namespace quilan::dirtool
