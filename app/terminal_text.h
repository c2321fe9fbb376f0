// Text for standard error, which is most often the user's terminal.
#pragma once

#include <string>
#include <string_view>

namespace quilan {

// The text with every control byte but the line feed written as \xNN: a path, a
// variable's value or a typed word inside a message can then never act on the terminal.
std::string shown_on_terminal(std::string_view text);

}  // namespace quilan
