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

// SIGINT, SIGTERM, SIGHUP and SIGQUIT put the terminal back and end the program with
// status 128 + the signal. SIGSEGV, SIGABRT, SIGBUS, SIGFPE and SIGILL put it back and
// then take the action they had before (by default the end with a core). SIGTSTP puts it
// back and stops; SIGCONT and SIGWINCH are noted, and are held back except inside
// wait_for_input's wait. Putting the terminal back never blocks: the restore bytes are
// tried without waiting on a terminal that has stopped reading, then `normal` is set.
void install_signal_handlers(int tty_fd, const termios& normal);
// Puts back the actions and the signal mask that were in force before the install.
void remove_signal_handlers();

// What a signal writes to the terminal before it leaves it; may be changed at any time.
void set_restore_bytes(std::string_view bytes);

// Notes taken since the last call.
SignalNotes take_signal_notes();

// The signal mask to wait under: the held-back signals let through.
const sigset_t& waiting_signal_mask();

// Puts the terminal back as an ending signal does and ends with 128 + sig.
[[noreturn]] void end_as_signalled(int sig);

// For the length of a command: SIGINT and SIGQUIT ignored, as a shell ignores them while
// it waits; Ctrl-Z stops the command and the program together; SIGTERM and SIGHUP are
// passed on to the command and noted, for the program to end once the command has;
// nothing held back, so the child does not inherit a blocked mask.
class CommandSignals {
 public:
  CommandSignals();
  ~CommandSignals();
  CommandSignals(const CommandSignals&) = delete;
  CommandSignals& operator=(const CommandSignals&) = delete;

  // The SIGTERM or SIGHUP that came during the command, 0 for none.
  int ending_signal() const;

 private:
  struct sigaction int_ {
  }, quit_{}, tstp_{}, term_{}, hup_{};
};

}  // namespace quilan
