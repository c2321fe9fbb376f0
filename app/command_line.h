// The command line of quilan3. Arguments change nothing: the menu runs whatever they are,
// and only --help or --version, as the one word after the program's name, is answered in
// its place, so that a login script that passes arguments still gets the menu.
#pragma once

#include <span>
#include <string>

#include "platform/command_options.h"

namespace quilan {

// The menu as the option reader knows it: no options but --help and --version.
extern const Program kMenuProgram;

// What the words after the program's name ask for: help, the version, or the menu.
CommandLine read_menu_command_line(std::span<const std::string> words);

}  // namespace quilan
