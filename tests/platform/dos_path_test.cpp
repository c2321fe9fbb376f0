// DOS names through the drive map, matched without regard to case.
#include "platform/dos_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace quilan {
namespace {

using test::ScopedEnv;
using test::TempDir;

// Matched parts of a path take the spelling on disk and the rest stays as typed, so SHARED becomes
// Shared while missing.dbf is kept. The table gives each DOS name with its resolved path and the
// path reported as tried.
TEST(DosPath, ResolvesThroughTheDriveMapWithoutRegardToCase) {
  TempDir share;
  std::filesystem::create_directories(share / "Shared" / "PRNTR");
  share.write("Shared/PRNTR/PRNTR.DBF", "");
  share.write("Shared/PRNTR/queues.dbf", "");
  // Differs from queues.dbf in case alone, so the test needs a file system that tells the two
  // apart.
  share.write("Shared/PRNTR/Queues.DBF", "");
  const std::string root = share.path().string();
  const ScopedEnv k("QUILAN_DRIVE_K", root);
  // Unset here, so that a mapping inherited from the environment cannot give J a directory.
  const ScopedEnv j("QUILAN_DRIVE_J", std::nullopt);
  const ScopedEnv m("QUILAN_DRIVE_M", root + "/nowhere");

  // The path a name resolves to, and the path a message names as tried for it.
  const struct {
    const char* dos;
    // An empty resolved means no file was found; an empty tried means the drive gave no directory
    // to look in at all. A bare "k:" has a tried path, its root, yet resolves to nothing.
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

  // A name without a drive is looked up in the directory passed as second argument, again without
  // regard to case.
  EXPECT_EQ(resolve_dos_path("prntr.dbf", root + "/Shared/PRNTR"),
            root + "/Shared/PRNTR/PRNTR.DBF");
}

TEST(DosPath, NamesWithoutADriveAreLookedUpInTheCurrentDirectory) {
  TempDir here;
  here.write("PRINTER.DBF", "");
  // Must come before current_path() is read below, since the expected full names are built from
  // it.
  const test::InDirectory in(here.path());
  EXPECT_EQ(resolve_dos_path("printer.dbf"), "./PRINTER.DBF");
  EXPECT_EQ(resolve_dos_path("queues.dbf"), std::nullopt);
  // Messages name them in full.
  const auto cwd = std::filesystem::current_path();
  EXPECT_EQ(dos_path_tried("printer.dbf"), (cwd / "PRINTER.DBF").string());
  // No such file exists, so the name is reported as typed, under the current directory.
  EXPECT_EQ(dos_path_tried("queues.dbf"), (cwd / "queues.dbf").string());
}

}  // namespace
}  // namespace quilan
