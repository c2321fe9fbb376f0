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
  for (int b = 0x80; b < 0x100; ++b)
    if (kGlyphs[b] == point) return static_cast<std::uint8_t>(b);
  for (const auto& alt : kAlternates)
    if (alt.point == point && alt.byte >= 0x80) return alt.byte;
  return std::nullopt;
}

void append_utf8(std::string& out, char32_t p) {
  if (p < 0x80) {
    out += static_cast<char>(p);
  } else if (p < 0x800) {
    out += static_cast<char>(0xC0 | (p >> 6));
    out += static_cast<char>(0x80 | (p & 0x3F));
  } else if (p < 0x10000) {
    out += static_cast<char>(0xE0 | (p >> 12));
    out += static_cast<char>(0x80 | ((p >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (p & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (p >> 18));
    out += static_cast<char>(0x80 | ((p >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((p >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (p & 0x3F));
  }
}

std::size_t utf8_length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

std::optional<char32_t> take_utf8(std::string_view& text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t length = lead < 0x80 ? 1 : utf8_length(lead);
  char32_t point = length > 1 ? lead & (0x7F >> length) : lead;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
    if ((next & 0xC0) != 0x80) {
      text.remove_prefix(1);
      return std::nullopt;
    }
    point = (point << 6) | (next & 0x3F);
  }
  text.remove_prefix(length == 0 ? 1 : length);
  if (length == 0) return std::nullopt;
  return point;
}

}  // namespace quilan
