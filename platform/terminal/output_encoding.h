// Whether the terminal takes UTF-8: the locale's character set says so, except on the
// Linux console, whose own mode decides.
#pragma once

#include <string>

#include "platform/terminal/glyph_table.h"

namespace quilan {

// The encoding of the terminal on `fd`, whose entry is `term`.
TextEncoding output_encoding(const std::string& term, int fd);

}  // namespace quilan
