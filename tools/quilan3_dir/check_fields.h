// The checks of what the fields hold: queues named without a row of their own, names the
// utilities or the menu misread, control characters, messages longer than the menu shows.
#pragma once

#include "tools/quilan3_dir/check_report.h"
#include "tools/quilan3_dir/check_rows.h"

namespace quilan::dirtool {

// The queues named in printer.dbf (its rows `named_rows`), each name once.
void check_named_queues(const RowImage& rows, const Index& named_rows, const QueueIndex& index,
                        Findings& findings);
// The bytes of every row of both tables.
void check_fields(const RowImage& printers, const RowImage& queues, Findings& findings);

}  // namespace quilan::dirtool
