/*
 * Turns bytes into glyphs by indexing a table, and code points into bytes by searching its upper
 * half, then the alternates.
 */
#include "platform/cp437.h"

#include <algorithm>

namespace quilan {
namespace {
#include "platform/cp437_table.inc"
}  // namespace

char32_t cp437_glyph(std::uint8_t byte) {
  return byte == 0 ? U' ' : kGlyphs[byte];
}

std::optional<std::uint8_t> cp437_byte(char32_t point) {
  if (point >= 0x20 && point < 0x7F) return static_cast<std::uint8_t>(point);
  // Starts at 0x80, so the glyphs of control bytes are never matched.
  for (int b = 0x80; b < 0x100; ++b)
    if (kGlyphs[b] == point) return static_cast<std::uint8_t>(b);
  for (const auto& alt : kAlternates)
    if (alt.point == point && alt.byte >= 0x80) return alt.byte;
  return std::nullopt;
}

}  // namespace quilan
