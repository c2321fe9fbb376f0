#include "platform/terminal_text.h"

#include <cstdio>

#include "platform/cp437.h"

namespace quilan {
namespace {

// The C1 controls, U+0080 to U+009F, which a UTF-8 terminal obeys as an eight-bit one
// obeys the bytes 0x80 to 0x9F.
bool c1_character(std::string_view text) {
  return text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xC2 &&
         static_cast<unsigned char>(text[1]) < 0xA0 && static_cast<unsigned char>(text[1]) >= 0x80;
}

// The length of the UTF-8 character at the start of `text` when it is one and no C1
// control; else 0.
std::size_t character_length(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const std::size_t length = utf8_length(byte(0));
  if (length == 0 || length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if ((byte(i) & 0xC0) != 0x80) return 0;
  return c1_character(text) ? 0 : length;
}

bool control(unsigned char byte) {
  return (byte < 0x20 && byte != '\n') || (byte >= 0x7F && byte < 0xA0);
}

}  // namespace

std::string shown_on_terminal(std::string_view text) {
  std::string shown;
  for (std::size_t at = 0; at < text.size();) {
    if (const std::size_t length = character_length(text.substr(at))) {
      shown += text.substr(at, length);
      at += length;
      continue;
    }
    const auto byte = static_cast<unsigned char>(text[at++]);
    if (control(byte) || c1_character(text.substr(at - 1))) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      shown += escape;
    } else {
      shown += static_cast<char>(byte);
    }
  }
  return shown;
}

}  // namespace quilan
