#include "directory/lookup.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "directory/blocks.h"
#include "directory/directory_state.h"
#include "directory/estimate.h"
#include "directory/orders.h"
#include "platform/files.h"
#include "state/run_state.h"

namespace quilan {
namespace {

constexpr auto kRowLength = static_cast<std::int32_t>(kPrinterRowLength);

// Where the field bytes of printer.dbf's first row start, past its deletion flag.
std::int64_t first_row_offset() {
  return std::int64_t{printer_dir.db_file1.len_header} + 1;
}

// The queue of the row last read, as the list shows it, added as the next entry.
void list_queue_of_row() {
  std::memcpy(printer_dir.display_line[st.k], printer_dir.pr_file.que_name, kShownNameLength);
  printer_dir.display_line[st.k][kShownNameLength] = '\0';
  ++st.k;
}

// One row back from where the last step back (or the estimate) placed the scan; false
// when that would be before the first row.
bool step_back() {
  if (std::int64_t{printer_dir.rec_offset} - kRowLength < first_row_offset()) return false;
  printer_dir.rec_offset -= kRowLength;
  seek_table(printer_dir.prn1, printer_dir.rec_offset);
  return true;
}

}  // namespace

void seek_address() {
  const auto initial = static_cast<unsigned char>(st.user[0]);
  const std::uint32_t sum = static_cast<std::uint32_t>(printer_dir.rec_offset) +
                            estimate_bytes(initial, printer_dir.db_file1.num_of_records);
  printer_dir.rec_offset = static_cast<std::int32_t>(sum);
  seek_table(printer_dir.prn1, printer_dir.rec_offset);
}

void read_dfiles() {
  char key[kLoginWidth + 1];
  make_login_key(key, st.user, st.spaces);
  st.k = 0;
  printer_dir.rec_offset = static_cast<std::int32_t>(first_row_offset());
  printer_dir.que_population = 0;
  // A login that code page 437 cannot write is no login of the tables, whatever bytes
  // stand in for its missing characters.
  if (st.user_unmatchable) return;
  seek_address();
  const std::uint32_t turns = std::min(printer_dir.db_file1.num_of_records, kMaxTurns);
  for (st.i = 1; static_cast<std::uint32_t>(st.i) <= turns; ++st.i) {
    if (!read_block(printer_dir.prn1, &printer_dir.pr_file, sizeof printer_dir.pr_file)) break;
    const int order = compare_login(printer_dir.pr_file.user_name, key);
    if (order == 0) {
      list_queue_of_row();
      // display_line is full: the scan ends here, and further rows of the login are not
      // read at all.
      if (st.k == kMaxQueues) break;
    } else if (order > 0) {
      if (st.k > 0 || !step_back()) break;
    }
  }
  printer_dir.que_population = st.k;
}

}  // namespace quilan
