// The menu's commands: each builds one command line in `temp`, runs it through the
// platform and stores its status in `stat`.
#pragma once

namespace quilan {

// Key '1': asks for a file name over rows 3 to 20 and captures printing to it; a refused
// name returns to the menu.
void capture_file();
// Key '2' and key '4': the capture status or the print console on a cleared screen, then
// "Hit any key to continue." and the screen back as it was.
void capture_status();
void print_console();
// Key 'A': back to the local printer.
void end_capture();
// A printer letter: captures to entry `i` of the list with the settings in force.
void set_queue();

}  // namespace quilan
