// dBASE III tables as bytes: the header with a descriptor for each character field, the
// rows, the end marker.
#pragma once

#include <string>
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
TableDate today();

// Each row holds one value per field, none longer than its field; values are padded with
// blanks.
std::string dbf_table(const std::vector<FieldSpec>& fields,
                      const std::vector<std::vector<std::string>>& rows, TableDate updated);

}  // namespace quilan::dirtool
