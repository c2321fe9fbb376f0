#include "platform/terminal/key_decoder.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace quilan {
namespace {

constexpr unsigned char kEsc = 0x1B, kCtrlL = 0x0C;
// Longer than any key a terminal sends: an escape sequence still open by then is noise.
constexpr std::size_t kLongestSequence = 32;
// Ctrl-L's place in a parse: not a key, the request to repaint.
constexpr int kRepaint = -2;

bool parameter_byte(unsigned char b) {
  return b >= 0x30 && b <= 0x3F;
}
bool intermediate_byte(unsigned char b) {
  return b >= 0x20 && b <= 0x2F;
}
bool final_byte(unsigned char b) {
  return b >= 0x40 && b <= 0x7E;
}
bool digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A character's code page 437 code; never 0, which would read as the first of two codes.
int character_key(char32_t point) {
  const auto byte = cp437_byte(point);
  return byte && *byte != 0 ? *byte : kNoKey;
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
                       unsigned escape_delay_ms, InputEncoding encoding)
    : bindings_(std::move(bindings)),
      erase_(erase),
      escape_delay_ms_(escape_delay_ms),
      encoding_(encoding) {}

void KeyDecoder::feed(std::string_view bytes, std::uint64_t now_ms) {
  if (bytes.empty()) return;
  // What was pending and is overdue is decided before the new bytes can extend it.
  settle(now_ms);
  if (pending_.empty()) started_ms_ = now_ms;
  pending_.append(bytes);
  last_byte_ms_ = now_ms;
  decode();
}

std::optional<std::uint64_t> KeyDecoder::deadline() const {
  if (pending_.empty()) return std::nullopt;
  if (pending_.find_first_not_of(static_cast<char>(kEsc)) == std::string::npos)
    return last_byte_ms_ + escape_delay_ms_;
  return started_ms_ + std::max(kSequenceTimeoutMs, escape_delay_ms_);
}

void KeyDecoder::settle(std::uint64_t now_ms) {
  // What is still pending here is one thing cut short: an Esc, or two, that nothing
  // followed, an escape sequence whose end never came, or a character whose remaining
  // bytes never came. Only the Escs are keys: a sequence read as Esc and letters would
  // end the menu, or run what its letters choose.
  if (pending_.empty() || now_ms < *deadline()) return;
  if (pending_.find_first_not_of(static_cast<char>(kEsc)) == std::string::npos)
    for (std::size_t n = 0; n < pending_.size(); ++n) push(27);
  pending_.clear();
}

int KeyDecoder::take_code() {
  const int key = keys_.front();
  if ((key & kTwoCodes) && !second_due_) {
    second_due_ = true;
    return 0;
  }
  keys_.pop_front();
  second_due_ = false;
  if (keys_.empty()) dropping_ = false;
  return key & 0xFF;
}

void KeyDecoder::discard_keys() {
  keys_.erase(keys_.begin() + (second_due_ ? 1 : 0), keys_.end());
  if (keys_.empty()) dropping_ = false;
}

bool KeyDecoder::take_repaint() {
  return std::exchange(repaint_, false);
}

bool KeyDecoder::take_bell() {
  return std::exchange(bell_, false);
}

void KeyDecoder::push(int key) {
  if (key == kNoKey) return;
  if (key == kRepaint) {
    repaint_ = true;
    return;
  }
  if (keys_.size() < kKeyQueueCapacity) {
    keys_.push_back(key);
    return;
  }
  bell_ = bell_ || !dropping_;
  dropping_ = true;
}

int KeyDecoder::plain_key(unsigned char byte) const {
  if (byte == 0) return two_codes(0x03);  // Ctrl-@, as the PC keyboard reports it
  if (byte == erase_ || byte == '\b') return '\b';
  // Enter typed before the terminal left its cooked mode arrives as a line feed.
  if (byte == '\n') return '\r';
  if (byte == kCtrlL) return kRepaint;
  return byte;
}

KeyDecoder::Parsed KeyDecoder::parse(std::string_view p) const {
  const auto first = static_cast<unsigned char>(p[0]);
  if (first == kEsc) return parse_escape(p);
  if (first >= 0x80) return parse_high(p);
  return {1, plain_key(first)};
}

// Whether `p`, an Esc and at least one byte more, is the start of an escape sequence or
// of a key string of the terminal's entry.
bool KeyDecoder::begins_sequence(std::string_view p) const {
  if (p[1] == '[' || p[1] == 'O') return true;
  return std::any_of(bindings_.begin(), bindings_.end(),
                     [p](const KeyBinding& b) { return b.bytes.starts_with(p.substr(0, 2)); });
}

KeyDecoder::Parsed KeyDecoder::parse_escape(std::string_view p) const {
  // A key string of the terminal's entry, which may have any shape.
  for (const KeyBinding& b : bindings_)
    if (b.bytes.size() > p.size() && b.bytes.starts_with(p)) return {0, kNoKey};
  if (p.size() < 2) return {0, kNoKey};
  // Esc before another Esc is a key of its own, as every Esc is, unless the second begins
  // a key's escape sequence: the two are then Alt with that key.
  if (p[1] == '\x1b') {
    if (p.size() < 3) return {0, kNoKey};
    if (!begins_sequence(p.substr(1))) return {1, 27};
  }
  if (p[1] == '[' || p[1] == 'O') return parse_sequence(p);
  const auto bound = std::find_if(bindings_.begin(), bindings_.end(),
                                  [p](const KeyBinding& b) { return p.starts_with(b.bytes); });
  if (bound != bindings_.end()) return {bound->bytes.size(), bound->key};
  // Esc and a key that followed within the delay: Alt with that key.
  const Parsed key = parse(p.substr(1));
  if (key.length == 0) return key;
  return {key.length + 1, modified_key(key.key, kAlt)};
}

KeyDecoder::Parsed KeyDecoder::parse_sequence(std::string_view p) const {
  const auto byte = [&p](std::size_t i) { return static_cast<unsigned char>(p[i]); };
  const bool csi = p[1] == '[';
  if (csi && p.size() > 2 && byte(2) == '[') {
    if (p.size() < 4) return {0, kNoKey};
    return {4, sequence_key("[[", {}, p[3])};
  }
  std::size_t i = 2;
  while (i < p.size() && parameter_byte(byte(i))) ++i;
  const std::string_view parameters = p.substr(2, i - 2);
  // rxvt ends a numbered key held with Shift by '$', where the grammar puts the middle.
  const bool rxvt_shift = csi && i < p.size() && p[i] == '$' && digits(parameters);
  if (!rxvt_shift)
    while (i < p.size() && intermediate_byte(byte(i))) ++i;
  if (i == p.size()) return {p.size() < kLongestSequence ? 0 : i, kNoKey};
  // A final byte ends the sequence; any other byte breaks it off and is read on its own.
  if (!rxvt_shift && !final_byte(byte(i))) return {i, kNoKey};
  const std::size_t length = i + 1;
  const std::string_view sequence = p.substr(0, length);
  const auto bound = std::find_if(bindings_.begin(), bindings_.end(),
                                  [&](const KeyBinding& b) { return b.bytes == sequence; });
  if (bound != bindings_.end()) return {length, bound->key};
  // Intermediate bytes: no key's sequence has them.
  if (i != 2 + parameters.size()) return {length, kNoKey};
  return {length, sequence_key(csi ? "[" : "O", parameters, p[i])};
}

KeyDecoder::Parsed KeyDecoder::parse_high(std::string_view p) const {
  const auto lead = static_cast<unsigned char>(p[0]);
  const Parsed meta{1, modified_key(plain_key(lead & 0x7F), kAlt)};
  if (encoding_ != InputEncoding::utf8) return meta;
  const Utf8Character c = decode_utf8(p);
  if (c.cut_short) return {0, kNoKey};
  if (!c.point) return meta;
  return {c.length, character_key(*c.point)};
}

void KeyDecoder::decode() {
  std::size_t at = 0;
  while (at < pending_.size()) {
    const Parsed key = parse(std::string_view(pending_).substr(at));
    if (key.length == 0) break;
    push(key.key);
    at += key.length;
    // What is left begins with this read's bytes.
    started_ms_ = last_byte_ms_;
  }
  pending_.erase(0, at);
}

}  // namespace quilan
