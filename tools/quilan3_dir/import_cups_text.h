// Texts from the print server (UTF-8, or what claims to be) as the tables can hold them:
// counted in characters, stored in code page 437, shown safely in a warning.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quilan::dirtool {

// Every byte visible: well-formed UTF-8 printable characters as they are, control
// characters (C0, DEL, C1) and bytes that are not UTF-8 as \xNN, in double quotes.
std::string server_quoted(std::string_view bytes);

// A location or message as its field can hold it: in UTF-8, each character that code page
// 437 lacks (and each control character or byte that is not UTF-8) as "?", cut to `width`
// characters without the blanks the cut leaves at its end.
struct FieldFit {
  std::string text;
  bool changed = false;  // a "?" put in
  bool cut = false;
};
FieldFit fit_field(std::string_view text, std::size_t width);

// Why a queue name or login from the server cannot stand in a table as it is, or none:
// the tables must hold the very name the server knows.
std::optional<std::string> name_trouble(std::string_view name, std::size_t width);

// The key that names compare by in the menu's name order: small ASCII letters as capitals.
std::string name_key(std::string_view name);

}  // namespace quilan::dirtool
