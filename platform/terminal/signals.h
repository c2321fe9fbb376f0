// The signals of a full-screen program: the terminal is put back before the program
// ends or stops, and a resize or a continue is noted for the presenter to act on.
#pragma once

#include <signal.h>
#include <termios.h>

#include <string_view>

namespace quilan {

struct SignalNotes {
  bool resized = false, resumed = false;
};

// SIGINT, SIGTERM, SIGHUP and SIGQUIT write the restore bytes, put back `normal` and end
// the program with status 128 + the signal. SIGTSTP does the same and stops; SIGCONT and
// SIGWINCH are noted, and are held back except inside wait_for_input's wait.
void install_signal_handlers(int tty_fd, const termios& normal);
void remove_signal_handlers();

// What a signal writes to the terminal before it leaves it; may be changed at any time.
void set_restore_bytes(std::string_view bytes);

// Notes taken since the last call.
SignalNotes take_signal_notes();

// The signal mask to wait under: the held-back signals let through.
const sigset_t& waiting_signal_mask();

// For the length of a command: SIGINT and SIGQUIT ignored, as a shell ignores them while
// it waits; Ctrl-Z stops the command and the program together; nothing held back, so the
// child does not inherit a blocked mask.
class CommandSignals {
 public:
  CommandSignals();
  ~CommandSignals();
  CommandSignals(const CommandSignals&) = delete;
  CommandSignals& operator=(const CommandSignals&) = delete;

 private:
  struct sigaction int_ {
  }, quit_{}, tstp_{};
};

}  // namespace quilan
