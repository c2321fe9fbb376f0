#include "platform/terminal/terminal_platform.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/command_runner.h"
#include "platform/drives.h"
#include "platform/locale_text.h"
#include "platform/terminal/output_encoding.h"
#include "platform/terminal/signals.h"
#include "platform/terminal/tty.h"

namespace quilan {
namespace {

constexpr int kMinColumns = kColumns, kMinRows = kRows - 1;
constexpr const char* kNeeds = "QUILAN3 needs at least 80 columns and 24 rows";
// The underline shape of the DOS cursor (DECSCUSR 4, steady underline).
constexpr int kUnderlineCursor = 4;
// On a terminal of the ANSI family, the modes that terminfo has no capability for: origin
// mode, the mouse reports (normal, button, any motion; UTF-8, SGR and urxvt forms),
// focus reports and bracketed paste, all off. Such terminals ignore a mode they lack.
constexpr const char* kAnsiModesOff = "\x1b[?6;1000;1002;1003;1005;1006;1015;1004;2004l";

// The terminal's modes as found; standard input and output must both be that terminal.
termios terminal_modes() {
  termios t{};
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO) || tcgetattr(STDIN_FILENO, &t) != 0)
    throw TerminalError("standard input and standard output must be a terminal");
  return t;
}

// The terminal's entry, padded for the line's speed, in the colours and the character
// set the terminal and the user's locale allow.
FrameWriter terminal_writer(const termios& modes) {
  const char* term_variable = std::getenv("TERM");
  const std::string term = term_variable ? term_variable : "";
  TerminalCapabilities caps = load_capabilities(term, line_speed(cfgetospeed(&modes)));
  const char* no_color = std::getenv("NO_COLOR");
  const ColourMode mode = colour_mode(caps, no_color != nullptr && *no_color != '\0');
  return FrameWriter(std::move(caps), mode, output_encoding(term, STDOUT_FILENO));
}

// The kernel's size of the terminal, else its entry's, else the least the console needs.
TerminalSize current_size(const TerminalCapabilities& caps) {
  if (const auto size = window_size(STDOUT_FILENO)) return *size;
  if (caps.width > 0 && caps.height > 0) return {caps.width, caps.height};
  return {kMinColumns, kMinRows};
}

bool too_small(TerminalSize s) {
  return s.columns < kMinColumns || s.rows < kMinRows;
}

// Why the console cannot start on a terminal of that size.
std::string size_message(TerminalSize s) {
  return "the terminal has " + std::to_string(s.columns) + " columns and " +
         std::to_string(s.rows) + " rows; " + kNeeds;
}

constexpr std::int64_t kNsPerMs = 1000000, kNsPerSecond = 1000 * kNsPerMs;
// Waking this late after the second, not a few microseconds early (the clocks of time of
// day and of waits may drift apart that much in a second), costs no second wake-up.
constexpr std::int64_t kAfterTheSecondNs = kNsPerMs;

// The monotonic clock, which the waits and the decoder's delays run by.
std::int64_t now_ns() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * kNsPerSecond + ts.tv_nsec;
}

// The decoder's clock.
std::uint64_t now_ms() {
  return static_cast<std::uint64_t>(now_ns() / kNsPerMs);
}

// From now until just after the time of day next reaches a whole second: the clock's
// reading changes no sooner.
std::int64_t ns_to_next_second() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return kNsPerSecond - ts.tv_nsec + kAfterTheSecondNs;
}

// The terminal's encoding is taken to be the locale's: UTF-8, or eight-bit characters.
InputEncoding locale_input_encoding() {
  return locale_is_utf8() ? InputEncoding::utf8 : InputEncoding::eight_bit;
}

// The local time of day, and its hundredths of a second when asked for.
tm local_now(long* hundredths) {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  if (hundredths) *hundredths = ts.tv_nsec / 10000000;
  return local;
}

}  // namespace

TerminalPlatform::TerminalPlatform()
    : normal_(terminal_modes()),
      writer_(terminal_writer(normal_)),
      decoder_(key_bindings(writer_.capabilities()), normal_.c_cc[VERASE],
               escape_delay_from(std::getenv("ESCDELAY")), locale_input_encoding()) {
  const TerminalSize size = current_size(writer_.capabilities());
  if (too_small(size)) throw TerminalError(size_message(size));
  install_signal_handlers(STDIN_FILENO, normal_);
  // The first frame, like every repaint, clears the screen: nothing of what stood before
  // shows beside or below the console.
  take_size();
  enter_program_mode();
}

TerminalPlatform::~TerminalPlatform() {
  // Where the terminal cannot restore a saved cursor, the console's cursor is the best
  // place left.
  std::optional<Place> at = Place{screen().cursor_column(), screen().cursor_row()};
  if (command_cursor_kept_ && !writer_.capabilities().rc.empty()) at.reset();
  present(leave_bytes(at, writer_.size().rows));
  try {
    set_modes(STDIN_FILENO, normal_, "give the terminal back its modes");
  } catch (const TerminalError& e) {
    std::fprintf(stderr, "quilan3: %s\n", e.what());
  }
  remove_signal_handlers();
}

