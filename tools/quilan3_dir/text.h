// Field bytes as text: cut to their content, shown safely, quoted for JSON.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace quilan::dirtool {

// The parts one after another: the one way texts are joined here, so that no text is
// built as a literal followed by a temporary string (which GCC's -Wrestrict misjudges).
std::string cat(std::initializer_list<std::string_view> parts);
// A control character of ASCII (below the blank, or DEL): never allowed in a table's text.
bool is_control(char byte);
// A fixed-width field without the blanks that pad it.
std::string field_text(const char* bytes, std::size_t width);
// Table bytes for a terminal or a report: code page 437 glyphs in UTF-8, control
// characters as \xNN, so that no byte of a table can act on the terminal.
std::string shown(std::string_view bytes);
// `shown` in double quotes.
std::string quoted(std::string_view bytes);
// UTF-8 text (a CSV field) as code page 437 bytes. False when it cannot be: `bad_at` is
// then the byte offset of the first character that is not UTF-8 or has no byte in the
// code page, and `problem` says which.
bool to_cp437(std::string_view utf8, std::string& out, std::size_t& bad_at, std::string& problem);
// A UTF-8 text as a JSON string.
std::string json_string(std::string_view utf8);

}  // namespace quilan::dirtool
