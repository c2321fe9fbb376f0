// DOS names through the drive map, and the current drive from the current directory.
#include "platform/drives.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dos_path.h"
#include "tests/support/directory_run.h"
#include "tests/support/temp_dir.h"

namespace quilan {
namespace {

using test::ScopedEnv;
using test::TempDir;

TEST(DosPath, ResolvesThroughTheDriveMapWithoutRegardToCase) {
  TempDir share;
  std::filesystem::create_directories(share / "Shared" / "PRNTR");
  share.write("Shared/PRNTR/PRNTR.DBF", "");
  share.write("Shared/PRNTR/queues.dbf", "");
  share.write("Shared/PRNTR/Queues.DBF", "");
  const std::string root = share.path().string();
  const ScopedEnv k("QUILAN_DRIVE_K", root);
  const ScopedEnv j("QUILAN_DRIVE_J", std::nullopt);
  const ScopedEnv m("QUILAN_DRIVE_M", root + "/nowhere");

  // The path a name resolves to, and the path a message names as tried for it.
  const struct {
    const char* dos;
    std::optional<std::string> resolved, tried;
  } cases[] = {
      {"k:\\shared\\prntr\\prntr.dbf", root + "/Shared/PRNTR/PRNTR.DBF",
       root + "/Shared/PRNTR/PRNTR.DBF"},
      {"K:\\SHARED\\PRNTR\\PRNTR.DBF", root + "/Shared/PRNTR/PRNTR.DBF",
       root + "/Shared/PRNTR/PRNTR.DBF"},
      {"k:/shared/prntr/prntr.dbf", root + "/Shared/PRNTR/PRNTR.DBF",
       root + "/Shared/PRNTR/PRNTR.DBF"},
      {"k:\\shared\\prntr\\queues.dbf", root + "/Shared/PRNTR/queues.dbf",
       root + "/Shared/PRNTR/queues.dbf"},  // spelt so
      {"k:\\shared\\prntr\\QUEUES.dbf", root + "/Shared/PRNTR/Queues.DBF",
       root + "/Shared/PRNTR/Queues.DBF"},  // first in order
      {"k:\\shared\\prntr\\missing.dbf", std::nullopt, root + "/Shared/PRNTR/missing.dbf"},
      {"k:\\shared\\nothing\\prntr.dbf", std::nullopt, root + "/Shared/nothing/prntr.dbf"},
      {"j:\\shared\\prntr\\prntr.dbf", std::nullopt, std::nullopt},  // not mapped
      {"m:\\prntr.dbf", std::nullopt, root + "/nowhere/prntr.dbf"},  // mapped to nothing
      {"1:\\prntr.dbf", std::nullopt, std::nullopt},
      {"k:", std::nullopt, root},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(resolve_dos_path(c.dos), c.resolved) << c.dos;
    EXPECT_EQ(dos_path_tried(c.dos), c.tried) << c.dos;
  }

  EXPECT_EQ(resolve_dos_path("prntr.dbf", root + "/Shared/PRNTR"),
            root + "/Shared/PRNTR/PRNTR.DBF");
}

TEST(DosPath, NamesWithoutADriveAreLookedUpInTheCurrentDirectory) {
  TempDir here;
  here.write("PRINTER.DBF", "");
  const test::InDirectory in(here.path());
  EXPECT_EQ(resolve_dos_path("printer.dbf"), "./PRINTER.DBF");
  EXPECT_EQ(resolve_dos_path("queues.dbf"), std::nullopt);
  // Messages name them in full.
  const auto cwd = std::filesystem::current_path();
  EXPECT_EQ(dos_path_tried("printer.dbf"), (cwd / "PRINTER.DBF").string());
  EXPECT_EQ(dos_path_tried("queues.dbf"), (cwd / "queues.dbf").string());
}

TEST(Drives, TheCurrentDriveIsTheLongestMappedMatchElseC) {
  TempDir top;
  std::filesystem::create_directories(top / "net" / "users" / "lab7");
  std::filesystem::create_directories(top / "network");
  const std::string root = top.path().string();
  std::vector<ScopedEnv> cleared;
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    cleared.emplace_back(std::string("QUILAN_DRIVE_") + letter, std::nullopt);

  const test::InDirectory in(top / "net" / "users" / "lab7");
  EXPECT_EQ(mapped_current_drive(), 2);
  const ScopedEnv f("QUILAN_DRIVE_F", root + "/network");  // a longer name, not a parent
  EXPECT_EQ(mapped_current_drive(), 2);
  const ScopedEnv k("QUILAN_DRIVE_K", root + "/net");
  EXPECT_EQ(mapped_current_drive(), 10);
  const ScopedEnv h("QUILAN_DRIVE_H", root + "/net/users/./");
  EXPECT_EQ(mapped_current_drive(), 7);
  EXPECT_EQ(drive_directory('h'), root + "/net/users/./");
  EXPECT_EQ(drive_variable('h'), "QUILAN_DRIVE_H");
}

}  // namespace
}  // namespace quilan
