// Writing the directory's CSV sources from a CUPS print server: every queue with its
// location and description, and the logins that may print to it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace quilan::dirtool {

// quilan3-dir import-cups [--logins FILE] [DIR]: writes DIR/printers.csv and
// DIR/queues.csv, telling on `err` what did not fit the tables; the logins of a queue open
// to everyone are those of `logins_file`, or the accounts when it is empty. Exit status:
// 0 written, 1 the server lists no queue, 2 the server or a file could not be reached.
int import_cups_command(const std::string& logins_file, const std::string& dir, std::ostream& out,
                        std::ostream& err);

}  // namespace quilan::dirtool
