/*
 * Applies DOS console operations to an in-memory grid of character cells. Text enters through put,
 * which acts on control bytes and hands the rest to put_glyph; that stores a cell, advances the
 * cursor and calls line_feed at the right edge. The cursor is kept in screen coordinates and must
 * stay inside the window, so setting a window also moves it.
 */
#include "platform/console_model.h"

#include <algorithm>

namespace quilan {

void ConsoleModel::textcolor(int c) {
  // A c without bit 7 ends blinking: 0x97 with c = 0x0E gives 0x1E.
  attr_ = static_cast<std::uint8_t>((attr_ & 0x70) | (c & 0x8F));
}

void ConsoleModel::textbackground(int b) {
  attr_ = static_cast<std::uint8_t>((attr_ & 0x8F) | ((b & 0x07) << 4));
}

void ConsoleModel::window(int left, int top, int right, int bottom) {
  // A rectangle that leaves the screen or is inside out is refused, as the DOS console
  // refuses it: the window stays what it was.
  if (left < 1 || top < 1 || right > kColumns || bottom > kRows || left > right || top > bottom)
    return;
  win_ = {left, top, right, bottom};
  cx_ = left;
  cy_ = top;
}

void ConsoleModel::gotoxy(int x, int y) {
  const int col = win_.left + x - 1;
  const int row = win_.top + y - 1;
  if (x < 1 || y < 1 || col > win_.right || row > win_.bottom) return;
  cx_ = col;
  cy_ = row;
}

void ConsoleModel::clrscr() {
  // A row of the window at a time, cells and their written marks: the whole screen is
  // cleared at every start.
  std::bitset<kCells> row_marks;
  // The marks are built for row 1, then shifted to each row: columns 10 to 20 set bits 9 to 19,
  // which row 3 moves by 160 to 169 to 179.
  for (int col = win_.left; col <= win_.right; ++col) row_marks.set(index(col, 1));
  for (int row = win_.top; row <= win_.bottom; ++row) {
    const int first = index(win_.left, row), end = index(win_.right, row) + 1;
    std::fill(cells_.begin() + first, cells_.begin() + end, Cell{' ', attr_});
    written_ |= row_marks << static_cast<std::size_t>(index(1, row));
  }
  cx_ = win_.left;
  cy_ = win_.top;
}

void ConsoleModel::store(int column, int row, Cell cell) {
  const int i = index(column, row);
  cells_[i] = cell;
  written_.set(i);
}

void ConsoleModel::scroll_window_up() {
  // Top row first, so each row is copied up before it is overwritten.
  for (int row = win_.top; row < win_.bottom; ++row)
    for (int col = win_.left; col <= win_.right; ++col) store(col, row, at(col, row + 1));
  for (int col = win_.left; col <= win_.right; ++col) store(col, win_.bottom, {' ', attr_});
}

void ConsoleModel::put(std::uint8_t byte) {
  switch (byte) {
    case '\a':
      return;
    case '\b':
      if (cx_ > win_.left) --cx_;
      return;
    case '\r':
      cx_ = win_.left;
      return;
    case '\n':
      line_feed();
      return;
    default:
      put_glyph(byte);
      return;
  }
}

void ConsoleModel::put_glyph(std::uint8_t byte) {
  store(cx_, cy_, {byte, attr_});
  // Wrapping happens at once, so a glyph in the window's bottom right cell already scrolls it.
  if (++cx_ <= win_.right) return;
  cx_ = win_.left;
  line_feed();
}

void ConsoleModel::line_feed() {
  if (cy_ < win_.bottom)
    ++cy_;
  else
    scroll_window_up();
}

void ConsoleModel::write(std::string_view text) {
  for (char ch : text) put(static_cast<std::uint8_t>(ch));
}

void ConsoleModel::gettext(int left, int top, int right, int bottom, std::uint8_t* dest) const {
  // Screen coordinates, whatever the window; dest needs two bytes a cell, 4000 for the full
  // screen.
  for (int row = top; row <= bottom; ++row)
    for (int col = left; col <= right; ++col) {
      const Cell& cell = at(col, row);
      *dest++ = cell.ch;
      *dest++ = cell.attr;
    }
}

void ConsoleModel::puttext(int left, int top, int right, int bottom, const std::uint8_t* src) {
  for (int row = top; row <= bottom; ++row)
    for (int col = left; col <= right; ++col) {
      store(col, row, {src[0], src[1]});
      src += 2;
    }
}

void ConsoleModel::reset_screen() {
  // The window is widened first because clrscr clears only the window, and it blanks with attr_,
  // hence the temporary 0x07.
  win_ = {};
  const std::uint8_t kept = attr_;
  attr_ = 0x07;
  clrscr();
  attr_ = kept;
}

}  // namespace quilan
