// The one UTF-8 decoder: what is a character, and how much of what is none to pass over.
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace quilan {
namespace {

TEST(Utf8, DecodesStrictlyAndSaysHowManyBadBytesToPassOver) {
  constexpr char32_t kNone = 0xFFFFFFFF;
  const struct {
    std::string_view bytes;
    std::size_t length;
    char32_t point;  // kNone: no character
    bool cut_short;
  } cases[] = {
      {"A", 1, U'A', false},
      {{"\0", 1}, 1, 0, false},
      {"\x7f", 1, 0x7F, false},
      {"\xc2\x80", 2, 0x80, false},  // the least of each length, and the greatest
      {"\xdf\xbf", 2, 0x7FF, false},
      {"\xe0\xa0\x80", 3, 0x800, false},
      {"\xef\xbf\xbf", 3, 0xFFFF, false},
      {"\xf0\x90\x80\x80", 4, 0x10000, false},
      {"\xf4\x8f\xbf\xbf", 4, 0x10FFFF, false},
      {"\xed\x9f\xbf", 3, 0xD7FF, false},  // either side of the surrogates
      {"\xee\x80\x80", 3, 0xE000, false},
      {"\xe2\x82\xac!", 3, 0x20AC, false},  // what follows is not taken
      {"\xc0\xaf", 1, kNone, false},        // overlong forms
      {"\xc1\xbf", 1, kNone, false},
      {"\xe0\x9f\xbf", 1, kNone, false},
      {"\xf0\x8f\xbf\xbf", 1, kNone, false},
      {"\xed\xa0\x80", 1, kNone, false},      // a surrogate
      {"\xf4\x90\x80\x80", 1, kNone, false},  // past U+10FFFF
      {"\xf5\x80\x80\x80", 1, kNone, false},
      {"\xff", 1, kNone, false},
      {"\x80\x80", 1, kNone, false},  // a byte that only goes on a character
      {"\xe2\x82", 2, kNone, true},   // cut short, which more bytes may mend
      {"\xf0\x9f\x96", 3, kNone, true},
      {"\xc3", 1, kNone, true},
      {"", 0, kNone, true},
      {"\xe2\x82"
       "A",
       2, kNone, false},  // broken off: the start that was well formed is passed over
      {"\xf0\x9f\xc3\xa9", 2, kNone, false},
  };
  for (const auto& c : cases) {
    const Utf8Character got = decode_utf8(c.bytes);
    const int index = static_cast<int>(&c - cases);
    EXPECT_EQ(got.length, c.length) << "case " << index;
    EXPECT_EQ(got.point.value_or(kNone), c.point) << "case " << index;
    EXPECT_EQ(got.cut_short, c.cut_short) << "case " << index;
  }
}

TEST(Utf8, EveryCharacterEncodesAndDecodesBackWhole) {
  for (std::uint32_t n = 0; n <= 0x10FFFF; ++n) {
    if (n >= 0xD800 && n <= 0xDFFF) continue;
    const auto point = static_cast<char32_t>(n);
    std::string bytes;
    append_utf8(bytes, point);
    const Utf8Character got = decode_utf8(bytes);
    ASSERT_EQ(got.point, point) << std::hex << n;
    ASSERT_EQ(got.length, bytes.size()) << std::hex << n;
    const std::size_t expected = point < 0x80 ? 1 : point < 0x800 ? 2 : point < 0x10000 ? 3 : 4;
    ASSERT_EQ(bytes.size(), expected) << std::hex << n;
  }
}

}  // namespace
}  // namespace quilan
