// UTF-8, read and written in one place for the whole tree.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quilan {

// The character at the start of some bytes, or the bytes there that begin none.
struct Utf8Character {
  // The bytes it takes: the character's, or for bytes that begin none, how many to pass
  // over (the longest start of a well-formed sequence there, at least one byte).
  std::size_t length;
  // The code point; none for bytes that begin no character.
  std::optional<char32_t> point;
  // No character only because the bytes end before it does: more bytes may complete it.
  bool cut_short;
};

// Strict decoding: an overlong form, a surrogate or a code point past U+10FFFF is no
// character. Empty bytes give a length of 0, cut short.
Utf8Character decode_utf8(std::string_view bytes);

void append_utf8(std::string& out, char32_t point);

}  // namespace quilan
