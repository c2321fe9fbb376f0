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

}  // namespace quilan
