// What a terminal can do, read once from its terminfo entry and held as plain strings, so
// that everything built on it (the frame writer, the key table) can be tested with the
// entry of any terminal without one being attached.
#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/terminal/terminfo_string.h"

namespace quilan {

struct TerminalError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct TerminalCapabilities {
  std::string name;
  // Output; an empty string is a capability the terminal lacks. Those without parameters
  // are ready to send, their padding applied; the others go through expand().
  std::string civis, cnorm, sgr0, bold, blink, rev, clear, smkx, rmkx, bel, Se, el, ed, cr, cuf1,
      cub1, cud1, cuu1, home, smacs, rmacs, enacs, acsc;
  // The modes a command may leave on (the alternate screen, insert mode, the alternate
  // character set; line wrapping), rmacs among those above.
  std::string rmcup, rmir, smam;
  // Saving and restoring the cursor: where a command left it, kept across what follows.
  std::string sc, rc;
  std::string cup, setaf, setab, csr, Ss, ech, rep, cuf, cub, cud, cuu, hpa, vpa;
  // setaf and setab expanded, once, for each colour a style may ask for.
  std::array<std::string, 16> foregrounds;
  std::array<std::string, 8> backgrounds;
  int colors = 0;
  int width = 0, height = 0;  // the entry's size, for a terminal that cannot tell its own
  bool am = false, xenl = false;
  bool bce = false;  // erasing fills with the current background colour
  Padding padding;
  // Key strings by their terminfo names ("kf1", "khome", ...), those the entry defines.
  std::vector<std::pair<std::string, std::string>> keys;
};

// Loads the entry of `term` for a line of `baud` bits a second (0: unknown, no padding
// but the mandatory); throws TerminalError when there is none.
TerminalCapabilities load_capabilities(const std::string& term, int baud = 0);

// A parameterised capability with its parameters filled in and its padding applied.
void append_expansion(std::string& out, const std::string& capability, const Padding& padding,
                      int p1, int p2 = 0);
std::string expand(const TerminalCapabilities& caps, const std::string& capability, int p1,
                   int p2 = 0);

}  // namespace quilan
