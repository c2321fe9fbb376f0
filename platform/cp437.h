// Code page 437 and Unicode: the glyph each byte shows, and the byte a typed character is.
#pragma once

#include <cstdint>
#include <optional>

namespace quilan {

// The glyph of a byte as the Linux console's code page 437 map gives it; byte 0 is a blank.
char32_t cp437_glyph(std::uint8_t byte);
// The byte whose glyph, or one of whose alternates, is this code point.
std::optional<std::uint8_t> cp437_byte(char32_t point);

}  // namespace quilan
