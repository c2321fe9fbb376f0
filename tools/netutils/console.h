// The print console: the queues this user may use, the user's own active jobs, and
// cancelling one of them by its number, until a line without a command.
#pragma once

#include <cstdio>
#include <string>

#include "print_server.h"

namespace quilan::netutils {

// A queue's state in words ("idle", "stopped, refusing jobs"), from what the server sent.
std::string queue_state(const cups_dest_t& dest);

// Reads commands from `in` and shows everything on `out`; the exit status.
int run_console(const Connection& connection, std::FILE* in, std::FILE* out);

}  // namespace quilan::netutils
