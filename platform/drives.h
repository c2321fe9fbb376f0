// Drive letters on a system without them: QUILAN_DRIVE_<letter> names the directory that
// stands for each drive.
#pragma once

namespace quilan {

// The drive that holds the current directory (the longest mapped match), 0 for A; C
// when no mapped drive holds it.
int mapped_current_drive();

}  // namespace quilan
