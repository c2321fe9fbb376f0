// The DOS text console as a grid of cells: one place for its semantics, shared by the
// terminal presenter and the virtual console of the tests. No I/O happens here.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string_view>

namespace quilan {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;
inline constexpr int kCells = kColumns * kRows;

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// 1-based screen rectangle, bounds inclusive.
struct Rect {
  int left = 1, top = 1, right = kColumns, bottom = kRows;
  friend bool operator==(const Rect&, const Rect&) = default;
};

enum class CursorShape : std::uint8_t { hidden = 0, normal = 2 };

using Grid = std::array<Cell, kCells>;

class ConsoleModel {
 public:
  // Colours: the foreground keeps the low four bits and the blink bit of c; the
  // background keeps its three bits. Each leaves the other half of the attribute alone.
  void textcolor(int c);
  void textbackground(int b);
  void set_attribute(std::uint8_t a) { attr_ = a; }
  std::uint8_t attribute() const { return attr_; }

  // Window and cursor; positions are relative to the window, 1-based.
  void window(int left, int top, int right, int bottom);
  void gotoxy(int x, int y);
  int wherex() const { return cx_ - win_.left + 1; }
  int wherey() const { return cy_ - win_.top + 1; }
  void clrscr();

  // Teletype output at the cursor: wraps at the window's right edge and scrolls the
  // window at its last row. LF moves down, CR returns to the left edge, BS moves left;
  // BEL is the caller's to sound and writes nothing. Every other byte is a glyph.
  void put(std::uint8_t byte);
  void write(std::string_view text);
  // Any byte as its glyph, the four controls above included, with the same wrapping and
  // scrolling: for text that comes from data, which must never move the cursor.
  void put_glyph(std::uint8_t byte);

  void set_cursor_shape(CursorShape s) { shape_ = s; }
  CursorShape cursor_shape() const { return shape_; }

  // Rectangles of cells, two bytes a cell (character, attribute), row by row.
  void gettext(int left, int top, int right, int bottom, std::uint8_t* dest) const;
  void puttext(int left, int top, int right, int bottom, const std::uint8_t* src);

  // The whole screen to blanks in 0x07, the whole-screen window, cursor home: what the
  // ANSI clear-screen sequence on standard output does to the console.
  void reset_screen();

  const Grid& cells() const { return cells_; }
  const Cell& at(int column, int row) const { return cells_[index(column, row)]; }
  const Rect& current_window() const { return win_; }
  // Absolute, 1-based cursor position.
  int cursor_column() const { return cx_; }
  int cursor_row() const { return cy_; }

  // Cells stored into since the last clear_written(), whether or not their value changed;
  // the presenter sends these after a command has scribbled over the terminal.
  const std::bitset<kCells>& written() const { return written_; }
  void clear_written() { written_.reset(); }

  // The place in the grid of a 1-based screen column and row.
  static int index(int column, int row) { return (row - 1) * kColumns + (column - 1); }

 private:
  // Every change of a cell goes through here, which marks it written.
  void store(int column, int row, Cell cell);
  // The window's rows up by one, its last row blanked in the current colours.
  void scroll_window_up();
  // Down one row, scrolling the window at its last row.
  void line_feed();

  Grid cells_{};
  std::bitset<kCells> written_;
  Rect win_{};
  int cx_ = 1, cy_ = 1;
  std::uint8_t attr_ = 0x07;
  CursorShape shape_ = CursorShape::normal;
};

}  // namespace quilan
