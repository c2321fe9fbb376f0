#include "platform/terminal/output_encoding.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

namespace quilan {
namespace {

TEST(OutputEncoding, FollowsTheLocalesCharacterSet) {
  const char* saved = std::getenv("LC_ALL");
  const std::string before = saved ? saved : "";
  for (const auto& [locale, encoding] :
       {std::pair{"C.UTF-8", TextEncoding::utf8}, std::pair{"C", TextEncoding::seven_bit},
        std::pair{"POSIX", TextEncoding::seven_bit},
        std::pair{"no_such_locale", TextEncoding::seven_bit}}) {
    setenv("LC_ALL", locale, 1);
    // Not a console: the locale alone decides, on the Linux console's entry too.
    EXPECT_EQ(output_encoding("linux", -1), encoding) << locale;
  }
  if (saved)
    setenv("LC_ALL", before.c_str(), 1);
  else
    unsetenv("LC_ALL");
}

}  // namespace
}  // namespace quilan
