#include "tools/quilan3_dir/build.h"

#include <fstream>

#include "tools/quilan3_dir/check.h"
#include "tools/quilan3_dir/coverage.h"
#include "tools/quilan3_dir/dbf_writer.h"
#include "tools/quilan3_dir/open_table.h"
#include "tools/quilan3_dir/pending_file.h"
#include "tools/quilan3_dir/report.h"

namespace quilan::dirtool {
namespace {

struct Rows {
  std::string login;
  std::size_t first, last;
};

std::vector<Rows> rows_of_logins(const std::vector<PrinterLine>& sorted) {
  std::vector<Rows> logins;
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    if (logins.empty() || logins.back().login != sorted[i].login)
      logins.push_back({sorted[i].login, i, i});
    logins.back().last = i;
  }
  return logins;
}

bool everyone_shown_all(const std::vector<Rows>& logins, std::size_t filler, std::size_t real) {
  const std::size_t n = filler + real;
  for (const Rows& l : logins)
    if (coverage(l.login, static_cast<std::uint32_t>(n), n, l.first + filler, l.last + filler)
            .loss != Loss::none)
      return false;
  return true;
}

std::vector<std::vector<std::string>> printer_rows(const Site& site, std::size_t filler) {
  std::vector<std::vector<std::string>> rows(filler, {"", ""});
  for (const PrinterLine& p : site.printers) rows.push_back({p.login, p.queue});
  return rows;
}

std::vector<std::vector<std::string>> queue_rows(const Site& site) {
  std::vector<std::vector<std::string>> rows;
  for (const QueueLine& q : site.queues) rows.push_back({q.location, q.message, q.queue});
  return rows;
}

}  // namespace

std::optional<std::size_t> fewest_filler_rows(const std::vector<PrinterLine>& sorted) {
  const std::vector<Rows> logins = rows_of_logins(sorted);
  // Each twelve rows added bring a login's first row at least one row nearer its estimate.
  const std::size_t bound = 12 * (sorted.size() + 2);
  for (std::size_t filler = 0; filler <= bound; ++filler)
    if (everyone_shown_all(logins, filler, sorted.size())) return filler;
  return std::nullopt;
}

int build_command(const std::string& printers_csv, const std::string& queues_csv,
                  const std::string& dir, std::ostream& out, std::ostream& err) {
  for (const std::string& csv : {printers_csv, queues_csv}) {
    if (!std::ifstream(csv)) {
      err << "quilan3-dir: " << csv << " cannot be read\n";
      return 2;
    }
  }
  std::vector<std::string> errors;
  const std::optional<Site> site = read_site(printers_csv, queues_csv, errors);
  for (const std::string& e : errors) err << e << "\n";
  if (!site) {
    err << "quilan3-dir: nothing written\n";
    return 1;
  }
  const std::optional<std::size_t> filler = fewest_filler_rows(site->printers);
  if (!filler) {
    err << "quilan3-dir: no number of filler rows lets every login see its whole list; "
           "nothing written\n";
    return 1;
  }

  const TableDate date = today();
  const std::string printer_target = table_path(dir, "printer.dbf");
  const std::string queues_target = table_path(dir, "queues.dbf");
  PendingFile queues(dir, dbf_table(kQueueFields, queue_rows(*site), date), queues_target);
  PendingFile printer(dir, dbf_table(kPrinterFields, printer_rows(*site, *filler), date),
                      printer_target);
  for (const PendingFile* f : {&queues, &printer}) {
    if (!f->ok()) {
      err << "quilan3-dir: " << f->error() << "\n";
      return 2;
    }
  }

  CheckReport report;
  {
    const OpenTable p(dir, printer.name(), err), q(dir, queues.name(), err);
    if (!p.ok() || !q.ok()) return 2;
    report = check_tables(p.handle(), q.handle());
  }
  if (report.status() != 0) {
    print_report(report, err);
    err << "quilan3-dir: the tables would not show every login its whole list; nothing "
           "written\n";
    return 1;
  }
  // queues.dbf first: every queue that the new printer.dbf names already has its row.
  for (auto [file, target] : {std::pair{&queues, &queues_target}, {&printer, &printer_target}}) {
    if (!file->put_in_place(*target)) {
      err << "quilan3-dir: " << file->error() << "\n";
      return 2;
    }
  }
  out << "queues.dbf: " << site->queues.size()
      << " rows; printer.dbf: " << site->printers.size() + *filler << " rows, " << *filler
      << " of them filler rows\n";
  print_findings(report, out);
  return 0;
}

}  // namespace quilan::dirtool
