/*
 * Pairs the menu's help text with a reader that lets just a lone --help or --version through;
 * other words end in a plain menu line.
 */
#include "app/command_line.h"

namespace quilan {

const Program kMenuProgram = {
    "quilan3",
    QUILAN_VERSION,
    {"",
     "Choose the print queue that your printing goes to, on a full-screen menu",
     "",
     0,
     0,
     {},
     "The menu lists the queues that the site's printer directory gives your login.\n"
     "The printer directory is printer.dbf and queues.dbf in the current directory,\n"
     "else prntr.dbf and queues.dbf in k:\\shared\\prntr. A drive letter X stands for\n"
     "the directory that the variable QUILAN_DRIVE_X names; USER gives the login.\n"
     "The menu needs a terminal of at least 80 columns and 24 rows. Any other command\n"
     "line is ignored: the menu runs as it does without one.\n"},
};

CommandLine read_menu_command_line(std::span<const std::string> words) {
  // `words` leaves out the program's name, so `--help x` has size 2 and goes to the menu unread.
  if (words.size() == 1) {
    CommandLine line = read_command_line(kMenuProgram, words);
    if (line.ask == CommandLine::Ask::help || line.ask == CommandLine::Ask::version) return line;
  }
  // A new line, not the reader's, so nothing it made of a lone unknown word reaches the caller.
  CommandLine menu;
  menu.command = &kMenuProgram.own;
  return menu;
}

}  // namespace quilan
