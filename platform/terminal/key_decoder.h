// Bytes from the terminal in, console key codes out. No I/O: the caller feeds the bytes
// it read and the time, so the whole of it can be tested by tables of cases.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/key_table.h"

namespace quilan {

inline constexpr unsigned kDefaultEscapeDelayMs = 25;

class KeyDecoder {
 public:
  // `erase` is the terminal's erase character, read as Backspace. A lone Esc is decided
  // when no further byte has followed it for `escape_delay_ms`.
  KeyDecoder(std::vector<KeyBinding> bindings, std::uint8_t erase, unsigned escape_delay_ms);

  // Bytes read at `now_ms` (any clock that only goes forward).
  void feed(std::string_view bytes, std::uint64_t now_ms);
  // Decides a pending lone Esc, or drops a sequence or character cut short, once its delay
  // is over.
  void settle(std::uint64_t now_ms);
  // The moment at which settle() will decide what is pending, if anything is.
  std::optional<std::uint64_t> deadline() const;

  bool has_code() const { return !codes_.empty(); }
  int take_code();
  // Codes decided and not yet taken, oldest first.
  const std::deque<int>& codes() const { return codes_; }

 private:
  enum class Match { complete, incomplete, none };
  void decode();
  // How many bytes of an escape sequence at the start of the pending bytes, if complete.
  Match escape_length(std::size_t& length) const;
  Match utf8_length(std::size_t& length) const;
  void emit(int key);
  void emit_character(char32_t point);

  std::vector<KeyBinding> bindings_;
  std::uint8_t erase_;
  unsigned escape_delay_ms_;
  std::string pending_;
  std::uint64_t last_byte_ms_ = 0;
  std::deque<int> codes_;
};

// The escape delay: ESCDELAY in milliseconds when it is set to a number, else the default.
unsigned escape_delay_from(const char* escdelay);

}  // namespace quilan
