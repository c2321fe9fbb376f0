// The logged-in user's queues, found from a row estimated by the login's initial.
#pragma once

namespace quilan {

void seek_address();
void read_dfiles();

}  // namespace quilan
