/*
 * Runs four colour schemes on a virtual console and checks that each sets its own fixed attribute
 * byte.
 */
#include "ui/colours.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/support/bound_platform.h"

namespace quilan {
namespace {

using Toolkit = test::OnVirtualConsole;

TEST_F(Toolkit, SchemesGiveTheirAttributeWhateverWasActive) {
  struct Case {
    void (*scheme)();
    std::uint8_t attr;
  };
  // 0xCF, 0xFF and 0x8E have the top bit set and no expected value does, so a scheme that kept old
  // bits would fail.
  for (int before : {0x00, 0x07, 0xCF, 0xFF, 0x8E}) {
    for (const Case& c :
         {Case{rev_vid, 0x4F}, {norm_vid, 0x1E}, {mess_vid, 0x31}, {title_vid, 0x71}}) {
      vc.screen().set_attribute(static_cast<std::uint8_t>(before));
      c.scheme();
      EXPECT_EQ(vc.screen().attribute(), c.attr) << "before " << before;
    }
  }
}

}  // namespace
}  // namespace quilan
