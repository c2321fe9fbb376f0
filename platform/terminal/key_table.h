// Keys as data: which bytes a terminal sends for each key the console knows, from the
// terminal's own entry and from the variants that common terminals send whatever TERM says.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace quilan {

struct TerminalCapabilities;

// A key's codes as the console reads them: a plain code, or 0 followed by a second code
// for the keys that the console reads as two codes.
inline constexpr int kTwoCodes = 0x100;
constexpr int two_codes(int second) {
  return kTwoCodes | second;
}

struct KeyBinding {
  std::string bytes;
  int key;  // a code 0-255, or two_codes(second)
};

struct TerminfoKey {
  const char* name;
  int key;
};
// The terminfo key capabilities the console uses.
std::span<const TerminfoKey> terminfo_keys();

// Bindings from the entry first, then every fixed variant whose bytes the entry leaves free.
std::vector<KeyBinding> key_bindings(const TerminalCapabilities& caps);

}  // namespace quilan
