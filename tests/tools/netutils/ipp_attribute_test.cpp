/*
 * Puts one attribute of each kind into a fresh IPP message and compares what ipp_text and
 * ipp_texts read from it. String values come back as they were put in; numbers, booleans, ranges,
 * octet strings and out-of-band values count as no text. The two functions must agree on the first
 * value.
 */
#include "tools/netutils/ipp_attribute.h"

#include <gtest/gtest.h>

#include <functional>

namespace quilan::netutils {
namespace {

using Texts = std::vector<std::string>;

TEST(IppAttribute, ReadsStringTypesAndNothingElse) {
  const char* const two[] = {"alice", "@staff"};
  const struct {
    const char* what;
    std::function<ipp_attribute_t*(ipp_t*)> add;
    Texts texts;
  } cases[] = {
      {"name",
       [](ipp_t* m) {
         return ippAddString(m, IPP_TAG_PRINTER, IPP_TAG_NAME, "a", nullptr, "FLOOR1");
       },
       {"FLOOR1"}},
      {"text with a language",
       [](ipp_t* m) {
         // This type carries its language beside the text, and the text is expected back without
         // it.
         return ippAddString(m, IPP_TAG_PRINTER, IPP_TAG_TEXTLANG, "a", "de", "B\xc3\xbcro");
       },
       {"B\xc3\xbcro"}},
      {"keyword",
       [](ipp_t* m) {
         return ippAddString(m, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "a", nullptr, "all");
       },
       {"all"}},
      {"URI",
       [](ipp_t* m) {
         return ippAddString(m, IPP_TAG_PRINTER, IPP_TAG_URI, "a", nullptr, "ipp://x/");
       },
       {"ipp://x/"}},
      {"a set of names",
       [&](ipp_t* m) {
         return ippAddStrings(m, IPP_TAG_PRINTER, IPP_TAG_NAME, "a", 2, nullptr, two);
       },
       {"alice", "@staff"}},
      {"no-value",
       [](ipp_t* m) { return ippAddOutOfBand(m, IPP_TAG_PRINTER, IPP_TAG_NOVALUE, "a"); },
       {}},
      {"unknown",
       [](ipp_t* m) { return ippAddOutOfBand(m, IPP_TAG_PRINTER, IPP_TAG_UNKNOWN, "a"); },
       {}},
      {"enum",
       [](ipp_t* m) { return ippAddInteger(m, IPP_TAG_PRINTER, IPP_TAG_ENUM, "a", 3); },
       {}},
      {"integer",
       [](ipp_t* m) { return ippAddInteger(m, IPP_TAG_PRINTER, IPP_TAG_INTEGER, "a", 7); },
       {}},
      {"boolean", [](ipp_t* m) { return ippAddBoolean(m, IPP_TAG_PRINTER, "a", 1); }, {}},
      {"range", [](ipp_t* m) { return ippAddRange(m, IPP_TAG_PRINTER, "a", 1, 9); }, {}},
      {"octet string",
       [](ipp_t* m) { return ippAddOctetString(m, IPP_TAG_PRINTER, "a", "xy", 2); },
       {}},
  };
  for (const auto& c : cases) {
    ipp_t* message = ippNew();
    ipp_attribute_t* attribute = c.add(message);
    EXPECT_EQ(ipp_texts(attribute), c.texts) << c.what;
    EXPECT_EQ(ipp_text(attribute), c.texts.empty() ? std::nullopt : std::optional(c.texts[0]))
        << c.what;
    // The count is one past the last index and -1 lies before the first. Both must give no value
    // instead of reading outside the attribute.
    EXPECT_EQ(ipp_text(attribute, ippGetCount(attribute)), std::nullopt) << c.what;
    EXPECT_EQ(ipp_text(attribute, -1), std::nullopt) << c.what;
    // The message owns its attribute, so it may be deleted only after the last look at it.
    ippDelete(message);
  }
}

TEST(IppAttribute, NullIsNoValue) {
  // ippFindAttribute returns null for an attribute the message lacks, so its result can be passed
  // on without a test.
  EXPECT_EQ(ipp_text(nullptr), std::nullopt);
  EXPECT_TRUE(ipp_texts(nullptr).empty());
}

}  // namespace
}  // namespace quilan::netutils
