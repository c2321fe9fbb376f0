// The logged-in user's queues, found from a row estimated by the login's initial.
#pragma once

namespace quilan {

// Moves printer.dbf to the row where the login's rows are guessed to start, judged from
// its initial and the table's row count.
void seek_address();
// Finds the login's queues in printer.dbf, stepping back or on from the guess, and lists
// them in display_line and que_population.
void read_dfiles();

}  // namespace quilan
