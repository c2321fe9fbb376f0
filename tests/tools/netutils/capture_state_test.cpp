/*
 * Checks which path state_file derives from XDG_STATE_HOME and HOME, and which files load_record
 * takes for a record. A refused file gives an empty record, so the tests look at its queue and its
 * number of applied options.
 */
#include "tools/netutils/capture_state.h"

#include <gtest/gtest.h>
#include <limits.h>
#include <sys/stat.h>

#include <optional>

#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace quilan::netutils {
namespace {

using test::ScopedEnv;
using test::TempDir;

TEST(StateFile, OnlyFromAnAbsoluteFolderOfABoundedLength) {
  // The slash and PATH_MAX letters are too long for a path before anything is appended. An
  // overlong XDG_STATE_HOME gives no file even when HOME is usable, whereas a relative one falls
  // back to HOME.
  const std::string long_folder = "/" + std::string(PATH_MAX, 'd');
  const struct {
    std::optional<std::string> state, home;
    std::optional<std::string> file;
  } cases[] = {
      {"/s", "/h", "/s/quilan3/capture"},
      {"s", "/h", "/h/.local/state/quilan3/capture"},
      {std::nullopt, "/h", "/h/.local/state/quilan3/capture"},
      {"", "h", std::nullopt},  // from the current folder, which is the table folder
      {std::nullopt, "", std::nullopt},
      {std::nullopt, std::nullopt, std::nullopt},
      {long_folder, "/h", std::nullopt},
      {std::nullopt, long_folder, std::nullopt},
  };
  for (const auto& c : cases) {
    const ScopedEnv state("XDG_STATE_HOME", c.state), home("HOME", c.home);
    const auto file = state_file();
    EXPECT_EQ(file ? std::optional(file->string()) : std::nullopt, c.file) << "case " << &c - cases;
  }
}

TEST(StateFile, WhatIsNoRecordOfTheUtilitiesCountsAsNone) {
  const TempDir dir;
  const std::string record = "queue LAB7_DOT\napplied copies=2\nfile K:a.scr\n";
  // Newlines pad the record to exactly kMaxRecordBytes, which still loads; one byte more and the
  // whole file is refused.
  const std::string padded = record + std::string(kMaxRecordBytes - record.size(), '\n');
  dir.write("written", record);
  dir.write("at the bound", padded);
  dir.write("beyond the bound", padded + "\n");
  dir.write("one long line", "file " + std::string(kMaxRecordBytes, 'x'));
  std::filesystem::create_directory(dir / "a folder");
  ASSERT_EQ(mkfifo((dir / "a fifo").c_str(), 0600), 0);
  // This device never reaches an end and the FIFO above has no writer, so reading either like a
  // plain file could hang.
  std::filesystem::create_symlink("/dev/zero", dir / "a device");
  const struct {
    const char* name;
    const char* queue;
  } cases[] = {
      {"written", "LAB7_DOT"},  {"at the bound", "LAB7_DOT"},
      {"beyond the bound", ""}, {"one long line", ""},
      {"a folder", ""},         {"a fifo", ""},
      {"a device", ""},         {"missing", ""},
  };
  for (const auto& c : cases) {
    const CaptureRecord loaded = load_record(dir / c.name);
    EXPECT_EQ(loaded.queue, c.queue) << c.name;
    EXPECT_EQ(loaded.applied.size(), *c.queue ? 1u : 0u) << c.name;
  }
}

}  // namespace
}  // namespace quilan::netutils
