// Reading what a print server sends: an attribute's values are data, whatever their type,
// and a missing or odd one is an empty answer, never a crash.
#pragma once

#include <cups/cups.h>

#include <optional>
#include <string>
#include <vector>

namespace quilan::netutils {

// The text of value `index` of `attribute` when it is one of the string types (text,
// name, keyword, URI, charset, language, MIME type, with or without a language); none
// for a null attribute, an index past its values, no-value and the other out-of-band
// tags, and every other type (integer, enum, boolean, range, collection...).
std::optional<std::string> ipp_text(ipp_attribute_t* attribute, int index = 0);

// Every textual value of `attribute`, in order, the others left out.
std::vector<std::string> ipp_texts(ipp_attribute_t* attribute);

}  // namespace quilan::netutils
