// The fewest filler rows, worked out a share of the estimate at a time, agree with asking
// the coverage model of every login at every count.
#include <gtest/gtest.h>

#include <random>

#include "tools/quilan3_dir/build.h"
#include "tools/quilan3_dir/coverage.h"

namespace quilan {
namespace {

using dirtool::PrinterLine;

// The first count at which every login's coverage is whole, asked login by login.
std::optional<std::size_t> by_every_login(const std::vector<PrinterLine>& sorted) {
  for (std::size_t filler = 0; filler <= 12 * (sorted.size() + 2); ++filler) {
    const std::size_t n = filler + sorted.size();
    bool all = true;
    for (std::size_t first = 0; first < sorted.size() && all;) {
      std::size_t last = first;
      while (last + 1 < sorted.size() && sorted[last + 1].login == sorted[first].login) ++last;
      all = coverage(sorted[first].login, static_cast<std::uint32_t>(n), n, first + filler,
                     last + filler)
                .loss == Loss::none;
      first = last + 1;
    }
    if (all) return filler;
  }
  return std::nullopt;
}

TEST(Filler, AgreesWithTheCoverageOfEveryLogin) {
  std::mt19937 random(5);
  const std::string initials = "ABCMNWXZabz0";
  for (int site = 0; site < 300; ++site) {
    std::vector<std::string> logins;
    const int count = 1 + static_cast<int>(random() % 15);
    for (int l = 0; l < count; ++l)
      logins.push_back(std::string(1, initials[random() % initials.size()]) + "AA" +
                       std::to_string(l));
    std::sort(logins.begin(), logins.end());
    std::vector<PrinterLine> sorted;
    for (const std::string& login : logins) {
      const int queues = 1 + static_cast<int>(random() % (random() % 3 == 0 ? 60 : 4));
      for (int q = 0; q < queues; ++q) sorted.push_back({login, std::to_string(q)});
    }
    std::vector<std::string> unserved;
    EXPECT_EQ(dirtool::fewest_filler_rows(sorted, unserved), by_every_login(sorted))
        << "site " << site;
  }
}

}  // namespace
}  // namespace quilan
