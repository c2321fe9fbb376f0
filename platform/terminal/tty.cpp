/*
 * Wraps the ioctl, termios, fcntl and write calls on a terminal whose descriptor the caller passes
 * in each time; nothing is kept between calls. program_modes only works out a set of modes, which
 * takes effect once set_modes applies it. Failure shows in different ways: the queries give none
 * or 0, set_modes throws, and make_blocking and write_all return silently.
 */
#include "platform/terminal/tty.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace quilan {

std::optional<TerminalSize> window_size(int fd) {
  winsize ws{};
  if (ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return std::nullopt;
  return TerminalSize{ws.ws_col, ws.ws_row};
}

termios program_modes(const termios& normal) {
  termios t = normal;
  t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
  t.c_iflag &= ~static_cast<tcflag_t>(INLCR | IGNCR | IXON | ISTRIP);
  // A read returns once one byte is there, with no time limit before that.
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  // The frames are sent as they are meant: no carriage return added before a line feed.
  t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  return t;
}

std::size_t bytes_waiting(int fd) {
  int count = 0;
  if (ioctl(fd, FIONREAD, &count) != 0 || count < 0) return 0;
  return static_cast<std::size_t>(count);
}

void set_modes(int fd, const termios& modes, const char* purpose) {
  while (tcsetattr(fd, TCSANOW, &modes) != 0) {
    if (errno != EINTR)
      throw TerminalError(std::string("cannot ") + purpose + ": " + std::strerror(errno));
  }
}

void make_blocking(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0 && (flags & O_NONBLOCK)) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // On a full non-blocking descriptor poll sleeps until there is room, instead of spinning on
    // write.
    if (n < 0 && errno == EAGAIN) {
      pollfd out{fd, POLLOUT, 0};
      ::poll(&out, 1, -1);
      continue;
    }
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace quilan
