// What each code page 437 byte is sent as: its UTF-8 glyph on a terminal that takes
// UTF-8; otherwise seven-bit bytes only, the box drawing through the terminal's alternate
// character set (acsc) and every other glyph as its nearest ASCII character or '?'.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace quilan {

struct TerminalCapabilities;

enum class TextEncoding { utf8, seven_bit };

struct Glyph {
  std::string bytes;
  bool alternate = false;  // sent between smacs and rmacs
  friend bool operator==(const Glyph&, const Glyph&) = default;
};

using GlyphTable = std::array<Glyph, 256>;

// What each of the 256 bytes is sent as, to this terminal in this encoding.
GlyphTable glyph_table(const TerminalCapabilities& caps, TextEncoding encoding);

// Whether the glyph shows as an empty cell, whose foreground nobody sees.
bool is_blank(const Glyph& glyph);

}  // namespace quilan
