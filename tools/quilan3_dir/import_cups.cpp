#include "tools/quilan3_dir/import_cups.h"

#include <grp.h>
#include <pwd.h>

#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "directory/records.h"
#include "tools/netutils/print_server.h"
#include "tools/quilan3_dir/csv.h"
#include "tools/quilan3_dir/pending_file.h"
#include "tools/quilan3_dir/site.h"

namespace quilan::dirtool {
namespace {

constexpr int kTroubleStatus = 2;
constexpr std::size_t kShortestLogin = 3;
// The first uid of the accounts of people, as Debian gives them out; nobody's is no login.
constexpr uid_t kFirstPersonUid = 1000, kNobodyUid = 65534;

constexpr const char* kRequested[] = {"printer-name", "printer-location", "printer-info",
                                      "requesting-user-name-allowed",
                                      "requesting-user-name-denied"};

struct CupsQueue {
  std::string name, location, info;
  std::vector<std::string> allowed, denied;  // logins and @groups
};

using Logins = std::set<std::string>;

// Every queue the server has: asked without a user's name, which would leave out the
// queues that user may not print to.
std::optional<std::vector<CupsQueue>> server_queues(const netutils::Connection& connection) {
  ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                static_cast<int>(std::size(kRequested)), nullptr, kRequested);
  ipp_t* response = cupsDoRequest(connection.http(), request, "/");
  if (!response || cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
    ippDelete(response);
    return std::nullopt;
  }
  std::vector<CupsQueue> queues;
  CupsQueue q;
  const auto finish = [&] {
    if (!q.name.empty()) queues.push_back(q);
    q = {};
  };
  for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
    const char* name = ippGetName(a);
    if (!name) {  // between two printers
      finish();
      continue;
    }
    if (ippGetGroupTag(a) != IPP_TAG_PRINTER) continue;
    const std::string attribute = name;
    std::vector<std::string> values;
    for (int i = 0; i < ippGetCount(a); ++i) values.push_back(ippGetString(a, i, nullptr));
    if (values.empty()) continue;
    if (attribute == "printer-name") q.name = values[0];
    if (attribute == "printer-location") q.location = values[0];
    if (attribute == "printer-info") q.info = values[0];
    if (attribute == "requesting-user-name-allowed") q.allowed = values;
    if (attribute == "requesting-user-name-denied") q.denied = values;
  }
  finish();
  ippDelete(response);
  return queues;
}

// Bytes a table field may hold: printable ASCII, anything else as "?".
std::string table_text(const std::string& text) {
  std::string out;
  for (char ch : text) out += ch >= 0x20 && ch < 0x7F ? ch : '?';
  return out;
}

// `text` cut to `width` (without the blanks the cut leaves at its end), with a warning
// that says what was cut.
std::string fitted(const std::string& queue, const char* what, const std::string& text,
                   std::size_t width, std::ostream& err) {
  const std::string clean = table_text(text);
  if (clean.size() <= width) return clean;
  std::string cut = clean.substr(0, width);
  cut.erase(cut.find_last_not_of(' ') + 1);
  err << "quilan3-dir: warning: " << queue << ": " << what << " \"" << clean << "\" cut to \""
      << cut << "\"\n";
  return cut;
}

// The accounts of people in the passwd database.
Logins passwd_logins() {
  Logins logins;
  setpwent();
  while (const passwd* pw = getpwent())
    if (pw->pw_uid >= kFirstPersonUid && pw->pw_uid != kNobodyUid) logins.insert(pw->pw_name);
  endpwent();
  return logins;
}

// The members of a group: those it lists and those whose primary group it is, as the
// print server counts them; none where the group database has no such group.
std::optional<Logins> group_members(const std::string& group) {
  const struct group* gr = getgrnam(group.c_str());
  if (!gr) return std::nullopt;
  Logins members;
  const gid_t gid = gr->gr_gid;
  for (char** member = gr->gr_mem; *member; ++member) members.insert(*member);
  setpwent();
  while (const passwd* pw = getpwent())
    if (pw->pw_gid == gid) members.insert(pw->pw_name);
  endpwent();
  return members;
}

// Each group's members looked up once: every lookup walks the whole passwd database,
// which may be a directory server, and a group stands in many queues' lists.
class Groups {
 public:
  explicit Groups(std::ostream& err) : err_(err) {}

  // A list of the server's with its @groups replaced by their members.
  Logins expanded(const std::vector<std::string>& names) {
    Logins out;
    for (const std::string& name : names) {
      if (!name.starts_with("@")) {
        out.insert(name);
        continue;
      }
      const std::string group = name.substr(1);
      auto known = members_.find(group);
      if (known == members_.end()) known = members_.emplace(group, group_members(group)).first;
      if (!known->second)
        err_ << "quilan3-dir: warning: no group " << table_text(group)
             << " in the group database\n";
      else
        out.insert(known->second->begin(), known->second->end());
    }
    return out;
  }

