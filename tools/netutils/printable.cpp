/*
 * Masks text one decoded UTF-8 character at a time and prints the utilities' error line.
 */
#include "printable.h"

#include <cstdio>

#include "platform/terminal_text.h"
#include "platform/utf8.h"

namespace quilan::netutils {

std::string printable(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Character c = decode_utf8(text.substr(at));
    // A masked two-byte control becomes two question marks, so the length in bytes is kept.
    if (c.point && !is_terminal_control(*c.point))
      out += text.substr(at, c.length);
    else
      out.append(c.length, '?');
    at += c.length;
  }
  return out;
}

int fail(const char* program, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", program, message.c_str());
  return 1;
}

}  // namespace quilan::netutils
