// The cell diff writer: keeps what the terminal shows and sends the fewest bytes that
// bring it to the console's cells, in terminfo's terms. Pure: it produces bytes and leaves
// writing them to its caller.
#pragma once

#include <array>
#include <bitset>
#include <optional>
#include <string>

#include "platform/console_model.h"
#include "platform/terminal/attribute_style.h"
#include "platform/terminal/capabilities.h"
#include "platform/terminal/cursor_moves.h"
#include "platform/terminal/glyph_table.h"

namespace quilan {

struct TerminalSize {
  int columns = kColumns, rows = kRows;
};

class FrameWriter {
 public:
  FrameWriter(TerminalCapabilities caps, ColourMode mode,
              TextEncoding encoding = TextEncoding::utf8);

  // The terminal's size as its window now has it; the console's rows past its last row
  // are not shown.
  void resize(TerminalSize size);
  TerminalSize size() const { return size_; }
  // The rows of the console that the terminal shows: 1 to 25, or 1 to 24 on a short one.
  int visible_rows() const;

  // The bytes that bring the terminal to the model's cells, cursor position and cursor
  // visibility. Takes the model's written marks into account and clears them.
  std::string frame(ConsoleModel& model);

  // A command has written over the terminal: its cells are no longer known. From now on
  // a cell is sent when the program writes it, even with the value it had before.
  void command_ran();
  // The screen is cleared and everything sent again (after a resize, or when the program
  // continues after a stop).
  void repaint();

  const TerminalCapabilities& capabilities() const { return caps_; }

 private:
  // Column kColumns + 1 is past the console's last column: on a terminal of its width
  // with delayed wrap, the cursor is still on the last column, a wrap pending.
  using Position = CellPosition;
  // The cells on the cursor's way, for the move search.
  class OnTheWay : public CellsOnTheWay {
   public:
    explicit OnTheWay(const FrameWriter& writer) : writer_(writer) {}
    std::optional<std::size_t> rewrite_length(int from_column, CellPosition to,
                                              std::size_t limit) const override;
    void append_rewrite(std::string& out, int from_column, CellPosition to) const override;

   private:
    const FrameWriter& writer_;
  };
  const Cell& cell(int column, int row) const;
  bool known(int column, int row) const { return known_[row - 1][column - 1]; }
  bool looks_same(const Cell& a, const Cell& b) const;
  bool needs(int column, int row, const std::bitset<kCells>& written) const;
  bool scrolls_if_written(int column, int row) const;
  bool wrap_pending(Position p) const;
  bool erases_to(const TerminalStyle& style) const;

  void clear_screen(std::string& out);
  std::optional<Cell> commonest_erasable_blank() const;
  int first_change(int row) const;
  void paint_row(std::string& out, int row, const std::bitset<kCells>& written);
  int text_end(int column, int row, const std::bitset<kCells>& written) const;
  int write_text(std::string& out, int first, int last, int row);
  int paint(std::string& out, int first, int last, int run_end, int row,
            const std::bitset<kCells>& written);
  bool blank_below(int row, const Cell& blank, const std::bitset<kCells>& written) const;
  TerminalStyle style_for(const Cell& cell) const;
  std::optional<bool> alternate_after(const TerminalStyle& style) const;
  std::string switch_to(const TerminalStyle& style, std::optional<bool> alternate) const;
  void take_switch(const TerminalStyle& style, std::optional<bool> alternate);
  void advance_past(int last, int row);

  void move_to(std::string& out, Position to);
  bool rewritable(int column, int row) const;
  void forget_terminal_state();

  TerminalCapabilities caps_;
  ColourMode mode_;
  TerminalSize size_;
  GlyphTable glyphs_;
  CursorMoves moves_;
  MeasuredCapability ech_, rep_;
  std::array<TerminalStyle, 256> styles_;  // of each attribute
  std::array<std::uint8_t, 256> glyph_class_, style_class_, look_class_;
  // Of each attribute, the place among the blank looks (background, reverse) of the blank
  // that erasing in its style leaves; kNoLook where erasing leaves another.
  std::array<std::uint8_t, 256> erased_look_;
  std::array<bool, 256> blank_;
  bool uses_alternate_ = false;
  bool sgr0_ends_alternate_ = false;
  bool rep_takes_any_glyph_ = false;

  const Grid* target_ = nullptr;  // the model's cells, during a frame
  Grid sent_{};
  // Of each row, the cells the terminal shows as sent_ holds them.
  std::array<std::bitset<kColumns>, kRows> known_{};
  bool repaint_all_ = true;
  std::optional<Position> cursor_;
  std::optional<bool> cursor_visible_;
  std::optional<TerminalStyle> style_;
  std::optional<bool> alternate_;
  bool alternate_enabled_ = false;  // enacs sent
};

}  // namespace quilan
