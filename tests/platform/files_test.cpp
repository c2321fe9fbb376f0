// Table files: the deny-write sharing of an open table, and its size taken at the open.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/dbf_bytes.h"
#include "tests/support/temp_dir.h"
#include "tests/support/write_lock_holder.h"

namespace quilan {
namespace {

using test::WriteLockHolder;

const std::vector<std::pair<std::string, std::vector<std::string>>> kSite = {
    {"LAB7", {"LAB7_LASER", "LAB7_DOT", "LAB7_COLOR"}}};

class Tables : public ::testing::Test {
 protected:
  Tables() : here(dir.path()) {}
  test::TempDir dir;
  test::InDirectory here;
};

// Deny-write: while a table is open, another program cannot take a write lock on it.
TEST_F(Tables, AnOpenTableKeepsWritersOut) {
  test::write_site(dir.path(), kSite);
  const int handle = open_table("printer.dbf");
  ASSERT_GE(handle, 0);
  EXPECT_FALSE(WriteLockHolder(dir / "printer.dbf").locked());
  close_table(handle);
  EXPECT_TRUE(WriteLockHolder(dir / "printer.dbf").locked());
}

// What another program appends after the open is never read: a table that keeps growing
// cannot hold a scan of it.
TEST_F(Tables, AreReadAsLongAsTheyWereWhenOpened) {
  dir.write("queues.dbf", "0123456789");
  const int handle = open_table("queues.dbf");
  ASSERT_GE(handle, 0);
  { std::ofstream(dir / "queues.dbf", std::ios::app) << std::string(100000, 'x'); }
  char bytes[64];
  EXPECT_EQ(read_table(handle, bytes, sizeof bytes), 10u);
  EXPECT_TRUE(table_at_end(handle));
  seek_table(handle, 5);
  EXPECT_EQ(read_table(handle, bytes, sizeof bytes), 5u);
  EXPECT_EQ(table_size(handle), 10);
  close_table(handle);
}

}  // namespace
}  // namespace quilan
