#include "printable.h"

#include <cstdio>

namespace quilan::netutils {
namespace {

// Well-formed UTF-8 that shows a character: by lead byte, the sequence's length and the
// range of its second byte (which rules out overlong forms, surrogates, code points past
// U+10FFFF and the C1 controls U+0080 to U+009F).
struct Sequence {
  unsigned char lead_low, lead_high;
  std::size_t length;
  unsigned char second_low, second_high;
};
constexpr Sequence kSequences[] = {
    {0xC2, 0xC2, 2, 0xA0, 0xBF}, {0xC3, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF},
    {0xE1, 0xEC, 3, 0x80, 0xBF}, {0xED, 0xED, 3, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x80, 0xBF},
    {0xF0, 0xF0, 4, 0x90, 0xBF}, {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
};

// The length of the sequence that starts at `at`, or 0 when it is none of those.
std::size_t sequence_length(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  for (const Sequence& s : kSequences) {
    if (byte(at) < s.lead_low || byte(at) > s.lead_high) continue;
    if (at + s.length > text.size() || byte(at + 1) < s.second_low || byte(at + 1) > s.second_high)
      return 0;
    for (std::size_t i = 2; i < s.length; ++i)
      if ((byte(at + i) & 0xC0) != 0x80) return 0;
    return s.length;
  }
  return 0;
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
