// Drive letters on a system without them: QUILAN_DRIVE_<letter> names the directory that
// stands for each drive.
#pragma once

#include <optional>
#include <string>

namespace quilan {

// The environment variable that maps drive `letter` (a capital or small A to Z):
// QUILAN_DRIVE_K for k.
std::string drive_variable(char letter);

// The directory that drive `letter` (either case) stands for; none when the drive is not
// mapped or the letter is not one of A to Z.
std::optional<std::string> drive_directory(char letter);

// The drive that holds the current directory (the longest mapped match), 0 for A; C
// when no mapped drive holds it.
int mapped_current_drive();

}  // namespace quilan
