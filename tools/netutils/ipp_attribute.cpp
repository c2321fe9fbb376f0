/*
 * Copies the text values of an IPP attribute into strings of their own, which stay valid after the
 * response is deleted. The checks are made for one value at a time, and the list is built through
 * the same function, so both accept the same types.
 */
#include "tools/netutils/ipp_attribute.h"

namespace quilan::netutils {
namespace {

bool is_string_tag(ipp_tag_t tag) {
  switch (tag) {
    case IPP_TAG_TEXT:
    case IPP_TAG_NAME:
    case IPP_TAG_TEXTLANG:
    case IPP_TAG_NAMELANG:
    case IPP_TAG_KEYWORD:
    case IPP_TAG_URI:
    case IPP_TAG_URISCHEME:
    case IPP_TAG_CHARSET:
    case IPP_TAG_LANGUAGE:
    case IPP_TAG_MIMETYPE:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::optional<std::string> ipp_text(ipp_attribute_t* attribute, int index) {
  if (!attribute || index < 0 || index >= ippGetCount(attribute)) return std::nullopt;
  // The copy-tag bit is a libcups flag on the tag, not part of the type.
  const auto tag = static_cast<ipp_tag_t>(ippGetValueTag(attribute) & ~IPP_TAG_CUPS_CONST);
  if (!is_string_tag(tag)) return std::nullopt;
  const char* text = ippGetString(attribute, index, nullptr);
  if (!text) return std::nullopt;
  return std::string(text);
}

std::vector<std::string> ipp_texts(ipp_attribute_t* attribute) {
  std::vector<std::string> texts;
  // A value without text is skipped, so a position in the result need not match the attribute's
  // index.
  for (int i = 0; attribute && i < ippGetCount(attribute); ++i)
    if (auto text = ipp_text(attribute, i)) texts.push_back(std::move(*text));
  return texts;
}

}  // namespace quilan::netutils
