// What a terminal can do, read once from its terminfo entry and held as plain strings, so
// that everything built on it (the frame writer, the key table) can be tested with the
// entry of any terminal without one being attached.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace quilan {

struct TerminalError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct TerminalCapabilities {
  std::string name;
  // Output; an empty string is a capability the terminal lacks.
  std::string cup, civis, cnorm, sgr0, setaf, setab, bold, blink, rev, csr, clear, smkx, rmkx, bel,
      Ss, Se;
  // The modes a command may leave on: the alternate screen, insert mode, the alternate
  // character set; line wrapping.
  std::string rmcup, rmir, rmacs, smam;
  int colors = 0;
  int width = 0, height = 0;  // the entry's size, for a terminal that cannot tell its own
  bool am = false, xenl = false;
  // Key strings by their terminfo names ("kf1", "khome", ...), those the entry defines.
  std::vector<std::pair<std::string, std::string>> keys;
};

// Loads the entry of `term`; throws TerminalError when there is none.
TerminalCapabilities load_capabilities(const std::string& term);

// A parameterised capability with its parameters filled in (cup, setaf, csr, Ss).
std::string expand(const std::string& capability, int p1, int p2 = 0);

}  // namespace quilan
