#include "printable.h"

#include <cstdio>

namespace quilan::netutils {
namespace {

// The length of the UTF-8 sequence that starts at `at`, or 0 when it is not one that
// shows a character (a stray or overlong byte, a C1 control).
std::size_t sequence_length(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned lead = byte(at);
  const std::size_t length = lead >= 0xF0 && lead <= 0xF4   ? 4
                             : lead >= 0xE0                 ? 3
                             : lead >= 0xC2 && lead <= 0xDF ? 2
                                                            : 0;
  if (length == 0 || at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
  if (lead == 0xC2 && byte(at + 1) < 0xA0) return 0;  // C1 controls
  if ((lead == 0xE0 && byte(at + 1) < 0xA0) || (lead == 0xF0 && byte(at + 1) < 0x90)) return 0;
  return length;
}

}  // namespace

std::string printable(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const unsigned char ch = static_cast<unsigned char>(text[at]);
    if (ch >= 0x20 && ch < 0x7F) {
      out += static_cast<char>(ch);
      ++at;
    } else if (const std::size_t length = ch >= 0x80 ? sequence_length(text, at) : 0) {
      out += text.substr(at, length);
      at += length;
    } else {
      out += '?';
      ++at;
    }
  }
  return out;
}

int fail(const char* program, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", program, message.c_str());
  return 1;
}

}  // namespace quilan::netutils
