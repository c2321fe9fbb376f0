// Writing the directory's CSV sources from a CUPS print server: every queue with its
// location and description, and the logins that may print to it. What the server sends
// is data: names the tables cannot hold as they are are left out with a warning.
#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace quilan::dirtool {

using Logins = std::set<std::string>;

// A queue as the server lists it (UTF-8, or what claims to be).
struct ServerQueue {
  std::string name, location, info;
  std::vector<std::string> allowed, denied;  // logins and @groups
  // An allow list was sent: one without a name in it lets nobody print.
  bool allow_listed = false;
};

// Every queue the server has, and the server's name; none when it cannot be asked, with
// the reason said on `err`.
struct ServerQueues {
  std::string server;
  std::vector<ServerQueue> queues;
};
std::optional<ServerQueues> fetch_server_queues(std::ostream& err);

// Each group's members looked up once: every lookup walks the whole passwd database,
// which may be a directory server, and a group stands in many queues' lists.
class Groups {
 public:
  explicit Groups(std::ostream& err) : err_(err) {}
  // A list of the server's with its @groups replaced by their members.
  Logins expanded(const std::vector<std::string>& names);

 private:
  std::ostream& err_;
  std::map<std::string, std::optional<Logins>> members_;
};

// What a queue's lists say of a login.
enum class Access { allowed, not_allowed, denied };
Access access_of(const ServerQueue& queue, const std::string& login, Groups& groups);

// The site the server's lists make for `everyone`: the queues whose names the tables can
// hold, each once, with their texts fitted to the fields (a message to the characters the
// list shows), and each login's queues (60 at most, as the menu lists). What is left out
// or changed is said on `warnings`.
struct ImportedQueue {
  std::string name, location, message;  // UTF-8
};
struct ImportedSite {
  std::vector<ImportedQueue> queues;
  std::map<std::string, std::vector<std::string>> queues_of_login;
  std::size_t login_lines = 0;
};
ImportedSite imported_site(const std::vector<ServerQueue>& queues, const Logins& everyone,
                           std::ostream& warnings);

// The logins an open queue gets: those of `logins_file` (one a line), or the passwd
// database's accounts of people when it is empty. None when the file cannot be read.
std::optional<Logins> everyone_of(const std::string& logins_file, std::ostream& err);

// The two CSV sources of a site.
struct SiteCsv {
  std::string printers, queues;
};
SiteCsv site_csv(const ImportedSite& site);
// Writes DIR/printers.csv and DIR/queues.csv, both or neither; none when written, else
// what went wrong and what DIR holds.
std::optional<std::string> write_site_csv(const std::string& dir, const SiteCsv& csv);

// quilan3-dir import-cups [--logins FILE] [DIR]: writes DIR/printers.csv and
// DIR/queues.csv, telling on `err` what did not fit the tables; the logins of a queue open
// to everyone are those of `logins_file`, or the accounts when it is empty. Exit status:
// 0 written, 1 the server lists no queue, 2 the server or a file could not be reached.
int import_cups_command(const std::string& logins_file, const std::string& dir, std::ostream& out,
                        std::ostream& err);

}  // namespace quilan::dirtool
