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

// \xNN, the one form in which the menu's messages and the directory tool's reports show
// a byte that must not reach the terminal as itself: exact, so the byte can be found.
std::string escaped_byte(unsigned char byte);

// A character that a terminal obeys instead of showing: the C0 controls, DEL and the C1
// controls (which a UTF-8 terminal obeys as an eight-bit one obeys the bytes 0x80 to 0x9F).
bool is_terminal_control(char32_t point);

}  // namespace quilan
