#include "platform/terminal/terminfo_string.h"

#include <cctype>

namespace quilan {
namespace {

struct PaddingMark {
  std::size_t length = 0;  // of the whole mark, "$<" to ">"; 0 when malformed
  int tenths_ms = 0;
  bool per_line = false, mandatory = false;
};

// Reads "$<" digits ["." digit] {"*" | "/"} ">" at the start of `s`.
PaddingMark read_mark(std::string_view s) {
  PaddingMark mark;
  std::size_t i = 2;
  bool digits = false;
  for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i, digits = true)
    mark.tenths_ms = mark.tenths_ms * 10 + (s[i] - '0');
  mark.tenths_ms *= 10;
  if (i < s.size() && s[i] == '.') {
    ++i;
    if (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
      mark.tenths_ms += s[i] - '0';
      digits = true;
      ++i;
    }
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
  }
  for (; i < s.size() && (s[i] == '*' || s[i] == '/'); ++i)
    (s[i] == '*' ? mark.per_line : mark.mandatory) = true;
  if (!digits || i >= s.size() || s[i] != '>') return {};
  mark.length = i + 1;
  return mark;
}

// The pad characters that fill the delay at the line's speed: one character is ten bits.
std::string pad_for(const PaddingMark& mark, const Padding& padding, int affected_lines) {
  const bool wanted = mark.mandatory || (!padding.xon && padding.padding_baud > 0 &&
                                         padding.baud >= padding.padding_baud);
  // Without a pad character the delay would be a pause in writing, which a frame (bytes,
  // written at once) cannot hold; the terminals that say npc need none.
  if (!wanted || !padding.filler || padding.baud <= 0) return {};
  const long tenths = static_cast<long>(mark.tenths_ms) * (mark.per_line ? affected_lines : 1);
  const long chars = (tenths * (padding.baud / 10) + 5000) / 10000;
  return std::string(static_cast<std::size_t>(chars), *padding.filler);
}

constexpr struct {
  speed_t code;
  int baud;
} kSpeeds[] = {
    {B50, 50},       {B75, 75},         {B110, 110},       {B134, 134},     {B150, 150},
    {B200, 200},     {B300, 300},       {B600, 600},       {B1200, 1200},   {B1800, 1800},
    {B2400, 2400},   {B4800, 4800},     {B9600, 9600},     {B19200, 19200}, {B38400, 38400},
    {B57600, 57600}, {B115200, 115200}, {B230400, 230400},
};

}  // namespace

int line_speed(speed_t speed) {
  for (const auto& s : kSpeeds)
    if (s.code == speed) return s.baud;
  return 0;
}

std::string apply_padding(std::string_view s, const Padding& padding, int affected_lines) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    const PaddingMark mark = s.compare(i, 2, "$<") == 0 ? read_mark(s.substr(i)) : PaddingMark{};
    if (mark.length == 0) {
      out += s[i++];
      continue;
    }
    out += pad_for(mark, padding, affected_lines);
    i += mark.length;
  }
  return out;
}

}  // namespace quilan
