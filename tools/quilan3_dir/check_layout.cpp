/*
 * Tests whether the tables have the shape and the sorting that the menu's lookup and merge depend
 * on. The layout check compares what the header declares with the expected widths and tells its
 * caller whether the fields can be read by position. The two order checks read rows as printer_rec
 * and queue_rec, so they need that shape to hold, and compare each row with the one directly
 * above.
 */
#include "tools/quilan3_dir/check_layout.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "directory/orders.h"
#include "tools/quilan3_dir/check_rows.h"
#include "tools/quilan3_dir/text.h"

namespace quilan::dirtool {
namespace {

// A table's fields as a report shows them: "C(8) C(20)", or "none".
std::string layout_text(const std::vector<FieldLayout>& fields) {
  std::string text;
  for (const FieldLayout& f : fields) {
    if (!text.empty()) text += ' ';
    text += shown(std::string(1, f.type));
    text += '(';
    text += std::to_string(f.width);
    text += ')';
  }
  return text.empty() ? "none" : text;
}

}  // namespace

bool check_layout(const char* table, const TableLayout& layout,
                  const std::vector<std::size_t>& widths, std::uint64_t rows, Findings& findings) {
  std::vector<FieldLayout> expected;
  // A dBASE row starts with a one-byte deletion flag, so fields of 8 and 20 make rows of 29 bytes.
  int row_length = 1;
  for (std::size_t w : widths) {
    expected.push_back({"", 'C', static_cast<int>(w)});
    row_length += static_cast<int>(w);
  }
  // With both ends given, a missing or extra field also counts as a difference. Field names are
  // not compared, because the menu goes by position.
  const bool same = std::equal(layout.fields.begin(), layout.fields.end(), expected.begin(),
                               expected.end(), [](const FieldLayout& a, const FieldLayout& b) {
                                 return a.type == b.type && a.width == b.width;
                               });
  const std::string name = table;
  if (!same)
    findings.breach("fields", name + ": the fields are " + layout_text(layout.fields) +
                                  "; the menu reads " + layout_text(expected) + " by position");
  if (layout.header.len_record != row_length)
    findings.breach("row length", name + ": rows of " + std::to_string(layout.header.len_record) +
                                      " bytes; the menu reads " + std::to_string(row_length));
  if (layout.header.num_of_records != rows)
    findings.breach("row count", name + ": the header counts " +
                                     std::to_string(layout.header.num_of_records) +
                                     " rows, the table holds " + std::to_string(rows));
  // A wrong row count is reported but does not make the result false, since it moves no field
  // within its row.
  return same && layout.header.len_record == row_length;
}

void check_printer_order(const RowImage& rows, Findings& findings) {
  // Neighbours suffice: if no pair is out of order, equal rows must be adjacent. With logins A, Z,
  // B, C only B is reported, as C follows B correctly.
  for (std::uint64_t i = 1; i < rows.rows(); ++i) {
    const auto &above = rows.as<printer_rec>(i - 1), &row = rows.as<printer_rec>(i);
    // Logins compare as bytes, where small letters come after capitals: "adam" above "BOB" is a
    // breach, since 97 is greater than 66.
    const int by_login = std::memcmp(above.user_name, row.user_name, kLoginWidth);
    const std::string where = row_label(kPrinterTable, i) + ": ";
    if (by_login > 0) {
      findings.breach("printer.dbf rows whose login sorts before the row above",
                      where + "login " + quoted(login_of(row)) + " sorts before login " +
                          quoted(login_of(above)) + " of the row above");
    } else if (by_login == 0 && !is_filler(row)) {
      // Both rows have the same login here. Filler rows are left out, as they name no queue and
      // would be reported as repeats.
      const int by_queue = compare_names(above.que_name, row.que_name, kQueueNameWidth);
      if (by_queue > 0)
        findings.breach("printer.dbf rows whose queue sorts before the row above",
                        where + "queue " + quoted(queue_of(row)) + " of login " +
                            quoted(login_of(row)) + " sorts before queue " +
                            quoted(queue_of(above)) + " of the row above");
      else if (by_queue == 0)
        findings.breach("printer.dbf rows naming a login's queue again",
                        where + "login " + quoted(login_of(row)) + " names queue " +
                            quoted(queue_of(row)) + " again: the second finds no description");
    }
  }
}

void check_queue_order(const RowImage& rows, Findings& findings) {
  for (std::uint64_t i = 1; i < rows.rows(); ++i) {
    const auto &above = rows.as<queue_rec>(i - 1), &row = rows.as<queue_rec>(i);
    const std::string where = row_label(kQueuesTable, i) + ": queue " + quoted(queue_of(row));
    // The whole name decides first, so a repeated name is a breach and not also a warning. Two
    // names in the right order that first differ in their 19th character get just the warning.
    const int order = compare_names(above.que_name, row.que_name, kQueueNameWidth);
    if (order > 0)
      findings.breach(
          "queues.dbf rows that sort before the row above",
          where + " sorts before queue " + quoted(queue_of(above)) + " of the row above");
    else if (order == 0)
      findings.breach("queues.dbf rows naming a queue again", where + " again");
    else if (compare_names(above.que_name, row.que_name, kComparedNameLength) == 0)
      findings.warning("queues.dbf rows that agree with the row above in 18 characters",
                       where + " and " + quoted(queue_of(above)) +
                           " of the row above agree in their first 18 characters: the menu "
                           "cannot tell them apart");
  }
}

}  // namespace quilan::dirtool
