// Terminfo's parameter language for the forms entries use for moves, colours and counts
// (%p1 %p2, %d and its widths, %c, %i, %{n}, %'c', arithmetic, comparisons and %? %t %e %;),
// worked out here without the library's general interpreter: a frame expands hundreds of
// them. What it does not know it leaves to that interpreter.
#pragma once

#include <string>
#include <string_view>

namespace quilan {

// Appends `capability` with the two parameters filled in, its padding marks left as they
// stand, and returns true; returns false and appends nothing where the string uses a form
// not handled here (strings, variables, parameters past the second).
bool append_parameters(std::string& out, std::string_view capability, int p1, int p2);

}  // namespace quilan
