// Bytes from the terminal in, console key codes out, through a bounded queue of keys
// typed ahead. No I/O: the caller feeds the bytes it read and the time, so the whole of it
// can be tested by tables of cases.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/key_table.h"

namespace quilan {

inline constexpr unsigned kDefaultEscapeDelayMs = 25;
// How long a sequence begun beyond its Esc may take to end before it is dropped: far
// longer than any terminal takes, even over a slow line or a congested network.
inline constexpr unsigned kSequenceTimeoutMs = 1000;
// Keys typed ahead and not yet read. The PC's keyboard held 15; this holds the longest
// line the program reads (a file name of 21 characters and its Enter) pasted whole, with
// room to spare, and no more: each refused key costs its pause, so a burst beyond it
// would hold the menu for minutes.
inline constexpr std::size_t kKeyQueueCapacity = 32;

// How the terminal encodes characters beyond ASCII.
enum class InputEncoding {
  utf8,       // UTF-8; a byte that cannot be UTF-8 is Alt with its low seven bits
  eight_bit,  // every byte above 127 is Alt with its low seven bits (eight-bit meta)
};

class KeyDecoder {
 public:
  // `erase` is the terminal's erase character, read as Backspace. A lone Esc is decided
  // when no further byte has followed it for `escape_delay_ms`; a key that follows it
  // sooner is read as Alt with that key.
  KeyDecoder(std::vector<KeyBinding> bindings, std::uint8_t erase, unsigned escape_delay_ms,
             InputEncoding encoding = InputEncoding::utf8);

  // Bytes read at `now_ms` (any clock that only goes forward).
  void feed(std::string_view bytes, std::uint64_t now_ms);
  // Decides a pending lone Esc, or drops a sequence or character cut short, once its time
  // is over.
  void settle(std::uint64_t now_ms);
  // The moment at which settle() will decide what is pending, if anything is.
  std::optional<std::uint64_t> deadline() const;

  bool has_code() const { return !keys_.empty(); }
  // Whether bytes of a key not yet whole are pending: an Esc, a sequence, a character.
  bool midway() const { return !pending_.empty(); }
  int take_code();
  // Throws away the keys waiting (a key half taken keeps its second code).
  void discard_keys();

  // Whether Ctrl-L, the terminal user's request to repaint, came since the last call; it
  // is no key.
  bool take_repaint();
  // Whether a key was dropped on a full queue since the last call, the first of a burst:
  // the PC beeped then.
  bool take_bell();

 private:
  // One key at the start of some bytes: its length (0 while it may still grow) and code.
  struct Parsed {
    std::size_t length;
    int key;
  };
  Parsed parse(std::string_view p) const;
  Parsed parse_escape(std::string_view p) const;
  bool begins_sequence(std::string_view p) const;
  Parsed parse_sequence(std::string_view p) const;
  Parsed parse_high(std::string_view p) const;
  int plain_key(unsigned char byte) const;
  void decode();
  void push(int key);

  std::vector<KeyBinding> bindings_;
  std::uint8_t erase_;
  unsigned escape_delay_ms_;
  InputEncoding encoding_;
  std::string pending_;
  std::uint64_t started_ms_ = 0, last_byte_ms_ = 0;
  std::deque<int> keys_;  // codes or two_codes(second)
  bool second_due_ = false;
  bool dropping_ = false, bell_ = false, repaint_ = false;
};

// The escape delay: ESCDELAY in milliseconds when it is set to a number, else the default.
unsigned escape_delay_from(const char* escdelay);

}  // namespace quilan
