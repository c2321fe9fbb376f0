/*
 * Checks the text rules for names and descriptions taken from a print server: how a text is fitted
 * to a field, which queue names are turned down and why, and how names are compared and quoted.
 * Descriptions may be altered to fit, while a name is either kept whole or refused with a reason.
 * The cases are tables of input and expected result, each run through one function without files
 * or a server.
 */
#include "tools/quilan3_dir/import_cups_text.h"

#include <gtest/gtest.h>

namespace quilan::dirtool {
namespace {

// Width counts characters, not bytes: the first case is 5 bytes but 4 characters and fits uncut. A
// character that cannot be stored becomes one question mark however many bytes it had, and sets
// changed; cut is set separately, when the text is too long.
TEST(ImportCupsText, FieldsAreCountedAndCutInCharacters) {
  const struct {
    const char* text;
    std::size_t width;
    const char* stored;
    bool changed, cut;
  } cases[] = {
      {"B\xc3\xbcro", 4, "B\xc3\xbcro", false, false},
      {"Second floor", 4, "Seco", false, true},
      {"ab  cd", 4, "ab", false, true},  // no blanks left at the cut
      {"\xe2\x82\xac"
       "x",
       4, "?x", true, false},  // the euro sign: not in code page 437
      {"a\x1b[2J", 8, "a?[2J", true, false},
      {"a\xc2\x9b"
       "b",
       8, "a?b", true, false},  // a C1 control
      {"a\xff"
       "b",
       8, "a?b", true, false},
      {"\xc3\xa9\xc3\xa9\xc3\xa9", 2, "\xc3\xa9\xc3\xa9", false, true},
  };
  for (const auto& c : cases) {
    const FieldFit fit = fit_field(c.text, c.width);
    EXPECT_EQ(fit.text, c.stored) << c.text;
    EXPECT_EQ(fit.changed, c.changed) << c.text;
    EXPECT_EQ(fit.cut, c.cut) << c.text;
  }
}

TEST(ImportCupsText, NamesMustBeStoredAsTheServerKnowsThem) {
  // The literal is split after the escape because the c that follows is a hex digit and would be
  // read as part of it. Seven characters and 20 X make 27, exactly the limit.
  const std::string name_27 =
      "Dr\xc3\xbc"
      "cker" +
      std::string(20, 'X');  // 28 bytes
  const struct {
    std::string name;
    const char* trouble;  // nullptr: none
  } cases[] = {
      {name_27, nullptr},
      {name_27 + "Y", "it has 28 characters; the table holds 27"},
      {"NL\nDefault", "it holds a control character"},
      {"TWO WORDS", "it holds a blank"},
      {"A/B", "it holds a /"},
      {"BAD\xff", "it holds bytes that are not UTF-8"},
      {"EURO\xe2\x82\xac", "it holds a character that code page 437 lacks"},
      {"", "no name"},
  };
  for (const auto& c : cases) {
    const auto trouble = name_trouble(c.name, 27);
    // A null trouble is turned into nullopt first, since a std::string cannot be built from a null
    // pointer.
    EXPECT_EQ(trouble, c.trouble ? std::optional<std::string>(c.trouble) : std::nullopt) << c.name;
  }
  // Only the ASCII letters are raised; the two bytes of the umlaut stay as they are.
  EXPECT_EQ(name_key("Floor1_b\xc3\xbc"), "FLOOR1_B\xc3\xbc");
}

TEST(ImportCupsText, EveryByteIsShownSafely) {
  EXPECT_EQ(server_quoted("B\xc3\xbcro"), "\"B\xc3\xbcro\"");
  // C2 9B is valid UTF-8 but encodes a control character, so both of its bytes are escaped, unlike
  // the umlaut above.
  EXPECT_EQ(server_quoted("\x1b[2J\n\xff\xc2\x9b"), "\"\\x1B[2J\\x0A\\xFF\\xC2\\x9B\"");
  EXPECT_EQ(server_quoted("a\"b\\c"), "\"a\\\"b\\\\c\"");
}

}  // namespace
}  // namespace quilan::dirtool
