// The checks of the logins: each looked up with the menu's own lookup and merge, what it
// is shown against its rows, and why it misses any; logins the menu cannot tell apart.
#pragma once

#include "tools/quilan3_dir/check_report.h"
#include "tools/quilan3_dir/check_rows.h"

namespace quilan::dirtool {

// Fills report.logins and report.login_count. `printers` holds the rows of `printer`;
// `by_login` the rows of the logins (rows_of_logins), which it sorts in place.
void check_logins(const LoadedTable& printer, const LoadedTable& queues, const RowImage& printers,
                  Index by_login, const QueueIndex& index, CheckReport& report, Findings& findings);

}  // namespace quilan::dirtool
