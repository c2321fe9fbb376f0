// The dBASE III header prefix and the rows of the two directory tables, as read.
#pragma once

#include <cstdint>

namespace quilan {

// The printer list holds at most this many queues of a login.
inline constexpr int kMaxQueues = 60;
// Entries of the description list; only the first kMaxQueues are ever filled.
inline constexpr int kQueueMessages = 70;

// The first 12 bytes of a table's header, little-endian on disk.
struct dbf_header {
  std::int8_t version;
  std::uint8_t update[3];
  std::uint32_t num_of_records;
  std::uint16_t len_header;
  std::uint16_t len_record;
};

// The field bytes of a printer.dbf row (no terminators).
struct printer_rec {
  char user_name[12];
  char que_name[27];
};

// The field bytes of a queues.dbf row (no terminators).
struct queue_rec {
  char location[4];
  char message[36];
  char que_name[27];
};

}  // namespace quilan
