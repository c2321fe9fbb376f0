// Bytes meant for a terminal, replayed in a terminal emulator (pyte, through Debian's
// python) and read back as rows of text and attribute runs like those of screen_dump.h,
// a blank cell by its background alone (terminal_screen.py says how).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/terminal/frame_writer.h"

namespace quilan::test {

struct EmulatedScreen {
  std::vector<std::string> text;   // trailing blanks cut
  std::vector<std::string> attrs;  // "1-4:1E 5-80:4F"; with "mono" the renditions ("1-3:R")
  std::string cursor;              // "cursor 5 7 shown"
  std::string dump() const;
};

struct EmulatedTerminal {
  TerminalSize size;
  std::string colours = "16";  // "16", "8" or "mono", as the frame writer's colour mode
  bool bce = true;
  bool seven_bit = false;  // single bytes with character sets, not UTF-8
  bool blink = true;
  // With automatic margins and no delayed wrap, the writer leaves the cell alone and it
  // keeps the terminal's own blank.
  bool bottom_right_unwritten = false;
};

// The screens after each stream of bytes, each replayed on a terminal of its own.
std::vector<EmulatedScreen> emulate_each(const std::vector<std::string>& streams,
                                         const EmulatedTerminal& terminal);
EmulatedScreen emulate(const std::string& bytes, const EmulatedTerminal& terminal);
EmulatedScreen emulate(const std::string& bytes, TerminalSize size, const std::string& colours);

// Stores raw cells, so that control bytes stay bytes and are not acted on.
void put_cells(ConsoleModel& m, int column, int row, const std::string& bytes, std::uint8_t attr);

// The attribute runs the emulator should read back for rows first..last of a grid.
std::vector<std::string> expected_attrs(const Grid& grid, int first, int last,
                                        const EmulatedTerminal& terminal);

}  // namespace quilan::test
