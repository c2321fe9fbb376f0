// The start estimate of the lookup: where in printer.dbf the rows of a login are expected,
// from its first character and the table's row count.
#pragma once

#include <cstdint>

namespace quilan {

// The estimate of an initial: rows / divisor * factor.
struct EstimateShare {
  std::uint32_t divisor, factor;
  bool operator==(const EstimateShare&) const = default;
};
// The share of an initial: capitals A to W each have their own, every other byte one alike.
EstimateShare share_of(unsigned char initial);

// Byte distance from the first row to the estimated row, in unsigned 32-bit arithmetic:
// (rows / divisor) * 40 * factor, in that order, wrapping as that arithmetic does.
std::uint32_t estimate_bytes(unsigned char initial, std::uint32_t rows);
// The estimated row itself, (rows / divisor) * factor, without wrapping.
std::uint64_t estimated_row(unsigned char initial, std::uint32_t rows);
// The same for a share: (rows / divisor) * factor.
std::uint64_t estimated_row(const EstimateShare& share, std::uint64_t rows);

}  // namespace quilan
