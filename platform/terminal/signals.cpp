#include "platform/terminal/signals.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace quilan {
namespace {

constexpr int kEnding[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kNoted[] = {SIGWINCH, SIGCONT};

// Two buffers, so that a handler never reads one half rewritten.
struct RestoreBytes {
  char bytes[512];
  std::size_t length;
};
RestoreBytes restore[2];
volatile sig_atomic_t restore_index = 0;

int tty = -1;
termios normal_modes;
volatile sig_atomic_t resized = 0, resumed = 0;
sigset_t mask_before, wait_mask;
struct sigaction before[NSIG];

// Only async-signal-safe calls from here to the end of the handlers.
void put_terminal_back() {
  const RestoreBytes& r = restore[restore_index];
  for (std::size_t done = 0; done < r.length;) {
    const ssize_t n = ::write(tty, r.bytes + done, r.length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  tcsetattr(tty, TCSANOW, &normal_modes);
}

void on_ending(int sig) {
  put_terminal_back();
  _exit(128 + sig);
}

void set_action(int sig, void (*handler)(int), int flags) {
  struct sigaction a {};
  a.sa_handler = handler;
  a.sa_flags = flags;
  sigfillset(&a.sa_mask);
  sigaction(sig, &a, nullptr);
}

void on_stop(int) {
  const int saved_errno = errno;
  put_terminal_back();
  set_action(SIGTSTP, SIG_DFL, 0);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);
  // Here the program has been continued.
  set_action(SIGTSTP, on_stop, SA_RESTART);
  resumed = 1;
  errno = saved_errno;
}

void on_note(int sig) {
  if (sig == SIGWINCH)
    resized = 1;
  else
    resumed = 1;
}

sigset_t held_signals() {
  sigset_t held;
  sigemptyset(&held);
  for (int sig : kNoted) sigaddset(&held, sig);
  return held;
}

// A signal that the program was started with ignored stays ignored (nohup, a background
// job of a shell without job control).
void take_over(int sig, void (*handler)(int), int flags) {
  sigaction(sig, nullptr, &before[sig]);
  if (before[sig].sa_handler != SIG_IGN) set_action(sig, handler, flags);
}

}  // namespace

void install_signal_handlers(int tty_fd, const termios& normal) {
  tty = tty_fd;
  normal_modes = normal;
  for (int sig : kEnding) take_over(sig, on_ending, 0);
  take_over(SIGTSTP, on_stop, SA_RESTART);
  for (int sig : kNoted) take_over(sig, on_note, 0);
  const sigset_t held = held_signals();
  sigprocmask(SIG_BLOCK, &held, &mask_before);
  wait_mask = mask_before;
  for (int sig : kNoted) sigdelset(&wait_mask, sig);
}

void remove_signal_handlers() {
  sigprocmask(SIG_SETMASK, &mask_before, nullptr);
  for (int sig : kEnding) sigaction(sig, &before[sig], nullptr);
  sigaction(SIGTSTP, &before[SIGTSTP], nullptr);
  for (int sig : kNoted) sigaction(sig, &before[sig], nullptr);
}

void set_restore_bytes(std::string_view bytes) {
  const int next = 1 - restore_index;
  RestoreBytes& r = restore[next];
  r.length = std::min(bytes.size(), sizeof r.bytes);
  std::copy_n(bytes.data(), r.length, r.bytes);
  restore_index = next;
}

SignalNotes take_signal_notes() {
  SignalNotes notes{resized != 0, resumed != 0};
  resized = 0;
  resumed = 0;
  return notes;
}

const sigset_t& waiting_signal_mask() {
  return wait_mask;
}

CommandSignals::CommandSignals() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ignore, &int_);
  sigaction(SIGQUIT, &ignore, &quit_);
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigaction(SIGTSTP, &stop, &tstp_);
  sigprocmask(SIG_SETMASK, &mask_before, nullptr);
}

CommandSignals::~CommandSignals() {
  const sigset_t held = held_signals();
  sigprocmask(SIG_BLOCK, &held, nullptr);
  sigaction(SIGINT, &int_, nullptr);
  sigaction(SIGQUIT, &quit_, nullptr);
  sigaction(SIGTSTP, &tstp_, nullptr);
}

}  // namespace quilan
