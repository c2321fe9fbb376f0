/*
 * Checks which colour mode a terminal gets, and how the mono mode shows DOS attributes. The second
 * test stores cells in a ConsoleModel, lets a FrameWriter turn them into bytes, and replays those
 * in the emulator to compare the attribute runs read back.
 */
#include "platform/terminal/attribute_style.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "emulated_terminal.h"
#include "platform/terminal/capabilities.h"
#include "platform/terminal/frame_writer.h"

namespace quilan {
namespace {

using test::emulate;
using test::EmulatedScreen;
using test::put_cells;

constexpr TerminalSize kConsole{kColumns, kRows};

TEST(ColourModes, FollowTheTerminalAndNoColor) {
  EXPECT_EQ(colour_mode(load_capabilities("xterm-256color"), false), ColourMode::sixteen);
  EXPECT_EQ(colour_mode(load_capabilities("linux"), false), ColourMode::eight);
  EXPECT_EQ(colour_mode(load_capabilities("xterm-mono"), false), ColourMode::mono);
  // The second argument forces mono even on a terminal that would get sixteen colours.
  EXPECT_EQ(colour_mode(load_capabilities("xterm-256color"), true), ColourMode::mono);
}

TEST(Monochrome, EveryTextStandsOutByReverseBoldAndBlink) {
  struct Shown {
    std::uint8_t attr;
    const char* renditions;
  };
  // Neighbours differ, so that each pair of cells is a run of its own.
  const Shown kTable[] = {
      {0x07, "-"},  {0x1E, "B"}, {0x31, "R"}, {0x4F, "B"},  {0x71, "R"},
      {0xCF, "BK"}, {0x1F, "B"}, {0x70, "R"}, {0x3F, "RB"},
  };
  ConsoleModel m;
  // The entry's index sets its place: 0x4F, at index 3, fills columns 7 and 8.
  for (const Shown& s : kTable) put_cells(m, 1 + 2 * (&s - kTable), 1, "xy", s.attr);
  // The entry of a colour terminal has all three renditions (xterm-mono has no blink).
  FrameWriter writer(load_capabilities("xterm-256color"), ColourMode::mono);
  const EmulatedScreen shown = emulate(writer.frame(m), kConsole, "mono");
  std::string expected;
  for (const Shown& s : kTable) {
    const int at = 1 + 2 * static_cast<int>(&s - kTable);
    expected += std::to_string(at) + "-" + std::to_string(at + 1) + ":" + s.renditions + " ";
  }
  // Nine pairs take 18 columns; the untouched rest of the row is one plain run, 19 to 80.
  EXPECT_EQ(shown.attrs[0], expected + "19-80:-");
  EXPECT_EQ(shown.text[0], "xyxyxyxyxyxyxyxyxy");
}

}  // namespace
}  // namespace quilan
