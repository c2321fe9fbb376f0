// Checking a printer directory against the rules the menu relies on, and working out with
// the menu's own lookup and merge rules what it shows each login. The checks of each kind
// are in the check_*.h files beside this one; this is where a check of the tables begins.
#pragma once

#include <string>

#include "tools/quilan3_dir/check_report.h"

namespace quilan::dirtool {

// A table opened by the table layer, and the file it stands for: the one whose
// permissions the users of the menu need.
struct TableToCheck {
  int handle;
  std::string path;
};

// Reads both tables as the menu does and reports every rule they break and what each
// login is shown.
CheckReport check_tables(const TableToCheck& printer, const TableToCheck& queues);

}  // namespace quilan::dirtool
