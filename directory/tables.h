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

// Opens printer.dbf and queues.dbf, here or else on drive K:; a table found under neither
// name ends the run.
void open_files();
// Reads the 12-byte header prefix of both tables: row count, header and row lengths.
void get_headers();
// Shows which table is missing, waits, and ends the run with status 1.
[[noreturn]] void file_error();

// The 12-byte header prefix of an open table, read from its start; the bytes a short read
// does not deliver leave their members of `header` as they were.
void read_prefix(int handle, dbf_header& header);

}  // namespace quilan
