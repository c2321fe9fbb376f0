#include "platform/terminal/attribute_style.h"

#include "platform/terminal/capabilities.h"

namespace quilan {
namespace {

// DOS numbers its colours blue, green, cyan, red, ...; ANSI red, green, yellow, blue, ...
constexpr int kAnsiOfDos[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// On a monochrome terminal the light backgrounds (green, cyan, brown, light gray) show
// as reverse video, so that the title bar and the messages still stand out.
bool light_background(int bg) {
  return bg == 2 || bg == 3 || bg == 6 || bg == 7;
}

// The bytes of a colour: expanded at loading where the colour is one of those kept.
template <std::size_t N>
void append_colour(std::string& out, const std::array<std::string, N>& kept,
                   const std::string& capability, int colour, const TerminalCapabilities& caps) {
  if (colour < static_cast<int>(N) && !kept[colour].empty())
    out += kept[colour];
  else
    append_expansion(out, capability, caps.padding, colour);
}

}  // namespace

ColourMode colour_mode(const TerminalCapabilities& caps, bool no_color) {
  if (no_color || caps.setaf.empty() || caps.setab.empty() || caps.colors < 8)
    return ColourMode::mono;
  return caps.colors >= 16 ? ColourMode::sixteen : ColourMode::eight;
}

TerminalStyle style_of(std::uint8_t attr, ColourMode mode) {
  const int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
  TerminalStyle s;
  s.blink = (attr & 0x80) != 0;
  switch (mode) {
    case ColourMode::sixteen:
      s.fg = kAnsiOfDos[fg & 7] + (fg & 8);
      s.bg = kAnsiOfDos[bg];
      break;
    case ColourMode::eight:
      s.fg = kAnsiOfDos[fg & 7];
      s.bg = kAnsiOfDos[bg];
      s.bold = (fg & 8) != 0;
      break;
    case ColourMode::mono:
      s.bold = (fg & 8) != 0;
      s.reverse = light_background(bg);
      break;
  }
  return s;
}

// Renditions can only be switched off all at once; colours can change one by one.
bool needs_reset(const std::optional<TerminalStyle>& from, const TerminalStyle& to) {
  return !from || (from->bold && !to.bold) || (from->blink && !to.blink) ||
         (from->reverse && !to.reverse) || (from->fg >= 0 && to.fg < 0) ||
         (from->bg >= 0 && to.bg < 0);
}

std::string style_change(const std::optional<TerminalStyle>& from, const TerminalStyle& to,
                         const TerminalCapabilities& caps) {
  const bool reset = needs_reset(from, to);
  const TerminalStyle was = reset ? TerminalStyle{} : *from;
  std::string out = reset ? caps.sgr0 : std::string();
  if (to.fg >= 0 && to.fg != was.fg) append_colour(out, caps.foregrounds, caps.setaf, to.fg, caps);
  if (to.bg >= 0 && to.bg != was.bg) append_colour(out, caps.backgrounds, caps.setab, to.bg, caps);
  if (to.bold && !was.bold) out += caps.bold;
  if (to.blink && !was.blink) out += caps.blink;
  if (to.reverse && !was.reverse) out += caps.rev;
  return out;
}

}  // namespace quilan
