/*
 * Checks the seven-bit glyph table of four terminals: each of the 256 bytes must map to one
 * printable ASCII byte, with a flag that selects the alternate character set for box lines.
 */
#include "platform/terminal/glyph_table.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/terminal/capabilities.h"

namespace quilan {
namespace {

TEST(Glyphs, InSevenBitsAreOnePrintableAsciiByteAndBoxesUseTheAlternateSet) {
  for (const char* term : {"vt100", "linux", "xterm-256color", "ansi"}) {
    const TerminalCapabilities caps = load_capabilities(term);
    const GlyphTable glyphs = glyph_table(caps, TextEncoding::seven_bit);
    for (int b = 0; b < 256; ++b) {
      // A fatal check, because the lines below read the first byte and an empty string has none.
      ASSERT_EQ(glyphs[b].bytes.size(), 1u) << term << " " << b;
      EXPECT_GE(glyphs[b].bytes[0], 0x20) << term << " " << b;
      EXPECT_LT(glyphs[b].bytes[0], 0x7F) << term << " " << b;
    }
    // ansi's alternate set is the PC's own eight-bit one: its boxes become ASCII.
    const bool lines = std::string(term) != "ansi";
    // In the alternate set l, q and x draw a corner, a horizontal and a vertical line.
    EXPECT_EQ(glyphs[0xC9], (Glyph{lines ? "l" : "+", lines}));
    EXPECT_EQ(glyphs[0xCD], (Glyph{lines ? "q" : "-", lines}));
    EXPECT_EQ(glyphs[0xB3], (Glyph{lines ? "x" : "|", lines}));
    EXPECT_EQ(glyphs[0x82], (Glyph{"e", false}));
    EXPECT_EQ(glyphs['A'], (Glyph{"A", false}));
    EXPECT_EQ(glyphs[0x1B], (Glyph{"<", false})) << "Esc shows as its arrow";
  }
}

}  // namespace
}  // namespace quilan
