// check's access: a table others cannot read, or a folder on its way they cannot enter
// or list, is warned of by its permissions, whoever runs the check (root reads anything).
#include "tools/quilan3_dir/check_access.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>

#include "tests/tools/quilan3_dir/check_run.h"
#include "tests/tools/quilan3_dir/tool_run.h"

namespace quilan::test {
namespace {

namespace fs = std::filesystem;

constexpr char kWarned[] = "the menu cannot open ";

TEST(CheckAccess, WarnsOfATableOrFolderThatOthersCannotRead) {
  struct Case {
    mode_t above, site, printer;
    const char* warning;  // the one warning of who may read; nullptr for none
  };
  const Case cases[] = {
      {0755, 0755, 0644, nullptr},
      {0711, 0755, 0644, nullptr},  // a folder above is entered, never listed
      {0755, 0755, 0640,
       "/site/printer.dbf: others cannot read it (mode 0640): the menu cannot open it for a user "
       "outside its owner and group\n"},
      {0755, 0751, 0644,
       "/site: others cannot list it (mode 0751): the menu cannot open the tables in it for a "
       "user outside its owner and group\n"},
      {0750, 0755, 0644,
       ": others cannot enter it (mode 0750): the menu cannot open the tables in it for a user "
       "outside its owner and group\n"},
  };
  for (const Case& c : cases) {
    TempDir above;
    write_tables(above, {{"LAB7", "Q1"}}, described({"Q1"}));
    const fs::path site = above / "site";
    fs::create_directory(site);
    for (const char* table : {"printer.dbf", "queues.dbf"}) fs::rename(above / table, site / table);
    ASSERT_EQ(chmod((site / "printer.dbf").c_str(), c.printer), 0);
    ASSERT_EQ(chmod((site / "queues.dbf").c_str(), 0644), 0);
    ASSERT_EQ(chmod(site.c_str(), c.site), 0);
    ASSERT_EQ(chmod(above.path().c_str(), c.above), 0);
    const auto checked = run_tool({"check", site.string()});
    const std::string& out = checked.out;
    if (!c.warning) {
      EXPECT_EQ(out.find(kWarned), std::string::npos) << out;
      continue;
    }
    EXPECT_EQ(checked.status, 0) << "a warning alone: " << out;
    const auto at = out.find(c.warning);
    ASSERT_NE(at, std::string::npos) << c.warning << "\nin:\n" << out;
    EXPECT_EQ(out.find(kWarned, at + std::strlen(c.warning)), std::string::npos) << "once:\n"
                                                                                 << out;
    const std::size_t line = out.rfind('\n', at) + 1;
    EXPECT_EQ(out.compare(line, 9, "warning: "), 0) << out;
  }
}

}  // namespace
}  // namespace quilan::test
