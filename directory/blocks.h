// Reading a table in blocks of one row length that begin one byte into a row: the field
// bytes of one row, then the first byte of the next row (its deletion flag, or the end
// marker after the last row), which is read and dropped.
#pragma once

#include <cstddef>

namespace quilan {

inline constexpr unsigned char kEndMarker = 0x1A;

// Reads the next block and copies its field bytes into `fields` (field_length of them, at
// most 67). Returns false and leaves `fields` as it was when the block delivers fewer
// field bytes: the table has ended. A block that ends with the end marker is the table's
// last row, so the table is left at its end: nothing after the marker is read until it is
// positioned anew.
bool read_block(int handle, void* fields, std::size_t field_length);

}  // namespace quilan
