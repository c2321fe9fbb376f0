#include "platform/terminal/glyph_table.h"

#include <string_view>

#include "platform/cp437.h"
#include "platform/terminal/capabilities.h"
#include "platform/utf8.h"

namespace quilan {
namespace {

// The VT100 line-drawing letter of each box glyph from 0xB3 to 0xDA, by the arms it
// has; double lines become single ones, the only kind the alternate set has.
constexpr std::string_view kBoxLetters = "xuuukkuxkjjjkmvwtqnttmlvwtqnvvwwmmllnnjl";
constexpr int kFirstBox = 0xB3;
static_assert(kBoxLetters.size() == 0xDA - kFirstBox + 1);

// The nearest ASCII of every byte: letters without their accents, lines as '|', '-' and
// '+', shades and blocks as '#', arrows and signs as their look-alikes, the rest '?'.
constexpr std::string_view kNearestAscii =
    " ?\?\?\?\?\?*?o?\?\?\?\?*><|!PS-|^v><L-^v"
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    "[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~?"
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--?\?!<>"
    "###|++++++|+++++++++-++++++++-+++++++++++++#####"
    "aB?\?\?\?u?\?\?\?\?\?\?e?=+><?\?/~o..?n2# ";
static_assert(kNearestAscii.size() == 256);

// The line-drawing letter of a byte: box drawing and the shades and block; 0 for others.
char line_drawing_letter(std::uint8_t byte) {
  if (byte >= kFirstBox && byte < kFirstBox + kBoxLetters.size())
    return kBoxLetters[byte - kFirstBox];
  if (byte >= 0xB0 && byte <= 0xB2) return 'a';
  if (byte == 0xDB) return '0';
  return 0;
}

// What the terminal shows for the letter in its alternate set, if it can be sent in
// seven bits as printable text.
char alternate_byte(const TerminalCapabilities& caps, char letter) {
  for (std::size_t i = 0; i + 1 < caps.acsc.size(); i += 2) {
    const unsigned char shown = static_cast<unsigned char>(caps.acsc[i + 1]);
    if (caps.acsc[i] == letter) return shown >= 0x20 && shown < 0x7F ? static_cast<char>(shown) : 0;
  }
  return 0;
}

// A line-drawing glyph in the alternate set where the terminal has it, else the nearest ASCII.
Glyph seven_bit_glyph(const TerminalCapabilities& caps, std::uint8_t byte) {
  const char letter = line_drawing_letter(byte);
  if (letter != 0 && !caps.smacs.empty() && !caps.rmacs.empty())
    if (const char shown = alternate_byte(caps, letter)) return {std::string(1, shown), true};
  return {std::string(1, kNearestAscii[byte])};
}

}  // namespace

GlyphTable glyph_table(const TerminalCapabilities& caps, TextEncoding encoding) {
  GlyphTable table;
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    if (encoding == TextEncoding::utf8)
      append_utf8(table[b].bytes, cp437_glyph(byte));
    else
      table[b] = seven_bit_glyph(caps, byte);
  }
  return table;
}

bool is_blank(const Glyph& glyph) {
  return glyph.bytes == " ";
}

}  // namespace quilan
