#include "platform/terminal/key_table.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "platform/terminal/capabilities.h"

namespace quilan {
namespace {

constexpr int kTab = 9, kEnter = 13;
constexpr int kF1 = two_codes(0x3B), kF2 = two_codes(0x3C), kF3 = two_codes(0x3D),
              kF4 = two_codes(0x3E), kF5 = two_codes(0x3F), kF6 = two_codes(0x40),
              kF7 = two_codes(0x41), kF8 = two_codes(0x42), kF9 = two_codes(0x43),
              kF10 = two_codes(0x44), kF11 = two_codes(0x85), kF12 = two_codes(0x86);
constexpr int kHome = two_codes(0x47), kUp = two_codes(0x48), kPgUp = two_codes(0x49),
              kLeft = two_codes(0x4B), kRight = two_codes(0x4D), kEnd = two_codes(0x4F),
              kDown = two_codes(0x50), kPgDn = two_codes(0x51), kIns = two_codes(0x52),
              kDel = two_codes(0x53), kBackTab = two_codes(0x0F);

constexpr TerminfoKey kTerminfoKeys[] = {
    {"kf1", kF1},    {"kf2", kF2},    {"kf3", kF3},     {"kf4", kF4},       {"kf5", kF5},
    {"kf6", kF6},    {"kf7", kF7},    {"kf8", kF8},     {"kf9", kF9},       {"kf10", kF10},
    {"kf11", kF11},  {"kf12", kF12},  {"khome", kHome}, {"kend", kEnd},     {"kpp", kPgUp},
    {"knp", kPgDn},  {"kcuu1", kUp},  {"kcud1", kDown}, {"kcub1", kLeft},   {"kcuf1", kRight},
    {"kich1", kIns}, {"kdch1", kDel}, {"kent", kEnter}, {"kcbt", kBackTab},
};

// The second codes of the PC keyboard for a key held with Shift, Ctrl or Alt; 0 where it
// gives none. Shift with a cursor or editing key gives the key itself.
struct ModifiedCodes {
  int key;
  std::uint8_t shift, ctrl, alt;
};
constexpr ModifiedCodes kModifiedCodes[] = {
    {kF1, 0x54, 0x5E, 0x68},    {kF2, 0x55, 0x5F, 0x69},   {kF3, 0x56, 0x60, 0x6A},
    {kF4, 0x57, 0x61, 0x6B},    {kF5, 0x58, 0x62, 0x6C},   {kF6, 0x59, 0x63, 0x6D},
    {kF7, 0x5A, 0x64, 0x6E},    {kF8, 0x5B, 0x65, 0x6F},   {kF9, 0x5C, 0x66, 0x70},
    {kF10, 0x5D, 0x67, 0x71},   {kF11, 0x87, 0x89, 0x8B},  {kF12, 0x88, 0x8A, 0x8C},
    {kUp, 0x48, 0x8D, 0x98},    {kDown, 0x50, 0x91, 0xA0}, {kLeft, 0x4B, 0x73, 0x9B},
    {kRight, 0x4D, 0x74, 0x9D}, {kHome, 0x47, 0x77, 0x97}, {kEnd, 0x4F, 0x75, 0x9F},
    {kPgUp, 0x49, 0x84, 0x99},  {kPgDn, 0x51, 0x76, 0xA1}, {kIns, 0x52, 0x92, 0xA2},
    {kDel, 0x53, 0x93, 0xA3},   {kTab, 0x0F, 0x94, 0xA5},
};

// Alt with a letter or digit gives the key's scan code: the rows of the keyboard, each
// from its first scan code.
struct KeyRow {
  std::string_view keys;
  std::uint8_t first;
};
constexpr KeyRow kAltRows[] = {
    {"1234567890", 0x78}, {"qwertyuiop", 0x10}, {"asdfghjkl", 0x1E}, {"zxcvbnm", 0x2C}};

// The final byte of a cursor, function or keypad key's sequence; an empty introducer
// stands for both CSI and SS3.
struct FinalKey {
  std::string_view introducer;
  char final;
  int key;
  unsigned modifiers;
};
constexpr FinalKey kFinalKeys[] = {
    {"", 'A', kUp, 0},
    {"", 'B', kDown, 0},
    {"", 'C', kRight, 0},
    {"", 'D', kLeft, 0},
    {"", 'H', kHome, 0},
    {"", 'F', kEnd, 0},
    {"", 'P', kF1, 0},
    {"", 'Q', kF2, 0},
    {"", 'R', kF3, 0},
    {"", 'S', kF4, 0},
    {"[", 'Z', kTab, kShift},
    // rxvt: Shift with an arrow as CSI and a small letter, Ctrl with one as SS3.
    {"[", 'a', kUp, kShift},
    {"[", 'b', kDown, kShift},
    {"[", 'c', kRight, kShift},
    {"[", 'd', kLeft, kShift},
    {"O", 'a', kUp, kCtrl},
    {"O", 'b', kDown, kCtrl},
    {"O", 'c', kRight, kCtrl},
    {"O", 'd', kLeft, kCtrl},
    // The Linux console's F1 to F5.
    {"[[", 'A', kF1, 0},
    {"[[", 'B', kF2, 0},
    {"[[", 'C', kF3, 0},
    {"[[", 'D', kF4, 0},
    {"[[", 'E', kF5, 0},
    // The keypad in application mode: users type the menu's digits there.
    {"O", 'M', kEnter, 0},
    {"O", 'p', '0', 0},
    {"O", 'q', '1', 0},
    {"O", 'r', '2', 0},
    {"O", 's', '3', 0},
    {"O", 't', '4', 0},
    {"O", 'u', '5', 0},
    {"O", 'v', '6', 0},
    {"O", 'w', '7', 0},
    {"O", 'x', '8', 0},
    {"O", 'y', '9', 0},
    {"O", 'k', '+', 0},
    {"O", 'm', '-', 0},
    {"O", 'j', '*', 0},
    {"O", 'o', '/', 0},
    {"O", 'n', '.', 0},
};

// The number of a VT220-style key, CSI number '~'. Above 24, the Linux console's and
// rxvt's Shift with F3 to F10 (Shift with F1 and F2 send F11 and F12).
struct NumberedKey {
  int number;
  int key;
  unsigned modifiers;
};
constexpr NumberedKey kNumberedKeys[] = {
    {1, kHome, 0},     {2, kIns, 0},      {3, kDel, 0},       {4, kEnd, 0},      {5, kPgUp, 0},
    {6, kPgDn, 0},     {7, kHome, 0},     {8, kEnd, 0},       {11, kF1, 0},      {12, kF2, 0},
    {13, kF3, 0},      {14, kF4, 0},      {15, kF5, 0},       {17, kF6, 0},      {18, kF7, 0},
    {19, kF8, 0},      {20, kF9, 0},      {21, kF10, 0},      {23, kF11, 0},     {24, kF12, 0},
    {25, kF3, kShift}, {26, kF4, kShift}, {28, kF5, kShift},  {29, kF6, kShift}, {31, kF7, kShift},
    {32, kF8, kShift}, {33, kF9, kShift}, {34, kF10, kShift},
};

// rxvt marks the modifiers of a numbered key by its final byte instead of '~'.
struct FinalModifier {
  char final;
  unsigned modifiers;
};
constexpr FinalModifier kNumberedFinals[] = {
    {'~', 0}, {'$', kShift}, {'^', kCtrl}, {'@', kCtrl | kShift}};

// A modifier parameter is one more than the sum of the modifiers: at most 1 + 15.
constexpr int kLargestModifierParameter = 16;

// The parameters of a key's sequence: numbers apart by ';', an empty one standing for 1.
// False for anything else (private markers, sub-parameters, more than two numbers).
bool numbers_of(std::string_view parameters, std::vector<int>& numbers) {
  for (;;) {
    const std::size_t end = std::min(parameters.find(';'), parameters.size());
    int n = 1;
    if (end > 0) {
      const auto [ptr, ec] = std::from_chars(parameters.data(), parameters.data() + end, n);
      if (ec != std::errc{} || ptr != parameters.data() + end) return false;
    }
    numbers.push_back(n);
    if (numbers.size() > 2) return false;
    if (end == parameters.size()) return true;
    parameters.remove_prefix(end + 1);
  }
}

// The key of the table entry with the modifiers it implies and those of a parameter.
int with_parameter(int key, unsigned modifiers, int parameter) {
  if (parameter < 1 || parameter > kLargestModifierParameter) return kNoKey;
  return modified_key(key, modifiers | static_cast<unsigned>(parameter - 1));
}

// The key of CSI number [; modifiers] and a final byte: '~', or rxvt's '$', '^' and '@'.
int numbered_key(const std::vector<int>& numbers, char final) {
  const auto suffix = std::find_if(std::begin(kNumberedFinals), std::end(kNumberedFinals),
                                   [final](const FinalModifier& f) { return f.final == final; });
  const auto entry = std::find_if(std::begin(kNumberedKeys), std::end(kNumberedKeys),
                                  [&](const NumberedKey& k) { return k.number == numbers[0]; });
  if (suffix == std::end(kNumberedFinals) || entry == std::end(kNumberedKeys)) return kNoKey;
  // Only xterm's '~' form carries a modifier parameter.
  if (numbers.size() == 2 && final != '~') return kNoKey;
  const int parameter = numbers.size() == 2 ? numbers[1] : 1;
  return with_parameter(entry->key, entry->modifiers | suffix->modifiers, parameter);
}

}  // namespace

std::span<const TerminfoKey> terminfo_keys() {
  return kTerminfoKeys;
}

std::vector<KeyBinding> key_bindings(const TerminalCapabilities& caps) {
  std::vector<KeyBinding> out;
  for (const auto& entry : caps.keys) {
    const std::string& bytes = entry.second;
    const auto bound = [&bytes](const KeyBinding& b) { return b.bytes == bytes; };
    for (const TerminfoKey& key : kTerminfoKeys)
      if (entry.first == key.name && !bytes.empty() && std::none_of(out.begin(), out.end(), bound))
        out.push_back({bytes, key.key});
  }
  return out;
}

int sequence_key(std::string_view introducer, std::string_view parameters, char final) {
  std::vector<int> numbers;
  if (!parameters.empty() && !numbers_of(parameters, numbers)) return kNoKey;
  if (introducer == "[" && !numbers.empty() &&
      (final == '~' || final == '$' || final == '^' || final == '@'))
    return numbered_key(numbers, final);
  const auto entry =
      std::find_if(std::begin(kFinalKeys), std::end(kFinalKeys), [&](const FinalKey& k) {
        return k.final == final &&
               (k.introducer == introducer || (k.introducer.empty() && introducer != "[["));
      });
  if (entry == std::end(kFinalKeys)) return kNoKey;
  // xterm: CSI 1 ; modifiers letter; older forms give the modifiers alone.
  if (numbers.size() == 2 && numbers[0] != 1) return kNoKey;
  const int parameter = numbers.empty() ? 1 : numbers.back();
  return with_parameter(entry->key, entry->modifiers, parameter);
}

int modified_key(int key, unsigned modifiers) {
  if (key == kNoKey || modifiers == 0) return key;
  const bool alt = (modifiers & (kAlt | kMeta)) != 0;
  if (alt && key >= 0 && key < 0x80) {
    const char lower = static_cast<char>(key >= 'A' && key <= 'Z' ? key - 'A' + 'a' : key);
    for (const KeyRow& row : kAltRows)
      if (const auto at = row.keys.find(lower); at != std::string_view::npos)
        return two_codes(row.first + static_cast<int>(at));
  }
  const auto entry = std::find_if(std::begin(kModifiedCodes), std::end(kModifiedCodes),
                                  [key](const ModifiedCodes& m) { return m.key == key; });
  if (entry == std::end(kModifiedCodes)) return kNoKey;
  const int code = alt ? entry->alt : (modifiers & kCtrl) ? entry->ctrl : entry->shift;
  return code ? two_codes(code) : kNoKey;
}

}  // namespace quilan
