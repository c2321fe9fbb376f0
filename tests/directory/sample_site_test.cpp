// The sample printer directory of examples/, read by whole runs of the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#include "app/startup.h"
#include "directory/directory_state.h"
#include "platform/virtual_console.h"
#include "tests/support/directory_run.h"
#include "tests/support/temp_dir.h"

namespace quilan {
namespace {

// Each login's queues in table order, from the readable source beside the tables.
std::map<std::string, std::vector<std::string>> logins_of_sample() {
  // If the file can't be opened, both reads fail and the map comes back empty, which the caller's
  // minimum of 30 logins turns into a failure.
  std::ifstream csv(std::string(QUILAN_SOURCE_DIR) + "/examples/printers.csv");
  std::map<std::string, std::vector<std::string>> logins;
  std::string line;
  std::getline(csv, line);  // the column names
  while (std::getline(csv, line)) {
    // The split is at the first comma, so any later comma stays in the queue name. Appending keeps
    // each login's queues in file order even when its lines are not adjacent.
    const auto comma = line.find(',');
    logins[line.substr(0, comma)].push_back(line.substr(comma + 1));
  }
  return logins;
}

TEST(SampleSite, EveryLoginIsShownItsWholeListWithDescriptions) {
  const auto logins = logins_of_sample();
  ASSERT_GE(logins.size(), 30u);
  ASSERT_LE(logins.size(), 60u);
  // The tables are opened by bare name from the current directory, so this must stay in scope for
  // every run below.
  const test::InDirectory here(std::string(QUILAN_SOURCE_DIR) + "/examples");
  std::set<std::size_t> sizes;
  for (const auto& [login, queues] : logins) {
    VirtualConsole vc;
    vc.set_env("USER", login);
    // The key is queued before the run starts, so the menu finds Esc waiting and ends with 0.
    vc.type_ahead("{Esc}");
    ASSERT_EQ(run_menu(vc), 0) << login;
    std::vector<std::string> shown;
    // The run leaves its list in the shared printer_dir, so it must be read before the next
    // login's run.
    for (int n = 0; n < printer_dir.que_population; ++n) {
      shown.push_back(test::rtrim(printer_dir.display_line[n]));
      EXPECT_NE(test::rtrim(printer_dir.queue_mess[n]), "") << login << " " << shown.back();
    }
    EXPECT_EQ(shown, queues) << login;
    sizes.insert(queues.size());
  }
  EXPECT_EQ(logins.at("LAB7").size(), 3u);
  EXPECT_TRUE(sizes.count(60));
  EXPECT_TRUE(std::any_of(sizes.begin(), sizes.end(), [](auto n) { return n >= 9 && n <= 16; }));
  const auto& sixty = std::find_if(logins.begin(), logins.end(), [](const auto& l) {
                        return l.second.size() == 60;
                      })->second;
  // The set drops repeats, so 60 names left means the full list has no queue twice.
  EXPECT_EQ(std::set<std::string>(sixty.begin(), sixty.end()).size(), 60u);
}

}  // namespace
}  // namespace quilan
