// Any bytes from the terminal, in any chunks and at any times: the decoder must give only
// console codes, and a two-code key always whole.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/terminal/capabilities.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/key_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto bindings = quilan::key_bindings(quilan::load_capabilities("xterm-256color"));
  quilan::KeyDecoder decoder(bindings, 0x7F, 25);
  std::uint64_t now = 0;
  // Each chunk: one byte of length (low five bits) and elapsed time (high three), then
  // the bytes.
  for (std::size_t at = 0; at < size;) {
    const std::size_t length = std::min<std::size_t>(data[at] & 0x1F, size - at - 1);
    now += (data[at] >> 5) * 10;
    decoder.feed({reinterpret_cast<const char*>(data + at + 1), length}, now);
    decoder.settle(now);
    at += 1 + length;
  }
  decoder.settle(now + 1000);
  bool second_due = false;
  while (decoder.has_code()) {
    const int code = decoder.take_code();
    if (code < 0 || code > 255) abort();
    second_due = !second_due && code == 0;
  }
  if (second_due) abort();
  return 0;
}
