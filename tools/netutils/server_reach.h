// Whether the print server can be reached at all, and if not, the real reason: libcups
// reports every failed connection alike.
#pragma once

#include <chrono>
#include <string>

namespace quilan::netutils {

// A span of time for people: "2 s", "0.5 s".
std::string seconds(std::chrono::steady_clock::duration span);

// Tries a connection to `host` (a socket's path, or a name or address with `port`) until
// `deadline`: empty when one was made, else why not ("no such socket", "connection
// refused", "no route to the host", "timed out after 2 s", ...).
std::string unreachable_reason(const std::string& host, int port,
                               std::chrono::steady_clock::time_point deadline);

}  // namespace quilan::netutils
