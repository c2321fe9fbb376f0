// The start estimate's table and the two orders the tables are sorted in.
#include "directory/orders.h"

#include <gtest/gtest.h>

#include "directory/estimate.h"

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

TEST(Orders, LoginsByByteValueWithAShortKeyStoppingAtItsEnd) {
  char key[kLoginWidth + 1];
  make_login_key(key, "LAB7", "         ");
  EXPECT_STREQ(key, "LAB7        ");
  EXPECT_EQ(compare_login("LAB7        ", key), 0);
  EXPECT_LT(compare_login("LAB6        ", key), 0);
  EXPECT_GT(compare_login("lab7        ", key), 0);
  EXPECT_GT(compare_login("LAB7\x80       ", key), 0) << "bytes compare unsigned";

  make_login_key(key, "ABCDEFGHIJKLMNOP", "         ");
  EXPECT_STREQ(key, "ABCDEFGHIJKL");
  make_login_key(key, "DO", "         ");
  EXPECT_STREQ(key, "DO         ");
  EXPECT_GT(compare_login("DO          ", key), 0) << "the key's end sorts before the blank";
  EXPECT_LT(compare_login("DN          ", key), 0);
}

TEST(Orders, NamesWithSmallLettersAsCapitals) {
  const char* ascending[] = {"A B", "A1", "AB", "Ab_", "A_B", "A\x80"};
  for (std::size_t i = 0; i + 1 < std::size(ascending); ++i)
    EXPECT_LT(compare_names(ascending[i], ascending[i + 1], 3), 0) << ascending[i];
  EXPECT_EQ(compare_names("lab7_dot", "LAB7_DOT", 8), 0);
  EXPECT_EQ(compare_names("ABX", "ABY", 2), 0);
  EXPECT_GT(compare_names("[", "a", 1), 0) << "a small letter ranks as its capital, below [";
}

// Names shorter than their fields compare as if padded with blanks, in either order.
TEST(Orders, PaddedNamesAsTheirFields) {
  EXPECT_EQ(compare_padded("lab7", "LAB7  ", 6, NameOrder::queue), 0);
  EXPECT_GT(compare_padded("lab7", "LAB7", 6, NameOrder::login), 0);
  EXPECT_LT(compare_padded("AB", "AB!", 4, NameOrder::queue), 0) << "the blank sorts before !";
  EXPECT_GT(compare_padded("AB", "AB\x1F", 4, NameOrder::login), 0) << "and after a control";
  EXPECT_EQ(compare_padded("ABX", "ABY", 2, NameOrder::login), 0);
  EXPECT_GT(compare_padded("A\x80", "A~", 2, NameOrder::login), 0) << "bytes compare unsigned";
  EXPECT_GT(compare_padded("[", "a", 1, NameOrder::queue), 0);
}

}  // namespace
}  // namespace quilan
