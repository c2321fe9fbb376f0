// Runs a command line without a shell: no character of it can redirect, pipe or start a
// further command.
#pragma once

namespace quilan {

// Splits the line into words at blanks and runs the first word from PATH with the rest as
// its arguments, in the same terminal, waiting for its end. Returns its exit status, or
// 128 + the signal that ended it; a program that cannot be found or run prints
// "<name>: command not found" to standard error and gives 127. The child starts with the
// default actions for SIGINT, SIGQUIT and SIGTSTP, whatever the parent ignores, and with
// no signal blocked; how the waiting parent treats them is the caller's choice.
int run_command_line(const char* line);

}  // namespace quilan
