// Start-up, the main loop and the end of a run.
#pragma once

#include "platform/platform.h"

namespace quilan {

// One whole run of the menu on a platform, from a fresh state; returns the exit status.
int run_menu(Platform& platform);

// The capture defaults, `done`, `spaces` and the drive letter.
void init();
// Reads the printer directory once and closes both tables.
void get_ques();
// Prompt, one accepted key, act on it: until a command sets `done`.
void main_loop();

}  // namespace quilan
