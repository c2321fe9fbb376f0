#include "platform/terminal/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "platform/command_runner.h"

namespace quilan {
namespace {

constexpr int kEnding[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kFaults[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int kNoted[] = {SIGWINCH, SIGCONT};

// Two buffers, so that a handler never reads one half rewritten; the fences keep the
// compiler from publishing the index before the bytes.
struct RestoreBytes {
  char bytes[1024];
  std::size_t length;
};
RestoreBytes restore[2];
volatile sig_atomic_t restore_index = 0;

int tty = -1;
termios normal_modes;
volatile sig_atomic_t resized = 0, resumed = 0, ending_during_command = 0;
sigset_t mask_before, wait_mask;
struct sigaction before[NSIG];
// A stack for the fault handlers, which a stack overflow leaves without one of its own.
alignas(16) char fault_stack[64 * 1024];

// Only async-signal-safe calls from here to the end of the handlers. The bytes go out on
// the terminal in non-blocking mode, so a terminal that stopped reading cannot hold the
// handler; the terminal is left in blocking mode, as a shell expects it.
void put_terminal_back() {
  const int index = restore_index;
  std::atomic_signal_fence(std::memory_order_acquire);
  const RestoreBytes& r = restore[index];
  const int flags = fcntl(tty, F_GETFL);
  if (flags >= 0) fcntl(tty, F_SETFL, flags | O_NONBLOCK);
  for (std::size_t done = 0; done < r.length;) {
    const ssize_t n = ::write(tty, r.bytes + done, r.length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  tcsetattr(tty, TCSANOW, &normal_modes);
  if (flags >= 0) fcntl(tty, F_SETFL, flags & ~O_NONBLOCK);
}

// An ending signal: the terminal put back, then the end with status 128 + the signal.
[[noreturn]] void on_ending(int sig) {
  put_terminal_back();
  _exit(128 + sig);
}

// The signal is raised again under the action it had before: blocked until the handler
// returns, it then takes that action (a fault happens again on return either way).
void on_fault(int sig) {
  const int saved_errno = errno;
  put_terminal_back();
  sigaction(sig, &before[sig], nullptr);
  raise(sig);
  errno = saved_errno;
}

// A handler that runs with every other signal blocked.
void set_action(int sig, void (*handler)(int), int flags) {
  struct sigaction a {};
  a.sa_handler = handler;
  a.sa_flags = flags;
  sigfillset(&a.sa_mask);
  sigaction(sig, &a, nullptr);
}

// Ctrl-Z: the terminal put back, then the stop; once continued, the stop is noted as a resume.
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

// A resize or a continue is only noted: the presenter acts on it outside the handler.
void on_note(int sig) {
  if (sig == SIGWINCH)
    resized = 1;
  else
    resumed = 1;
}

// An ending signal while a command runs: noted, and sent on to the command.
void pass_on_to_command(int sig) {
  ending_during_command = sig;
  if (const pid_t child = running_command(); child > 0) kill(child, sig);
}

// The signals held back outside the wait for input: the ones that are only noted.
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

// The fault handlers' own stack, unless the program was started with one.
void use_fault_stack() {
  stack_t current{};
  if (sigaltstack(nullptr, &current) != 0 || !(current.ss_flags & SS_DISABLE)) return;
  stack_t ours{};
  ours.ss_sp = fault_stack;
  ours.ss_size = sizeof fault_stack;
  sigaltstack(&ours, nullptr);
}

// While a command runs, an ending signal that the program handles goes to the command.
void pass_on_while_running(int sig, struct sigaction& saved) {
  sigaction(sig, nullptr, &saved);
  if (saved.sa_handler == on_ending) set_action(sig, pass_on_to_command, SA_RESTART);
}

}  // namespace

void install_signal_handlers(int tty_fd, const termios& normal) {
  tty = tty_fd;
  normal_modes = normal;
  use_fault_stack();
  for (int sig : kEnding) take_over(sig, on_ending, 0);
  for (int sig : kFaults) take_over(sig, on_fault, SA_ONSTACK);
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
  for (int sig : kFaults) sigaction(sig, &before[sig], nullptr);
  sigaction(SIGTSTP, &before[SIGTSTP], nullptr);
  for (int sig : kNoted) sigaction(sig, &before[sig], nullptr);
}

void set_restore_bytes(std::string_view bytes) {
  const int next = 1 - restore_index;
  RestoreBytes& r = restore[next];
  r.length = std::min(bytes.size(), sizeof r.bytes);
  std::copy_n(bytes.data(), r.length, r.bytes);
  std::atomic_signal_fence(std::memory_order_release);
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

void end_as_signalled(int sig) {
  on_ending(sig);
}

CommandSignals::CommandSignals() {
  ending_during_command = 0;
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ignore, &int_);
  sigaction(SIGQUIT, &ignore, &quit_);
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigaction(SIGTSTP, &stop, &tstp_);
  pass_on_while_running(SIGTERM, term_);
  pass_on_while_running(SIGHUP, hup_);
  sigprocmask(SIG_SETMASK, &mask_before, nullptr);
}

CommandSignals::~CommandSignals() {
  const sigset_t held = held_signals();
  sigprocmask(SIG_BLOCK, &held, nullptr);
  sigaction(SIGINT, &int_, nullptr);
  sigaction(SIGQUIT, &quit_, nullptr);
  sigaction(SIGTSTP, &tstp_, nullptr);
  sigaction(SIGTERM, &term_, nullptr);
  sigaction(SIGHUP, &hup_, nullptr);
}

int CommandSignals::ending_signal() const {
  return ending_during_command;
}

}  // namespace quilan
