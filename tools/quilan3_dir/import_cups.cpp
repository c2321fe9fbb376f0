#include "tools/quilan3_dir/import_cups.h"

#include <grp.h>
#include <pwd.h>

#include <sstream>

#include "directory/records.h"
#include "tools/netutils/ipp_attribute.h"
#include "tools/netutils/print_server.h"
#include "tools/quilan3_dir/csv.h"
#include "tools/quilan3_dir/import_cups_text.h"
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

// Every queue the response lists; a queue without a name is none.
std::vector<ServerQueue> queues_of(ipp_t* response) {
  std::vector<ServerQueue> queues;
  ServerQueue q;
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
    const std::string first = netutils::ipp_text(a).value_or("");
    if (attribute == "printer-name") q.name = first;
    if (attribute == "printer-location") q.location = first;
    if (attribute == "printer-info") q.info = first;
    if (attribute == "requesting-user-name-allowed") {
      q.allowed = netutils::ipp_texts(a);
      q.allow_listed = true;
    }
    if (attribute == "requesting-user-name-denied") q.denied = netutils::ipp_texts(a);
  }
  finish();
  return queues;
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

// Whether a queue lets every user print: no list of allowed users, or "all".
bool is_open(const ServerQueue& q) {
  return !q.allow_listed || q.allowed == std::vector<std::string>{"all"};
}

// Whether a login can stand in the table; a warning, once, when it cannot.
bool usable_login(const std::string& login, std::set<std::string>& warned, std::ostream& err) {
  auto trouble = name_trouble(login, kLoginWidth);
  if (!trouble && login.size() < kShortestLogin)
    trouble = "it has fewer than " + std::to_string(kShortestLogin) + " characters";
  if (!trouble) return true;
  if (warned.insert(login).second)
    err << "quilan3-dir: warning: login " << server_quoted(login) << " left out: " << *trouble
        << "\n";
  return false;
}

// A text fitted to its field, with a warning that says what was changed.
std::string fitted(const std::string& queue, const char* what, const std::string& text,
                   std::size_t width, std::ostream& err) {
  const FieldFit fit = fit_field(text, width);
  if (fit.cut || fit.changed)
    err << "quilan3-dir: warning: " << queue << ": " << what << " " << server_quoted(text)
        << (fit.cut ? " cut to " : " stored as ") << server_quoted(fit.text)
        << (fit.changed ? " (\"?\" for what code page 437 lacks)" : "") << "\n";
  return fit.text;
}

}  // namespace

std::optional<ServerQueues> fetch_server_queues(std::ostream& err) {
  const netutils::Connection connection;
  if (!connection.ok()) {
    err << "quilan3-dir: " << connection.failure() << "\n";
    return std::nullopt;
  }
  // Asked without a user's name, which would leave out the queues that user may not use.
  ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                static_cast<int>(std::size(kRequested)), nullptr, kRequested);
  ipp_t* response = connection.request(request, "the list of queues");
  if (!response) {
    err << "quilan3-dir: " << connection.failure() << "\n";
    return std::nullopt;
  }
  ServerQueues fetched{connection.server(), queues_of(response)};
  ippDelete(response);
  return fetched;
}

Logins Groups::expanded(const std::vector<std::string>& names) {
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
      err_ << "quilan3-dir: warning: no group " << server_quoted(group)
           << " in the group database\n";
    else
      out.insert(known->second->begin(), known->second->end());
  }
  return out;
}

Access access_of(const ServerQueue& queue, const std::string& login, Groups& groups) {
  if (groups.expanded(queue.denied).contains(login)) return Access::denied;
  if (!is_open(queue) && !groups.expanded(queue.allowed).contains(login))
    return Access::not_allowed;
  return Access::allowed;
}

