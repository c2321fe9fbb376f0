// The user's own jobs that are still to print, and cancelling one of them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "print_server.h"

namespace quilan::netutils {

struct Job {
  int id;
  std::string queue, title, state;  // printable
  int size_kb;
};

// The active jobs of the user libcups names (CUPS_USER, else the login), oldest first;
// nullopt, with the connection's failure() set, when the server did not send them.
std::optional<std::vector<Job>> own_active_jobs(const Connection& connection);

// Cancels one of the user's jobs: empty when done, else the server's reason.
std::string cancel_job(const Connection& connection, const Job& job);

}  // namespace quilan::netutils
