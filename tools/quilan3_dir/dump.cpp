/*
 * Writes the printer and queue tables as CSV, each under its own heading line. dump_command loads
 * a table, views its image as rows and passes them to that table's dump function, which cuts out
 * the fields and feeds them to one shared CsvOut. The queues are loaded only after the printers
 * have been dumped, so when they fail the status is 2 although printer lines are still written.
 */
#include "tools/quilan3_dir/dump.h"

#include "platform/standard_streams.h"
#include "tools/quilan3_dir/csv.h"
#include "tools/quilan3_dir/open_table.h"
#include "tools/quilan3_dir/table_rows.h"
#include "tools/quilan3_dir/text.h"

namespace quilan::dirtool {
namespace {

// Lines are gathered and written in pieces of about this size.
constexpr std::size_t kOutputPiece = 1 << 16;

// CSV lines gathered and written in pieces, the fields shown safely unless raw bytes were
// asked for.
class CsvOut {
 public:
  CsvOut(std::ostream& out, DumpBytes bytes) : out_(out), bytes_(bytes) {}
  // Writes what is left below a full piece, also when dump_command returns early; `out` must
  // therefore outlive this object.
  ~CsvOut() { out_ << text_; }
  void line(std::initializer_list<std::string> fields) {
    std::vector<std::string> written;
    // Escaping comes before csv_line, so that quoting is decided on the text actually written.
    for (const std::string& f : fields) written.push_back(bytes_ == DumpBytes::raw ? f : shown(f));
    text_ += csv_line(written);
    if (text_.size() > kOutputPiece) {
      out_ << text_;
      text_.clear();
    }
  }
  void blank_line() { text_ += '\n'; }

 private:
  std::ostream& out_;
  DumpBytes bytes_;
  std::string text_;
};

void dump_printers(const RowImage& rows, CsvOut& out) {
  out.line({"login", "queue"});
  for (std::uint64_t r = 0; r < rows.rows(); ++r) {
    const printer_rec& row = rows.as<printer_rec>(r);
    const std::string login = field_text(row.user_name, kLoginWidth);
    // Rows with an empty login are skipped, so the CSV can have fewer lines than the table has
    // rows. The queues below have no such test.
    if (!login.empty()) out.line({login, field_text(row.que_name, kQueueNameWidth)});
  }
}

void dump_queues(const RowImage& rows, CsvOut& out) {
  out.line({"queue", "location", "message"});
  for (std::uint64_t r = 0; r < rows.rows(); ++r) {
    const queue_rec& row = rows.as<queue_rec>(r);
    out.line({field_text(row.que_name, kQueueNameWidth), field_text(row.location, kLocationWidth),
              field_text(row.message, kMessageWidth)});
  }
}

}  // namespace

int dump_command(const TablePlace& place, DumpPart part, DumpBytes bytes, std::ostream& out,
                 std::ostream& err) {
  // Tested before a table is loaded, so a refusal leaves no partial output. It asks about standard
  // output itself, not about `out`.
  if (bytes == DumpBytes::raw && standard_output_is_terminal()) {
    err << "quilan3-dir: dump --raw writes the tables' bytes, which a terminal may take as "
           "commands: send them to a file or a pipe\n";
    return 2;
  }
  CsvOut csv(out, bytes);
  if (part != DumpPart::queues) {
    const auto printer = loaded_table(place.printer, "printer.dbf", err);
    if (!printer) return 2;
    dump_printers(RowImage(printer->image, sizeof(printer_rec)), csv);
  }
  if (part == DumpPart::both) csv.blank_line();
  if (part != DumpPart::printers) {
    const auto queues = loaded_table(place.queues, "queues.dbf", err);
    if (!queues) return 2;
    dump_queues(RowImage(queues->image, sizeof(queue_rec)), csv);
  }
  return 0;
}

}  // namespace quilan::dirtool
