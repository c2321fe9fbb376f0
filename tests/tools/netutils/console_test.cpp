/*
 * Builds destinations with CUPS options and compares the words queue_state gives for them. Here 3,
 * 4 and 5 name states, while absent, empty, malformed or huge values read as unknown.
 */
#include "tools/netutils/console.h"

#include <gtest/gtest.h>

namespace quilan::netutils {
namespace {

TEST(QueueState, InWordsWhateverTheServerSent) {
  const struct {
    const char *state, *accepting, *words;
  } cases[] = {
      {"3", "true", "idle"},
      {"5", "false", "stopped, refusing jobs"},
      {"4", nullptr, "printing"},
      {nullptr, nullptr, "unknown"},
      {"", nullptr, "unknown"},
      {"9", nullptr, "unknown"},
      {"idle", nullptr, "unknown"},
      {"3x", nullptr, "unknown"},
      {"99999999999999999999", nullptr, "unknown"},
  };
  for (const auto& c : cases) {
    cups_dest_t dest{};
    // cupsAddOption returns the new count and may move the array, so both go on to the next call
    // and to cupsFreeOptions.
    if (c.state) dest.num_options = cupsAddOption("printer-state", c.state, 0, &dest.options);
    if (c.accepting)
      dest.num_options =
          cupsAddOption("printer-is-accepting-jobs", c.accepting, dest.num_options, &dest.options);
    EXPECT_EQ(queue_state(dest), c.words) << (c.state ? c.state : "(none)");
    cupsFreeOptions(dest.num_options, dest.options);
  }
}

}  // namespace
}  // namespace quilan::netutils
