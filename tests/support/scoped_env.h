// A variable of the process environment, set or removed for a test's length.
#pragma once

#include <optional>
#include <string>

namespace quilan::test {

// Sets (or, with no value, removes) a variable of the process environment for its lifetime.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, std::optional<std::string> value);
  ~ScopedEnv();

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

}  // namespace quilan::test
