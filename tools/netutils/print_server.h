// The print server libcups is set to use (CUPS_SERVER, client.conf, else this machine's),
// and the user's destinations on it.
#pragma once

#include <cups/cups.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>

namespace quilan::netutils {

// One connection for all of a utility's requests. Connecting and the first exchange with
// the server (request sent, whole reply read) together, and each later exchange, must end
// within kDeadline, however slowly the server sends; past it the connection is closed and
// stays unusable.
class Connection {
 public:
  static constexpr std::chrono::milliseconds kDeadline{2000};

  Connection();
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool ok() const { return http_ != nullptr && !expired_; }
  http_t* http() const { return http_; }
  // The server as libcups names it: a host, host:port or a socket's path; printable.
  const std::string& server() const { return server_; }
  // Why the last connection or exchange failed, in one line that names the server.
  const std::string& failure() const { return failure_; }

  // Runs `call`, one exchange described by `what` ("the list of queues"), under a fresh
  // deadline (the first under what connecting left of the connection's). `call` says whether the
  // reply held what was asked; false, with failure() set, when it did not, when the server failed
  // it or when the deadline passed.
  bool exchange(const std::string& what, const std::function<bool()>& call) const;
  // cupsDoRequest under exchange(): the reply (a success, or "not found"), or nullptr
  // when there is none, it is no IPP or it is an error.
  ipp_t* request(ipp_t* request, const std::string& what) const;
  // Sets failure() for a reply to `what` that lacks the attribute `missing`.
  void refuse_reply(const std::string& what, const std::string& missing) const;

 private:
  void watch();
  void arm() const;
  void disarm() const;
  static int keep_waiting(http_t*, void* self);

  http_t* http_ = nullptr;
  std::string server_;
  mutable std::string failure_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  // When the running exchange must end; max() while none runs.
  mutable std::chrono::steady_clock::time_point deadline_ =
      std::chrono::steady_clock::time_point::max();
  // The deadline the connection was made under, until the first exchange takes it over.
  mutable std::optional<std::chrono::steady_clock::time_point> connected_until_;
  mutable std::atomic<bool> expired_ = false;
  bool stopping_ = false;
  std::thread watchdog_;
};

// The destinations the user may print to, with the user's own settings merged in: all
// of them, or only the one a plain lp prints to, which costs the server less to send.
// ok() is false, with the connection's failure() set, when the server did not answer.
class Destinations {
 public:
  enum class Which { all, default_only };
  explicit Destinations(const Connection& connection, Which which = Which::all);
  ~Destinations();
  Destinations(const Destinations&) = delete;
  Destinations& operator=(const Destinations&) = delete;

  bool ok() const { return ok_; }
  // The queue itself (no instance), or nullptr.
  cups_dest_t* find(const std::string& name) const;
  // The destination a plain lp prints to, or nullptr.
  cups_dest_t* default_destination() const;
  std::span<cups_dest_t> all() const { return {dests_, static_cast<std::size_t>(count_)}; }

 private:
  cups_dest_t* dests_ = nullptr;
  int count_ = 0;
  bool ok_ = false;
};

// Whether the server libcups is set to use is on this machine: a local socket or a
// loopback name.
bool server_on_this_machine();

// Whether libcups' last request ended well; "not found" is an answer too (no queues, no
// default), not a failure.
bool last_request_ok();

// The text of libcups' last error, or of the deadline when the last exchange ran past it.
std::string last_error();

}  // namespace quilan::netutils
