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
  char name[8];
  std::snprintf(name, sizeof name, "Q%04zu", r);
  return name;
}

TEST(Coverage, AgreesWithTheLookupOnRandomSortedTables) {
  test::TempDir dir;
  const test::InDirectory here(dir.path());
  dir.write("queues.dbf", test::queues_table({}));
  std::mt19937 random(7);
  const std::string initials = "AABCDLMOPSWWXZaz0 ";
  for (int table = 0; table < 40; ++table) {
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
    dir.write("printer.dbf", test::printer_table(rows));
    for (std::size_t l = 0; l < logins.size(); ++l) {
      const auto [first, last] = spans[l];
      const Coverage c = coverage(logins[l].first, static_cast<std::uint32_t>(rows.size()),
                                  rows.size(), first, last);
      std::vector<std::string> expected;
      for (std::uint64_t r = c.first_listed; r < c.first_listed + c.listed; ++r)
        expected.push_back(queue_of_row(r));
      EXPECT_EQ(test::shown_to(logins[l].first).names, expected)
          << "login '" << logins[l].first << "' rows " << first << "-" << last << " of "
          << rows.size();
      EXPECT_EQ(c.loss == Loss::none, c.listed == last - first + 1);
    }
  }
}

}  // namespace
}  // namespace quilan
