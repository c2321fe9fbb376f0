/*
 * Feeds apply_padding strings that hold $<...> delay marks and compares the bytes it returns. A
 * table row gives the line's data and the number of lines affected; one parameterized test checks
 * the row, and its label becomes the test's name. A mark turns into pad characters or into
 * nothing, while the text around it passes through.
 */
#include "platform/terminal/terminfo_string.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace quilan {
namespace {

struct PaddingCase {
  const char* name;
  const char* string;
  Padding padding;
  int affected_lines;
  // Not a C string: the pad character may be NUL, and the comparison must count those bytes.
  std::string sent;
};

// googletest finds this by argument-dependent lookup and prints the label instead of the raw
// fields.
void PrintTo(const PaddingCase& c, std::ostream* os) {
  *os << c.name;
}

class PaddingRules : public ::testing::TestWithParam<PaddingCase> {};

TEST_P(PaddingRules, AreThoseOfTputs) {
  const PaddingCase& c = GetParam();
  EXPECT_EQ(apply_padding(c.string, c.padding, c.affected_lines), c.sent);
}

// At 9600 baud a character takes a millisecond and a twenty-fourth.
constexpr Padding kSlowLine{9600, 9600, false, '\0'};
constexpr Padding kSlowLineWithXon{9600, 9600, true, '\0'};

// Pad counts are the delay over the time of one character, to the nearest whole. At 9600 baud 5 ms
// is 4.8 characters, so 5; 20 ms is 19.2, so 19; 1 ms for each of 24 lines is 23.04, so 23.
INSTANTIATE_TEST_SUITE_P(
    Table, PaddingRules,
    ::testing::Values(
        PaddingCase{
            "dropped on a line of unknown speed", "\x1b[H\x1b[J$<50>", {}, 1, "\x1b[H\x1b[J"},
        PaddingCase{"dropped below the padding speed",
                    "\x1b[K$<3>",
                    {9600, 19200, false, '\0'},
                    1,
                    "\x1b[K"},
        PaddingCase{
            "dropped where the entry has no pb", "\x1b[K$<3>", {9600, 0, false, '\0'}, 1, "\x1b[K"},
        PaddingCase{"pad characters from the padding speed up", "\x1b[K$<5>", kSlowLine, 1,
                    std::string("\x1b[K").append(5, '\0')},
        PaddingCase{"dropped where the terminal holds the line (xon)", "\x1b[K$<5>",
                    kSlowLineWithXon, 1, "\x1b[K"},
        PaddingCase{"mandatory even with xon", "\x1b[?5h$<20/>", kSlowLineWithXon, 1,
                    std::string("\x1b[?5h").append(19, '\0')},
        PaddingCase{"for each line affected", "\x1b[L$<1*>", kSlowLine, 24,
                    std::string("\x1b[L").append(23, '\0')},
        PaddingCase{"tenths of a millisecond, the entry's pad character",
                    "x$<3.5>",
                    {19200, 1200, false, '*'},
                    1,
                    "x*******"},
        PaddingCase{
            "none where the entry says npc", "\x1b[K$<5>", {9600, 9600, false, {}}, 1, "\x1b[K"},
        PaddingCase{"several marks, each on its own", "a$<2>b$<2*/>c", kSlowLine, 2,
                    std::string("a").append(2, '\0').append("b").append(4, '\0').append("c")},
        PaddingCase{"a malformed mark is text, as tputs sends it", "$<x>$<", kSlowLine, 1,
                    "$<x>$<"}),
    [](const auto& info) {
      std::string name = info.param.name;
      // googletest allows only letters, digits and underscores here, and the results must stay
      // unique within the suite.
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

}  // namespace
}  // namespace quilan
