// Where a plain lp prints now, and why: the same order libcups follows.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "capture_state.h"
#include "print_server.h"

namespace quilan::netutils {

struct PrintTarget {
  enum class Why { lpdest, printer, capture, lpoptions, server, none } why = Why::none;
  cups_dest_t* dest = nullptr;  // null when the name leads to no destination
  std::string name;
  std::string file;  // the file the capture queue writes into, when it is the one in force
};

// The destination in force for this user, given what capture last recorded; nullopt,
// with the connection's failure() set, when the server did not say.
std::optional<PrintTarget> print_target(const Connection& connection, const Destinations& dests,
                                        const CaptureRecord& record);

// The destination that LPDEST or PRINTER names, which a plain lp takes before any
// default: the variable and the name, or nullopt.
std::optional<std::pair<const char*, std::string>> environment_destination();

// "lp prints to Q on SERVER: the server's default." and the like, one line.
std::string target_line(const PrintTarget& target, const Connection& connection);

// target_line for the destination in force, asking the server for the default alone;
// nullopt, with the connection's failure() set, when the server did not say.
std::optional<std::string> where_printing_goes(const Connection& connection,
                                               const CaptureRecord& record);

// The job options the destination in force gives a plain lp ("copies=2 job-sheets=none").
std::string target_options(const PrintTarget& target);

}  // namespace quilan::netutils
