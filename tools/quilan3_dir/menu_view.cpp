/*
 * Drives the menu's own routines through shared global state, so a call overwrites what an earlier
 * one left there.
 */
#include "tools/quilan3_dir/menu_view.h"

#include <cstring>

#include "directory/descriptions.h"
#include "directory/directory_state.h"
#include "directory/lookup.h"
#include "directory/tables.h"
#include "state/run_state.h"

namespace quilan {

std::vector<ShownQueue> menu_view(const std::string& login, int printer, int queues) {
  // Both resets come before the login and the table handles are set, since they would wipe them.
  st = RunState{};
  printer_dir = DirectoryState{};
  std::strcpy(st.spaces, "         ");
  st.user = login.c_str();
  printer_dir.prn1 = printer;
  printer_dir.prn2 = queues;
  get_headers();
  read_dfiles();
  read_file2();
  std::vector<ShownQueue> shown;
  for (int n = 0; n < printer_dir.que_population; ++n)
    shown.push_back({printer_dir.display_line[n], printer_dir.queue_mess[n]});
  return shown;
}

}  // namespace quilan