 private:
  std::ostream& err_;
  std::map<std::string, std::optional<Logins>> members_;
};

// The logins that may print to a queue.
Logins queue_logins(const CupsQueue& q, const Logins& everyone, Groups& groups) {
  const bool open = q.allowed.empty() || q.allowed == std::vector<std::string>{"all"};
  Logins logins = open ? everyone : groups.expanded(q.allowed);
  for (const std::string& denied : groups.expanded(q.denied)) logins.erase(denied);
  return logins;
}

std::optional<Logins> file_logins(const std::string& path, std::ostream& err) {
  std::vector<std::string> errors;
  const std::optional<std::string> text = read_file(path, errors);
  for (const std::string& e : errors) err << "quilan3-dir: " << e << "\n";
  if (!text) return std::nullopt;
  Logins logins;
  std::istringstream lines(*text);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first != std::string::npos)
      logins.insert(line.substr(first, line.find_last_not_of(" \t\r") - first + 1));
  }
  return logins;
}

// Whether a login can stand in the table; a warning, once, when it cannot.
bool usable_login(const std::string& login, std::set<std::string>& warned, std::ostream& err) {
  if (login.size() >= kShortestLogin && login.size() <= kLoginWidth && table_text(login) == login)
    return true;
  if (warned.insert(login).second)
    err << "quilan3-dir: warning: login \"" << table_text(login)
        << "\" left out: a login has 3 to 12 printable characters\n";
  return false;
}

struct Csv {
  std::string printers = csv_line({"login", "queue"}),
              queues = csv_line({"queue", "location", "message"});
  std::size_t queue_count = 0, printer_count = 0;
};

Csv site_csv(const std::vector<CupsQueue>& queues, const Logins& everyone, std::ostream& err) {
  Csv csv;
  std::map<std::string, std::vector<std::string>> queues_of_login;
  std::set<std::string> warned;
  Groups groups(err);
  for (const CupsQueue& q : queues) {
    if (q.name.size() > kQueueNameWidth) {
      err << "quilan3-dir: warning: queue " << table_text(q.name) << " left out: its name has "
          << q.name.size() << " characters; the table holds " << kQueueNameWidth << "\n";
      continue;
    }
    // A message is cut to what the menu shows, so that build has no more of it to warn of.
    csv.queues += csv_line({q.name, fitted(q.name, "location", q.location, kLocationWidth, err),
                            fitted(q.name, "message", q.info, kShownMessageLength, err)});
    ++csv.queue_count;
    for (const std::string& login : queue_logins(q, everyone, groups))
      if (usable_login(login, warned, err)) queues_of_login[login].push_back(q.name);
  }
  for (auto& [login, names] : queues_of_login) {
    if (names.size() > static_cast<std::size_t>(kMaxQueues)) {
      err << "quilan3-dir: warning: login " << login << " may use " << names.size()
          << " queues; the menu lists the first " << kMaxQueues << "\n";
      names.resize(kMaxQueues);
    }
    for (const std::string& name : names) csv.printers += csv_line({login, name});
    csv.printer_count += names.size();
  }
  return csv;
}

// Both files written in full before either replaces the old one.
int write_site(const std::string& dir, const Csv& csv, std::ostream& err) {
  const std::string queues_path = dir + "/queues.csv", printers_path = dir + "/printers.csv";
  PendingFile queues(queues_path, csv.queues);
  PendingFile printers(printers_path, csv.printers);
  for (PendingFile* file : {&queues, &printers}) {
    if (!file->ok() || !file->put_in_place()) {
      err << "quilan3-dir: " << file->error() << "\n";
      return kTroubleStatus;
    }
  }
  return 0;
}

}  // namespace

int import_cups_command(const std::string& logins_file, const std::string& dir, std::ostream& out,
                        std::ostream& err) {
  const std::optional<Logins> everyone =
      logins_file.empty() ? passwd_logins() : file_logins(logins_file, err);
  if (!everyone) return kTroubleStatus;
  const netutils::Connection connection;
  if (!connection.ok()) {
    err << "quilan3-dir: " << connection.failure() << "\n";
    return kTroubleStatus;
  }
  const auto queues = server_queues(connection);
  if (!queues) {
    err << "quilan3-dir: " << connection.server() << ": " << netutils::last_error() << "\n";
    return kTroubleStatus;
  }
  if (queues->empty()) {
    err << "quilan3-dir: " << connection.server() << " has no queues: nothing written\n";
    return 1;
  }
  const Csv csv = site_csv(*queues, *everyone, err);
  if (const int status = write_site(dir, csv, err)) return status;
  out << "Wrote " << csv.queue_count << " queues to " << dir << "/queues.csv and "
      << csv.printer_count << " login lines to " << dir << "/printers.csv\n";
  return 0;
}

}  // namespace quilan::dirtool
