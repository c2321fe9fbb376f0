// Start-up, the main loop and the end of a run.
#pragma once

#include <string>

#include "platform/platform.h"

namespace quilan {

// One whole run of the menu on a platform, from a fresh state; returns the exit status.
// Lines for standard error, which must wait until the terminal is given back, go to
// `for_stderr` when it is given.
int run_menu(Platform& platform, std::string* for_stderr = nullptr);

// The capture defaults, `done`, `spaces` and the drive letter.
void init();
// Reads the printer directory once and closes both tables.
void get_ques();
// Prompt, one accepted key, act on it: until a command sets `done`.
void main_loop();

}  // namespace quilan
