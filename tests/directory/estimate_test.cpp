// The start estimate's table: the row a login's rows are looked for from, by its initial.
#include "directory/estimate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace quilan {
namespace {

TEST(Estimate, RowsOfATableOf100ByInitial) {
  const std::pair<const char*, std::uint64_t> cases[] = {
      {"AB", 0},   {"C", 8},  {"DE", 16}, {"FG", 24}, {"HI", 32},  {"JK", 40},   {"L", 48},
      {"M", 54},   {"N", 56}, {"OP", 63}, {"QR", 64}, {"STU", 72}, {"V", 80},    {"W", 88},
      {"XYZ", 72}, {"a", 72}, {"z", 72},  {"0", 72},  {" ", 72},   {"\x80", 72}, {"\xFF", 72}};
  for (const auto& [initials, row] : cases) {
    for (const char* c = initials; *c; ++c) {
      const auto initial = static_cast<unsigned char>(*c);
      EXPECT_EQ(estimated_row(initial, 100), row) << *c;
      EXPECT_EQ(estimate_bytes(initial, 100), row * 40) << *c;
    }
  }
  EXPECT_EQ(estimated_row('\0', 100), 72u);
}

TEST(Estimate, DividesFirstAndWrapsIn32Bits) {
  EXPECT_EQ(estimated_row('W', 23), 11u);  // 23 / 12 first: one twelfth, not 23 * 11 / 12
  EXPECT_EQ(estimate_bytes('L', 0xFFFFFFFFu), 0xFFFFFFB0u);
  EXPECT_EQ(estimated_row('L', 0xFFFFFFFFu), 357913941ull * 6);
}

}  // namespace
}  // namespace quilan
