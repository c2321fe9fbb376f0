// The printer directory as the run holds it: the two open tables, their header prefixes,
// the row last read and the list the lookup and merge leave for the screens.
#pragma once

#include <cstdint>

#include "directory/records.h"

namespace quilan {

struct DirectoryState {
  int prn1;                 // printer.dbf, open only while start-up reads it
  int prn2;                 // handle of queues.dbf
  char tm_file[80];         // the table name last tried; the missing-table screen shows it
  dbf_header db_file1;      // printer.dbf's header prefix
  dbf_header db_file2;      // queues.dbf's header prefix
  printer_rec pr_file;      // the printer.dbf row last read
  queue_rec pr_file2;       // the queues.dbf row last read
  std::int32_t rec_offset;  // where the lookup's scan of printer.dbf stands

  int que_population;                   // queues listed for the login
  char display_line[kMaxQueues][30];    // their names as the list shows them
  char queue_mess[kQueueMessages][40];  // location and message of each, by list entry
};

// The directory of the run in progress.
extern DirectoryState printer_dir;

}  // namespace quilan
