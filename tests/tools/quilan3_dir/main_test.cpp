// quilan3-dir's command line: its commands by name, its version, and the status of a
// command that cannot do its work.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/tools/quilan3_dir/tool_run.h"

namespace quilan {
namespace {

using test::run_tool;
using test::TempDir;

TEST(Tool, ExitStatusTwoWhenATableCannotBeReadOrTheCommandIsWrong) {
  TempDir empty;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"check", empty.path().string()},
        {"dump", empty.path().string()},
        {"build", "missing.csv", "missing.csv", empty.path().string()},
        {"frobnicate"},
        {"check", "--yaml"}}) {
    const auto run = run_tool(args);
    EXPECT_EQ(run.status, 2) << args[0] << run.err;
    EXPECT_NE(run.err, "") << args[0];
  }
}

TEST(Commands, VersionAndAnUnknownCommandByName) {
  const auto version = run_tool({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("quilan3-dir ", 0), 0u) << version.out;
  const auto unknown = run_tool({"frobnicate"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.err.rfind("quilan3-dir: 'frobnicate' is not a command\n", 0), 0u)
      << unknown.err;
}

}  // namespace
}  // namespace quilan
