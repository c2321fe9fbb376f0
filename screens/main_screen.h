// The main screen: title bar, the framed printer list and its pages, the key help and the
// capture defaults.
#pragma once

namespace quilan {

// Draws the title bar: the system's name, the login, the clock and the date.
void title();
// Draws the fixed rest of the main screen: the list frame, the key help, the defaults.
void screen1();
// Draws page st.page of the printer list and sets how many letters that page offers.
void screen2();
// Whether row `row` (1 for B up to 8 for I) of the page on screen shows a printer with
// its letter: not past the list, and not a name that gets no letter.
bool row_shows_printer(int row);

}  // namespace quilan
