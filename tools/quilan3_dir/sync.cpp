/*
 * Asks the print server for its queues, pairs them with the logins, turns the result into CSV text
 * and hands that to build_command, which writes the tables. The old tables are listed before the
 * build replaces them, because print_changes compares that listing with the new site afterwards.
 * One folder lock, taken here, covers both the listing and the build. The summary goes out only
 * after the build returns 0; each earlier way out reports on `err` and returns a nonzero status.
 */
#include "tools/quilan3_dir/sync.h"

#include <filesystem>
#include <sstream>

#include "platform/memory_file.h"
#include "tools/quilan3_dir/build.h"
#include "tools/quilan3_dir/check_cups.h"
#include "tools/quilan3_dir/folder_lock.h"
#include "tools/quilan3_dir/import_cups.h"
#include "tools/quilan3_dir/import_cups_text.h"
#include "tools/quilan3_dir/open_table.h"
#include "tools/quilan3_dir/text.h"

namespace quilan::dirtool {
namespace {

// Returned when the logins, the server, the folder, the lock, a CSV file or memory fails; a server
// without queues gives 1 instead.
constexpr int kTroubleStatus = 2;
// The names a summary line lists of one kind of change; the rest are counted.
constexpr std::size_t kNamedChanges = 20;

// Names of one kind of change, some named, the rest counted.
class ChangeList {
 public:
  ChangeList(const char* what) : what_(what) {}
  void add(const std::string& name) {
    // The count goes on after the names stop: 25 calls keep 20 names, and print ends with "5
    // more".
    if (names_.size() < kNamedChanges) names_.push_back(name);
    ++count_;
  }
  std::size_t count() const { return count_; }
  void print(std::ostream& out) const {
    for (const std::string& name : names_) out << "sync: " << what_ << ": " << name << "\n";
    if (count_ > names_.size())
      out << "sync: " << what_ << ": " << count_ - names_.size() << " more\n";
  }

