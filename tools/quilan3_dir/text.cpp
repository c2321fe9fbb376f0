/*
 * Converts between UTF-8 and the code page 437 bytes of the tables, and escapes text for terminals
 * and JSON. to_cp437 and shown work in opposite directions but treat controls differently:
 * to_cp437 stores them as their own bytes, while shown writes them as escapes, so its output does
 * not convert back to them.
 */
#include "tools/quilan3_dir/text.h"

#include <cstdint>
#include <cstdio>
#include <optional>

#include "platform/cp437.h"
#include "platform/terminal_text.h"
#include "platform/utf8.h"

namespace quilan::dirtool {
namespace {

// A C0 control or DEL: stored as its own byte, not as the character code page 437 draws
// for that byte.
bool is_control_point(char32_t point) {
  return point < 0x20 || point == 0x7F;
}

}  // namespace

bool is_control(char byte) {
  // Without the cast, a signed char of 0x80 or above would be negative and pass for a control.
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

// Only trailing blanks go: "A B  " becomes "A B", and an all-blank field becomes empty. The bytes
// need no terminator.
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
      out += escaped_byte(byte);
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

// On failure `out` keeps the characters converted before `bad_at`. Positions advance by UTF-8
// length: "é" takes two bytes of input and yields the single byte 0x82.
bool to_cp437(std::string_view utf8, std::string& out, std::size_t& bad_at, std::string& problem) {
  out.clear();
  for (std::size_t at = 0; at < utf8.size();) {
    const Utf8Character c = decode_utf8(utf8.substr(at));
    if (!c.point) {
      bad_at = at;
      problem = "bytes that are not UTF-8";
      return false;
    }
    const char32_t point = *c.point;
    const std::size_t length = c.length;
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
    } else if (is_control(byte)) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", byte);
      out += escape;
    } else {
      out += ch;
    }
  }
  out += '"';
  return out;
}

}  // namespace quilan::dirtool
