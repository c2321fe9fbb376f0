// Opening the two directory tables and reading their header prefixes.
#pragma once

namespace quilan {

void open_files();
void get_headers();
[[noreturn]] void file_error();

}  // namespace quilan
