#include "default_destination.h"

#include <cstdlib>
#include <string_view>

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
  if (!value || !*value ||
      (std::string_view(variable) == "PRINTER" && std::string_view(value) == "lp"))
    return "";
  return value;
}

// The server's own default destination, or empty.
std::string server_default(const Connection& connection) {
  ipp_t* response = cupsDoRequest(connection.http(), ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
  const char* name =
      ippGetString(ippFindAttribute(response, "printer-name", IPP_TAG_NAME), 0, nullptr);
  std::string out = name ? name : "";
  ippDelete(response);
  return out;
}

}  // namespace

PrintTarget print_target(const Connection& connection, const Destinations& dests,
                         const CaptureRecord& record) {
  for (const auto& [variable, why] : {std::pair{"LPDEST", Why::lpdest}, {"PRINTER", Why::printer}})
    if (const std::string name = environment_default(variable); !name.empty())
      return {why, dests.find(name), name};
  cups_dest_t* dest = dests.default_destination();
  if (!dest) return {};
  const std::string name = dest->name;
  if (name == record.queue) return {Why::capture, dest, name};
  return {name == server_default(connection) ? Why::server : Why::lpoptions, dest, name};
}

std::string target_line(const PrintTarget& target, const Connection& connection) {
  if (target.why == Why::none) return "No default destination on " + connection.server() + ".";
  std::string why;
  for (const Reason& r : kReasons)
    if (r.why == target.why) why = r.words;
  const std::string line =
      "lp prints to " + printable(target.name) + " on " + connection.server() + ": " + why;
  if (!target.dest) return line + ", which this server does not offer you.";
  return line + ".";
}

std::string where_printing_goes(const Connection& connection, const CaptureRecord& record) {
  const Destinations dests(connection, Destinations::Which::default_only);
  return target_line(print_target(connection, dests, record), connection);
}

std::string target_options(const PrintTarget& target) {
  std::string out;
  if (!target.dest) return out;
  for (const cups_option_t& o : std::span(target.dest->options, target.dest->num_options)) {
    const std::string_view name = o.name;
    bool descriptive = false;
    for (std::string_view prefix : kDescriptive)
      descriptive = descriptive || name.starts_with(prefix);
    if (descriptive) continue;
    if (!out.empty()) out += ' ';
    out += printable(name) + "=" + printable(o.value);
  }
  return out;
}

}  // namespace quilan::netutils
