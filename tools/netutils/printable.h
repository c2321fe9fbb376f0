// Text from the print server, a command line or the state file, made safe to print.
#pragma once

#include <string>
#include <string_view>

namespace quilan::netutils {

// The one way the utilities show text from a server, a command line or the state file:
// each byte of a control or of no UTF-8 character as "?", so none can act on the terminal.
std::string printable(std::string_view text);

// Prints "program: message" to standard error and returns the failure status, 1.
int fail(const char* program, const std::string& message);

}  // namespace quilan::netutils
