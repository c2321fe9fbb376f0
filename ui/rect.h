// Rectangles of the screen: cleared, or boxed with a double line. Bounds are 1-based
// screen columns and rows, inclusive.
#pragma once

namespace quilan {

// Blanks in the current colours; leaves the whole-screen window and the cursor at (1, 1).
void clrWin(int l, int top, int r, int b);
// A double-line box whose corners are the four given cells; the inside is not touched.
void frame(int l, int top, int r, int b);
// A panel: the rectangle cleared, then framed.
void panel(int l, int top, int r, int b);

}  // namespace quilan
