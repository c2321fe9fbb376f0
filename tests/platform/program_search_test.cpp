#include "platform/program_search.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/platform/command_run.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace quilan {
namespace {

using test::InDirectory;
using test::Outcome;
using test::plant;
using test::run;
using test::ScopedEnv;
using test::TempDir;

// The current folder, where the menu runs, is the table folder: a PATH entry that would
// mean it (empty, "." or relative) is passed over, and a program planted there never runs.
TEST(CommandRunner, PathEntriesThatNameTheCurrentFolderAreSkipped) {
  TempDir here;
  plant(here, "capture.exe");
  std::filesystem::create_directory(here / "bin");
  plant(here, "bin/capture.exe");
  InDirectory in_here(here.path());
  for (const char* path : {":/usr/bin:/bin", "/usr/bin:/bin:", "/usr/bin::/bin", ".:/usr/bin",
                           "/usr/bin:bin", "/usr/bin:./bin"}) {
    SCOPED_TRACE(path);
    ScopedEnv env("PATH", path);
    const Outcome o = run("capture.exe /sh");
    EXPECT_EQ(o.status, 127);
    EXPECT_EQ(o.err, "capture.exe: command not found\n");
    EXPECT_FALSE(std::filesystem::exists(here / "made"));
  }
}

// The first executable file along PATH runs; one that is not executable is passed over,
// and reported only when nothing further on can run.
TEST(CommandRunner, FirstExecutableAlongPath) {
  TempDir first, second, work;
  InDirectory in_work(work.path());
  first.write("tool", "#!/bin/sh\necho first\n");
  second.write("tool", "#!/bin/sh\necho second\n");
  const std::string both = first.path().string() + ":" + second.path().string();
  const struct {
    mode_t first_mode, second_mode;
    int status;
    std::string out, err;
  } cases[] = {
      {0755, 0755, 0, "first\n", ""},
      {0644, 0755, 0, "second\n", ""},
      {0644, 0644, 126, "", (first / "tool").string() + ": Permission denied\n"},
  };
  ScopedEnv env("PATH", both);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out + c.err);
    chmod((first / "tool").c_str(), c.first_mode);
    chmod((second / "tool").c_str(), c.second_mode);
    const Outcome o = run("tool");
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.out, c.out);
    EXPECT_EQ(o.err, c.err);
  }
}

}  // namespace
}  // namespace quilan
