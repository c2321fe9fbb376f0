// The full help screen of F1, and the field-help panel with its seven texts, shown over
// the printer list by the defaults editor and the capture-to-file dialogue.
#pragma once

namespace quilan {

// Covers rows 3 to 23 with the help page, keeps the clock running until a key, leaves
// that key in `c` (0 for a two-code key, taken whole so that no part of it is read as a
// menu key) and puts rows 3 to 25 back.
void help1();

// Clears and frames the field-help panel, rows 5 to 12, in blue on cyan.
void help_d();

// Each fills the panel with the help about one setting and leaves yellow on blue.
void timout_scr();  // Enable and Timeout
void banner_scr();  // Banner
void formf_scr();   // Formfeed
void copies_scr();  // Number of copies
void form_scr();    // Form #
void notif_scr();   // Notify
void file_scr();    // capture to a file

}  // namespace quilan
