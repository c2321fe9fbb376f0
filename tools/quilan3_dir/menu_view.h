// What the menu lists for a login: its own lookup and merge run on two open tables.
#pragma once

#include <string>
#include <vector>

namespace quilan {

struct ShownQueue {
  std::string name;         // the display_line entry, 19 characters
  std::string description;  // the queue_mess entry
};

// Runs the menu's header reading, lookup and merge for `login` on the program state (which
// it starts afresh, as a run of the menu does) and returns the list they leave.
std::vector<ShownQueue> menu_view(const std::string& login, int printer, int queues);

}  // namespace quilan
