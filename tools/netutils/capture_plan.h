// How a queue line's choices become the destination's options, or stay recorded where the
// destination has no such option.
#pragma once

#include <string>
#include <vector>

#include "capture_state.h"
#include "command_line.h"
#include "dest_support.h"

namespace quilan::netutils {

struct CapturePlan {
  std::vector<Option> applied, recorded;
  std::string refused;      // the value the destination does not accept, else empty
  bool unanswered = false;  // the server did not say what the destination supports
};

// The plan for `choices` on a destination. The notices go by mail to `user` on the
// server's machine, the one address every server can deliver to.
CapturePlan plan_capture(const QueueChoices& choices, const DestinationSupport& support,
                         const std::string& user);

// The address of the notices for `user`: "mailto:USER@localhost", every byte of the name
// outside the letters, digits and "-._~" written as %XX, so that any login makes a valid
// URI (the server refuses every job that carries an invalid one).
std::string notify_address(const std::string& user);

// The line that confirms a capture, short enough for the row below the menu's list for a
// queue name of 19 characters: "Capturing to Q: 2 copies; banner recorded only.", or
// where LPDEST or PRINTER still sends lp elsewhere, "Capturing to Q, but LPDEST sends lp
// to R."
std::string confirmation(const std::string& queue, const CapturePlan& plan);

// Why `name` cannot stand in the user's settings as a queue (a control byte, a blank or a
// "/", which lpoptions would read as another line, field or instance), else empty.
std::string queue_name_error(const std::string& name);

}  // namespace quilan::netutils
