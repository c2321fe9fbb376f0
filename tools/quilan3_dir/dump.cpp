#include "tools/quilan3_dir/dump.h"

#include <algorithm>

#include "tools/quilan3_dir/csv.h"
#include "tools/quilan3_dir/open_table.h"
#include "tools/quilan3_dir/table_rows.h"
#include "tools/quilan3_dir/text.h"

namespace quilan::dirtool {
namespace {

constexpr std::size_t kQueueWidth = 27;

void dump_printers(int handle, std::ostream& out) {
  out << csv_line({"login", "queue"});
  for (const printer_rec& r : read_printer_rows(handle, read_layout(handle).header)) {
    const std::string login = field_text(r.user_name, sizeof r.user_name);
    if (!login.empty()) out << csv_line({login, field_text(r.que_name, kQueueWidth)});
  }
}

void dump_queues(int handle, std::ostream& out) {
  out << csv_line({"queue", "location", "message"});
  for (const queue_rec& r : read_queue_rows(handle, read_layout(handle).header))
    out << csv_line({field_text(r.que_name, kQueueWidth), field_text(r.location, sizeof r.location),
                     field_text(r.message, sizeof r.message)});
}

}  // namespace

int dump_command(const std::string& dir, DumpPart part, std::ostream& out, std::ostream& err) {
  if (part != DumpPart::queues) {
    const OpenTable printer(dir, "printer.dbf", err);
    if (!printer.ok()) return 2;
    dump_printers(printer.handle(), out);
  }
  if (part == DumpPart::both) out << "\n";
  if (part != DumpPart::printers) {
    const OpenTable queues(dir, "queues.dbf", err);
    if (!queues.ok()) return 2;
    dump_queues(queues.handle(), out);
  }
  return 0;
}

}  // namespace quilan::dirtool
