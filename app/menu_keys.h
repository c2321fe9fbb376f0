// The menu prompt, the reading of one accepted menu key, and acting on it.
#pragma once

namespace quilan {

// Redraws the prompt "Enter your choice:" with an empty answer field.
void choice1();
// Waits, with the clock running, until a key the menu offers is typed; leaves it in st.c.
void get_option();
// Acts on the key in st.c: help, defaults editor, paging, a command, or the end.
void options();
// The exit status of a run that the main loop has ended: that of the command that ended
// it (a printer letter, 'A', a capture to a file), 0 when an ending key ran none.
int ending_status();
// Whether a command (a printer letter, 'A', a capture to a file) ended the run.
bool run_ended_by_command();

}  // namespace quilan
