#include "platform/terminal/key_table.h"

#include <algorithm>

#include "platform/terminal/capabilities.h"

namespace quilan {
namespace {

constexpr int kEnter = 13;
constexpr int kF1 = two_codes(0x3B), kF2 = two_codes(0x3C), kF3 = two_codes(0x3D),
              kF4 = two_codes(0x3E), kF5 = two_codes(0x3F), kF6 = two_codes(0x40),
              kF7 = two_codes(0x41), kF8 = two_codes(0x42), kF9 = two_codes(0x43),
              kF10 = two_codes(0x44), kF11 = two_codes(0x85), kF12 = two_codes(0x86);
constexpr int kHome = two_codes(0x47), kUp = two_codes(0x48), kPgUp = two_codes(0x49),
              kLeft = two_codes(0x4B), kRight = two_codes(0x4D), kEnd = two_codes(0x4F),
              kDown = two_codes(0x50), kPgDn = two_codes(0x51), kIns = two_codes(0x52),
              kDel = two_codes(0x53);

constexpr TerminfoKey kTerminfoKeys[] = {
    {"kf1", kF1},    {"kf2", kF2},    {"kf3", kF3},     {"kf4", kF4},     {"kf5", kF5},
    {"kf6", kF6},    {"kf7", kF7},    {"kf8", kF8},     {"kf9", kF9},     {"kf10", kF10},
    {"kf11", kF11},  {"kf12", kF12},  {"khome", kHome}, {"kend", kEnd},   {"kpp", kPgUp},
    {"knp", kPgDn},  {"kcuu1", kUp},  {"kcud1", kDown}, {"kcub1", kLeft}, {"kcuf1", kRight},
    {"kich1", kIns}, {"kdch1", kDel}, {"kent", kEnter},
};

// What xterm, tmux, screen, rxvt and the Linux console send, in both the normal and the
// application forms of the cursor and editing keys, and the application keypad.
const KeyBinding kVariants[] = {
    // Cursor keys, normal (CSI) and application (SS3) forms.
    {"\x1b[A", kUp},
    {"\x1b[B", kDown},
    {"\x1b[C", kRight},
    {"\x1b[D", kLeft},
    {"\x1bOA", kUp},
    {"\x1bOB", kDown},
    {"\x1bOC", kRight},
    {"\x1bOD", kLeft},
    // Home and End: xterm, then the VT220 forms of tmux, screen and the Linux console, then rxvt.
    {"\x1b[H", kHome},
    {"\x1b[F", kEnd},
    {"\x1bOH", kHome},
    {"\x1bOF", kEnd},
    {"\x1b[1~", kHome},
    {"\x1b[4~", kEnd},
    {"\x1b[7~", kHome},
    {"\x1b[8~", kEnd},
    {"\x1b[2~", kIns},
    {"\x1b[3~", kDel},
    {"\x1b[5~", kPgUp},
    {"\x1b[6~", kPgDn},
    // F1 to F4: xterm's SS3 forms, the VT220 forms of rxvt, the Linux console's (to F5).
    {"\x1bOP", kF1},
    {"\x1bOQ", kF2},
    {"\x1bOR", kF3},
    {"\x1bOS", kF4},
    {"\x1b[11~", kF1},
    {"\x1b[12~", kF2},
    {"\x1b[13~", kF3},
    {"\x1b[14~", kF4},
    {"\x1b[[A", kF1},
    {"\x1b[[B", kF2},
    {"\x1b[[C", kF3},
    {"\x1b[[D", kF4},
    {"\x1b[[E", kF5},
    {"\x1b[15~", kF5},
    {"\x1b[17~", kF6},
    {"\x1b[18~", kF7},
    {"\x1b[19~", kF8},
    {"\x1b[20~", kF9},
    {"\x1b[21~", kF10},
    {"\x1b[23~", kF11},
    {"\x1b[24~", kF12},
    // The keypad in application mode: users type the menu's digits there.
    {"\x1bOM", kEnter},
    {"\x1bOp", '0'},
    {"\x1bOq", '1'},
    {"\x1bOr", '2'},
    {"\x1bOs", '3'},
    {"\x1bOt", '4'},
    {"\x1bOu", '5'},
    {"\x1bOv", '6'},
    {"\x1bOw", '7'},
    {"\x1bOx", '8'},
    {"\x1bOy", '9'},
    {"\x1bOk", '+'},
    {"\x1bOm", '-'},
    {"\x1bOj", '*'},
    {"\x1bOo", '/'},
    {"\x1bOn", '.'},
};

}  // namespace

std::span<const TerminfoKey> terminfo_keys() {
  return kTerminfoKeys;
}

std::vector<KeyBinding> key_bindings(const TerminalCapabilities& caps) {
  std::vector<KeyBinding> out;
  const auto bound = [&out](const std::string& bytes) {
    return std::any_of(out.begin(), out.end(),
                       [&](const KeyBinding& b) { return b.bytes == bytes; });
  };
  for (const auto& [name, bytes] : caps.keys)
    for (const TerminfoKey& key : kTerminfoKeys)
      if (name == key.name && !bytes.empty() && !bound(bytes)) out.push_back({bytes, key.key});
  for (const KeyBinding& variant : kVariants)
    if (!bound(variant.bytes)) out.push_back(variant);
  return out;
}

}  // namespace quilan
