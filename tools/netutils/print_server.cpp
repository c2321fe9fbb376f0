#include "print_server.h"

#include <sys/socket.h>

#include "printable.h"
#include "server_reach.h"

namespace quilan::netutils {

namespace {

using Clock = std::chrono::steady_clock;

// How often libcups looks at the deadline while it waits, and the watchdog closes a
// connection again that libcups reopened after the deadline.
constexpr std::chrono::milliseconds kPoll{50};

// The names of this machine that a server may be given by.
constexpr std::string_view kLoopbackNames[] = {"localhost", "127.0.0.1", "::1", "[::1]"};

// Whether an exchange in this process ran past its deadline, for last_error().
std::atomic<bool> any_expired = false;

// The server's name with its port where that is not the usual one.
std::string server_name() {
  const std::string host = cupsServer();
  if (host.starts_with("/") || ippPort() == IPP_PORT) return printable(host);
  return printable(host) + ":" + std::to_string(ippPort());
}

}  // namespace

Connection::Connection() : server_(server_name()) {
  const auto deadline = Clock::now() + kDeadline;
  http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                       static_cast<int>(kDeadline.count()), nullptr);
  if (!http_) {
    // libcups says "Host is down" whatever went wrong: a second try of our own, only now,
    // names the real reason.
    std::string why = unreachable_reason(cupsServer(), ippPort(), deadline);
    if (why.empty()) why = printable(cupsLastErrorString());
    failure_ = "cannot reach the print server " + server_ + ": " + why;
    return;
  }
  httpSetTimeout(http_, std::chrono::duration<double>(kPoll).count(), keep_waiting, this);
  // A caller that sends its first request through http() itself gets the deadline too;
  // connecting counts against it, so that the first answer is bounded from the start.
  deadline_ = deadline;
  connected_until_ = deadline;
  watchdog_ = std::thread([this] { watch(); });
}

Connection::~Connection() {
  if (watchdog_.joinable()) {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    watchdog_.join();
  }
  if (http_) httpClose(http_);
}

bool server_on_this_machine() {
  const std::string host = cupsServer();
  if (host.starts_with("/")) return true;
  for (const std::string_view name : kLoopbackNames)
    if (host == name) return true;
  return false;
}

// Past the deadline, shuts the connection's socket down, which ends any wait in libcups at
// once however the server drips its reply, and again while libcups reconnects.
void Connection::watch() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (Clock::now() < deadline_) {
      changed_.wait_until(lock, deadline_);
      continue;
    }
    expired_ = true;
    any_expired = true;
    if (const int fd = httpGetFd(http_); fd >= 0) shutdown(fd, SHUT_RDWR);
    changed_.wait_for(lock, kPoll);
  }
}

int Connection::keep_waiting(http_t*, void* self) {
  const auto* connection = static_cast<const Connection*>(self);
  const std::lock_guard lock(connection->mutex_);
  return Clock::now() < connection->deadline_ && !connection->expired_;
}

void Connection::arm() const {
  {
    const std::lock_guard lock(mutex_);
    deadline_ = connected_until_.value_or(Clock::now() + kDeadline);
    connected_until_.reset();
  }
  changed_.notify_all();
}

void Connection::disarm() const {
  const std::lock_guard lock(mutex_);
  deadline_ = Clock::time_point::max();
}

bool Connection::exchange(const std::string& what, const std::function<bool()>& call) const {
  if (!http_) return false;
  if (expired_) return false;
  arm();
  const bool answered = call();
  disarm();
  if (expired_) {
    failure_ =
        "the print server " + server_ + " did not send " + what + " within " + seconds(kDeadline);
    return false;
  }
  if (!answered) {
    failure_ = "the print server " + server_ + " sent no valid answer for " + what;
    // libcups' text says something only where the server gave an error.
    if (cupsLastError() > IPP_STATUS_OK_CONFLICTING && cupsLastError() != IPP_STATUS_ERROR_INTERNAL)
      failure_ += ": " + last_error();
  }
  return answered;
}

void Connection::refuse_reply(const std::string& what, const std::string& missing) const {
  failure_ = "the print server " + server_ + " sent an answer for " + what + " without " + missing;
}

ipp_t* Connection::request(ipp_t* request, const std::string& what) const {
  ipp_t* response = nullptr;
  const bool answered = exchange(what, [&] {
    response = cupsDoRequest(http_, request, "/");
    if (!response) return false;
    const ipp_status_t status = ippGetStatusCode(response);
    return status <= IPP_STATUS_OK_CONFLICTING || status == IPP_STATUS_ERROR_NOT_FOUND;
  });
  if (answered) return response;
  ippDelete(response);
  return nullptr;
}

Destinations::Destinations(const Connection& connection, Which which) {
  if (which == Which::all) {
    ok_ = connection.exchange("the list of queues", [&] {
      count_ = cupsGetDests2(connection.http(), &dests_);
      return last_request_ok();
    });
    return;
  }
  ok_ = connection.exchange("the default queue", [&] {
    dests_ = cupsGetNamedDest(connection.http(), nullptr, nullptr);
    return dests_ || last_request_ok();
  });
  count_ = dests_ ? 1 : 0;
  if (dests_) dests_->is_default = 1;
}

Destinations::~Destinations() {
  cupsFreeDests(count_, dests_);
}

cups_dest_t* Destinations::find(const std::string& name) const {
  return cupsGetDest(name.c_str(), nullptr, count_, dests_);
}

cups_dest_t* Destinations::default_destination() const {
  return cupsGetDest(nullptr, nullptr, count_, dests_);
}

bool last_request_ok() {
  const ipp_status_t status = cupsLastError();
  return status <= IPP_STATUS_OK_CONFLICTING || status == IPP_STATUS_ERROR_NOT_FOUND;
}

std::string last_error() {
  if (any_expired) return "no complete answer within " + seconds(Connection::kDeadline);
  return printable(cupsLastErrorString());
}

}  // namespace quilan::netutils
