// Text for standard error, which is most often the user's terminal.
#pragma once

#include <string>
#include <string_view>

namespace quilan {

// The text with every control byte but the line feed written as \xNN, the C1 controls
// too, as bytes or as UTF-8 characters: a path, a variable's value or a typed word inside
// a message can then never act on the terminal. Other characters, in UTF-8 or in an
// eight-bit set, stay as they are.
std::string shown_on_terminal(std::string_view text);

}  // namespace quilan
