// The terminal device itself: its modes, its size, and writing to it.
#pragma once

#include <termios.h>

#include <optional>
#include <string_view>

#include "platform/terminal/frame_writer.h"

namespace quilan {

std::optional<TerminalSize> window_size(int fd);

// The modes of program mode: keys one at a time, no echo, Enter as CR; Ctrl-C, Ctrl-Z
// and Ctrl-\ still raise their signals.
termios program_modes(const termios& normal);

// Writes all of `bytes`, across partial writes and interruptions; gives up on an error
// (a terminal that has gone away).
void write_all(int fd, std::string_view bytes);

}  // namespace quilan
