#include "directory/estimate.h"

#include "directory/records.h"

namespace quilan {
namespace {

// Capitals A to W, in order; every other byte takes kOther. A and B start at the top.
constexpr EstimateShare kByCapital[] = {
    {1, 0},  {1, 0},  {12, 1}, {12, 2}, {12, 2}, {12, 3},  {12, 3},  {12, 4},
    {12, 4}, {12, 5}, {12, 5}, {12, 6}, {11, 6}, {12, 7},  {11, 7},  {11, 7},
    {12, 8}, {12, 8}, {12, 9}, {12, 9}, {12, 9}, {12, 10}, {12, 11},
};
constexpr EstimateShare kOther = {11, 8};

}  // namespace

EstimateShare share_of(unsigned char initial) {
  const unsigned index = initial - 'A';
  return index < sizeof kByCapital / sizeof kByCapital[0] ? kByCapital[index] : kOther;
}

std::uint32_t estimate_bytes(unsigned char initial, std::uint32_t rows) {
  const EstimateShare s = share_of(initial);
  return rows / s.divisor * static_cast<std::uint32_t>(kPrinterRowLength) * s.factor;
}

std::uint64_t estimated_row(unsigned char initial, std::uint32_t rows) {
  return estimated_row(share_of(initial), rows);
}

std::uint64_t estimated_row(const EstimateShare& share, std::uint64_t rows) {
  return rows / share.divisor * share.factor;
}

}  // namespace quilan
