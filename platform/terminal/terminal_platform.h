// The platform of a real run: the console shown on the terminal of standard input and
// output, keys from it, the real clock, the bell, and commands run in the same terminal.
#pragma once

#include <termios.h>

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

 private:
  // Sends, in one write, what is pending, the frame and then `then`.
  void present(const std::string& then = {});
  // Reads and decodes what the terminal has sent, waiting at most `timeout_ns` (-1: no
  // limit) for it or for a signal.
  void wait_for_input(std::int64_t timeout_ns);
  // Waits until `end_ns` on the monotonic clock (none: no end) or, `until_key`, until a
  // key is waiting.
  void wait(std::optional<std::int64_t> end_ns, bool until_key);
  void settle_keys();
  // What the decoder's last step asks for: keys thrown away, the bell, a repaint.
  void act_on_keys();
  void act_on_signals();
  void take_size();
  void enter_program_mode();
  // The bytes that give the terminal back its normal renditions, cursor shape and
  // visibility and keypad, with the cursor at (column, row) and a scrolling region of
  // `scrolling_rows` rows (at most the terminal's).
  std::string leave_bytes(int column, int row, int scrolling_rows) const;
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
};

}  // namespace quilan
