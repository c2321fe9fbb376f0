// Bytes meant for a terminal, replayed in a terminal emulator (pyte, through Debian's
// python) and read back as rows of text and attribute runs like those of screen_dump.h.
#pragma once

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

// `colours` is "16", "8" or "mono", as the frame writer's colour mode.
EmulatedScreen emulate(const std::string& bytes, TerminalSize size, const std::string& colours);

}  // namespace quilan::test
