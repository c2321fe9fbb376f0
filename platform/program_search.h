// Where the program of a command is: never the current folder unless the name says so,
// and the menu's own utilities found wherever they were installed.
#pragma once

#include <filesystem>
#include <string>

namespace quilan {

struct FoundProgram {
  std::string path;
  int error;  // 0: found and executable; ENOENT: nowhere; else why the file found cannot run
};

// A name with a slash is taken as it stands. Any other is looked for in the absolute
// entries of PATH (empty and relative ones would mean the current folder), then among
// the installed utilities; the first executable file wins, else the first file found.
FoundProgram find_program(const std::string& name);

// The folder of the utilities installed with this program: PREFIX/libexec/quilan3 for
// PREFIX/bin/quilan3, whatever PREFIX is.
std::filesystem::path installed_utilities();

}  // namespace quilan
