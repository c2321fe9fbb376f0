/*
 * Works out where a plain lp would print and puts the answer into words. print_target tries the
 * environment first, then the default that libcups found, and asks the server last, because only
 * the server can tell its own default from one the user set. The resulting PrintTarget feeds
 * target_line and target_options. It holds a bare destination pointer, so where_printing_goes
 * keeps its Destinations alive until the line is written.
 */
#include "default_destination.h"

#include <cstdlib>
#include <string_view>

#include "ipp_attribute.h"
#include "printable.h"

namespace quilan::netutils {
namespace {

using Why = PrintTarget::Why;

struct Reason {
  Why why;
  const char* words;
};
constexpr Reason kReasons[] = {
    {Why::lpdest, "named by LPDEST"},      {Why::printer, "named by PRINTER"},
    {Why::capture, "chosen with capture"}, {Why::lpoptions, "the default in lpoptions"},
    {Why::server, "the server's default"},
};

// Destination options that describe the printer rather than a job.
constexpr std::string_view kDescriptive[] = {"printer-", "marker-", "device-uri"};

// A variable libcups reads for the default, when set; it ignores PRINTER=lp.
std::string environment_default(const char* variable) {
  const char* value = std::getenv(variable);
  // An empty variable counts as unset. LPDEST=lp still names a queue, since the exception holds
  // for PRINTER alone.
  if (!value || !*value ||
      (std::string_view(variable) == "PRINTER" && std::string_view(value) == "lp"))
    return "";
  return value;
}

// The server's own default destination, empty when it has none; nullopt when it did not
// say (a reply that is no IPP, or one without the name, is no answer).
std::optional<std::string> server_default(const Connection& connection) {
  ipp_t* response = connection.request(ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "its default queue");
  if (!response) return std::nullopt;
  const bool none = ippGetStatusCode(response) == IPP_STATUS_ERROR_NOT_FOUND;
  const auto name = ipp_text(ippFindAttribute(response, "printer-name", IPP_TAG_ZERO));
  std::optional<std::string> out;
  // "Not found" is an answer, so it gives an empty string and not nullopt. It is tested first
  // because otherwise a server without a default would be refused for sending no name.
  if (none)
    out = "";
  else if (name)
    out = *name;
  else
    connection.refuse_reply("its default queue", "printer-name");
  ippDelete(response);
  return out;
}

}  // namespace

std::optional<std::pair<const char*, std::string>> environment_destination() {
  // The order decides: with LPDEST=a and PRINTER=b the result is a.
  for (const char* variable : {"LPDEST", "PRINTER"})
    if (std::string name = environment_default(variable); !name.empty())
      return std::pair{variable, std::move(name)};
  return std::nullopt;
}

std::optional<PrintTarget> print_target(const Connection& connection, const Destinations& dests,
                                        const CaptureRecord& record) {
  if (!dests.ok()) return std::nullopt;
  // A name from the environment ends the search even when find() has no such destination; dest is
  // then null and target_line says so.
  if (const auto named = environment_destination())
    return PrintTarget{std::string_view(named->first) == "LPDEST" ? Why::lpdest : Why::printer,
                       dests.find(named->second), named->second, ""};
  cups_dest_t* dest = dests.default_destination();
  // libcups says "no default" for a reply it could not read too: the server must say so.
  if (!dest) return server_default(connection) ? std::optional(PrintTarget{}) : std::nullopt;
  const std::string name = dest->name;
  // Tested before the server is asked, so a captured queue that is also the server's default is
  // still reported as chosen with capture. Only this case carries the record's file.
  if (name == record.queue) return PrintTarget{Why::capture, dest, name, record.file};
  const auto site = server_default(connection);
  if (!site) return std::nullopt;
  // When the server has no default, *site is empty and differs from the name, which leaves
  // lpoptions as the source.
  return PrintTarget{name == *site ? Why::server : Why::lpoptions, dest, name, ""};
}

std::string target_line(const PrintTarget& target, const Connection& connection) {
  if (target.why == Why::none) return "No default destination on " + connection.server() + ".";
  std::string why;
  // kReasons has no entry for Why::none, which has already returned above.
  for (const Reason& r : kReasons)
    if (r.why == target.why) why = r.words;
  const std::string line =
      target.file.empty()
          ? "lp prints to " + printable(target.name) + " on " + connection.server() + ": " + why
          : "lp prints into " + printable(target.file) + " (through " + printable(target.name) +
                " on " + connection.server() + "): " + why;
  if (!target.dest) return line + ", which this server does not offer you.";
  return line + ".";
}

std::optional<std::string> where_printing_goes(const Connection& connection,
                                               const CaptureRecord& record) {
  const Destinations dests(connection, Destinations::Which::default_only);
  const auto target = print_target(connection, dests, record);
  if (!target) return std::nullopt;
  return target_line(*target, connection);
}

std::string target_options(const PrintTarget& target) {
  std::string out;
  if (!target.dest) return out;
  for (const cups_option_t& o : std::span(target.dest->options, target.dest->num_options)) {
    const std::string_view name = o.name;
    bool descriptive = false;
    // A match at the start is enough: "printer-info" is dropped, while "copies" and "job-sheets"
    // stay.
    for (std::string_view prefix : kDescriptive)
      descriptive = descriptive || name.starts_with(prefix);
    if (descriptive) continue;
    if (!out.empty()) out += ' ';
    out += printable(name) + "=" + printable(o.value);
  }
  return out;
}

}  // namespace quilan::netutils
