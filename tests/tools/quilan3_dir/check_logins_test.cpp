// check's logins: what the menu's own lookup and merge show each login, and why a login
// is not shown its whole list.
#include "tools/quilan3_dir/check_logins.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/numbered.h"
#include "tests/tools/quilan3_dir/check_run.h"

namespace quilan::test {
namespace {

TEST(CheckLogins, SaysWhatEachLoginMissesInATableOutOfOrder) {
  TempDir dir;
  write_site_breaking_the_rules(dir);
  expect_lines(check(dir).text,
               {"CCC: 1 without its description (Q1: the merge does not reach its row)",
                "BBB: misses 2 of 2 queues (Q1, q1): printer.dbf is out of order around its rows",
                "DDD: 1 without its description (NOWHERE: no row in queues.dbf)"});
}

TEST(CheckLogins, SaysWhyALoginIsNotShownItsWholeList) {
  Rows sixty_five;
  std::vector<std::string> names;
  for (int q = 10; q < 75; ++q) {
    sixty_five.push_back({"AAA", numbered("Q", q)});
    names.push_back(numbered("Q", q));
  }
  Rows doe_among_24 = {{"!A", "Q10"}, {"!B", "Q10"}};
  for (int q = 10; q < 15; ++q) doe_among_24.push_back({"DOE", numbered("Q", q)});
  while (doe_among_24.size() < 24)
    doe_among_24.push_back({numbered("~", doe_among_24.size()), "Q10"});
  struct Case {
    Rows printers;
    std::uint32_t counted;  // the header's row count, 0 for the true one
    const char* line;
  };
  const Case cases[] = {
      {{{"AB", "Q10"}},
       0,
       "AB: misses 1 of 1 queue (Q10): a login of 1 or 2 characters never matches a row"},
      {sixty_five, 0,
       "AAA: misses 5 of 65 queues (Q70, Q71, Q72, Q73, Q74): it has more than 60 "
       "queues; the menu lists the first 60"},
      {{{"!A", "Q10"}, {"!B", "Q10"}, {"WAY", "Q10"}},
       30,
       "WAY: misses 1 of 1 queue (Q10): the lookup starts at row 23, past the end of the table"},
      {{{"!A", "Q10"}, {"!B", "Q10"}, {"!C", "Q10"}, {"AAA", "Q10"}, {"AAA", "Q11"}},
       4,
       "AAA: misses 1 of 2 queues (Q11): the lookup reads at most 4 rows and stops before its "
       "rows"},
      {doe_among_24, 0,
       "DOE: misses 2 of 5 queues (Q10, Q11): the lookup starts at row 5, after its first row "
       "3"},
      {{{"AAA", "Q10"}, {"BBB", "Q10"}, {"AAA", "Q11"}},
       0,
       "AAA: misses 1 of 2 queues (Q11): its rows are not together: printer.dbf is out of order"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    write_tables(dir, c.printers, described(names));
    if (c.counted) {
      std::string bytes = dir.read("printer.dbf");
      bytes[4] = static_cast<char>(c.counted);
      dir.write("printer.dbf", bytes);
    }
    const Checked checked = check(dir);
    EXPECT_EQ(checked.status, 1) << c.line;
    expect_lines(checked.text, {c.line});
  }
}

// Logins in small letters are common where a site keeps them so: one note for them all,
// naming the first few; logins the name order takes for one are each warned of.
TEST(CheckLogins, SumsUpTheLoginsInSmallLettersInOneNote) {
  TempDir dir;
  Rows printers;
  for (int n = 10; n < 22; ++n) printers.push_back({numbered("lab", n), "Q1"});
  printers.push_back({"LAB10", "Q1"});
  std::sort(printers.begin(), printers.end());
  write_tables(dir, printers, described({"Q1"}));
  const std::string text = check(dir).text;
  expect_lines(text, {"note: 12 logins hold small letters (\"lab10\", \"lab11\", \"lab12\", "
                      "\"lab13\", \"lab14\", \"lab15\", \"lab16\", \"lab17\", \"lab18\", "
                      "\"lab19\" and 2 more): the menu finds each only when USER gives it so",
                      "warning: logins \"LAB10\" and \"lab10\" differ only in case"});
  EXPECT_EQ(text.find("more like the above"), std::string::npos) << text;

  write_tables(dir, {{"ABC", "Q1"}, {"lab7", "Q1"}}, described({"Q1"}));
  expect_lines(check(dir).text, {"note: login \"lab7\" holds small letters: the menu finds it only "
                                 "when USER gives it so"});
}

// The menu converts USER to code page 437, and no character converts to a control byte:
// such a login is never found, whatever its rows.
TEST(CheckLogins, ALoginHoldingAControlByteIsNeverFound) {
  TempDir dir;
  write_tables(dir,
               {{"AB\x01"
                 "C",
                 "Q1"},
                {"AB\x01"
                 "C",
                 "Q2"},
                {"ABD", "Q1"}},
               described({"Q1", "Q2"}));
  const Checked c = check(dir);
  EXPECT_EQ(c.status, 1);
  expect_lines(c.text, {"AB\\x01C: misses 2 of 2 queues (Q1, Q2): the login holds \\x01, a control "
                        "character, which no character of USER converts to in code page 437: the "
                        "menu never finds the login",
                        "ABD: ALL (1 queue)"});
}

}  // namespace
}  // namespace quilan::test
