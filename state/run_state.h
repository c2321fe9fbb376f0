// What the whole run shares across its layers, under the names the rest of the program
// uses. The printer directory's own state lives with the directory (directory_state.h)
// and the clock's readings with the clock. A run starts from a value-initialised
// RunState: every number zero, every text empty.
#pragma once

#include <cstdint>

namespace quilan {

struct RunState {
  // Program control.
  int done;  // the main loop ends when set
  char c;    // last menu key; 0 is the first code of a two-code key
  int i;     // chosen entry; also the counter of the table scans
  int k;     // scratch counter of the lookup and of the list drawing
  int stat;  // status of the last command run

  // Paging of the printer list.
  int page;
  int limit;

  // Login and drive.
  const char* user;       // the login, from USER, in code page 437
  bool user_unmatchable;  // USER holds a character that code page 437 lacks: no row is its
  char userI[13];         // the login as the title bar shows it
  char drive;             // the current drive's letter

  // Capture settings.
  int deflt;  // 1 once the defaults editor opened: captures then carry the options below
  char defaults[80];
  int ban;    // 1: a banner page is printed before the job
  int notif;  // 1: the user is notified when the job has printed
  int formf;  // 1: a form feed follows the job
  char copies[3];
  char timeout[4];

  // Work areas.
  char temp[120];
  char ca_file[22];  // the file name typed for a capture to a file, up to 21 characters
  std::uint8_t scrbuff[4096];
  std::uint8_t scrbuff1[4096];  // the cells that the full help screen covers, put back after it
  char spaces[12];
};

// The state of the run in progress.
extern RunState st;

}  // namespace quilan
