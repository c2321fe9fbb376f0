/*
 * Loads a table whole and works out which rows its bytes deliver. load_table takes the header and
 * descriptors through layout_of, then reads all bytes again from the start. RowImage walks those
 * bytes once to count the rows, after which row_at and block_at answer by arithmetic on offsets.
 * It refers to the image's bytes without copying them, so the table must outlive it and stay
 * unchanged.
 */
#include "tools/quilan3_dir/table_rows.h"

#include <algorithm>
#include <cstring>

#include "directory/blocks.h"
#include "directory/tables.h"
#include "platform/files.h"

namespace quilan::dirtool {
namespace {

constexpr long kDescriptorsStart = 32;
constexpr std::size_t kDescriptorLength = 32;
constexpr unsigned char kHeaderEnd = 0x0D;

// The header and the fields its descriptors name, up to their end mark or the header's
// end.
TableLayout layout_of(int handle) {
  TableLayout layout;
  read_prefix(handle, layout.header);
  seek_table(handle, kDescriptorsStart);
  // The strict comparison leaves a byte for the end mark: with len_header 97, descriptors are read
  // at 32 and 64, and 96 stops the loop.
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

}  // namespace

// The extra 1 skips the first row's deletion mark: a header of 97 bytes puts the first field byte
// at 98.
RowImage::RowImage(const TableImage& table, std::size_t field_length)
    : bytes_(table.bytes),
      first_(std::size_t{table.header.len_header} + 1),
      field_length_(field_length) {
  for (std::size_t at = first_; at + field_length_ <= bytes_.size(); at += row_length()) {
    ++rows_;
    if (at + field_length_ < bytes_.size() &&
        static_cast<unsigned char>(bytes_[at + field_length_]) == kEndMarker)
      break;
  }
}

// With the first row at 98 and 40 field bytes, rows start 41 apart: 139 is row 1, 140 is none.
std::int64_t RowImage::row_at(std::int64_t offset) const {
  const std::int64_t from_first = offset - first_offset();
  if (from_first < 0 || from_first % static_cast<std::int64_t>(row_length()) != 0) return -1;
  const std::int64_t r = from_first / static_cast<std::int64_t>(row_length());
  return static_cast<std::uint64_t>(r) < rows_ ? r : -1;
}

const char* RowImage::block_at(std::int64_t offset, std::int64_t& next) const {
  const auto fields = static_cast<std::int64_t>(field_length_);
  if (offset < 0 || offset + fields > size()) return nullptr;
  const bool marked =
      offset + fields < size() && static_cast<unsigned char>(bytes_[offset + fields]) == kEndMarker;
  // After a marked block `next` is the size, where no further block fits; otherwise it skips the
  // following deletion mark.
  next = marked ? size() : std::min(size(), offset + fields + 1);
  return bytes_.data() + offset;
}

std::optional<LoadedTable> load_table(int handle, const std::string& name, std::string& error) {
  const std::int64_t size = table_size(handle);
  if (size > kMaxTableBytes) {
    error = name + ": " + std::to_string(size) + " bytes; a table holds at most " +
            std::to_string(kMaxTableBytes) + " (the menu's 32-bit offsets): not read";
    return std::nullopt;
  }
  LoadedTable table;
  table.layout = layout_of(handle);
  table.image.header = table.layout.header;
  table.image.bytes.resize(static_cast<std::size_t>(size));
  seek_table(handle, 0);
  // Cut to the bytes actually read, in case fewer came than the size promised.
  table.image.bytes.resize(read_table(handle, table.image.bytes.data(), table.image.bytes.size()));
  return table;
}

}  // namespace quilan::dirtool
