// Names made of a text and a number ("Q17"), as the tests fill tables with them.
#pragma once

#include <string>
#include <string_view>

namespace quilan::test {

// The text, then the number in decimal. Built by appending: GCC 12's optimiser warns
// falsely (-Wrestrict) of `"literal" + std::to_string(n)`.
inline std::string numbered(std::string_view text, long long n) {
  std::string name(text);
  name += std::to_string(n);
  return name;
}

}  // namespace quilan::test
