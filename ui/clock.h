// The title bar's date and its running 12-hour clock, kept up by polling while a key is
// awaited.
#pragma once

namespace quilan {

// The time on row 2 from column 69 with its suffix, in the colours in force.
void pTime();
// pTime with the cursor hidden, then an 80 ms pause that a waiting key ends sooner, and
// the normal cursor.
void calltime();
// The date, month/day/year, on row 2 from column 58, in the colours in force.
void pDate();
// Keeps the clock running until a key is waiting; the key is left for the caller. Each
// reading stands until the time next changes or a key arrives.
void time_on_scr();

}  // namespace quilan
