// Opening the two directory tables and reading their header prefixes.
#pragma once

#include "directory/records.h"

namespace quilan {

void open_files();
void get_headers();
[[noreturn]] void file_error();

// The 12-byte header prefix of an open table, read from its start; the bytes a short read
// does not deliver leave their members of `header` as they were.
void read_prefix(int handle, dbf_header& header);

}  // namespace quilan
