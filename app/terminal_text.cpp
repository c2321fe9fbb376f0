/*
 * Escapes text byte by byte, passing UTF-8 sequences through unchanged.
 */
#include "app/terminal_text.h"

#include <cstdio>

namespace quilan {

std::string shown_on_terminal(std::string_view text) {
  std::string shown;
  for (const char ch : text) {
    // Where char is signed, bytes from 0x80 up would otherwise test below 0x20.
    const auto byte = static_cast<unsigned char>(ch);
    if ((byte < 0x20 && byte != '\n') || byte == 0x7F) {
      // Four characters and the null: ESC gives \x1B.
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      shown += escape;
    } else {
      shown += ch;
    }
  }
  return shown;
}

}  // namespace quilan
