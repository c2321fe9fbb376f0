#include "directory/descriptions.h"

#include <cstring>

#include "directory/blocks.h"
#include "directory/directory_state.h"
#include "directory/orders.h"
#include "platform/files.h"
#include "state/run_state.h"

namespace quilan {
namespace {

// The compared length: the entry's length less one (18 for the usual 19 characters).
std::size_t compared_length(const char* entry) {
  const std::size_t length = strnlen(entry, sizeof printer_dir.display_line[0]);
  return length > 0 ? length - 1 : 0;
}

}  // namespace

void describe(char (&mess)[40], const queue_rec& row) {
  std::memcpy(mess, row.location, kLocationWidth);
  std::memcpy(mess + kLocationWidth, "  ", 2);
  std::memcpy(mess + kLocationWidth + 2, row.message, kShownMessageLength);
  mess[kLocationWidth + 2 + kShownMessageLength] = '\0';
}

void read_file2() {
  printer_dir.rec_offset = static_cast<std::int32_t>(printer_dir.db_file2.len_header + 1);
  seek_table(printer_dir.prn2, printer_dir.rec_offset);
  std::memset(&printer_dir.pr_file2, 0, sizeof printer_dir.pr_file2);
  for (int n = 0; n < printer_dir.que_population; ++n) printer_dir.queue_mess[n][0] = '\0';

  // The scan ends at the end marker or at the file's end, never at the header's count:
  // other writers leave that count stale. Nothing past the size the table had when it was
  // opened is read, so a table that another program keeps appending to still ends.
  bool ended = false;
  // A row at which an entry's search stopped without a match: it may be the next entry's
  // row, so the next search begins with it instead of passing it over.
  bool row_unused = false;
  for (st.i = 0; st.i < printer_dir.que_population; ++st.i) {
    const char* entry = printer_dir.display_line[st.i];
    const std::size_t length = compared_length(entry);
    int order;
    do {
      // Once the table has ended, each entry is compared with the last row read.
      if (!row_unused && !ended) {
        ended = !read_block(printer_dir.prn2, &printer_dir.pr_file2, sizeof printer_dir.pr_file2) ||
                table_at_end(printer_dir.prn2);
      }
      row_unused = false;
      order = compare_names(printer_dir.pr_file2.que_name, entry, length);
    } while (order < 0 && !ended);
    if (order == 0)
      describe(printer_dir.queue_mess[st.i], printer_dir.pr_file2);
    else
      row_unused = order > 0;
  }
}

}  // namespace quilan
