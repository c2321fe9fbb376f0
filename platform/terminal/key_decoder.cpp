#include "platform/terminal/key_decoder.h"

#include <algorithm>
#include <cstdlib>

#include "platform/cp437.h"

namespace quilan {
namespace {

constexpr unsigned char kEsc = 0x1B;
// Longer than any key a terminal sends: an escape sequence still open by then is noise.
constexpr std::size_t kLongestSequence = 32;

bool parameter_byte(unsigned char b) {
  return b >= 0x30 && b <= 0x3F;
}
bool intermediate_byte(unsigned char b) {
  return b >= 0x20 && b <= 0x2F;
}
bool final_byte(unsigned char b) {
  return b >= 0x40 && b <= 0x7E;
}

}  // namespace

unsigned escape_delay_from(const char* escdelay) {
  if (escdelay == nullptr || *escdelay == '\0') return kDefaultEscapeDelayMs;
  char* end = nullptr;
  const long ms = std::strtol(escdelay, &end, 10);
  if (*end != '\0' || ms < 0 || ms > 10000) return kDefaultEscapeDelayMs;
  return static_cast<unsigned>(ms);
}

KeyDecoder::KeyDecoder(std::vector<KeyBinding> bindings, std::uint8_t erase,
                       unsigned escape_delay_ms)
    : bindings_(std::move(bindings)), erase_(erase), escape_delay_ms_(escape_delay_ms) {}

void KeyDecoder::feed(std::string_view bytes, std::uint64_t now_ms) {
  if (bytes.empty()) return;
  pending_.append(bytes);
  last_byte_ms_ = now_ms;
  decode();
}

std::optional<std::uint64_t> KeyDecoder::deadline() const {
  if (pending_.empty()) return std::nullopt;
  return last_byte_ms_ + escape_delay_ms_;
}

void KeyDecoder::settle(std::uint64_t now_ms) {
  // What is still pending here is one thing cut short: an Esc that nothing followed, an
  // escape sequence whose end never came (rxvt ends its shifted keys with '$', which reads
  // as the middle of one), or a character whose remaining bytes never came. Only the lone
  // Esc is a key: a sequence read as Esc and letters would end the menu.
  if (pending_.empty() || now_ms < *deadline()) return;
  if (pending_.size() == 1 && static_cast<unsigned char>(pending_[0]) == kEsc) emit(27);
  pending_.clear();
}

int KeyDecoder::take_code() {
  const int code = codes_.front();
  codes_.pop_front();
  return code;
}

void KeyDecoder::emit(int key) {
  if (key & kTwoCodes) {
    codes_.push_back(0);
    codes_.push_back(key & 0xFF);
  } else {
    codes_.push_back(key);
  }
}

void KeyDecoder::emit_character(char32_t point) {
  if (const auto byte = cp437_byte(point)) emit(*byte);
}

KeyDecoder::Match KeyDecoder::escape_length(std::size_t& length) const {
  const std::string_view p = pending_;
  // A key string of the terminal's entry that the grammar below does not cover.
  for (const KeyBinding& b : bindings_)
    if (b.bytes.size() > p.size() && b.bytes.starts_with(p)) return Match::incomplete;
  if (p.size() < 2) return Match::incomplete;
  const auto byte = [&p](std::size_t i) { return static_cast<unsigned char>(p[i]); };
  if (byte(1) == kEsc) return Match::none;  // Esc, then another Esc or a sequence
  if (byte(1) != '[' && byte(1) != 'O') {
    length = 2;  // Alt and a key
    return Match::complete;
  }
  std::size_t i = 2;
  if (byte(1) == '[' && p.size() > 2 && byte(2) == '[') {
    // The Linux console's F1 to F5: ESC [ [ and a letter.
    if (p.size() < 4) return Match::incomplete;
    length = 4;
    return Match::complete;
  }
  while (i < p.size() && parameter_byte(byte(i))) ++i;
  while (i < p.size() && intermediate_byte(byte(i))) ++i;
  if (i == p.size()) {
    if (p.size() < kLongestSequence) return Match::incomplete;
    length = i;
    return Match::complete;
  }
  // A final byte ends the sequence; any other byte breaks it off and is read on its own.
  length = final_byte(byte(i)) ? i + 1 : i;
  return Match::complete;
}

KeyDecoder::Match KeyDecoder::utf8_length(std::size_t& length) const {
  const auto lead = static_cast<unsigned char>(pending_[0]);
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = 4;
  else
    return Match::none;
  for (std::size_t i = 1; i < length; ++i) {
    if (i == pending_.size()) return Match::incomplete;
    if ((static_cast<unsigned char>(pending_[i]) & 0xC0) != 0x80) return Match::none;
  }
  return Match::complete;
}

void KeyDecoder::decode() {
  while (!pending_.empty()) {
    const auto first = static_cast<unsigned char>(pending_[0]);
    std::size_t length = 1;
    if (first == kEsc) {
      const Match m = escape_length(length);
      if (m == Match::incomplete) return;
      if (m == Match::none) {
        emit(27);
        length = 1;
      } else {
        const std::string_view sequence(pending_.data(), length);
        const auto bound = std::find_if(bindings_.begin(), bindings_.end(),
                                        [&](const KeyBinding& b) { return b.bytes == sequence; });
        // Any other complete sequence is swallowed whole: never an Esc and some letters.
        if (bound != bindings_.end()) emit(bound->key);
      }
    } else if (first >= 0x80) {
      const Match m = utf8_length(length);
      if (m == Match::incomplete) return;
      if (m == Match::none) {
        length = 1;  // not UTF-8: dropped
      } else {
        char32_t point = first & (0x7F >> length);
        for (std::size_t i = 1; i < length; ++i)
          point = (point << 6) | (static_cast<unsigned char>(pending_[i]) & 0x3F);
        emit_character(point);
      }
    } else if (first == 0) {
      emit(two_codes(0x03));  // Ctrl-@, as the PC keyboard reports it
    } else if (first == erase_ || first == '\b') {
      emit('\b');
    } else if (first == '\n') {
      // Enter typed before the terminal left its cooked mode arrives as a line feed.
      emit('\r');
    } else {
      emit(first);
    }
    pending_.erase(0, length);
  }
}

}  // namespace quilan
