#include "print_server.h"

#include "printable.h"

namespace quilan::netutils {

namespace {

// The server's name with its port where that is not the usual one.
std::string server_name() {
  const std::string host = cupsServer();
  if (host.starts_with("/") || ippPort() == IPP_PORT) return printable(host);
  return printable(host) + ":" + std::to_string(ippPort());
}

}  // namespace

Connection::Connection() : server_(server_name()) {
  http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectMs,
                       nullptr);
}

Connection::~Connection() {
  if (http_) httpClose(http_);
}

std::string Connection::failure() const {
  return "cannot reach the print server " + server_ + ": " + last_error();
}

Destinations::Destinations(const Connection& connection, Which which) : http_(connection.http()) {
  if (which == Which::all) {
    count_ = cupsGetDests2(http_, &dests_);
    return;
  }
  dests_ = cupsGetNamedDest(http_, nullptr, nullptr);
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

bool Destinations::save() {
  return cupsSetDests2(http_, count_, dests_) == 0;
}

std::string last_error() {
  return printable(cupsLastErrorString());
}

}  // namespace quilan::netutils