std::string TerminalPlatform::command_modes_bytes() const {
  const TerminalCapabilities& caps = writer_.capabilities();
  std::string out = caps.rmcup;
  if (caps.cup.starts_with("\x1b[")) out += kAnsiModesOff;
  out += caps.rmir + caps.rmacs;
  if (caps.am) out += caps.smam;
  return out;
}

std::string TerminalPlatform::leave_bytes(std::optional<Place> at, int scrolling_rows) const {
  const TerminalCapabilities& caps = writer_.capabilities();
  std::string out;
  // Setting the scrolling region also homes the cursor: it comes before the move.
  out += expand(caps, caps.csr, 0, std::min(scrolling_rows, writer_.size().rows) - 1);
  if (at) {
    out += caps.sgr0;
    out += expand(caps, caps.cup, std::min(at->row, writer_.size().rows) - 1, at->column - 1);
  } else {
    // The restore brings back the command's renditions and character set as well: both
    // are reset after it.
    out += caps.rc + caps.sgr0 + caps.rmacs;
  }
  out += caps.cnorm + caps.Se + caps.rmkx;
  return out;
}

void TerminalPlatform::enter_program_mode() {
  set_modes(STDIN_FILENO, program_modes(normal_), "put the terminal in program mode");
  const TerminalCapabilities& caps = writer_.capabilities();
  pending_ += caps.smkx + expand(caps, caps.Ss, kUnderlineCursor);
}

// After a resize everything is sent again; on a terminal too small for the console a
// message stands instead until it is large enough again.
void TerminalPlatform::take_size() {
  const TerminalSize size = current_size(writer_.capabilities());
  writer_.resize(size);
  writer_.repaint();
  // A signal leaves the cursor where the shell's prompt goes after a normal end, and may
  // come while a command has the terminal.
  set_restore_bytes(command_modes_bytes() + leave_bytes(Place{1, kRows - 1}, size.rows));
  too_small_ = too_small(size);
  if (too_small_) {
    const TerminalCapabilities& caps = writer_.capabilities();
    pending_ += caps.sgr0 + caps.clear + kNeeds + ".";
  }
}

void TerminalPlatform::act_on_signals() {
  const SignalNotes notes = take_signal_notes();
  if (notes.resumed) enter_program_mode();
  if (notes.resumed || notes.resized) take_size();
}

void TerminalPlatform::present(const std::string& then) {
  act_on_signals();
  std::string out = std::move(pending_);
  pending_.clear();
  if (!too_small_) out += writer_.frame(screen());
  write_all(STDOUT_FILENO, out + then);
}

bool TerminalPlatform::wait_for_input(std::int64_t timeout_ns, bool watch_input) {
  pollfd in{STDIN_FILENO, POLLIN, 0};
  const timespec timeout{static_cast<time_t>(timeout_ns / kNsPerSecond),
                         static_cast<long>(timeout_ns % kNsPerSecond)};
  // The time is up, or a signal came: the caller looks again.
  return ppoll(&in, watch_input ? 1 : 0, timeout_ns < 0 ? nullptr : &timeout,
               &waiting_signal_mask()) > 0;
}

// The keyboard is shared with the programs the menu runs and with the shell after it:
// bytes are taken one at a time, and only while the decoder is on a key the menu reads,
// an escape sequence whole, so that what was typed after that key stays in the terminal's
// own queue for whoever reads next. More bytes waiting than the key queue holds are a
// burst: they are read at once, and the queue keeps what it can. While the terminal is
// too small, whatever waits is read and thrown away.
bool TerminalPlatform::take_input(bool ready) {
  bool took = false;
  for (;;) {
    const std::size_t waiting = bytes_waiting(STDIN_FILENO);
    // A terminal that is ready with nothing waiting has gone away: the read tells.
    if (waiting == 0 && (took || !ready)) return took;
    read_input(too_small_ || waiting > kKeyQueueCapacity ? waiting : 1);
    took = true;
    if (decoder_.has_code() || !decoder_.midway()) return took;
  }
}

void TerminalPlatform::read_input(std::size_t count) {
  char bytes[4096];
  const ssize_t n = ::read(STDIN_FILENO, bytes, std::clamp<std::size_t>(count, 1, sizeof bytes));
  if (n > 0) {
    decoder_.feed({bytes, static_cast<std::size_t>(n)}, now_ms());
    act_on_keys();
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    // The terminal has gone away: end as a hangup ends the program.
    exit_program(128 + SIGHUP);
  }
}

void TerminalPlatform::settle_keys() {
  decoder_.settle(now_ms());
  act_on_keys();
}

// Keys typed while the terminal is too small to show the console would choose what the
// user cannot see: they are thrown away.
void TerminalPlatform::act_on_keys() {
  if (too_small_) decoder_.discard_keys();
  if (decoder_.take_bell()) pending_ += writer_.capabilities().bel;
  // The repaint clears the screen, as after a resize: whatever else wrote there is gone.
  if (decoder_.take_repaint()) take_size();
}

