/*
 * Loads both tables, then runs the checks one after another over the same row images, gathering
 * counts and findings in one report. The access check goes by the given paths while the contents
 * come from the handles, so build can check pending files against the permissions of their
 * targets. The login check comes last and depends on the layout check.
 */
#include "tools/quilan3_dir/check.h"

#include <utility>

#include "tools/quilan3_dir/check_access.h"
#include "tools/quilan3_dir/check_fields.h"
#include "tools/quilan3_dir/check_layout.h"
#include "tools/quilan3_dir/check_logins.h"
#include "tools/quilan3_dir/check_rows.h"

namespace quilan::dirtool {

CheckReport check_tables(const TableToCheck& printer, const TableToCheck& queues) {
  CheckReport report;
  // Both tables are loaded before either result is tested, so one call can report refusals of
  // both.
  const auto printer_table = load_table(printer.handle, kPrinterTable, report.refused);
  const auto queues_table = load_table(queues.handle, kQueuesTable, report.refused);
  if (!printer_table || !queues_table) return report;
  const RowImage printers(printer_table->image, sizeof(printer_rec));
  const RowImage queue_rows(queues_table->image, sizeof(queue_rec));

  report.printer_rows = printers.rows();
  for (std::uint64_t r = 0; r < printers.rows(); ++r)
    report.filler_rows += is_filler(printers.as<printer_rec>(r));
  report.queue_rows = queue_rows.rows();
  Findings findings(report.findings);
  check_access({printer.path, queues.path}, findings);
  const bool readable = check_layout(kPrinterTable, printer_table->layout,
                                     {kLoginWidth, kQueueNameWidth}, printers.rows(), findings);
  check_layout(kQueuesTable, queues_table->layout, {kLocationWidth, kMessageWidth, kQueueNameWidth},
               queue_rows.rows(), findings);
  check_printer_order(printers, findings);
  check_queue_order(queue_rows, findings);
  const QueueIndex index(queue_rows);
  Index named_rows = rows_of_logins(printers);
  check_named_queues(printers, named_rows, index, findings);
  // named_rows is moved into check_logins below, so whatever else needs it has to run before that.
  check_fields(printers, queue_rows, findings);
  // A file of another layout (or none) would give a "login" for every few bytes.
  if (readable)
    check_logins(*printer_table, *queues_table, printers, std::move(named_rows), index, report,
                 findings);
  else
    findings.breach("logins not looked up",
                    "the logins are not checked: printer.dbf is not laid out as the menu reads it");
  findings.count_the_rest();
  return report;
}

}  // namespace quilan::dirtool
