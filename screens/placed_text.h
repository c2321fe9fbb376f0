// Fixed texts at fixed cells of the screen.
#pragma once

#include "platform/conio.h"

namespace quilan {

struct Placed {
  int x, y;
  const char* text;
};

// The text at column x, row y, in the colours in force.
inline void text_at(int x, int y, const char* text) {
  gotoxy(x, y);
  cprintf("%s", text);
}

}  // namespace quilan
