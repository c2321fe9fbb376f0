#include "tools/quilan3_dir/table_rows.h"

#include <cstring>

#include "directory/blocks.h"
#include "directory/tables.h"
#include "platform/files.h"

namespace quilan {
namespace {

constexpr long kDescriptorsStart = 32;
constexpr std::size_t kDescriptorLength = 32;
constexpr unsigned char kHeaderEnd = 0x0D;

template <typename Row>
std::vector<Row> read_rows(int handle, const dbf_header& header) {
  std::vector<Row> rows;
  seek_table(handle, long{header.len_header} + 1);
  Row row;
  while (read_block(handle, &row, sizeof row)) {
    rows.push_back(row);
    if (table_at_end(handle)) break;
  }
  return rows;
}

}  // namespace

TableLayout read_layout(int handle) {
  TableLayout layout;
  read_prefix(handle, layout.header);
  seek_table(handle, kDescriptorsStart);
  for (long at = kDescriptorsStart;
       at + static_cast<long>(kDescriptorLength) < layout.header.len_header;
       at += static_cast<long>(kDescriptorLength)) {
    unsigned char d[kDescriptorLength];
    if (read_table(handle, d, sizeof d) < sizeof d || d[0] == kHeaderEnd) break;
    layout.fields.push_back({std::string(reinterpret_cast<const char*>(d),
                                         strnlen(reinterpret_cast<const char*>(d), 11)),
                             static_cast<char>(d[11]), d[16]});
  }
  return layout;
}

std::vector<printer_rec> read_printer_rows(int handle, const dbf_header& header) {
  return read_rows<printer_rec>(handle, header);
}

std::vector<queue_rec> read_queue_rows(int handle, const dbf_header& header) {
  return read_rows<queue_rec>(handle, header);
}

}  // namespace quilan
