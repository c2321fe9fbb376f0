// Runs a command line without a shell: no character of it can redirect, pipe or start a
// further command.
#pragma once

#include <sys/types.h>

namespace quilan {

// Splits the line into words at blanks, converts them from code page 437 to the locale's
// encoding and runs the first word's program (found as find_program says) with the rest
// as its arguments, in the same terminal, waiting for its end. Returns its exit status,
// or 128 + the signal that ended it. As a shell does, it says on standard error what
// went wrong and gives 127 for a program found nowhere ("<name>: command not found"),
// 126 for one that is there but cannot be run ("<path>: <reason>", a file that is no
// program included: it is never handed to a shell) and 126 when no process could be
// started. The child starts with every signal at its default action but those ignored
// since before the program began (SIGINT, SIGQUIT and SIGTSTP at theirs whatever), and
// with no signal blocked; how the waiting parent treats them is the caller's choice.
int run_command_line(const char* line);

// The process of the command being waited for, 0 when there is none; safe to call from a
// signal handler, which may pass a signal on to it.
pid_t running_command();

}  // namespace quilan
