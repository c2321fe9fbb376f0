// The terminal device itself: its modes, its size, and writing to it.
#pragma once

#include <termios.h>

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/terminal/frame_writer.h"

namespace quilan {

// The terminal's size as the kernel has it; none when it has none.
std::optional<TerminalSize> window_size(int fd);

// The modes of program mode: keys one at a time, no echo; Ctrl-C, Ctrl-Z and Ctrl-\ still
// raise their signals. CR typed is mapped to NL where the normal modes map it, so that an
// Enter typed ahead for a program that reads lines ends its line there. Output goes as it
// stands (a line feed only moves down); the normal modes, their output processing with
// them, return for each command.
termios program_modes(const termios& normal);

// The bytes the terminal has received that no one has read yet.
std::size_t bytes_waiting(int fd);

// Sets the terminal's modes, across interruptions; on failure throws TerminalError with
// `purpose` and the system's reason.
void set_modes(int fd, const termios& modes, const char* purpose);

// Takes a descriptor out of non-blocking mode, where a command may have left it.
void make_blocking(int fd);

// Writes all of `bytes`, across partial writes and interruptions; gives up on an error
// (a terminal that has gone away).
void write_all(int fd, std::string_view bytes);

}  // namespace quilan
