/*
 * Checks that terminal entries load with padding marks removed, and that unknown names throw.
 */
#include "platform/terminal/capabilities.h"

#include <gtest/gtest.h>

#include <string>

namespace quilan {
namespace {

TEST(Capabilities, AnUnknownTerminalIsAClearError) {
  EXPECT_THROW(load_capabilities("no-such-terminal"), TerminalError);
  EXPECT_THROW(load_capabilities(""), TerminalError);
}

TEST(Capabilities, OfAPaddedEntryHoldNoPaddingMarks) {
  const TerminalCapabilities vt100 = load_capabilities("vt100", 38400);
  for (const std::string* s :
       {&vt100.clear, &vt100.sgr0, &vt100.el, &vt100.bold, &vt100.rev, &vt100.cuf1, &vt100.cuu1})
    EXPECT_EQ(s->find("$<"), std::string::npos) << *s;
  // cup takes the row and column counted from 0, while the sequence counts from 1: 4 and 9 become
  // 5;10.
  EXPECT_EQ(expand(vt100, vt100.cup, 4, 9), "\x1b[5;10H");
}

}  // namespace
}  // namespace quilan
