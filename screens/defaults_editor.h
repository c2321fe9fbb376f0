// The defaults editor of F2: the capture settings edited in place on rows 21 and 22, one
// field at a time, with a help panel for each.
#pragma once

namespace quilan {

// Saves rows 3 to 20 and draws the editor's panel on rows 16 to 19; leaves white on blue.
void screen_d();
// Runs the editor until Enter is the first key of a field, then puts rows 3 to 20 back;
// the marks on rows 21 and 22 stay as edited.
void edit_defaults();

}  // namespace quilan
