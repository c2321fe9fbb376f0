/*
 * Expects notify_address to keep letters, digits and the marks . _ - ~ and to percent-encode other
 * bytes one by one: a newline becomes %0A and cannot begin a line of its own.
 */
#include "tools/netutils/capture_plan.h"

#include <gtest/gtest.h>

namespace quilan::netutils {
namespace {

TEST(NotifyAddress, IsAValidUriForAnyLogin) {
  const struct {
    const char* user;
    const char* address;
  } cases[] = {
      {"alice", "mailto:alice@localhost"},
      {"LAB7.a_b-c~d", "mailto:LAB7.a_b-c~d@localhost"},
      {"a b", "mailto:a%20b@localhost"},
      {"jos\xc3\xa9", "mailto:jos%C3%A9@localhost"},
      {"x\nDefault EVIL", "mailto:x%0ADefault%20EVIL@localhost"},
      {"a%b@c\"", "mailto:a%25b%40c%22@localhost"},
  };
  for (const auto& c : cases) EXPECT_EQ(notify_address(c.user), c.address) << c.user;
}

}  // namespace
}  // namespace quilan::netutils
