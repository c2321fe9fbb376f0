// The worked-out coverage that quilan3-dir builds on agrees with the lookup itself, on
// random sorted tables of every shape.
#include "tools/quilan3_dir/coverage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>

#include "tests/support/dbf_bytes.h"
#include "tests/support/directory_run.h"
#include "tests/support/temp_dir.h"

namespace quilan {
namespace {

std::string queue_of_row(std::size_t r) {
  char name[24];  // "Q" and any std::size_t: no number can be cut short
  std::snprintf(name, sizeof name, "Q%04zu", r);
  return name;
}

TEST(Coverage, AgreesWithTheLookupOnRandomSortedTables) {
  test::TempDir dir;
  const test::InDirectory here(dir.path());
  dir.write("queues.dbf", test::queues_table({}));
  std::mt19937 random(7);
  const std::string initials = "AABCDLMOPSWWXZaz0 ";
  for (int table = 0; table < 200; ++table) {
    std::vector<std::pair<std::string, int>> logins;
    const int count = 1 + static_cast<int>(random() % 12);
    for (int l = 0; l < count; ++l) {
      std::string login(1, initials[random() % initials.size()]);
      const std::size_t length = random() % 5 == 0 ? random() % 2 : 2 + random() % 4;
      while (login.size() <= length) login += static_cast<char>('A' + random() % 26);
      logins.push_back({login, 1 + static_cast<int>(random() % (random() % 4 == 0 ? 70 : 8))});
    }
    std::sort(logins.begin(), logins.end());
    logins.erase(std::unique(logins.begin(), logins.end(),
                             [](const auto& a, const auto& b) { return a.first == b.first; }),
                 logins.end());
    std::vector<test::PrinterRow> rows;
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (const auto& [login, queues] : logins) {
      spans.push_back({rows.size(), rows.size() + static_cast<std::size_t>(queues) - 1});
      for (int q = 0; q < queues; ++q) rows.push_back({login, queue_of_row(rows.size())});
    }
    // The header's count a few rows either way of the rows present: the estimate and the
    // turns follow the count, the end of the rows does not.
    const auto counted = static_cast<std::uint32_t>(
        std::max<long>(0, static_cast<long>(rows.size()) + static_cast<long>(random() % 7) - 3));
    std::string bytes = test::printer_table(rows);
    for (int b = 0; b < 4; ++b) bytes[4 + b] = static_cast<char>(counted >> (8 * b));
    dir.write("printer.dbf", bytes);
    for (std::size_t l = 0; l < logins.size(); ++l) {
      const auto [first, last] = spans[l];
      const Coverage c = coverage(logins[l].first, counted, rows.size(), first, last);
      std::vector<std::string> expected;
      for (std::uint64_t r = c.first_listed; r < c.first_listed + c.listed; ++r)
        expected.push_back(queue_of_row(r));
      EXPECT_EQ(test::shown_to(logins[l].first).names, expected)
          << "login '" << logins[l].first << "' rows " << first << "-" << last << " of "
          << rows.size() << ", counted " << counted;
      EXPECT_EQ(c.loss == Loss::none, c.listed == last - first + 1);
    }
  }
}

// The estimate past a login's one row by exactly the turns less one: the last turn reads
// that row. One row fewer in the count and the turns run out first.
TEST(Coverage, TheLastTurnStillReachesTheRowSteppedBackTo) {
  test::TempDir dir;
  const test::InDirectory here(dir.path());
  dir.write("queues.dbf", test::queues_table({}));
  std::vector<test::PrinterRow> rows = {{"WAY", queue_of_row(0)}};
  for (std::size_t r = 1; r < 13; ++r)
    rows.push_back({std::string("X").append(queue_of_row(r)), queue_of_row(r)});
  std::string bytes = test::printer_table(rows);
  bytes[4] = 12;
  dir.write("printer.dbf", bytes);
  // 12 rows counted of 13: the estimate is row 11 (12 / 12 * 11), and the 12 turns read
  // rows 11 down to 0.
  const Coverage c = coverage("WAY", 12, rows.size(), 0, 0);
  EXPECT_EQ(c.estimated_row, 11u);
  EXPECT_EQ(c.loss, Loss::none);
  EXPECT_EQ(c.listed, 1u);
  EXPECT_EQ(test::shown_to("WAY").names, std::vector<std::string>{queue_of_row(0)});
}

}  // namespace
}  // namespace quilan
