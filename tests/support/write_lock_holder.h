// Another program's write lock on a file, for the tests of the tables' sharing.
#pragma once

#include <sys/types.h>

#include <filesystem>

namespace quilan::test {

// A process of its own that holds a POSIX write lock on a file until it is destroyed.
class WriteLockHolder {
 public:
  explicit WriteLockHolder(const std::filesystem::path& file);
  ~WriteLockHolder();
  WriteLockHolder(const WriteLockHolder&) = delete;
  WriteLockHolder& operator=(const WriteLockHolder&) = delete;

  bool locked() const { return locked_; }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool locked_ = false;
};

}  // namespace quilan::test
