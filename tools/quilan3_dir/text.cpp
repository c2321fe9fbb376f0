#include "tools/quilan3_dir/text.h"

#include <cstdio>

#include "platform/cp437.h"

namespace quilan::dirtool {
namespace {

bool is_control(unsigned char byte) {
  return byte < 0x20 || byte == 0x7F;
}

std::string hex_escape(unsigned char byte, const char* format) {
  char text[8];
  std::snprintf(text, sizeof text, format, byte);
  return text;
}

}  // namespace

std::string field_text(const char* bytes, std::size_t width) {
  std::size_t length = width;
  while (length > 0 && bytes[length - 1] == ' ') --length;
  return std::string(bytes, length);
}

std::string shown(std::string_view bytes) {
  std::string out;
  for (char ch : bytes) {
    const auto byte = static_cast<unsigned char>(ch);
    if (is_control(byte))
      out += hex_escape(byte, "\\x%02X");
    else if (byte < 0x80)
      out += ch;
    else
      append_utf8(out, cp437_glyph(byte));
  }
  return out;
}

std::string quoted(std::string_view bytes) {
  return "\"" + shown(bytes) + "\"";
}

std::string json_string(std::string_view utf8) {
  std::string out = "\"";
  for (char ch : utf8) {
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\')
      out += std::string("\\") + ch;
    else if (is_control(byte))
      out += hex_escape(byte, "\\u%04X");
    else
      out += ch;
  }
  return out + "\"";
}

}  // namespace quilan::dirtool
