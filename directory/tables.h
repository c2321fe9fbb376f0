// Opening the two directory tables and reading their header prefixes.
#pragma once

#include "directory/records.h"

namespace quilan {

// Where a table is looked for: in the current directory, else on drive K:.
struct TableNames {
  const char* here;  // in the current directory
  const char* on_k;  // the site's copy on drive K:
};
inline constexpr TableNames kPrinterNames = {"printer.dbf", "k:\\shared\\prntr\\prntr.dbf"};
inline constexpr TableNames kQueuesNames = {"queues.dbf", "k:\\shared\\prntr\\queues.dbf"};

void open_files();
void get_headers();
[[noreturn]] void file_error();

// The 12-byte header prefix of an open table, read from its start; the bytes a short read
// does not deliver leave their members of `header` as they were.
void read_prefix(int handle, dbf_header& header);

}  // namespace quilan
