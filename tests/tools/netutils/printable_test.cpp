/*
 * Expects well-formed text unchanged and one question mark for each refused byte, not for each
 * character: a three-byte surrogate gives three.
 */
#include "tools/netutils/printable.h"

#include <gtest/gtest.h>

namespace quilan::netutils {
namespace {

TEST(Printable, KeepsTextAndUtf8CharactersAndMarksEverythingElse) {
  // The literal with \x9b is split in two because its hex escape would otherwise take in the digit
  // 2 after it.
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"LAB7_DOT, room 1", "LAB7_DOT, room 1"},
      {"\x1b[2Jx\r\n\t\x7f", "?[2Jx????"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x96\xa8", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x96\xa8"},
      {"\xc2\x9b"
       "2J",
       "??2J"},                             // the C1 control sequence introducer
      {"\xc0\xaf \xe0\x80\xaf", "?? ???"},  // overlong forms of "/"
      {"\xed\xa0\x80", "???"},              // a surrogate
      {"\xf4\x90\x80\x80", "????"},         // past U+10FFFF
      {"\xe2\x82", "??"},                   // cut short
      {"\xa9\xff", "??"},
  };
  for (const auto& c : cases) EXPECT_EQ(printable(c.text), c.shown) << "case " << &c - cases;
}

}  // namespace
}  // namespace quilan::netutils
