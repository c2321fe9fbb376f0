/*
 * Turns a finished CheckReport into text for people or JSON for scripts, writing straight to the
 * stream. The text form bounds its login lines, while the JSON form lists every login. Both take
 * the severity words from level_name, and only the text form builds sentences through login_line.
 */
#include "tools/quilan3_dir/report.h"

#include <string>

#include "tools/quilan3_dir/text.h"

namespace quilan::dirtool {
namespace {

// The logins a report names one by one, of those shown their whole list and of the rest.
constexpr std::size_t kLoginLinesOfAKind = 100;

const char* level_name(Level level) {
  switch (level) {
    case Level::breach:
      return "breach";
    case Level::warning:
      return "warning";
    case Level::note:
      return "note";
  }
  // Reached only by a value outside the three cases; with no default label, a compiler can warn
  // when a new level lacks a name.
  return "";
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& n : names) {
    if (!text.empty()) text += ", ";
    text += n;
  }
  return text;
}

std::string queues(std::size_t n) {
  return cat({std::to_string(n), n == 1 ? " queue" : " queues"});
}

// One login's line: ALL and its count, or what it misses and why.
std::string login_line(const LoginReport& l) {
  const std::string login = shown(l.login);
  if (l.whole()) return cat({login, ": ALL (", queues(l.queues), ")"});
  std::string line = cat({login, ": "});
  // With 2 of 5 queues missed this reads "misses 2 of 5 queues (A, B): " and then the reason. The
  // part about descriptions can stand alone, so its separator depends on whether anything was
  // missed.
  if (!l.missed.empty())
    line += cat({"misses ", std::to_string(l.missed.size()), " of ", queues(l.queues), " (",
                 joined(l.missed), "): ", l.why});
  if (!l.undescribed.empty())
    line += cat({l.missed.empty() ? "" : "; ", std::to_string(l.undescribed.size()),
                 " without its description (", joined(l.undescribed), ")"});
  return line;
}

// Texts as a JSON array of strings.
std::string json_list(const std::vector<std::string>& items) {
  std::string text(1, '[');
  for (const std::string& item : items) {
    // A size above 1 means something already follows the bracket, so an empty list stays [].
    if (text.size() > 1) text += ',';
    text += json_string(item);
  }
  text += ']';
  return text;
}

}  // namespace

void print_findings(const CheckReport& report, std::ostream& out) {
  for (const Finding& f : report.findings) out << level_name(f.level) << ": " << f.text << "\n";
}

void print_report(const CheckReport& report, std::ostream& out) {
  out << "printer.dbf: " << report.printer_rows << " rows (" << report.filler_rows << " filler), "
      << report.login_count << " logins; queues.dbf: " << report.queue_rows << " rows\n";
  print_findings(report, out);
  // Logins by how they fare: those not shown their whole list first, each kind bounded.
  std::size_t whole = 0, partial = 0;
  // This pass prints partial logins as it counts them but only counts the whole ones, because
  // whether those are named depends on their total.
  for (const LoginReport& l : report.logins) {
    std::size_t& listed = l.whole() ? whole : partial;
    if (++listed <= kLoginLinesOfAKind && !l.whole()) out << login_line(l) << "\n";
  }
  // Whole logins are named all or none: 100 get a line each, 101 get just the closing count.
  // Partial logins are cut instead: 130 give 100 lines and then "30 more".
  for (const LoginReport& l : report.logins)
    if (l.whole() && whole <= kLoginLinesOfAKind) out << login_line(l) << "\n";
  if (partial > kLoginLinesOfAKind)
    out << partial - kLoginLinesOfAKind << " more logins not shown their whole list\n";
  if (whole > kLoginLinesOfAKind) out << whole << " logins shown their whole list\n";
}

void print_json(const CheckReport& report, std::ostream& out) {
  out << "{\"status\":" << report.status() << ",\"printer_rows\":" << report.printer_rows
      << ",\"filler_rows\":" << report.filler_rows << ",\"queue_rows\":" << report.queue_rows
      << ",\"findings\":[";
  for (std::size_t i = 0; i < report.findings.size(); ++i)
    out << (i ? "," : "") << "{\"level\":\"" << level_name(report.findings[i].level)
        << "\",\"text\":" << json_string(report.findings[i].text) << "}";
  out << "],\"logins\":[";
  for (std::size_t i = 0; i < report.logins.size(); ++i) {
    const LoginReport& l = report.logins[i];
    // The login goes through shown() before it is quoted, as in login_line, so both reports spell
    // it alike.
    out << (i ? "," : "") << "{\"login\":" << json_string(shown(l.login))
        << ",\"queues\":" << l.queues << ",\"shown\":" << l.shown
        << ",\"all\":" << (l.whole() ? "true" : "false") << ",\"missed\":" << json_list(l.missed)
        << ",\"undescribed\":" << json_list(l.undescribed) << ",\"why\":" << json_string(l.why)
        << "}";
  }
  out << "]}\n";
}

}  // namespace quilan::dirtool
