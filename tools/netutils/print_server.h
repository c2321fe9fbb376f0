// The print server libcups is set to use (CUPS_SERVER, client.conf, else this machine's),
// and the user's destinations on it.
#pragma once

#include <cups/cups.h>

#include <span>
#include <string>

namespace quilan::netutils {

// One connection for all of a utility's requests; a server that does not answer within
// kConnectMs counts as down.
class Connection {
 public:
  static constexpr int kConnectMs = 500;

  Connection();
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool ok() const { return http_ != nullptr; }
  http_t* http() const { return http_; }
  // The server as libcups names it: a host, host:port or a socket's path; printable.
  const std::string& server() const { return server_; }
  // Why the connection failed, in one line that names the server.
  std::string failure() const;

 private:
  http_t* http_ = nullptr;
  std::string server_;
};

// The destinations the user may print to, with the user's own settings merged in: all
// of them, or only the one a plain lp prints to, which costs the server less to send.
class Destinations {
 public:
  enum class Which { all, default_only };
  explicit Destinations(const Connection& connection, Which which = Which::all);
  ~Destinations();
  Destinations(const Destinations&) = delete;
  Destinations& operator=(const Destinations&) = delete;

  // The queue itself (no instance), or nullptr.
  cups_dest_t* find(const std::string& name) const;
  // The destination a plain lp prints to, or nullptr.
  cups_dest_t* default_destination() const;
  std::span<cups_dest_t> all() const { return {dests_, static_cast<std::size_t>(count_)}; }
  // Writes the user's settings (lpoptions) back; false when they could not be written.
  bool save();

 private:
  http_t* http_;
  cups_dest_t* dests_ = nullptr;
  int count_ = 0;
};

// The text of libcups' last error.
std::string last_error();

}  // namespace quilan::netutils
