// The menu prompt, the reading of one accepted menu key, and acting on it.
#pragma once

namespace quilan {

void choice1();
void get_option();
void options();
// The exit status of a run that the main loop has ended: that of the command that ended
// it (a printer letter, 'A', a capture to a file), 0 when an ending key ran none.
int ending_status();

}  // namespace quilan
