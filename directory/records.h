// The dBASE III header prefix and the rows of the two directory tables, as read, and the
// numbers of their layout that the menu and the directory tool share.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quilan {

// The field widths of the two tables, in the order of their fields.
inline constexpr std::size_t kLoginWidth = 12;
inline constexpr std::size_t kQueueNameWidth = 27;
inline constexpr std::size_t kLocationWidth = 4;
inline constexpr std::size_t kMessageWidth = 36;
// A row is its deletion flag and its fields.
inline constexpr std::size_t kPrinterRowLength = 1 + kLoginWidth + kQueueNameWidth;
inline constexpr std::size_t kQueueRowLength = 1 + kLocationWidth + kMessageWidth + kQueueNameWidth;

// The list: a queue name shows its first 19 characters, the merge compares the first 18
// of them, a description shows the first 30 characters of the message.
inline constexpr std::size_t kShownNameLength = 19;
inline constexpr std::size_t kComparedNameLength = kShownNameLength - 1;
inline constexpr std::size_t kShownMessageLength = 30;
// The lookup's turn counter is a 16-bit signed integer: at most this many rows are read.
inline constexpr std::uint32_t kMaxTurns = 32767;
// The list's page holds this many entries, one letter each.
inline constexpr int kRowsPerPage = 8;
// The printer list holds at most this many queues of a login.
inline constexpr int kMaxQueues = 60;
// The description list has room for ten entries more than the printer list can fill;
// those stay empty, as every entry past the login's queues does.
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
  char user_name[kLoginWidth];
  char que_name[kQueueNameWidth];
};

// The field bytes of a queues.dbf row (no terminators).
struct queue_rec {
  char location[kLocationWidth];
  char message[kMessageWidth];
  char que_name[kQueueNameWidth];
};

static_assert(sizeof(printer_rec) + 1 == kPrinterRowLength);
static_assert(sizeof(queue_rec) + 1 == kQueueRowLength);

}  // namespace quilan
