/*
 * Tries stream connections to a Unix socket or to a host's addresses and turns the outcome into
 * words. Both ways go through connect_until, which yields 0 or an errno and leaves closing the
 * descriptor to its caller. reason_of words that errno at the very end, and one absolute deadline
 * is shared by the attempts to connect.
 */
#include "server_reach.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace quilan::netutils {
namespace {

using Clock = std::chrono::steady_clock;

struct Reason {
  int error;
  const char* words;
};
constexpr Reason kReasons[] = {
    {ENOENT, "no such socket"},
    {ECONNREFUSED, "connection refused"},
    {ENETUNREACH, "no route to the host"},
    {EHOSTUNREACH, "no route to the host"},
    {EACCES, "permission denied"},
    {ENOTSOCK, "not a socket"},
};

}  // namespace

std::string seconds(Clock::duration span) {
  char text[32];
  std::snprintf(text, sizeof text, "%g s", std::chrono::duration<double>(span).count());
  return text;
}

namespace {

std::string reason_of(int error, Clock::duration allowed) {
  // This names the whole time allowed, not the time spent; an errno missing from kReasons gets the
  // system's own text.
  if (error == ETIMEDOUT) return "timed out after " + seconds(allowed);
  for (const Reason& r : kReasons)
    if (r.error == error) return r.words;
  return std::strerror(error);
}

// Connects `fd` to `address` without blocking past `deadline`: 0, or the errno.
int connect_until(int fd, const sockaddr* address, socklen_t length, Clock::time_point deadline) {
  if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK) < 0) return errno;
  if (connect(fd, address, length) == 0) return 0;
  if (errno != EINPROGRESS) return errno;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // Whole milliseconds count, so 0.7 ms left becomes 0 and ends the wait; a negative count must
    // not get to poll, which would wait without limit.
    if (left.count() <= 0) return ETIMEDOUT;
    pollfd p{fd, POLLOUT, 0};
    const int ready = poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return errno;
    if (ready == 0) return ETIMEDOUT;
    int error = 0;
    socklen_t size = sizeof error;
    // poll also reports a failed attempt as ready; SO_ERROR tells the two apart and is 0 once
    // connected.
    getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size);
    return error;
  }
}

int try_socket(const std::string& path, Clock::time_point deadline) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The zeroed address supplies the closing zero, so one byte must stay free: where sun_path holds
  // 108 bytes, a path of 107 fits.
  if (path.size() >= sizeof address.sun_path) return ENAMETOOLONG;
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return errno;
  if (!S_ISSOCK(info.st_mode)) return ENOTSOCK;
  std::memcpy(address.sun_path, path.c_str(), path.size());
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return errno;
  const int error =
      connect_until(fd, reinterpret_cast<sockaddr*>(&address), sizeof address, deadline);
  close(fd);
  return error;
}

int try_host(const std::string& host, int port, Clock::time_point deadline) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
    return EHOSTUNREACH;
  // Stays set when no address yields a socket; otherwise the loop ends at the first connection or
  // keeps the last attempt's errno.
  int error = EHOSTUNREACH;
  for (addrinfo* a = found; a && error; a = a->ai_next) {
    const int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    error = connect_until(fd, a->ai_addr, a->ai_addrlen, deadline);
    close(fd);
  }
  freeaddrinfo(found);
  return error;
}

}  // namespace

std::string unreachable_reason(const std::string& host, int port, Clock::time_point deadline) {
  const auto start = Clock::now();
  const int error =
      host.starts_with("/") ? try_socket(host, deadline) : try_host(host, port, deadline);
  return error ? reason_of(error, deadline - start) : "";
}

}  // namespace quilan::netutils
