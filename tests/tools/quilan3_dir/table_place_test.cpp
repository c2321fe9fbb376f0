#include "tools/quilan3_dir/table_place.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/quilan3_dir/tool_run.h"

namespace quilan {
namespace {

namespace fs = std::filesystem;
using test::run_tool;
using test::TempDir;

// With no folder named, check and dump take the tables the menu opens: the current
// directory's, else drive K:'s, which build --drive-layout lays out.
TEST(Place, CheckFindsTheTablesWhereTheMenuFindsThem) {
  TempDir sources, drive, elsewhere;
  sources.write("p.csv", "LAB7,Q1\n");
  sources.write("q.csv", "Q1,L,x\n");
  const auto built = run_tool({"build", "--drive-layout", "p.csv", "q.csv", drive.path().string()},
                              sources.path().string());
  ASSERT_EQ(built.status, 0) << built.err;
  EXPECT_TRUE(fs::exists(drive / "shared/prntr/prntr.dbf"));
  EXPECT_TRUE(fs::exists(drive / "shared/prntr/queues.dbf"));
  {
    const test::ScopedEnv unmapped("QUILAN_DRIVE_K", std::nullopt);
    const auto unfound = run_tool({"check"}, elsewhere.path().string());
    EXPECT_EQ(unfound.status, 2);
    EXPECT_EQ(
        unfound.err,
        "quilan3-dir: k:\\shared\\prntr\\prntr.dbf cannot be read: QUILAN_DRIVE_K is not set\n");
  }
  const test::ScopedEnv mapped("QUILAN_DRIVE_K", drive.path().string());
  const auto checked = run_tool({"check"}, elsewhere.path().string());
  EXPECT_EQ(checked.status, 0) << checked.err << checked.out;
  EXPECT_NE(checked.out.find("LAB7: ALL (1 queue)"), std::string::npos) << checked.out;
  // A rebuild with no folder named replaces drive K:'s tables.
  sources.write("p.csv", "LAB7,Q1\nZED,Q1\n");
  ASSERT_EQ(run_tool({"build", (sources / "p.csv").string(), (sources / "q.csv").string()},
                     elsewhere.path().string())
                .status,
            0);
  EXPECT_TRUE(fs::is_empty(elsewhere.path()));
  EXPECT_NE(run_tool({"dump", "--printers"}, elsewhere.path().string()).out.find("ZED,Q1"),
            std::string::npos);
}

}  // namespace
}  // namespace quilan
