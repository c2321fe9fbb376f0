// The platform of a real run: the console shown on the terminal of standard input and
// output, keys from it, the real clock, the bell, and commands run in the same terminal.
#pragma once

#include <termios.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "platform/terminal/frame_writer.h"
#include "platform/terminal/key_decoder.h"

namespace quilan {

class TerminalPlatform : public Platform {
 public:
  // Takes over the terminal; throws TerminalError, with a message for the user, when
  // standard input and output are not a terminal fit for the console.
  TerminalPlatform();
  // Shows the last frame and gives the terminal back as it was found.
  ~TerminalPlatform() override;
  TerminalPlatform(const TerminalPlatform&) = delete;
  TerminalPlatform& operator=(const TerminalPlatform&) = delete;

  bool key_waiting() override;
  int read_key() override;
  void delay(unsigned ms) override;
  void pause_until_key(unsigned ms) override;
  void pause_until_key_or_second() override;
  void sound(unsigned hz) override;
  void nosound() override;
  void bell() override;
  void gettime(time* t) override;
  void getdate(date* d) override;
  const char* getenv(const char* name) override;
  int current_drive() override;
  int run_command(const char* line) override;
  void keep_command_cursor() override;

 private:
  // Sends, in one write, what is pending, the frame and then `then`.
  void present(const std::string& then = {});
  // Waits at most `timeout_ns` (-1: no limit) for a signal or, `watch_input`, for the
  // terminal to have bytes to read; returns whether it has (or has gone away).
  bool wait_for_input(std::int64_t timeout_ns, bool watch_input);
  // Takes from the terminal the bytes of the next key, as far as they have come; true when
  // it read any. `ready`: the terminal said it has bytes, so at least one is read.
  bool take_input(bool ready);
  // Reads up to `count` bytes and decodes them.
  void read_input(std::size_t count);
  // Waits until `end_ns` on the monotonic clock (none: no end) or, `until_key`, until a
  // key is waiting.
  void wait(std::optional<std::int64_t> end_ns, bool until_key);
  // Lets the decoder decide by now what its pending bytes are, and acts on what it asks.
  void settle_keys();
  // What the decoder's last step asks for: keys thrown away, the bell, a repaint.
  void act_on_keys();
  // A continue puts program mode back; a continue or a resize takes the size and repaints.
  void act_on_signals();
  void take_size();
  // Program mode, the keypad in application mode and the underline cursor.
  void enter_program_mode();
  struct Place {
    int column, row;
  };
  // The bytes that give the terminal back its normal renditions, cursor shape and
  // visibility and keypad, with a scrolling region of `scrolling_rows` rows (at most the
  // terminal's) and the cursor at `at`, or (none) where the last command left it.
  std::string leave_bytes(std::optional<Place> at, int scrolling_rows) const;
  // The bytes that switch off what a command may have left on: the alternate screen,
  // origin mode, mouse reports, insert mode and the alternate character set; and switch
  // line wrapping back on where the console relies on it.
  std::string command_modes_bytes() const;

  termios normal_;
  FrameWriter writer_;
  KeyDecoder decoder_;
  std::string pending_;  // sent before the next frame: the bell, mode changes
  bool sounding_ = false;
  bool too_small_ = false;
  bool command_cursor_kept_ = false;  // the run ends where the last command left the cursor
};

}  // namespace quilan
