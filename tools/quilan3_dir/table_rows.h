// Whole tables as the menu's own reader sees them: the header prefix, the field
// descriptors and the rows its blocks deliver. For the directory tool.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "directory/records.h"

namespace quilan::dirtool {

// The largest table the tool reads: the menu seeks with 32-bit signed offsets, so no byte
// past this one can be a row of its lists. A larger file is refused before any row is
// read.
inline constexpr std::int64_t kMaxTableBytes = 0x7FFFFFFF;

struct FieldLayout {
  std::string name;
  char type;
  int width;
};

struct TableLayout {
  dbf_header header{};
  std::vector<FieldLayout> fields;  // as far as the header holds them
};

// A table's bytes as read through the table layer (up to its size at the open) and its
// header prefix.
struct TableImage {
  std::string bytes;
  dbf_header header{};
};

// One table's rows as the menu's blocks deliver them from the first row on.
class RowImage {
 public:
  RowImage(const TableImage& table, std::size_t field_length);

  std::size_t field_length() const { return field_length_; }
  // Rows delivered one after another from the first: a row is delivered when all its
  // field bytes are there, and the row followed by the end marker is the last.
  std::uint64_t rows() const { return rows_; }
  // The field bytes of row `r`, after its deletion mark.
  const char* row(std::uint64_t r) const { return bytes_.data() + first_ + r * row_length(); }
  std::int64_t first_offset() const { return static_cast<std::int64_t>(first_); }
  std::size_t row_length() const { return field_length_ + 1; }
  // The row whose block begins at `offset`, or none (-1) when the offset is not the start
  // of a delivered row.
  std::int64_t row_at(std::int64_t offset) const;
  // The block at `offset` as read_block delivers it: its field bytes and the offset of the
  // next read, or nullptr when fewer field bytes are there.
  const char* block_at(std::int64_t offset, std::int64_t& next) const;
  std::int64_t size() const { return static_cast<std::int64_t>(bytes_.size()); }
  // The row's field bytes as the record they are.
  template <typename Row>
  const Row& as(std::uint64_t r) const {
    return *reinterpret_cast<const Row*>(row(r));
  }

 private:
  const std::string& bytes_;
  std::size_t first_, field_length_;
  std::uint64_t rows_ = 0;
};

// A table read whole: its layout and its bytes. None, with `error` saying why, when the
// file is larger than kMaxTableBytes.
struct LoadedTable {
  TableLayout layout;
  TableImage image;
};
std::optional<LoadedTable> load_table(int handle, const std::string& name, std::string& error);

}  // namespace quilan::dirtool
