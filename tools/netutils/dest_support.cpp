#include "dest_support.h"

#include <string_view>

namespace quilan::netutils {
namespace {

constexpr std::string_view kMailScheme = "mailto";

// Whether the server lists the mail scheme among its notice schemes for `dest`.
bool lists_mail_scheme(http_t* http, cups_dest_t* dest) {
  const char* uri = cupsGetOption("printer-uri-supported", dest->num_options, dest->options);
  if (!uri) return false;
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
               "notify-schemes-supported");
  ipp_t* response = cupsDoRequest(http, request, "/");
  bool found = false;
  if (ipp_attribute_t* schemes =
          ippFindAttribute(response, "notify-schemes-supported", IPP_TAG_ZERO))
    for (int i = 0; i < ippGetCount(schemes); ++i)
      found = found || kMailScheme == ippGetString(schemes, i, nullptr);
  ippDelete(response);
  return found;
}

}  // namespace

DestinationSupport::DestinationSupport(const Connection& connection, cups_dest_t* dest)
    : http_(connection.http()), dest_(dest), info_(cupsCopyDestInfo(http_, dest)) {}

DestinationSupport::~DestinationSupport() {
  cupsFreeDestInfo(info_);
}

bool DestinationSupport::notifies_by_mail() const {
  if (!mail_) mail_ = lists_mail_scheme(http_, dest_);
  return *mail_;
}

bool DestinationSupport::accepts(const Option& option) const {
  return info_ && cupsCheckDestSupported(http_, dest_, info_, option.name.c_str(),
                                         option.value.c_str()) != 0;
}

}  // namespace quilan::netutils
