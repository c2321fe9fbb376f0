// Everything one run of the menu knows, under the names the rest of the program uses.
// A run starts from a value-initialised State: every number zero, every text empty.
#pragma once

#include <cstdint>

#include "directory/records.h"
#include "platform/platform.h"

namespace quilan {

inline constexpr int kMaxQueues = 60;

struct State {
  // Program control.
  int done;
  char c;  // last menu key; 0 is the first code of a two-code key
  int i;   // chosen entry; also the counter of the table scans
  int k;   // scratch counter of the lookup and of the list drawing
  int stat;

  // Printer list.
  int que_population;
  char display_line[kMaxQueues][30];
  char queue_mess[70][40];
  int page;
  int limit;

  // Login and drive.
  const char* user;
  char userI[13];
  char drive;

  // Capture settings.
  int deflt;
  char defaults[80];
  int ban;
  int notif;
  int formf;
  char copies[3];
  char timeout[4];

  // Work areas.
  char temp[120];
  char ca_file[22];
  std::uint8_t scrbuff[4096];
  std::uint8_t scrbuff1[4096];

  // Printer directory.
  int prn1;
  int prn2;
  char tm_file[80];
  dbf_header db_file1;
  dbf_header db_file2;
  printer_rec pr_file;
  queue_rec pr_file2;
  std::int32_t rec_offset;
  char spaces[12];

  // Clock.
  struct time t;
  struct date today;
};

// The state of the run in progress.
extern State st;

}  // namespace quilan
