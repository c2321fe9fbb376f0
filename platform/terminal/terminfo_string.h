// Terminfo strings as tputs sends them: the padding marks ("$<5>", "$<2*/>") become pad
// characters where the line is slow enough to need them, and nothing otherwise; they are
// never sent as text.
#pragma once

#include <termios.h>

#include <optional>
#include <string>
#include <string_view>

namespace quilan {

// What decides padding: the entry's xon, pb and pad (none when it has npc), and the
// line's speed (0 when unknown, as on a pseudo-terminal without one).
struct Padding {
  int baud = 0;
  int padding_baud = 0;  // pb: padding is needed from this speed up; 0 never (but "/")
  bool xon = false;      // the terminal holds the line itself
  std::optional<char> filler = '\0';
};

// The bits a second of a termios speed; 0 for one not known.
int line_speed(speed_t speed);

// `s` with each well-formed padding mark replaced by its pad characters or dropped;
// `affected_lines` multiplies the marks that say "*".
std::string apply_padding(std::string_view s, const Padding& padding, int affected_lines = 1);

}  // namespace quilan
