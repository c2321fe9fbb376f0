// Text on its way out of the program: the tables hold code page 437, the programs the
// menu runs read the encoding of the user's locale.
#pragma once

#include <string>
#include <string_view>

namespace quilan {

// The text in the encoding of the locale that LC_ALL, LC_CTYPE and LANG name now (the C
// locale where they name none that is installed). ASCII passes unchanged; a character the
// encoding lacks becomes '?'.
std::string cp437_to_locale(std::string_view cp437);

// The character set of the user's LC_CTYPE ("UTF-8", "ANSI_X3.4-1968", ...), read without
// changing the program's own locale (whose classification of bytes the console relies on).
std::string locale_codeset();

// Whether that character set is UTF-8.
bool locale_is_utf8();

}  // namespace quilan
