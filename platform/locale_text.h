// Text on its way out of the program and in: the tables hold code page 437, the programs
// the menu runs and the environment it is given use the encoding of the user's locale.
#pragma once

#include <string>
#include <string_view>

namespace quilan {

// The text in the encoding of the locale that LC_ALL, LC_CTYPE and LANG name now (the C
// locale where they name none that is installed). ASCII passes unchanged; a character the
// encoding lacks becomes '?'.
std::string cp437_to_locale(std::string_view cp437);

// Text of the locale's encoding (a variable of the environment) in code page 437. ASCII
// passes unchanged; a character that code page 437 lacks, or a byte that is no character
// of the encoding, becomes 0xFE, the square the console shows for an unknown character,
// and leaves the text incomplete.
struct Cp437Text {
  std::string text;
  bool complete;
};
Cp437Text locale_to_cp437(std::string_view text);

// The character set of the user's LC_CTYPE ("UTF-8", "ANSI_X3.4-1968", ...), read without
// changing the program's own locale (whose classification of bytes the console relies on).
// Opening the locale is the dearest step of a start (it reads the system's alias file), so
// it is read once and shared by all that need it (the output and input encodings, the
// login, the command words); again only once the variables that name it have changed.
const std::string& locale_codeset();

// Whether that character set is UTF-8.
bool locale_is_utf8();

}  // namespace quilan
