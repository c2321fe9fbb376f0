// Building the two tables from CSV: sorted by the rules, with as many filler rows at the
// top of printer.dbf as the estimates need, checked, and put in place both or neither,
// one build at a time in a folder.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tools/quilan3_dir/site.h"
#include "tools/quilan3_dir/table_place.h"

namespace quilan::dirtool {

// The fewest filler rows that bring every login's first row to or past its estimated row
// (and its rows within the lookup's turns); none when no count up to a bound does, and
// then `unserved` names the logins that the turns cannot reach at the count that brings
// every estimate to or before its login's rows.
std::optional<std::size_t> fewest_filler_rows(const std::vector<PrinterLine>& sorted,
                                              std::vector<std::string>& unserved);

// How long a build waits for another build in the same folder to end, unless told, and
// the most it may be told.
inline constexpr int kLockWaitSeconds = 10;
inline constexpr int kMostLockWaitSeconds = 3600;
// In place of a wait: the caller holds the folder's lock already (a FolderLock on
// target.folder), for more than the build.
inline constexpr int kLockHeldByCaller = -1;

// Exit status: 0 written, 1 refused (nothing written), 2 a file could not be read or
// written, or another build held the folder too long.
int build_command(const std::string& printers_csv, const std::string& queues_csv,
                  const BuildTarget& target, int lock_wait_seconds, std::ostream& out,
                  std::ostream& err);

}  // namespace quilan::dirtool
