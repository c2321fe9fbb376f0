// The user's print settings (their lpoptions) as the utilities change them: only the
// default mark and the options a capture set, never another option of the user's.
#pragma once

#include <vector>

#include "capture_state.h"
#include "print_server.h"

namespace quilan::netutils {

// Takes the default mark off every destination, and off the recorded capture's queue
// the options it set that still have the values it gave them.
void undo_capture(Destinations& dests, const CaptureRecord& record);

// Makes `dest` the user's default with `options`.
void apply_capture(cups_dest_t& dest, const std::vector<Option>& options);

}  // namespace quilan::netutils
