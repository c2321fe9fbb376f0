// dBASE III tables as bytes, for tests: a valid header with field descriptors, the rows as
// given, the 0x1A end marker. Quirks are made by editing the bytes afterwards.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace quilan::test {

struct PrinterRow {
  std::string user_name, que_name;
  bool deleted = false;
};
struct QueueRow {
  std::string location, message, que_name;
  bool deleted = false;
};

std::string printer_table(const std::vector<PrinterRow>& rows);
std::string queues_table(const std::vector<QueueRow>& rows);

// Both tables of a small site in `dir`: each login with its queues, each queue described
// as "L<n>" and "Message of <queue>". Logins and queues are sorted as the menu needs.
void write_site(const std::string& dir,
                const std::vector<std::pair<std::string, std::vector<std::string>>>& logins);

}  // namespace quilan::test
