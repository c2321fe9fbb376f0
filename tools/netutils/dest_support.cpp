/*
 * Answers what one destination can do, from two sources. The constructor fetches the destination's
 * details once, and accepts() looks options up in them. Mail notices need a request of their own,
 * which waits until notifies_by_mail() is first called.
 */
#include "dest_support.h"

#include <string>
#include <string_view>

#include "ipp_attribute.h"
#include "printable.h"

namespace quilan::netutils {
namespace {

constexpr std::string_view kMailScheme = "mailto";

// Whether the server lists the mail scheme among its notice schemes for `dest`.
std::optional<bool> lists_mail_scheme(const Connection& connection, cups_dest_t* dest) {
  const char* uri = cupsGetOption("printer-uri-supported", dest->num_options, dest->options);
  // Without a URI there is nothing to ask about, so this is a plain no and not a failed request.
  if (!uri) return false;
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
               "notify-schemes-supported");
  ipp_t* response = connection.request(request, "the notice schemes of " + std::string(uri));
  if (!response) return std::nullopt;
  bool found = false;
  for (const std::string& scheme :
       ipp_texts(ippFindAttribute(response, "notify-schemes-supported", IPP_TAG_ZERO)))
    found = found || scheme == kMailScheme;
  ippDelete(response);
  return found;
}

}  // namespace

DestinationSupport::DestinationSupport(const Connection& connection, cups_dest_t* dest)
    : connection_(connection), http_(connection.http()), dest_(dest), info_(nullptr) {
  connection.exchange("what " + printable(dest->name) + " supports", [&] {
    info_ = cupsCopyDestInfo(http_, dest);
    return info_ != nullptr;
  });
}

DestinationSupport::~DestinationSupport() {
  // Only info_ is released here; the connection and the destination are borrowed and must outlive
  // this object.
  cupsFreeDestInfo(info_);
}

std::optional<bool> DestinationSupport::notifies_by_mail() const {
  // Yes and no are both kept, but a failed request leaves mail_ empty, so the next call asks
  // again.
  if (!mail_) mail_ = lists_mail_scheme(connection_, dest_);
  return mail_;
}

bool DestinationSupport::accepts(const Option& option) const {
  // Without info_ every option is turned down, so check ok() first to tell "not supported" from
  // "not known".
  return info_ && cupsCheckDestSupported(http_, dest_, info_, option.name.c_str(),
                                         option.value.c_str()) != 0;
}

}  // namespace quilan::netutils
