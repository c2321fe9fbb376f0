// What one destination accepts, asked of the server once and then looked up.
#pragma once

#include <cups/cups.h>

#include <optional>

#include "capture_state.h"
#include "print_server.h"

namespace quilan::netutils {

class DestinationSupport {
 public:
  DestinationSupport(const Connection& connection, cups_dest_t* dest);
  ~DestinationSupport();
  DestinationSupport(const DestinationSupport&) = delete;
  DestinationSupport& operator=(const DestinationSupport&) = delete;

  // Whether the server sent what the destination supports; else the connection's
  // failure() says why not.
  bool ok() const { return info_ != nullptr; }
  // Whether a job to the destination may carry the option with this value.
  bool accepts(const Option& option) const;
  // Whether the server sends job notices by mail (asked on first use); nullopt, with the
  // connection's failure() set, when it did not say.
  std::optional<bool> notifies_by_mail() const;

 private:
  const Connection& connection_;
  http_t* http_;
  cups_dest_t* dest_;
  cups_dinfo_t* info_;
  mutable std::optional<bool> mail_;
};

}  // namespace quilan::netutils
