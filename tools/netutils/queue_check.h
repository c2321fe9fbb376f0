// Whether this user may print to a queue of the server, and if not, why not: the server
// lists only the queues the user may use, so one missing from the list is asked after.
#pragma once

#include <string>

#include "print_server.h"

namespace quilan::netutils {

enum class QueueAnswer { usable, not_allowed, missing, unanswered };

// The answer for `name`, with the destination in `dest` when it is usable.
QueueAnswer look_up_queue(const Connection& connection, const Destinations& dests,
                          const std::string& name, cups_dest_t*& dest);

// The one line that refuses `name` for `answer` (not usable), naming the user and server.
std::string queue_refusal(QueueAnswer answer, const std::string& name,
                          const Connection& connection);

}  // namespace quilan::netutils
