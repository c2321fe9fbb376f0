// The two tables as CSV, in the form build reads.
#pragma once

#include <ostream>
#include <string>

namespace quilan::dirtool {

enum class DumpPart { both, printers, queues };

// Exit status: 0, or 2 when a table cannot be read.
int dump_command(const std::string& dir, DumpPart part, std::ostream& out, std::ostream& err);

}  // namespace quilan::dirtool
