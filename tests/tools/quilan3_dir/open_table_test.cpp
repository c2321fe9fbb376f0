// A table that cannot be opened: the message says why, as the system names the cause.
#include "tools/quilan3_dir/open_table.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/dbf_bytes.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/quilan3_dir/tool_run.h"

namespace quilan::test {
namespace {

namespace fs = std::filesystem;

// Both tables are missing at first, yet the whole of the error output is one line about
// printer.dbf.
TEST(OpenTable, SaysWhyATableCannotBeOpened) {
  TempDir dir;
  const auto missing = run_tool({"check", dir.path().string()});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "quilan3-dir: " + (dir / "printer.dbf").string() +
                             " cannot be read: no such file or directory\n");
  // A folder under the table's name does exist, and Linux lets a folder be opened for reading, so
  // this cause differs from a missing file.
  fs::create_directory(dir / "printer.dbf");
  const auto folder = run_tool({"dump", dir.path().string()});
  EXPECT_EQ(folder.status, 2);
  EXPECT_NE(folder.err.find("printer.dbf cannot be read: not a file\n"), std::string::npos)
      << folder.err;
}

// Root reads anything: the tool runs as nobody, from a folder nobody may enter.
TEST(OpenTable, SaysPermissionDeniedToAUserWhoMayNotReadTheTable) {
  if (geteuid() != 0 || !fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "needs root";
  TempDir dir, tool;
  // Mode 0705 lets user 65534 reach the tool and the tables, so the refusal comes from
  // printer.dbf's own mode.
  for (const TempDir* d : {&dir, &tool})
    fs::permissions(d->path(),
                    fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  fs::copy_file(tool_path(), tool / "quilan3-dir");
  // Both tables are good, which leaves the mode set below as the only cause of failure.
  dir.write("printer.dbf", printer_table({{"LAB7", "Q1"}}));
  dir.write("queues.dbf", queues_table({{"L", "x", "Q1"}}));
  ASSERT_EQ(chmod((dir / "printer.dbf").c_str(), 0600), 0);
  // The folders give their group nothing, so a process still in that group would be stopped there:
  // hence the new group and --clear-groups.
  const auto run =
      run_program({"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                   (tool / "quilan3-dir").string(), "check", dir.path().string()});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("printer.dbf cannot be read: permission denied\n"), std::string::npos)
      << run.err;
}

}  // namespace
}  // namespace quilan::test
