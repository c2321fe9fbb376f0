#include "platform/terminal/frame_writer.h"

#include <algorithm>

#include "platform/cp437.h"

namespace quilan {

FrameWriter::FrameWriter(TerminalCapabilities caps, ColourMode mode)
    : caps_(std::move(caps)), mode_(mode) {
  // Every byte, the control bytes included, has a glyph: nothing of the program's text
  // can reach the terminal as a control sequence.
  for (int b = 0; b < 256; ++b) append_utf8(glyphs_[b], cp437_glyph(static_cast<std::uint8_t>(b)));
}

void FrameWriter::resize(TerminalSize size) {
  size_ = size;
}

int FrameWriter::visible_rows() const {
  return std::min(kRows, size_.rows);
}

void FrameWriter::command_ran() {
  known_.reset();
  forget_terminal_state();
}

void FrameWriter::repaint() {
  repaint_all_ = true;
  forget_terminal_state();
}

void FrameWriter::forget_terminal_state() {
  cursor_.reset();
  cursor_visible_.reset();
  style_.reset();
}

// A terminal with automatic margins but without the VT100's delayed wrap scrolls when its
// bottom-right cell is written; on such a terminal of exactly the console's size that
// cell is left alone.
bool FrameWriter::scrolls_if_written(int column, int row) const {
  return caps_.am && !caps_.xenl && column == size_.columns && row == size_.rows;
}

void FrameWriter::move_to(std::string& out, Position p) {
  if (cursor_ == p) return;
  out += expand(caps_.cup, p.row - 1, p.column - 1);
  cursor_ = p;
}

std::string FrameWriter::frame(ConsoleModel& model) {
  std::string out;
  const int rows = visible_rows();
  const bool show_cursor =
      model.cursor_shape() != CursorShape::hidden && model.cursor_row() <= rows;
  // Hidden before the cells change, shown after: the cursor never wanders visibly.
  if (!show_cursor && cursor_visible_ != false) {
    out += caps_.civis;
    cursor_visible_ = false;
  }
  const auto& written = model.written();
  for (int row = 1; row <= rows; ++row)
    for (int column = 1; column <= kColumns; ++column) {
      const int i = ConsoleModel::index(column, row);
      const Cell& cell = model.cells()[i];
      const bool send = repaint_all_ || (known_[i] ? sent_[i] != cell : written[i]);
      if (!send || scrolls_if_written(column, row)) continue;
      move_to(out, {column, row});
      const TerminalStyle style = style_of(cell.attr, mode_);
      if (style_ != style) {
        out += style_change(style_, style, caps_);
        style_ = style;
      }
      out += glyphs_[cell.ch];
      cursor_ = Position{column + 1, row};
      sent_[i] = cell;
      known_.set(i);
    }
  repaint_all_ = false;
  model.clear_written();
  if (show_cursor) {
    move_to(out, {model.cursor_column(), model.cursor_row()});
    if (cursor_visible_ != true) {
      out += caps_.cnorm;
      cursor_visible_ = true;
    }
  }
  return out;
}

}  // namespace quilan
