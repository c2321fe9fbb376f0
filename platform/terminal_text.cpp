#include "platform/terminal_text.h"

#include <cstdio>

#include "platform/utf8.h"

namespace quilan {

std::string shown_on_terminal(std::string_view text) {
  std::string shown;
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Character c = decode_utf8(text.substr(at));
    const std::string_view bytes = text.substr(at, c.length);
    at += c.length;
    if (c.point == U'\n' || (c.point && !is_terminal_control(*c.point))) {
      shown += bytes;
      continue;
    }
    // A control character goes out escaped whole; bytes that are no UTF-8 are of an
    // eight-bit set, where only the controls among them are.
    for (const char ch : bytes) {
      const auto byte = static_cast<unsigned char>(ch);
      shown += c.point || is_terminal_control(byte) ? escaped_byte(byte) : std::string(1, ch);
    }
  }
  return shown;
}

std::string escaped_byte(unsigned char byte) {
  char escape[5];
  std::snprintf(escape, sizeof escape, "\\x%02X", byte);
  return escape;
}

bool is_terminal_control(char32_t point) {
  return point < 0x20 || (point >= 0x7F && point < 0xA0);
}

}  // namespace quilan
