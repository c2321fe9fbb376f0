// Where the program of a command is: never the current folder unless the name says so,
// and the menu's own utilities found wherever they were installed.
#pragma once

#include <string>

namespace quilan {

struct FoundProgram {
  std::string path;
  int error;  // 0: found and executable; ENOENT: nowhere; else why the file found cannot run
};

// A name with a slash is taken as it stands. Any other is looked for in the absolute
// entries of PATH (empty and relative ones would mean the current folder), then among
// the utilities installed with this program (PREFIX/libexec/quilan3 for PREFIX/bin/quilan3,
// whatever PREFIX is, as the build's install layout places them); the first executable
// file wins, else the first file found.
FoundProgram find_program(const std::string& name);

}  // namespace quilan
