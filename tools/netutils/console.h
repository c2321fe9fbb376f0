// The print console: the queues this user may use, the user's own active jobs, and
// cancelling one of them by its number, until a line without a command.
#pragma once

#include <cstdio>

#include "print_server.h"

namespace quilan::netutils {

// Reads commands from `in` and shows everything on `out`; the exit status.
int run_console(const Connection& connection, std::FILE* in, std::FILE* out);

}  // namespace quilan::netutils
