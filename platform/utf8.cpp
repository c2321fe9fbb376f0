/*
 * Turns bytes into code points and back without keeping state. decode_utf8 looks the lead byte up
 * in a table of well-formed sequences, then checks and folds in one following byte at a time,
 * stopping at the first that does not fit. A caller walks a text by the returned length, which is
 * at least 1 unless the bytes are empty.
 */
#include "platform/utf8.h"

namespace quilan {
namespace {

// The well-formed sequences by lead byte: their length and the range of their second
// byte, which is what rules out overlong forms, surrogates and code points past U+10FFFF.
// Every further byte is 0x80 to 0xBF.
struct Form {
  unsigned char lead_low, lead_high;
  std::size_t length;
  unsigned char second_low, second_high;
};
constexpr Form kForms[] = {
    {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF}, {0xE1, 0xEC, 3, 0x80, 0xBF},
    {0xED, 0xED, 3, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x90, 0xBF},
    {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
};

const Form* form_of(unsigned char lead) {
  for (const Form& f : kForms)
    if (lead >= f.lead_low && lead <= f.lead_high) return &f;
  // 0x80 to 0xC1 and everything above 0xF4 begin no sequence.
  return nullptr;
}

}  // namespace

Utf8Character decode_utf8(std::string_view bytes) {
  if (bytes.empty()) return {0, std::nullopt, true};
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (byte(0) < 0x80) return {1, byte(0), false};
  const Form* form = form_of(byte(0));
  if (form == nullptr) return {1, std::nullopt, false};
  // The mask keeps the lead's payload bits: 0x0F for length 3, so E2 82 AC gives 2, then 0x82,
  // then 0x20AC.
  char32_t point = byte(0) & (0x7F >> form->length);
  for (std::size_t i = 1; i < form->length; ++i) {
    if (i == bytes.size()) return {i, std::nullopt, true};
    const unsigned char low = i == 1 ? form->second_low : 0x80;
    const unsigned char high = i == 1 ? form->second_high : 0xBF;
    // The byte that breaks the sequence is not counted: E2 41 gives length 1, and 0x41 is decoded
    // next.
    if (byte(i) < low || byte(i) > high) return {i, std::nullopt, false};
    point = point << 6 | (byte(i) & 0x3F);
  }
  return {form->length, point, false};
}

void append_utf8(std::string& out, char32_t p) {
  if (p < 0x80) {
    out += static_cast<char>(p);
  } else if (p < 0x800) {
    out += static_cast<char>(0xC0 | (p >> 6));
    out += static_cast<char>(0x80 | (p & 0x3F));
  } else if (p < 0x10000) {
    out += static_cast<char>(0xE0 | (p >> 12));
    out += static_cast<char>(0x80 | ((p >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (p & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (p >> 18));
    out += static_cast<char>(0x80 | ((p >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((p >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (p & 0x3F));
  }
}

}  // namespace quilan
