// A menu that starts while quilan3-dir build replaces the tables reads whole tables: the
// old ones or the new ones, never part of one, and never fails to open them; and since
// queues.dbf is replaced first, every queue of a new printer.dbf has its description.
#include <gtest/gtest.h>

#include "app/startup.h"
#include "directory/directory_state.h"
#include "platform/virtual_console.h"
#include "tests/support/numbered.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/quilan3_dir/tool_run.h"

namespace quilan {
namespace {

// A site in two versions: LAB7 has three queues in A and four in B, after enough other
// logins that the tables take a while to write. Each version describes its own queues,
// with messages that tell the versions apart: the fourth has a row in B alone.
void write_version(const test::TempDir& sources, char version) {
  const int queues_of_lab7 = version == 'A' ? 3 : 4;
  std::string printers, queues;
  for (int login = 0; login < 400; ++login)
    for (int q = 1; q <= 3; ++q)
      printers += test::numbered("A", 1000 + login) + test::numbered(",Q", q) + "\n";
  for (int q = 1; q <= queues_of_lab7; ++q) {
    printers += test::numbered("LAB7,Q", q) + "\n";
    queues += test::numbered("Q", q) + ",L" + version + ",Version " + version + "\n";
  }
  sources.write(std::string("printers") + version + ".csv", printers);
  sources.write(std::string("queues") + version + ".csv", queues);
}

// One run of the menu for LAB7: a whole list of either version, each queue described by
// either version (the two tables may come from consecutive builds). Returns the number
// of queues listed.
int menu_run_lists_a_whole_version() {
  VirtualConsole vc;
  vc.set_env("USER", "LAB7");
  vc.type_ahead("{Esc}");
  EXPECT_EQ(run_menu(vc), 0);
  EXPECT_TRUE(printer_dir.que_population == 3 || printer_dir.que_population == 4)
      << printer_dir.que_population;
  for (int n = 0; n < printer_dir.que_population; ++n) {
    const std::string name = test::numbered("Q", n + 1);
    EXPECT_EQ(std::string(printer_dir.display_line[n]), name + std::string(19 - name.size(), ' '));
    const std::string mess = printer_dir.queue_mess[n];
    EXPECT_TRUE(mess == "LA    Version A" + std::string(21, ' ') ||
                mess == "LB    Version B" + std::string(21, ' '))
        << mess;
  }
  return printer_dir.que_population;
}

TEST(Race, AMenuStartingWhileBuildReplacesTheTablesReadsWholeTables) {
  test::TempDir sources, dir;
  write_version(sources, 'A');
  write_version(sources, 'B');
  const std::string out = dir.path().string();
  const auto build = [&](char version) {
    return std::vector<std::string>{test::tool_path(), "build",
                                    std::string("printers") + version + ".csv",
                                    std::string("queues") + version + ".csv", out};
  };
  const test::InDirectory here(dir.path());
  // Each round goes from A back to B, which adds a queue: menus run for as long as that
  // build runs (at most 2000 of them); one more after it has ended finds its tables.
  for (int round = 0; round < 12 && !::testing::Test::HasFailure(); ++round) {
    ASSERT_EQ(test::run_program(build('A'), sources.path().string()).status, 0);
    EXPECT_EQ(menu_run_lists_a_whole_version(), 3);
    test::Child builder(build('B'), sources.path().string());
    for (int run = 0; run < 2000 && builder.running(); ++run) menu_run_lists_a_whole_version();
    ASSERT_EQ(builder.finish(), 0);
    EXPECT_EQ(menu_run_lists_a_whole_version(), 4);
  }
}

}  // namespace
}  // namespace quilan
