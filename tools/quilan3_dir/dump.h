// The two tables as CSV, in the form build reads.
#pragma once

#include <ostream>
#include <string>

#include "tools/quilan3_dir/table_place.h"

namespace quilan::dirtool {

enum class DumpPart { both, printers, queues };

// How the table's bytes are written: as UTF-8 text, code page 437 glyphs and control
// characters as \xNN (text); or as they are (raw), which never goes to a terminal.
enum class DumpBytes { text, raw };

// Exit status: 0, or 2 when a table cannot be read or raw bytes would go to a terminal.
int dump_command(const TablePlace& place, DumpPart part, DumpBytes bytes, std::ostream& out,
                 std::ostream& err);

}  // namespace quilan::dirtool
