// The two orders the tables are sorted in.
#include "directory/orders.h"

#include <gtest/gtest.h>

namespace quilan {
namespace {

// The third argument is nine blanks: LAB7 plus nine is cut at 12 characters, the full field width,
// so the key can equal a stored login.
TEST(Orders, LoginsByByteValueWithAShortKeyStoppingAtItsEnd) {
  char key[kLoginWidth + 1];
  make_login_key(key, "LAB7", "         ");
  EXPECT_STREQ(key, "LAB7        ");
  EXPECT_EQ(compare_login("LAB7        ", key), 0);
  EXPECT_LT(compare_login("LAB6        ", key), 0);
  EXPECT_GT(compare_login("lab7        ", key), 0);
  // Read as a signed char, 0x80 would be negative and rank below the blank.
  EXPECT_GT(compare_login("LAB7\x80       ", key), 0) << "bytes compare unsigned";

  make_login_key(key, "ABCDEFGHIJKLMNOP", "         ");
  EXPECT_STREQ(key, "ABCDEFGHIJKL");
  // Two characters and nine blanks make 11, so the key ends where the field still has its twelfth
  // character; no stored login can equal it.
  make_login_key(key, "DO", "         ");
  EXPECT_STREQ(key, "DO         ");
  EXPECT_GT(compare_login("DO          ", key), 0) << "the key's end sorts before the blank";
  EXPECT_LT(compare_login("DN          ", key), 0);
}

TEST(Orders, NamesWithSmallLettersAsCapitals) {
  // Only neighbours are compared. "Ab_" before "A_B" holds because b ranks as B (0x42), below the
  // underscore (0x5F); as b (0x62) it would come after.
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
  // A shorter name that simply ended would rank below 0x1F; padded, its blank (0x20) ranks above.
  EXPECT_GT(compare_padded("AB", "AB\x1F", 4, NameOrder::login), 0) << "and after a control";
  EXPECT_EQ(compare_padded("ABX", "ABY", 2, NameOrder::login), 0);
  EXPECT_GT(compare_padded("A\x80", "A~", 2, NameOrder::login), 0) << "bytes compare unsigned";
  EXPECT_GT(compare_padded("[", "a", 1, NameOrder::queue), 0);
}

}  // namespace
}  // namespace quilan
