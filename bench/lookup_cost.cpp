// Times the menu's reading of the printer directory for one login: both tables opened,
// the login's rows found and described, both closed, as at every start. Prints the
// median of the runs in nanoseconds and how many queues the login has, then the reads
// the first run asked of printer.dbf through the table interface, one "OFFSET COUNT" a
// line.
//     lookup_cost PRINTER_DIRECTORY LOGIN RUNS
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "app/startup.h"
#include "directory/directory_state.h"
#include "platform/conio.h"
#include "platform/files.h"
#include "platform/virtual_console.h"
#include "state/run_state.h"

int main(int argc, char** argv) {
  const int runs = argc == 4 ? std::atoi(argv[3]) : 0;
  if (runs < 1 || chdir(argv[1]) != 0) {
    std::fprintf(stderr, "usage: lookup_cost PRINTER_DIRECTORY LOGIN RUNS\n");
    return 2;
  }
  // A message about the tables would go to the console: one that only records it.
  quilan::VirtualConsole console;
  quilan::bind_platform(&console);
  std::vector<std::pair<int, std::pair<long, std::size_t>>> asked;
  quilan::watch_table_reads([&asked](int handle, long offset, std::size_t count) {
    asked.push_back({handle, {offset, count}});
  });
  std::vector<long long> taken;
  for (int run = 0; run < runs; ++run) {
    quilan::st = quilan::RunState{};
    quilan::printer_dir = quilan::DirectoryState{};
    quilan::init();
    quilan::st.user = argv[2];
    const auto start = std::chrono::steady_clock::now();
    quilan::get_ques();
    taken.push_back(std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count());
    quilan::watch_table_reads({});
  }
  std::nth_element(taken.begin(), taken.begin() + runs / 2, taken.end());
  std::printf("%lld %d\n", taken[static_cast<std::size_t>(runs / 2)],
              quilan::printer_dir.que_population);
  for (const auto& [handle, read] : asked)
    if (handle == quilan::printer_dir.prn1) std::printf("%ld %zu\n", read.first, read.second);
  return 0;
}