// A look, not a wait: the frame goes out before the next wait, so that a cursor shown
// between a look and the clock pass that hides it again costs no bytes.
bool TerminalPlatform::key_waiting() {
  settle_keys();
  if (!decoder_.has_code()) take_input(false);
  settle_keys();
  return decoder_.has_code();
}

// Keys that arrive meanwhile are read only when the wait is for a key: during a pause they
// stay typed ahead in the terminal. A lone Esc is decided during the wait, and a repaint
// asked for is done at once.
void TerminalPlatform::wait(std::optional<std::int64_t> end_ns, bool until_key) {
  present();
  bool ready = false;
  for (;;) {
    settle_keys();
    if (until_key && decoder_.has_code()) return;
    const std::int64_t now = now_ns();
    if (end_ns && now >= *end_ns) return;
    const bool reads = until_key || too_small_;
    if (reads && take_input(ready) && until_key && decoder_.has_code()) return;
    std::optional<std::int64_t> wake = end_ns;
    if (const auto deadline = decoder_.deadline()) {
      const auto deadline_ns = static_cast<std::int64_t>(*deadline) * kNsPerMs;
      wake = std::min(wake.value_or(deadline_ns), deadline_ns);
    }
    // Bytes still waiting (a burst, or bytes that made no key) get a look at the signals
    // before more is read.
    const bool more = reads && bytes_waiting(STDIN_FILENO) > 0;
    ready = wait_for_input(more ? 0 : wake ? std::max<std::int64_t>(*wake - now, 0) : -1, reads);
    present();
  }
}

int TerminalPlatform::read_key() {
  wait(std::nullopt, true);
  return decoder_.take_code();
}

void TerminalPlatform::delay(unsigned ms) {
  wait(now_ns() + ms * kNsPerMs, false);
}

void TerminalPlatform::pause_until_key(unsigned ms) {
  wait(now_ns() + ms * kNsPerMs, true);
}

void TerminalPlatform::pause_until_key_or_second() {
  wait(now_ns() + ns_to_next_second(), true);
}

// The speaker's tones become one ring of the bell for each sound that starts; the
// delays between them take their time as before.
void TerminalPlatform::sound(unsigned) {
  if (!sounding_) pending_ += writer_.capabilities().bel;
  sounding_ = true;
}

void TerminalPlatform::nosound() {
  sounding_ = false;
}

void TerminalPlatform::bell() {
  pending_ += writer_.capabilities().bel;
}

void TerminalPlatform::gettime(time* t) {
  long hundredths = 0;
  const tm local = local_now(&hundredths);
  t->ti_hour = static_cast<std::uint8_t>(local.tm_hour);
  t->ti_min = static_cast<std::uint8_t>(local.tm_min);
  t->ti_sec = static_cast<std::uint8_t>(local.tm_sec);
  t->ti_hund = static_cast<std::uint8_t>(hundredths);
}

void TerminalPlatform::getdate(date* d) {
  const tm local = local_now(nullptr);
  d->da_year = static_cast<std::int16_t>(local.tm_year + 1900);
  d->da_mon = static_cast<std::int8_t>(local.tm_mon + 1);
  d->da_day = static_cast<std::int8_t>(local.tm_mday);
}

const char* TerminalPlatform::getenv(const char* name) {
  return std::getenv(name);
}

int TerminalPlatform::current_drive() {
  return mapped_current_drive();
}

// The command gets the terminal in its normal modes, the cursor visible where the console
// has it and, on a terminal taller than the console, a scrolling region of the console's
// rows. Afterwards the terminal holds the command's output, which the frames leave alone
// until the program writes over it, and every mode the console relies on is put back,
// whatever the command left. An ending signal during the command ends the program once
// the command has ended.
int TerminalPlatform::run_command(const char* line) {
  present(leave_bytes(Place{screen().cursor_column(), screen().cursor_row()}, kRows));
  set_modes(STDIN_FILENO, normal_, "give the terminal its normal modes for a command");
  int status = 0;
  {
    CommandSignals during_command;
    status = run_command_line(line);
    if (const int sig = during_command.ending_signal()) end_as_signalled(sig);
  }
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) make_blocking(fd);
  const TerminalCapabilities& caps = writer_.capabilities();
  // The cursor where the command left it is saved first: the modes put back after it may
  // move it, and a run that the command ends leaves the cursor there.
  pending_ += caps.sc + command_modes_bytes() + expand(caps, caps.csr, 0, writer_.size().rows - 1);
  enter_program_mode();
  writer_.command_ran();
  // A stop and continue during the command was the command's: nothing to repaint.
  if (take_signal_notes().resized) take_size();
  return status;
}

void TerminalPlatform::keep_command_cursor() {
  command_cursor_kept_ = true;
}

}  // namespace quilan
