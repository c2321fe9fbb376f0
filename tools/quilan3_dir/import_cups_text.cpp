#include "tools/quilan3_dir/import_cups_text.h"

#include "platform/cp437.h"
#include "platform/terminal_text.h"
#include "platform/utf8.h"
#include "tools/quilan3_dir/text.h"

namespace quilan::dirtool {
namespace {

// The code page 437 byte a character is stored as; none for a control byte, whose glyph
// a table may not hold as text.
std::optional<std::uint8_t> table_byte(char32_t point) {
  if (is_terminal_control(point)) return std::nullopt;
  const auto byte = cp437_byte(point);
  if (!byte || is_control(static_cast<char>(*byte))) return std::nullopt;
  return byte;
}

// Calls `each(point, bytes)` for each character, with point 0 and one byte for a byte that
// does not begin a UTF-8 sequence.
template <typename Each>
void for_each_character(std::string_view text, Each each) {
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Character c = decode_utf8(text.substr(at));
    const std::size_t length = c.point ? c.length : 1;
    each(c.point == U'\0' ? std::nullopt : c.point, text.substr(at, length));
    at += length;
  }
}

}  // namespace

std::string server_quoted(std::string_view bytes) {
  std::string out = "\"";
  for_each_character(bytes, [&](std::optional<char32_t> point, std::string_view seq) {
    if (!point || is_terminal_control(*point))
      for (char b : seq) out += escaped_byte(static_cast<unsigned char>(b));
    else if (*point == '"' || *point == '\\')
      out += cat({"\\", seq});
    else
      out += seq;
  });
  return out + "\"";
}

FieldFit fit_field(std::string_view text, std::size_t width) {
  FieldFit fit;
  std::size_t characters = 0;
  std::size_t kept_bytes = 0;  // up to the last character that is not a blank
  for_each_character(text, [&](std::optional<char32_t> point, std::string_view seq) {
    if (characters == width) {
      fit.cut = true;
      return;
    }
    ++characters;
    if (point && table_byte(*point)) {
      fit.text += seq;
    } else {
      fit.text += '?';
      fit.changed = true;
    }
    if (!point || *point != ' ') kept_bytes = fit.text.size();
  });
  if (fit.cut) fit.text.resize(kept_bytes);
  return fit;
}

std::optional<std::string> name_trouble(std::string_view name, std::size_t width) {
  if (name.empty()) return "no name";
  std::optional<std::string> trouble;
  std::size_t characters = 0;
  for_each_character(name, [&](std::optional<char32_t> point, std::string_view) {
    ++characters;
    if (trouble) return;
    if (!point)
      trouble = "bytes that are not UTF-8";
    else if (is_terminal_control(*point))
      trouble = "a control character";
    else if (*point == ' ')
      trouble = "a blank";
    else if (*point == '/')
      trouble = "a /";
    else if (!table_byte(*point))
      trouble = "a character that code page 437 lacks";
  });
  if (trouble) return "it holds " + *trouble;
  if (characters > width)
    return "it has " + std::to_string(characters) + " characters; the table holds " +
           std::to_string(width);
  return std::nullopt;
}

std::string name_key(std::string_view name) {
  std::string key(name);
  for (char& ch : key)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return key;
}

}  // namespace quilan::dirtool
