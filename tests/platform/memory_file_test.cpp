#include "platform/memory_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace quilan {
namespace {

std::string read_whole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Every reader opens the file at its start and reads all of it, however large, and the
// file is gone with the object.
TEST(MemoryFile, EachOpenReadsEveryByteAndNothingOutlivesIt) {
  std::string large;
  for (int i = 0; large.size() < (1u << 20); ++i)
    large += "LAB" + std::to_string(i) + std::string(",Q\0\n", 4);
  for (const std::string& bytes : {std::string(), std::string("LAB7,Q1\n"), large}) {
    std::string path;
    {
      const MemoryFile file("printers.csv", bytes);
      ASSERT_TRUE(file.ok());
      path = file.path();
      EXPECT_EQ(read_whole(path), bytes);
      EXPECT_EQ(read_whole(path), bytes) << "a second reader starts again at the start";
    }
    EXPECT_FALSE(std::filesystem::exists(path));
  }
}

}  // namespace
}  // namespace quilan
