/*
 * Compares the queues that the tables give each login with what the print server would allow, and
 * reports the drift as text or JSON. listed_directory turns the rows into maps,
 * fetch_server_queues asks the server, and differences runs the import's own rules over the
 * server's queues to get the lists to expect. Names are matched by name_key but reported as
 * spelled. The exit status is 0 when both agree, 1 when they differ and 2 when either side could
 * not be read.
 */
#include "tools/quilan3_dir/check_cups.h"

#include <sstream>

#include "directory/records.h"
#include "tools/quilan3_dir/import_cups.h"
#include "tools/quilan3_dir/import_cups_text.h"
#include "tools/quilan3_dir/open_table.h"
#include "tools/quilan3_dir/table_rows.h"
#include "tools/quilan3_dir/text.h"

namespace quilan::dirtool {
namespace {

constexpr int kTroubleStatus = 2;

// A table field as UTF-8 text.
std::string field_utf8(const char* bytes, std::size_t width) {
  return shown(field_text(bytes, width));
}

// One mismatch. refused is true when the tables list something the server lacks or refuses, and
// false when the server allows a queue the tables leave out.
struct Difference {
  std::string login, queue;  // no login: a queue of queues.dbf alone
  const char* what;
  bool refused;
};

// Why the server would refuse a login a queue of the tables, as a difference says it.
const char* refusal(Access access) {
  // Called only when access is not allowed, so whatever is not an outright denial gets the second
  // wording.
  return access == Access::denied ? "denied by the server" : "not allowed by the server";
}

// The differences in the order of the tables' logins, then queues.
std::vector<Difference> differences(const ListedDirectory& tables,
                                    const std::vector<ServerQueue>& server) {
  // The pointers lead into `server`, which must stay unchanged while the map is used. Queues whose
  // names name_trouble objects to at the field's width are left out, and of two with the same key
  // the first is kept.
  std::map<std::string, const ServerQueue*> on_server;
  for (const ServerQueue& q : server)
    if (!name_trouble(q.name, kQueueNameWidth)) on_server.emplace(name_key(q.name), &q);
  // Only logins that the tables already list are compared, so a login known to the server alone
  // gives no difference.
  Logins listed;
  for (const auto& entry : tables.queues_of_login) listed.insert(entry.first);
  std::ostringstream ignored;  // what import-cups warns of is not a difference
  const ImportedSite expected = imported_site(server, listed, ignored);
  Groups groups(ignored);

  std::vector<Difference> found;
  for (const auto& [key, name] : tables.queues)
    if (!on_server.contains(key)) found.push_back({"", name, "no such queue on the server", true});
  for (const auto& [login, queues] : tables.queues_of_login) {
    std::set<std::string> allowed;
    if (const auto it = expected.queues_of_login.find(login); it != expected.queues_of_login.end())
      for (const std::string& name : it->second) allowed.insert(name_key(name));
    for (const auto& [key, name] : queues) {
      // A queue the import would list as well needs no further look. For the others the server's
      // entry gives the reason; one that access_of allows although the import left it out is not
      // reported.
      if (allowed.contains(key)) continue;
      const auto it = on_server.find(key);
      if (it == on_server.end())
        found.push_back({login, name, "no such queue on the server", true});
      else if (const Access access = access_of(*it->second, login, groups);
               access != Access::allowed)
        found.push_back({login, name, refusal(access), true});
    }
    // The other direction: queues the import would give this login that its rows lack. These
    // follow the refused ones of the same login.
    if (const auto it = expected.queues_of_login.find(login); it != expected.queues_of_login.end())
      for (const std::string& name : it->second)
        if (!queues.contains(name_key(name)))
          found.push_back({login, name, "allowed by the server, not in the tables", false});
  }
  return found;
}

// The differences, one to a line, then a closing line: the two agree, or how many
// differences are of each kind.
void print_text(const std::vector<Difference>& found, const std::string& server, std::size_t logins,
                std::size_t queues, std::ostream& out) {
  // If a login has lp1 and lp2 in the tables, the server denies lp1 and the import expects lp2 and
  // lp3, then lp1 counts as refused and lp3 as left out: 2 found, 1 refused, 2 - 1 = 1 left out.
  std::size_t refused = 0;
  for (const Difference& d : found) {
    refused += d.refused;
    out << (d.login.empty() ? "queue" : d.login) << " " << d.queue << ": " << d.what << "\n";
  }
  if (found.empty())
    out << "The tables agree with " << server << ": " << logins << " logins, " << queues
        << " queues\n";
  else
    out << "The tables and " << server << " differ: " << refused << " refused by the server, "
        << found.size() - refused << " left out of the tables\n";
}

// The differences as one JSON object, for a script that watches the drift.
void print_json(const std::vector<Difference>& found, const std::string& server,
                std::ostream& out) {
  out << "{\"server\": " << json_string(server)
      << ", \"agree\": " << (found.empty() ? "true" : "false") << ", \"differences\": [";
  for (std::size_t n = 0; n < found.size(); ++n) {
    const Difference& d = found[n];
    // The separator goes before each object, so the last one has no comma after it. A difference
    // about a queue alone has null as its login.
    out << (n ? ",\n  " : "\n  ")
        << "{\"login\": " << (d.login.empty() ? "null" : json_string(d.login))
        << ", \"queue\": " << json_string(d.queue)
        << ", \"refused\": " << (d.refused ? "true" : "false")
        << ", \"reason\": " << json_string(d.what) << "}";
  }
  out << (found.empty() ? "" : "\n") << "]}\n";
}

}  // namespace

std::optional<ListedDirectory> listed_directory(const TablePlace& place, std::ostream& err) {
  const auto printer = loaded_table(place.printer, "printer.dbf", err);
  if (!printer) return std::nullopt;
  const auto queues = loaded_table(place.queues, "queues.dbf", err);
  if (!queues) return std::nullopt;
  ListedDirectory listed;
  const RowImage queue_rows(queues->image, sizeof(queue_rec));
  for (std::uint64_t r = 0; r < queue_rows.rows(); ++r) {
    const std::string name = field_utf8(queue_rows.as<queue_rec>(r).que_name, kQueueNameWidth);
    if (!name.empty()) listed.queues.emplace(name_key(name), name);
  }
  const RowImage printer_rows(printer->image, sizeof(printer_rec));
  for (std::uint64_t r = 0; r < printer_rows.rows(); ++r) {
    const printer_rec& row = printer_rows.as<printer_rec>(r);
    const std::string login = field_utf8(row.user_name, kLoginWidth);
    const std::string queue = field_utf8(row.que_name, kQueueNameWidth);
    // Filler rows have neither login nor queue and drop out here, so they do not add to the number
    // of logins print_text gives.
    if (!login.empty() && !queue.empty())
      listed.queues_of_login[login].emplace(name_key(queue), queue);
  }
  return listed;
}

int check_cups_command(const TablePlace& place, bool json, std::ostream& out, std::ostream& err) {
  // The tables are read first, so the server is not asked when they cannot be loaded.
  const auto tables = listed_directory(place, err);
  if (!tables) return kTroubleStatus;
  const auto server = fetch_server_queues(err);
  if (!server) return kTroubleStatus;
  const std::vector<Difference> found = differences(*tables, server->queues);
  if (json)
    print_json(found, server->server, out);
  else
    print_text(found, server->server, tables->queues_of_login.size(), tables->queues.size(), out);
  return found.empty() ? 0 : 1;
}

}  // namespace quilan::dirtool
