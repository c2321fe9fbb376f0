// Stand-ins for the network utilities as real programs on PATH, each recording the words
// it was run with, and a fresh current directory in which nothing else should appear.
#pragma once

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace quilan::test {

class RealUtilities {
 public:
  RealUtilities();
  ~RealUtilities();
  RealUtilities(const RealUtilities&) = delete;
  RealUtilities& operator=(const RealUtilities&) = delete;

  // Every run so far: the name the program was run under, then its words.
  std::vector<std::vector<std::string>> runs() const;
  // What the current directory holds, by name.
  std::vector<std::string> files_here() const;

 private:
  TempDir bin_, work_;
  InDirectory in_work_;
  std::string old_path_;
};

}  // namespace quilan::test