 private:
  // Only the pointer is kept, so the text must outlive the list; print_changes passes literals.
  const char* what_;
  std::vector<std::string> names_;
  std::size_t count_ = 0;
};

// What the new site changes against the old tables: queues, logins and login lines
// added and dropped.
void print_changes(const ListedDirectory& old, const ImportedSite& site, std::ostream& out) {
  // The new site takes the shape of the old listing, keyed by name_key, so a queue whose spelling
  // changes while its key stays the same is not reported.
  ListedDirectory now;
  for (const ImportedQueue& q : site.queues) now.queues.emplace(name_key(q.name), q.name);
  // A login without any names gets no entry here, and so counts as dropped if the old tables had
  // it.
  for (const auto& [login, names] : site.queues_of_login)
    for (const std::string& name : names) now.queues_of_login[login].emplace(name_key(name), name);
  ChangeList queues_added("queue added"), queues_dropped("queue dropped"),
      logins_added("login added"), logins_dropped("login dropped"), lines_added("line added"),
      lines_dropped("line dropped");
  for (const auto& [key, name] : old.queues)
    if (!now.queues.contains(key)) queues_dropped.add(name);
  for (const auto& [key, name] : now.queues)
    if (!old.queues.contains(key)) queues_added.add(name);
  for (const auto& [login, before] : old.queues_of_login) {
    const auto after = now.queues_of_login.find(login);
    // Lines are compared only for logins on both sides. A login with three queues that goes away
    // counts as 1 login dropped and 0 login lines dropped; a new login likewise adds nothing to
    // the line counts.
    if (after == now.queues_of_login.end()) {
      logins_dropped.add(login);
      continue;
    }
    for (const auto& [key, name] : before)
      if (!after->second.contains(key)) lines_dropped.add(login + " " + name);
    for (const auto& [key, name] : after->second)
      if (!before.contains(key)) lines_added.add(login + " " + name);
  }
  for (const auto& entry : now.queues_of_login)
    if (!old.queues_of_login.contains(entry.first)) logins_added.add(entry.first);
  for (const ChangeList* list : {&queues_added, &queues_dropped, &logins_added, &logins_dropped,
                                 &lines_added, &lines_dropped})
    list->print(out);
  out << "sync: " << queues_added.count() << " queues added, " << queues_dropped.count()
      << " dropped; " << logins_added.count() << " logins added, " << logins_dropped.count()
      << " dropped; " << lines_added.count() << " login lines added, " << lines_dropped.count()
      << " dropped\n";
}

}  // namespace

int sync_command(const SyncOptions& options, std::ostream& out, std::ostream& err) {
  const char* kept = "; the old tables stay\n";
  const auto everyone = everyone_of(options.logins_file, err);
  if (!everyone) return kTroubleStatus;
  const auto fetched = fetch_server_queues(err);
  if (!fetched) {
    err << "quilan3-dir: sync: the print server could not be asked" << kept;
    return kTroubleStatus;
  }
  // An empty answer would otherwise build tables without a single queue, so it is refused before
  // any folder is made or locked.
  if (fetched->queues.empty()) {
    err << "quilan3-dir: sync: " << fetched->server << " has no queues" << kept;
    return 1;
  }
  const ImportedSite site = imported_site(fetched->queues, *everyone, err);
  const SiteCsv csv = site_csv(site);

  std::string layout_error;
  const BuildTarget target = options.drive_layout  ? drive_layout_in(options.dir, layout_error)
                             : options.dir.empty() ? target_as_the_menu_finds()
                                                   : target_in(options.dir);
  // Only drive_layout_in gives an empty folder, and it fills layout_error when it does; target_in
  // is called here with a nonempty dir.
  if (target.folder.empty()) {
    err << "quilan3-dir: " << shown(layout_error) << kept;
    return kTroubleStatus;
  }
  // The old tables are read, and the new ones put in place, under the build's lock, so
  // that the summary tells what this sync changed.
  const FolderLock lock(target.folder, kLockWaitSeconds);
  if (!lock.held()) {
    err << "quilan3-dir: " << shown(lock.error()) << kept;
    return kTroubleStatus;
  }
  const TablePlace old_place{{target.printer_name, target.folder},
                             {target.queues_name, target.folder}};
  ListedDirectory old;
  std::error_code absent;
  // The printer table alone decides whether there is something to list. When it is absent, `old`
  // stays empty and the summary reports the whole site as added. The error_code overload gives
  // false on failure instead of throwing.
  if (std::filesystem::exists(table_path(target.folder, target.printer_name), absent)) {
    std::ostringstream unreadable;  // a table that cannot be read is replaced all the same
    old = listed_directory(old_place, unreadable).value_or(ListedDirectory{});
  }

  std::string printers_path, queues_path;
  // The CSV sources exist only in memory, so that nothing is left on disk however the
  // sync ends.
  std::optional<MemoryFile> printers_file, queues_file;
  // These CSV files are written before the build, so they remain in csv_dir even when the build
  // then refuses them.
  if (!options.csv_dir.empty()) {
    if (const auto failed = write_site_csv(options.csv_dir, csv)) {
      err << "quilan3-dir: " << *failed << kept;
      return kTroubleStatus;
    }
    printers_path = options.csv_dir + "/printers.csv";
    queues_path = options.csv_dir + "/queues.csv";
  } else {
    printers_file.emplace("printers.csv", csv.printers);
    queues_file.emplace("queues.csv", csv.queues);
    if (!printers_file->ok() || !queues_file->ok()) {
      err << "quilan3-dir: sync: no memory for the CSV sources" << kept;
      return kTroubleStatus;
    }
    printers_path = printers_file->path();
    queues_path = queues_file->path();
  }
  // The build's report is held back until its status is known; its errors go straight to `err`.
  std::ostringstream built;
  const int status =
      build_command(printers_path, queues_path, target, kLockHeldByCaller, built, err);
  if (status != 0) {
    err << "quilan3-dir: sync: the tables from " << fetched->server << " were not written" << kept;
    return status;
  }
  out << built.str();
  print_changes(old, site, out);
  return 0;
}

}  // namespace quilan::dirtool
