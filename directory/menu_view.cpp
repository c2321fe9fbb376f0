/*
 * Runs the directory steps for one login on two tables the caller has opened, and returns copies
 * of the listed queues.
 */
#include "directory/menu_view.h"

#include <cstring>

#include "app/state.h"
#include "directory/descriptions.h"
#include "directory/lookup.h"
#include "directory/tables.h"

namespace quilan {

std::vector<ShownQueue> menu_view(const std::string& login, int printer, int queues) {
  st = State{};
  std::strcpy(st.spaces, "         ");
  st.user = login.c_str();
  st.prn1 = printer;
  st.prn2 = queues;
  // Headers come first, as both scans start from them; read_file2 then needs the names listed.
  get_headers();
  read_dfiles();
  read_file2();
  std::vector<ShownQueue> shown;
  for (int n = 0; n < st.que_population; ++n)
    shown.push_back({st.display_line[n], st.queue_mess[n]});
  return shown;
}

}  // namespace quilan
