// Each listed queue's location and message, in one merged pass over queues.dbf.
#pragma once

#include "directory/records.h"

namespace quilan {

// Gives each listed queue its location and message from queues.dbf, in one pass down it.
void read_file2();

// The description of a queue from its row: the 4 characters of its location as stored,
// two blanks, the first 30 characters of its message; 36 characters and a terminator.
void describe(char (&mess)[40], const queue_rec& row);

}  // namespace quilan
