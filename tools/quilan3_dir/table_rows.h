// Whole tables as the menu's own reader sees them: the header prefix, the field
// descriptors and every row its blocks deliver. For the directory tool.
#pragma once

#include <string>
#include <vector>

#include "directory/records.h"

namespace quilan {

struct FieldLayout {
  std::string name;
  char type;
  int width;
};

struct TableLayout {
  dbf_header header{};
  std::vector<FieldLayout> fields;  // as far as the header holds them
};

TableLayout read_layout(int handle);

// The rows from the first on, read in blocks as the lookups read them, to the table's end.
std::vector<printer_rec> read_printer_rows(int handle, const dbf_header& header);
std::vector<queue_rec> read_queue_rows(int handle, const dbf_header& header);

}  // namespace quilan
