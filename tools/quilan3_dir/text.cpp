#include "tools/quilan3_dir/text.h"

#include <cstdint>
#include <cstdio>
#include <optional>

#include "platform/cp437.h"

namespace quilan::dirtool {
namespace {

std::string hex_escape(unsigned char byte, const char* format) {
  char text[8];
  std::snprintf(text, sizeof text, format, byte);
  return text;
}

bool is_control_point(char32_t point) {
  return point < 0x20 || point == 0x7F;
}

}  // namespace

std::size_t utf8_sequence(std::string_view text, char32_t& point) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) {
    point = lead;
    return 1;
  }
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || length > text.size() || lead > 0xF4) return 0;
  point = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return 0;
    point = point << 6 | (next & 0x3F);
  }
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (point < kLeast[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
  return length;
}

bool is_control(char byte) {
  return static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F;
}

std::string cat(std::initializer_list<std::string_view> parts) {
  std::size_t length = 0;
  for (std::string_view p : parts) length += p.size();
  std::string text;
  text.reserve(length);
  for (std::string_view p : parts) text += p;
  return text;
}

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
  std::string text(1, '"');
  text += shown(bytes);
  text += '"';
  return text;
}

bool to_cp437(std::string_view utf8, std::string& out, std::size_t& bad_at, std::string& problem) {
  out.clear();
  for (std::size_t at = 0; at < utf8.size();) {
    char32_t point = 0;
    const std::size_t length = utf8_sequence(utf8.substr(at), point);
    if (length == 0) {
      bad_at = at;
      problem = "bytes that are not UTF-8";
      return false;
    }
    const auto byte = is_control_point(point)
                          ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(point))
                          : cp437_byte(point);
    if (!byte) {
      char name[16];
      std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(point));
      bad_at = at;
      problem = std::string("the character ") + name + " (" + std::string(utf8.substr(at, length)) +
                "), which code page 437 lacks";
      return false;
    }
    out += static_cast<char>(*byte);
    at += length;
  }
  return true;
}

std::string json_string(std::string_view utf8) {
  std::string out = "\"";
  for (char ch : utf8) {
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (is_control(byte))
      out += hex_escape(byte, "\\u%04X");
    else
      out += ch;
  }
  out += '"';
  return out;
}

}  // namespace quilan::dirtool
