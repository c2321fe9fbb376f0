// Text made safe for standard error.
#include "platform/terminal_text.h"

#include <gtest/gtest.h>

namespace quilan {
namespace {

TEST(TerminalText, ControlBytesButTheLineEndAreEscaped) {
  const struct {
    const char *text, *shown;
  } cases[] = {
      {"a\x1b]0;t\a\r\tb\x7f\n", "a\\x1B]0;t\\x07\\x0D\\x09b\\x7F\n"},
      {"caf\xC3\xA9 /srv/k \xE2\x82\xAC \xC4\x80", "caf\xC3\xA9 /srv/k \xE2\x82\xAC \xC4\x80"},
      {"caf\xE9 \xA0\xFF", "caf\xE9 \xA0\xFF"},  // eight-bit characters
      {"/k\x9B"
       "2J",
       "/k\\x9B2J"},  // the eight-bit CSI
      {"/k\xC2\x9B"
       "2J \xC2\x85",
       "/k\\xC2\\x9B2J \\xC2\\x85"},             // CSI and NEL as UTF-8 characters
      {"\xE2\x82", "\xE2\\x82"},                 // cut short: the eight-bit control
      {"\xE0\x80\x9B[2J", "\xE0\\x80\\x9B[2J"},  // an overlong Esc is no character
  };
  for (const auto& c : cases) EXPECT_EQ(shown_on_terminal(c.text), c.shown) << c.text;
}

}  // namespace
}  // namespace quilan
