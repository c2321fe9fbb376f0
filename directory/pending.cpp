// Placeholders for the directory operations until they land.
#include "app/state.h"
#include "directory/descriptions.h"
#include "directory/lookup.h"
#include "directory/tables.h"
#include "platform/conio.h"
#include "platform/files.h"

namespace quilan {

void open_files() {}
void get_headers() {}
void file_error() { exit_program(1); }
void read_dfiles() {}
void read_file2() {}
void close_table(int) {}

}  // namespace quilan