ImportedSite imported_site(const std::vector<ServerQueue>& queues, const Logins& everyone,
                           std::ostream& err) {
  ImportedSite site;
  std::map<std::string, std::string> first_of_key;  // as the menu compares names
  std::set<std::string> warned;
  std::map<std::string, std::size_t> offered;  // queues each login may use
  Groups groups(err);
  for (const ServerQueue& q : queues) {
    const std::string shown_name = server_quoted(q.name);
    if (const auto trouble = name_trouble(q.name, kQueueNameWidth)) {
      err << "quilan3-dir: warning: queue " << shown_name << " left out: " << *trouble << "\n";
      continue;
    }
    const auto [kept, first] = first_of_key.emplace(name_key(q.name), q.name);
    if (!first) {
      err << "quilan3-dir: warning: queue " << shown_name << " left out: the menu takes it for "
          << server_quoted(kept->second) << " (names compare without regard to case)\n";
      continue;
    }
    // A message is cut to what the menu shows, so that build has no more of it to warn of.
    site.queues.push_back({q.name, fitted(q.name, "location", q.location, kLocationWidth, err),
                           fitted(q.name, "message", q.info, kShownMessageLength, err)});
    // A login past its 60th queue is counted, not listed: with many open queues and
    // many people the whole list would not fit in memory.
    const Logins denied = groups.expanded(q.denied);
    const auto take = [&](const std::string& login) {
      if (denied.contains(login) || !usable_login(login, warned, err)) return;
      std::vector<std::string>& names = site.queues_of_login[login];
      if (names.size() < static_cast<std::size_t>(kMaxQueues)) names.push_back(q.name);
      ++offered[login];
    };
    const Logins listed = is_open(q) ? Logins{} : groups.expanded(q.allowed);
    for (const std::string& login : is_open(q) ? everyone : listed) take(login);
  }
  for (const auto& [login, names] : site.queues_of_login) {
    if (offered[login] > names.size())
      err << "quilan3-dir: warning: login " << login << " may use " << offered[login]
          << " queues; the menu lists the first " << kMaxQueues << "\n";
    site.login_lines += names.size();
  }
  return site;
}

std::optional<Logins> everyone_of(const std::string& logins_file, std::ostream& err) {
  if (logins_file.empty()) return passwd_logins();
  std::vector<std::string> errors;
  const std::optional<std::string> text = read_file(logins_file, errors);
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

SiteCsv site_csv(const ImportedSite& site) {
  SiteCsv csv{csv_line({"login", "queue"}), csv_line({"queue", "location", "message"})};
  for (const ImportedQueue& q : site.queues)
    csv.queues += csv_line({q.name, q.location, q.message});
  for (const auto& [login, names] : site.queues_of_login)
    for (const std::string& name : names) csv.printers += csv_line({login, name});
  return csv;
}

std::optional<std::string> write_site_csv(const std::string& dir, const SiteCsv& csv) {
  const std::string queues_path = dir + "/queues.csv";
  PendingFile queues(queues_path, csv.queues);
  PendingFile printers(dir + "/printers.csv", csv.printers);
  for (const PendingFile* file : {&queues, &printers})
    if (!file->ok()) return file->error() + "; nothing written";
  return replace_pair(queues, queues_path, printers, "files");
}

int import_cups_command(const std::string& logins_file, const std::string& dir, std::ostream& out,
                        std::ostream& err) {
  const std::optional<Logins> everyone = everyone_of(logins_file, err);
  if (!everyone) return kTroubleStatus;
  const auto fetched = fetch_server_queues(err);
  if (!fetched) return kTroubleStatus;
  if (fetched->queues.empty()) {
    err << "quilan3-dir: " << fetched->server << " has no queues: nothing written\n";
    return 1;
  }
  const ImportedSite site = imported_site(fetched->queues, *everyone, err);
  if (const auto failed = write_site_csv(dir, site_csv(site))) {
    err << "quilan3-dir: " << *failed << "\n";
    return kTroubleStatus;
  }
  out << "Wrote " << site.queues.size() << " queues to " << dir << "/queues.csv and "
      << site.login_lines << " login lines to " << dir << "/printers.csv\n";
  return 0;
}

}  // namespace quilan::dirtool
