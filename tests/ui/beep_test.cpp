/*
 * Checks beep2's tones, their order and the time they take on the virtual console.
 */
#include "ui/beep.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/bound_platform.h"

namespace quilan {
namespace {

using Toolkit = test::OnVirtualConsole;

TEST_F(Toolkit, Beep2PlaysFiveRisingTonesAndFallsSilent) {
  beep2();
  EXPECT_EQ(vc.tones(), (std::vector<Tone>{{440, 20}, {550, 20}, {660, 20}, {770, 20}, {880, 25}}));
  // 20 + 20 + 20 + 20 + 25 ms: no gap between tones.
  EXPECT_EQ(vc.now_ms(), 105u);
}

}  // namespace
}  // namespace quilan
