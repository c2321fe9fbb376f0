#include "queue_check.h"

#include "capture_plan.h"
#include "ipp_attribute.h"
#include "printable.h"

namespace quilan::netutils {
namespace {

// Whether the server has a queue of this name at all (for any user); nullopt when it
// did not say.
std::optional<bool> server_has(const Connection& connection, const std::string& name) {
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                   "/printers/%s", name.c_str());
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
               "printer-name");
  ipp_t* response = connection.request(request, "the queue " + printable(name));
  if (!response) return std::nullopt;
  std::optional<bool> has = false;
  if (ippGetStatusCode(response) <= IPP_STATUS_OK_CONFLICTING) {
    has = ipp_text(ippFindAttribute(response, "printer-name", IPP_TAG_ZERO)).has_value();
    if (!*has) {
      connection.refuse_reply("the queue " + printable(name), "printer-name");
      has = std::nullopt;
    }
  }
  ippDelete(response);
  return has;
}

}  // namespace

QueueAnswer look_up_queue(const Connection& connection, const Destinations& dests,
                          const std::string& name, cups_dest_t*& dest) {
  dest = nullptr;
  if (!dests.ok()) return QueueAnswer::unanswered;
  // A name the server sends is data: one that lpoptions would read as more than a name
  // counts as no queue of this user's.
  if (cups_dest_t* found = dests.find(name); found && queue_name_error(found->name).empty()) {
    dest = found;
    return QueueAnswer::usable;
  }
  const auto has = server_has(connection, name);
  if (!has) return QueueAnswer::unanswered;
  return *has ? QueueAnswer::not_allowed : QueueAnswer::missing;
}

std::string queue_refusal(QueueAnswer answer, const std::string& name,
                          const Connection& connection) {
  const std::string user = printable(cupsUser());
  switch (answer) {
    case QueueAnswer::not_allowed:
      return printable(name) + ": not allowed for " + user + " on " + connection.server();
    case QueueAnswer::missing:
      return printable(name) + ": no such queue for " + user + " on " + connection.server();
    case QueueAnswer::unanswered:
    case QueueAnswer::usable:
      break;
  }
  return connection.failure();
}

}  // namespace quilan::netutils
