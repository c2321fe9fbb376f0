// A test on a virtual console bound as the platform, for the calls that draw or sound
// through it without a menu run around them.
#pragma once

#include <gtest/gtest.h>

#include "platform/conio.h"
#include "platform/virtual_console.h"

namespace quilan::test {

class OnVirtualConsole : public ::testing::Test {
 protected:
  OnVirtualConsole() { bind_platform(&vc); }
  ~OnVirtualConsole() override { bind_platform(nullptr); }
  const ConsoleModel& screen() { return vc.screen(); }
  VirtualConsole vc;
};

}  // namespace quilan::test
