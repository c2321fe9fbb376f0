// The cell diff writer: keeps what the terminal shows and sends only what changed, in
// terminfo's terms. Pure: it produces bytes and leaves writing them to its caller.
#pragma once

#include <array>
#include <bitset>
#include <optional>
#include <string>

#include "platform/console_model.h"
#include "platform/terminal/attribute_style.h"
#include "platform/terminal/capabilities.h"

namespace quilan {

struct TerminalSize {
  int columns = kColumns, rows = kRows;
};

class FrameWriter {
 public:
  FrameWriter(TerminalCapabilities caps, ColourMode mode);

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
  // Everything is sent again (after a resize, or when the program continues after a stop).
  void repaint();

  const TerminalCapabilities& capabilities() const { return caps_; }

 private:
  struct Position {
    int column, row;
    friend bool operator==(const Position&, const Position&) = default;
  };
  void move_to(std::string& out, Position p);
  bool scrolls_if_written(int column, int row) const;
  void forget_terminal_state();

  TerminalCapabilities caps_;
  ColourMode mode_;
  TerminalSize size_;
  std::array<std::string, 256> glyphs_;

  Grid sent_{};
  std::bitset<kCells> known_;
  bool repaint_all_ = true;
  std::optional<Position> cursor_;
  std::optional<bool> cursor_visible_;
  std::optional<TerminalStyle> style_;
};

}  // namespace quilan
