// Keys as data: which bytes a terminal sends for each key the console knows, and which
// codes the PC keyboard gives for a key held with Shift, Ctrl or Alt.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quilan {

struct TerminalCapabilities;

// A key's codes as the console reads them: a plain code, or 0 followed by a second code
// for the keys that the console reads as two codes.
inline constexpr int kTwoCodes = 0x100;
constexpr int two_codes(int second) {
  return kTwoCodes | second;
}
// Bytes that are a key the PC keyboard does not have: they are read and give no code.
inline constexpr int kNoKey = -1;

// The modifiers as the terminals number them: their parameter is one more than the sum.
inline constexpr unsigned kShift = 1, kAlt = 2, kCtrl = 4, kMeta = 8;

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

// The keys of the terminal's own entry, which come before what the sequences mean below.
std::vector<KeyBinding> key_bindings(const TerminalCapabilities& caps);

// The key of a control sequence: `introducer` "[" (CSI), "O" (SS3) or "[[" (the Linux
// console's F1 to F5), its parameter bytes and its final byte (rxvt's '$' included).
// kNoKey for a sequence that is no key of the PC keyboard.
int sequence_key(std::string_view introducer, std::string_view parameters, char final);

// The key with the modifiers held, as the PC keyboard reports it (Alt before Ctrl before
// Shift, as its BIOS ranks them); kNoKey where it reports nothing.
int modified_key(int key, unsigned modifiers);

}  // namespace quilan
