// Text from the print server, a command line or the state file, made safe to print.
#pragma once

#include <string>
#include <string_view>

namespace quilan::netutils {

// `text` with every control byte and every byte that is not part of well-formed UTF-8
// as "?", so that nothing a server or a user sent can act on the terminal.
std::string printable(std::string_view text);

// Prints "program: message" to standard error and returns the failure status, 1.
int fail(const char* program, const std::string& message);

}  // namespace quilan::netutils
