// The DOS text attribute (16 foregrounds, 8 backgrounds, blink) as terminal renditions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quilan {

struct TerminalCapabilities;

// Sixteen foregrounds where the terminal has them; eight plus bold for the bright ones;
// none at all on a monochrome terminal or when NO_COLOR asks for it.
enum class ColourMode { sixteen, eight, mono };

// The mode the terminal's entry allows; monochrome when `no_color` asks for it.
ColourMode colour_mode(const TerminalCapabilities& caps, bool no_color);

struct TerminalStyle {
  int fg = -1, bg = -1;  // ANSI colour numbers; -1 leaves the terminal's own
  bool bold = false, blink = false, reverse = false;
  friend bool operator==(const TerminalStyle&, const TerminalStyle&) = default;
};

// The renditions that show a DOS attribute in that mode.
TerminalStyle style_of(std::uint8_t attr, ColourMode mode);

// What shows of a style in an empty cell: its background, or reverse video.
struct BlankLook {
  int bg;
  bool reverse;
  friend bool operator==(const BlankLook&, const BlankLook&) = default;
};
inline BlankLook blank_look(const TerminalStyle& s) {
  return {s.bg, s.reverse};
}

// Whether going from `from` to `to` switches every rendition off first (with sgr0).
bool needs_reset(const std::optional<TerminalStyle>& from, const TerminalStyle& to);

// The bytes that take the terminal from the style `from` (unknown when empty) to `to`.
std::string style_change(const std::optional<TerminalStyle>& from, const TerminalStyle& to,
                         const TerminalCapabilities& caps);

}  // namespace quilan
