// Texts the tests build: a prefix and a number, joined by appending (a literal followed by a
// temporary string is misjudged by GCC's -Wrestrict in release builds).
#pragma once

#include <string>
#include <string_view>

namespace quilan::test {

inline std::string numbered(std::string_view prefix, long long n) {
  std::string text(prefix);
  text += std::to_string(n);
  return text;
}

}  // namespace quilan::test
