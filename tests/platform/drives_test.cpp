// The current drive from the current directory, and the directory each drive stands for.
#include "platform/drives.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/directory_run.h"
#include "tests/support/temp_dir.h"

namespace quilan {
namespace {

using test::ScopedEnv;
using test::TempDir;

TEST(Drives, TheCurrentDriveIsTheLongestMappedMatchElseC) {
  TempDir top;
  std::filesystem::create_directories(top / "net" / "users" / "lab7");
  std::filesystem::create_directories(top / "network");
  const std::string root = top.path().string();
  // Holds the 26 cleared variables until the test ends, so that no mapping from the environment
  // can match the directory.
  std::vector<ScopedEnv> cleared;
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    cleared.emplace_back(std::string("QUILAN_DRIVE_") + letter, std::nullopt);

  const test::InDirectory in(top / "net" / "users" / "lab7");
  // Drives count from A as 0, so 2 is C, the fallback when no mapping matches.
  EXPECT_EQ(mapped_current_drive(), 2);
  const ScopedEnv f("QUILAN_DRIVE_F", root + "/network");  // a longer name, not a parent
  EXPECT_EQ(mapped_current_drive(), 2);
  const ScopedEnv k("QUILAN_DRIVE_K", root + "/net");
  EXPECT_EQ(mapped_current_drive(), 10);
  // Deeper than K's directory, so H wins with 7. The trailing "/./" does not hinder the match, and
  // drive_directory gives it back unnormalized.
  const ScopedEnv h("QUILAN_DRIVE_H", root + "/net/users/./");
  EXPECT_EQ(mapped_current_drive(), 7);
  EXPECT_EQ(drive_directory('h'), root + "/net/users/./");
  EXPECT_EQ(drive_variable('h'), "QUILAN_DRIVE_H");
}

}  // namespace
}  // namespace quilan
