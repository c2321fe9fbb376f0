#include "tools/quilan3_dir/build.h"

#include <filesystem>
#include <fstream>

#include "tools/quilan3_dir/check.h"
#include "tools/quilan3_dir/dbf_writer.h"
#include "tools/quilan3_dir/folder_lock.h"
#include "tools/quilan3_dir/input_file.h"
#include "tools/quilan3_dir/open_table.h"
#include "tools/quilan3_dir/pending_file.h"
#include "tools/quilan3_dir/report.h"
#include "tools/quilan3_dir/table_rows.h"
#include "tools/quilan3_dir/text.h"

namespace quilan::dirtool {
namespace {

// The logins a refusal names one by one; the rest are counted.
constexpr std::size_t kNamedLogins = 10;

// The bytes of printer.dbf: `filler` blank rows first, then the site's login lines.
std::string printer_table(const Site& site, std::size_t filler, TableDate date) {
  return dbf_table(
      kPrinterFields, filler + site.printers.size(),
      [&](std::size_t r, std::string_view* values) {
        if (r < filler) {
          values[0] = values[1] = "";
          return;
        }
        const PrinterLine& p = site.printers[r - filler];
        values[0] = p.login;
        values[1] = p.queue;
      },
      date);
}

// The bytes of queues.dbf: the site's queues with their location and message.
std::string queues_table(const Site& site, TableDate date) {
  return dbf_table(
      kQueueFields, site.queues.size(),
      [&](std::size_t r, std::string_view* values) {
        const QueueLine& q = site.queues[r];
        values[0] = q.location;
        values[1] = q.message;
        values[2] = q.queue;
      },
      date);
}

// Why build writes nothing when no count of filler rows serves every login, naming them.
std::string refusal_of_filler(const std::vector<std::string>& unserved) {
  std::string text =
      "no number of filler rows lets every login see its whole list: the lookup reads at most " +
      std::to_string(kMaxTurns) + " rows from the row estimated for a login's initial, and ";
  text += std::to_string(unserved.size());
  text += unserved.size() == 1 ? " login lies beyond them: " : " logins lie beyond them: ";
  for (std::size_t n = 0; n < unserved.size() && n < kNamedLogins; ++n) {
    if (n > 0) text += ", ";
    text += shown(unserved[n]);
  }
  if (unserved.size() > kNamedLogins)
    text += " and " + std::to_string(unserved.size() - kNamedLogins) + " more";
  return text + "; nothing written";
}

// The file a table's name stands for, a symbolic link followed to the file it names.
std::string final_target(const std::string& path) {
  std::error_code failed;
  if (!std::filesystem::is_symlink(path, failed)) return path;
  const auto resolved = std::filesystem::weakly_canonical(path, failed);
  return failed ? path : resolved.string();
}

// What stops a table from being replaced in its folder, or nothing: a folder we may not
// write, or a sticky folder whose file is another user's.
std::optional<std::string> replacing_refused(const std::string& target) {
  const std::string folder = folder_of(target);
  if (!may_write_folder(folder)) return folder + " cannot be written to";
  if (sticky_and_not_ours(folder, target))
    return target + " belongs to another user in a folder that only its owner may replace it in";
  return std::nullopt;
}

}  // namespace

int build_command(const std::string& printers_csv, const std::string& queues_csv,
                  const BuildTarget& target, int lock_wait_seconds, std::ostream& out,
                  std::ostream& err) {
  // Opened once and read through that opening later: a FIFO gives its rows only once.
  // queues.csv first, as it is read first, so that a writer of both in turn is served.
  InputFile queues_file(queues_csv);
  InputFile printers_file(printers_csv);
  for (const InputFile* csv : {&queues_file, &printers_file}) {
    if (!csv->opened()) {
      err << "quilan3-dir: " << csv->error() << "\n";
      return 2;
    }
  }
  std::string date_error;
  const std::optional<TableDate> date = table_date(date_error);
  if (!date) {
    err << "quilan3-dir: " << date_error << "; nothing written\n";
    return 1;
  }
  std::vector<std::string> errors;
  std::optional<Site> site = read_site(printers_file, queues_file, errors);
  for (const std::string& e : errors) err << e << "\n";
  if (!site) {
    err << "quilan3-dir: nothing written\n";
    return 1;
  }
  std::vector<std::string> unserved;
  const std::optional<std::size_t> filler = fewest_filler_rows(site->printers, unserved);
  if (!filler) {
    err << "quilan3-dir: " << refusal_of_filler(unserved) << "\n";
    return 1;
  }
  const std::size_t printer_rows = site->printers.size() + *filler;
  if (static_cast<std::int64_t>(printer_rows) >
      (kMaxTableBytes - 1024) / static_cast<std::int64_t>(kPrinterRowLength)) {
    err << "quilan3-dir: printer.dbf would have " << printer_rows << " rows, more than a table of "
        << kMaxTableBytes << " bytes holds; nothing written\n";
    return 1;
  }

  std::optional<FolderLock> lock;
  if (lock_wait_seconds != kLockHeldByCaller) {
    lock.emplace(target.folder, lock_wait_seconds);
    if (!lock->held()) {
      err << "quilan3-dir: " << shown(lock->error()) << "; nothing written\n";
      return 2;
    }
  }
  const std::string printer_target = final_target(table_path(target.folder, target.printer_name));
  const std::string queues_target = final_target(table_path(target.folder, target.queues_name));
  for (const std::string& t : {queues_target, printer_target}) {
    // Both tables are most often in one folder: it is swept once.
    if (t == queues_target || folder_of(t) != folder_of(queues_target))
      remove_stale_pending_files(folder_of(t));
    if (const auto refused = replacing_refused(t)) {
      err << "quilan3-dir: " << shown(*refused) << "; nothing written\n";
      return 2;
    }
  }
  remove_pending_files_on_signals();
  PendingFile queues(queues_target, queues_table(*site, *date));
  PendingFile printer(printer_target, printer_table(*site, *filler, *date));
  for (const PendingFile* f : {&queues, &printer}) {
    if (!f->ok()) {
      err << "quilan3-dir: " << shown(f->error()) << "\n";
      return 2;
    }
  }
  const std::size_t queue_rows = site->queues.size();
  site.reset();  // the check that follows holds the tables themselves

  CheckReport report;
  {
    const OpenTable p({printer.name(), printer.folder()}, err),
        q({queues.name(), queues.folder()}, err);
    if (!p.ok() || !q.ok()) return 2;
    report = check_tables({p.handle(), printer_target}, {q.handle(), queues_target});
  }
  if (report.status() != 0) {
    print_report(report, err);
    err << "quilan3-dir: the tables would not show every login its whole list; nothing "
           "written\n";
    return 1;
  }
  if (const auto failed = replace_pair(queues, queues_target, printer, "tables")) {
    err << "quilan3-dir: " << *failed << "\n";
    return 2;
  }
  out << "queues.dbf: " << queue_rows << " rows; printer.dbf: " << printer_rows << " rows, "
      << *filler << " of them filler rows\n";
  print_findings(report, out);
  return 0;
}

}  // namespace quilan::dirtool
