// Where a plain lp prints now, and why: the same order libcups follows.
#pragma once

#include <string>

#include "capture_state.h"
#include "print_server.h"

namespace quilan::netutils {

struct PrintTarget {
  enum class Why { lpdest, printer, capture, lpoptions, server, none } why = Why::none;
  cups_dest_t* dest = nullptr;  // null when the name leads to no destination
  std::string name;
};

// The destination in force for this user, given what capture last recorded.
PrintTarget print_target(const Connection& connection, const Destinations& dests,
                         const CaptureRecord& record);

// "lp prints to Q on SERVER: the server's default." and the like, one line.
std::string target_line(const PrintTarget& target, const Connection& connection);

// target_line for the destination in force, asking the server for the default alone.
std::string where_printing_goes(const Connection& connection, const CaptureRecord& record);

// The job options the destination in force gives a plain lp ("copies=2 job-sheets=none").
std::string target_options(const PrintTarget& target);

}  // namespace quilan::netutils
