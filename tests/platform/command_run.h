// A command line run by the command runner, as the menu runs a utility, with what the
// child wrote kept apart from the test's own output.
#pragma once

#include <sys/types.h>

#include <string>

#include "tests/support/temp_dir.h"

namespace quilan::test {

struct Outcome {
  int status;
  std::string out, err;
};

// Runs a line with the children's standard output and error going to files.
Outcome run(const std::string& line);

// A program that, run, leaves a file named `made` in the current folder.
void plant(const TempDir& dir, const std::string& name, mode_t mode = 0755);

}  // namespace quilan::test
