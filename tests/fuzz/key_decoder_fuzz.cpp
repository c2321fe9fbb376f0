// Any bytes from the terminal, in any chunks and at any times: the decoder must give only
// console codes, a two-code key always whole, and never more keys than its queue holds.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/terminal/capabilities.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/key_table.h"

namespace {

// Takes every code waiting, checking each; `second_due` carries a two-code key's second
// code across calls. Returns how many were taken.
std::size_t take_codes(quilan::KeyDecoder& decoder, bool& second_due) {
  std::size_t taken = 0;
  for (; decoder.has_code(); ++taken) {
    const int code = decoder.take_code();
    if (code < 0 || code > 255) abort();
    second_due = !second_due && code == 0;
  }
  return taken;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto bindings = quilan::key_bindings(quilan::load_capabilities("xterm-256color"));
  if (size == 0) return 0;
  // The first byte: the encoding (low bit) and whether the codes are taken after each
  // chunk or only at the end.
  const auto encoding =
      data[0] & 1 ? quilan::InputEncoding::eight_bit : quilan::InputEncoding::utf8;
  const bool take_each_chunk = data[0] & 2;
  quilan::KeyDecoder decoder(bindings, 0x7F, 25, encoding);
  std::uint64_t now = 0;
  bool second_due = false;
  // Each chunk: one byte of length (low five bits) and elapsed time (high three), then
  // the bytes.
  for (std::size_t at = 1; at < size;) {
    const std::size_t length = std::min<std::size_t>(data[at] & 0x1F, size - at - 1);
    now += (data[at] >> 5) * 10;
    decoder.feed({reinterpret_cast<const char*>(data + at + 1), length}, now);
    decoder.settle(now);
    if (take_each_chunk) take_codes(decoder, second_due);
    at += 1 + length;
  }
  decoder.settle(now + quilan::kSequenceTimeoutMs);
  const std::size_t left = take_codes(decoder, second_due);
  // At most the queue's keys, each of at most two codes.
  if (second_due || left > 2 * quilan::kKeyQueueCapacity) abort();
  return 0;
}
