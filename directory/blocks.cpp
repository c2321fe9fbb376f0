/*
 * Fetches one row through a local buffer, so `fields` changes only on success.
 */
#include "directory/blocks.h"

#include <cstring>

#include "platform/files.h"

namespace quilan {

bool read_block(int handle, void* fields, std::size_t field_length) {
  unsigned char block[68];
  if (field_length >= sizeof block) return false;
  const std::size_t delivered = read_table(handle, block, field_length + 1);
  if (delivered < field_length) return false;
  std::memcpy(fields, block, field_length);
  // With exactly field_length bytes delivered, block[field_length] was not filled, so the count is
  // tested first.
  if (delivered == field_length + 1 && block[field_length] == kEndMarker) seek_table_end(handle);
  return true;
}

}  // namespace quilan
