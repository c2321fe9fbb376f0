#include "ui/rect.h"

#include "platform/conio.h"

namespace quilan {
namespace {

// Code page 437 double-line box characters.
constexpr char kTopLeft = '\xC9', kTopRight = '\xBB', kBottomRight = '\xBC', kBottomLeft = '\xC8',
               kHorizontal = '\xCD', kVertical = '\xBA';

// One character of a box at column x, row y, in the colours in force.
void cell(int x, int y, char ch) {
  gotoxy(x, y);
  cprintf("%c", ch);
}

}  // namespace

void clrWin(int l, int top, int r, int b) {
  window(l, top, r, b);
  clrscr();
  window(1, 1, 80, 25);
}

void frame(int l, int top, int r, int b) {
  cell(l, top, kTopLeft);
  for (int x = l + 1; x < r; ++x) {
    cell(x, top, kHorizontal);
    cell(x, b, kHorizontal);
  }
  for (int y = top + 1; y < b; ++y) {
    cell(l, y, kVertical);
    cell(r, y, kVertical);
  }
  cell(r, top, kTopRight);
  cell(r, b, kBottomRight);
  cell(l, b, kBottomLeft);
}

void panel(int l, int top, int r, int b) {
  clrWin(l, top, r, b);
  frame(l, top, r, b);
}

}  // namespace quilan
