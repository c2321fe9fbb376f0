// Code page 437 and Unicode: the glyph each byte shows, and the byte a typed character is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quilan {

// The glyph of a byte as the Linux console's code page 437 map gives it; byte 0 is a blank.
char32_t cp437_glyph(std::uint8_t byte);
// The byte whose glyph, or one of whose alternates, is this code point.
std::optional<std::uint8_t> cp437_byte(char32_t point);
void append_utf8(std::string& out, char32_t point);
// The number of bytes of a UTF-8 character from its first byte; 0 if none starts so.
std::size_t utf8_length(unsigned char lead);
// Takes the UTF-8 character at the front of `text` off it; a byte that begins no whole
// character is taken alone and gives nothing.
std::optional<char32_t> take_utf8(std::string_view& text);

}  // namespace quilan
