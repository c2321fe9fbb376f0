#include "platform/terminal/frame_writer.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>
#include <type_traits>
#include <utility>

namespace quilan {
namespace {

// Cells of a run not to be sent that are still written over, when a run goes on past
// them, rather than moved across: a move costs about this much.
constexpr int kCellsWorthAMove = 4;

// `s` written `count` times over.
std::string times(const std::string& s, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += s;
  return out;
}

// Takes the candidate, if there is one, where it is shorter than the best so far.
void keep_shorter(std::string& best, const std::optional<std::string>& candidate) {
  if (candidate && candidate->size() < best.size()) best = *candidate;
}

// The same where there may be no best yet.
void keep_shorter(std::optional<std::string>& best, const std::optional<std::string>& candidate) {
  if (candidate && (!best || candidate->size() < best->size())) best = candidate;
}

// The parts one after another; none where one of them is impossible.
std::optional<std::string> joined(std::initializer_list<std::optional<std::string>> parts) {
  std::string out;
  for (const auto& part : parts) {
    if (!part) return std::nullopt;
    out += *part;
  }
  return out;
}

// `s` repeated, where that is shorter than the best so far (and s is not empty).
std::optional<std::string> times_if_shorter(const std::string& s, int count,
                                            const std::optional<std::string>& best) {
  if (s.empty() || (best && s.size() * static_cast<std::size_t>(count) >= best->size()))
    return std::nullopt;
  return times(s, count);
}

// A capability the terminal has, or none where it lacks it.
std::optional<std::string> present(const std::string& s) {
  return s.empty() ? std::nullopt : std::optional<std::string>(s);
}

}  // namespace

FrameWriter::FrameWriter(TerminalCapabilities caps, ColourMode mode, TextEncoding encoding)
    : caps_(std::move(caps)), mode_(mode), glyphs_(glyph_table(caps_, encoding)) {
  uses_alternate_ =
      std::any_of(glyphs_.begin(), glyphs_.end(), [](const Glyph& g) { return g.alternate; });
  // Cells look alike when their glyphs are alike and their styles (a blank's look) are:
  // each as the first byte or attribute that has it, so that comparing is cheap.
  std::map<std::pair<std::string, bool>, std::uint8_t> glyph_first;
  std::map<std::tuple<int, int, bool, bool, bool>, std::uint8_t> style_first;
  std::map<std::pair<int, bool>, std::uint8_t> look_first;
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    const Glyph& g = glyphs_[b];
    glyph_class_[b] = glyph_first.try_emplace({g.bytes, g.alternate}, byte).first->second;
    blank_[b] = is_blank(g);
    const TerminalStyle style = styles_[b] = style_of(byte, mode_);
    style_class_[b] =
        style_first.try_emplace({style.fg, style.bg, style.bold, style.blink, style.reverse}, byte)
            .first->second;
    look_class_[b] = look_first.try_emplace({style.bg, style.reverse}, byte).first->second;
  }
  sgr0_ends_alternate_ = !caps_.rmacs.empty() && caps_.sgr0.find(caps_.rmacs) != std::string::npos;
  // A repeat that starts with the character itself can follow any glyph, UTF-8 ones too.
  const std::string x = expand(caps_, caps_.rep, 'x', 3), y = expand(caps_, caps_.rep, 'y', 3);
  rep_takes_any_glyph_ = !x.empty() && x[0] == 'x' && y == 'y' + x.substr(1);
}

// Filled in once for each capability and parameters: a frame asks for the same moves,
// colours and counts many times over. `capability` is one of caps_'s strings, known by
// its place in them, which a copy of the writer keeps.
const std::string& FrameWriter::parameterised(const std::string& capability, int p1, int p2) const {
  const auto field =
      reinterpret_cast<const char*>(&capability) - reinterpret_cast<const char*>(&caps_);
  const std::uint64_t key = static_cast<std::uint64_t>(field) << 32 |
                            static_cast<std::uint64_t>(p1 & 0xFFFF) << 16 |
                            static_cast<std::uint64_t>(p2 & 0xFFFF);
  const auto found = expansions_.find(key);
  if (found != expansions_.end()) return found->second;
  return expansions_.emplace(key, expand(caps_, capability, p1, p2)).first->second;
}

void FrameWriter::resize(TerminalSize size) {
  size_ = size;
}

int FrameWriter::visible_rows() const {
  return std::min(kRows, size_.rows);
}

void FrameWriter::command_ran() {
  known_ = {};
  forget_terminal_state();
}

void FrameWriter::repaint() {
  repaint_all_ = true;
  forget_terminal_state();
}

// The cursor, renditions and character set as unknown: the next frame sets them afresh.
void FrameWriter::forget_terminal_state() {
  cursor_.reset();
  cursor_visible_.reset();
  style_.reset();
  alternate_.reset();
  alternate_enabled_ = false;
}

// Whether the terminal shows the two cells alike.
bool FrameWriter::looks_same(const Cell& a, const Cell& b) const {
  if (a == b) return true;
  if (glyph_class_[a.ch] != glyph_class_[b.ch]) return false;
  return blank_[a.ch] ? look_class_[a.attr] == look_class_[b.attr]
                      : style_class_[a.attr] == style_class_[b.attr];
}

// The model's cell, during a frame.
const Cell& FrameWriter::cell(int column, int row) const {
  return (*target_)[ConsoleModel::index(column, row)];
}

// Whether the cell is to be sent: the terminal shows something else, or after a command
// nothing known, and the program wrote it.
bool FrameWriter::needs(int column, int row, const std::bitset<kCells>& written) const {
  if (scrolls_if_written(column, row)) return false;
  const int i = ConsoleModel::index(column, row);
  return known(column, row) ? !looks_same(sent_[i], cell(column, row)) : repaint_all_ || written[i];
}

// A terminal with automatic margins but without the VT100's delayed wrap scrolls when its
// bottom-right cell is written; on such a terminal of exactly the console's size that
// cell is left alone.
bool FrameWriter::scrolls_if_written(int column, int row) const {
  return caps_.am && !caps_.xenl && column == size_.columns && row == size_.rows;
}

// Whether the cursor stands past the last column, waiting to wrap.
bool FrameWriter::wrap_pending(Position p) const {
  return p.column > kColumns && size_.columns == kColumns;
}

// Erasing in `style` leaves cells that look as a blank of `style` does: the terminal fills
// them with the background where it has bce, with its own otherwise, and never in reverse
// video.
bool FrameWriter::erases_to(const TerminalStyle& style) const {
  return !style.reverse && (caps_.bce || style.bg < 0);
}

// Hides the cursor if it is to be hidden, paints, then puts the cursor in its place.
std::string FrameWriter::frame(ConsoleModel& model) {
  std::string out;
  target_ = &model.cells();
  const int rows = visible_rows();
  const bool show_cursor =
      model.cursor_shape() != CursorShape::hidden && model.cursor_row() <= rows;
  // Hidden before the cells change, shown after: the cursor never wanders visibly.
  if (!show_cursor && cursor_visible_ != false) {
    out += caps_.civis;
    cursor_visible_ = false;
  }
  // The alternate set is enabled once, and again after a command, which may undo it.
  if (uses_alternate_ && !alternate_enabled_) {
    out += caps_.enacs;
    alternate_enabled_ = true;
  }
  if (repaint_all_) clear_screen(out);
  for (int row = 1; row <= rows; ++row) paint_row(out, row, model.written());
  repaint_all_ = false;
  model.clear_written();
  if (show_cursor) {
    move_to(out, {model.cursor_column(), model.cursor_row()});
    if (cursor_visible_ != true) {
      out += caps_.cnorm;
      cursor_visible_ = true;
    }
  }
  target_ = nullptr;
  return out;
}

// The blank that most cells show and that a clear can leave, if any; on a terminal larger
// than the console, only the terminal's own blank, which the cells around it keep.
std::optional<Cell> FrameWriter::commonest_erasable_blank() const {
  const bool larger = size_.columns > kColumns || size_.rows > kRows;
  std::map<std::pair<int, bool>, std::pair<int, Cell>> counts;
  for (int row = 1; row <= visible_rows(); ++row)
    for (int column = 1; column <= kColumns; ++column) {
      const Cell& c = cell(column, row);
      const TerminalStyle style = styles_[c.attr];
      if (!blank_[c.ch] || !erases_to(style) || (larger && style.bg >= 0)) continue;
      auto& entry = counts[{style.bg, style.reverse}];
      if (entry.first++ == 0) entry.second = c;
    }
  std::optional<Cell> best;
  int most = 0;
  for (const auto& [look, entry] : counts)
    if (entry.first > most) {
      most = entry.first;
      best = entry.second;
    }
  return best;
}

// The screen cleared to the commonest blank, whose cells then need not be sent.
void FrameWriter::clear_screen(std::string& out) {
  known_ = {};
  if (caps_.clear.empty()) return;
  // Only the background shows in a blank: the foreground stays the terminal's own.
  const std::optional<Cell> blank = commonest_erasable_blank();
  const TerminalStyle style{-1, blank ? styles_[blank->attr].bg : -1};
  out += switch_to(style, std::nullopt);
  take_switch(style, std::nullopt);
  out += caps_.clear;
  cursor_ = Position{1, 1};
  if (!blank) return;
  for (int row = 1; row <= visible_rows(); ++row) {
    const auto first = sent_.begin() + ConsoleModel::index(1, row);
    std::fill(first, first + kColumns, *blank);
    known_[row - 1].set();
  }
}

// The row's first column that may need sending. Cells known and byte for byte those last
// sent need none, so a row that is all such costs one comparison (a clock pass changes
// one row of 25), and a changed one is looked at from its first change on.
int FrameWriter::first_change(int row) const {
  static_assert(std::has_unique_object_representations_v<Cell>, "cells compared as bytes");
  std::bitset<kColumns> known = known_[row - 1];
  // The cell left alone lest the terminal scroll is never sent, so never known.
  if (scrolls_if_written(kColumns, row)) known.set(kColumns - 1);
  if (!known.all()) return 1;
  const Cell* sent = &sent_[ConsoleModel::index(1, row)];
  const Cell* shown = &cell(1, row);
  if (std::memcmp(sent, shown, kColumns * sizeof(Cell)) == 0) return kColumns + 1;
  return static_cast<int>(std::mismatch(sent, sent + kColumns, shown).first - sent) + 1;
}

// Sends the row's cells that need it, run by run.
void FrameWriter::paint_row(std::string& out, int row, const std::bitset<kCells>& written) {
  for (int column = first_change(row); column <= kColumns; ++column) {
    if (!needs(column, row, written)) continue;
    // The run of cells that look like this one; it is painted up to its last cell to be
    // sent, over the others between unless they are too many.
    const Cell& first = cell(column, row);
    const bool cheap_runs = rep_takes_any_glyph_ || blank_[first.ch];
    int run_end = column, last = column;
    while (run_end < kColumns && !scrolls_if_written(run_end + 1, row) &&
           looks_same(cell(run_end + 1, row), first) &&
           (cheap_runs || run_end + 1 - last <= kCellsWorthAMove)) {
      ++run_end;
      if (needs(run_end, row, written)) last = run_end;
    }
    move_to(out, {column, row});
    column = paint(out, column, last, run_end, row, written);
  }
}

// Paints the cells from `first` to `last` (all alike, and alike up to `run_end`) the
// cheapest way: written out, repeated, or erased; returns the last column painted.
int FrameWriter::paint(std::string& out, int first, int last, int run_end, int row,
                       const std::bitset<kCells>& written) {
  const Cell& c = cell(first, row);
  const Glyph& glyph = glyphs_[c.ch];
  const int count = last - first + 1;
  const TerminalStyle style = style_for(c);
  // A blank may be sent in either character set; erasing it ignores the set too.
  const std::optional<bool> alternate =
      blank_[c.ch] ? std::optional<bool>() : std::optional<bool>(glyph.alternate);
  const std::string change = switch_to(style, alternate);
  std::string best = change + times(glyph.bytes, count);
  enum class Way { write, erase_chars, erase_line, erase_screen } way = Way::write;
  if (rep_takes_any_glyph_ && count > 1)
    keep_shorter(best, change + glyph.bytes + parameterised(caps_.rep, 'x', count).substr(1));
  if (blank_[c.ch] && erases_to(style)) {
    // Erasing leaves the cursor where it was: the move on costs about a cuf.
    const std::string& ech = parameterised(caps_.ech, count);
    const std::size_t on = last < kColumns ? parameterised(caps_.cuf, count).size() : 0;
    if (!ech.empty() && change.size() + ech.size() + on < best.size()) {
      best = change + ech;
      way = Way::erase_chars;
    }
    if (!caps_.el.empty() && run_end == kColumns && size_.columns == kColumns &&
        change.size() + caps_.el.size() <= best.size()) {
      best = change + caps_.el;
      way = Way::erase_line;
      last = kColumns;
    }
    if (way == Way::erase_line && blank_below(row, c, written)) {
      best = change + caps_.ed;
      way = Way::erase_screen;
    }
  }
  out += best;
  take_switch(style, alternate);
  const int last_row = way == Way::erase_screen ? visible_rows() : row;
  for (int r = row; r <= last_row; ++r)
    for (int column = r == row ? first : 1; column <= (r == row ? last : kColumns); ++column) {
      const int i = ConsoleModel::index(column, r);
      sent_[i] = cell(column, r);
      known_[r - 1].set(column - 1);
    }
  if (way == Way::write)
    advance_past(last, row);
  else
    cursor_ = Position{first, row};
  return last;
}

// Whether the rows below `row` are all blanks like `blank`, some of them still to be sent,
// and erasing to the end of the screen stays inside the console.
bool FrameWriter::blank_below(int row, const Cell& blank,
                              const std::bitset<kCells>& written) const {
  if (caps_.ed.empty() || size_.columns != kColumns || size_.rows > kRows) return false;
  bool any_needed = false;
  for (int r = row + 1; r <= visible_rows(); ++r)
    for (int column = 1; column <= kColumns; ++column) {
      if (!looks_same(cell(column, r), blank)) return false;
      any_needed = any_needed || needs(column, r, written);
    }
  return any_needed;
}

// The cell's style; for a blank, whose foreground does not show, the current one where it
// shows the same, or else the cheaper of its own and the current one on its background.
TerminalStyle FrameWriter::style_for(const Cell& c) const {
  const TerminalStyle own = styles_[c.attr];
  if (!blank_[c.ch] || !style_) return own;
  if (blank_look(*style_) == blank_look(own)) return *style_;
  TerminalStyle kept = *style_;
  kept.bg = own.bg;
  kept.reverse = own.reverse;
  return style_change(style_, kept, caps_).size() < style_change(style_, own, caps_).size() ? kept
                                                                                            : own;
}

// The alternate character set's state once `style` is set: sgr0 may end it.
std::optional<bool> FrameWriter::alternate_after(const TerminalStyle& style) const {
  if (!needs_reset(style_, style)) return alternate_;
  return sgr0_ends_alternate_ ? std::optional<bool>(false) : std::nullopt;
}

// The bytes that set `style` and, unless it does not matter (empty), the alternate set.
std::string FrameWriter::switch_to(const TerminalStyle& style,
                                   std::optional<bool> alternate) const {
  std::string out = style_change(style_, style, caps_);
  if (!uses_alternate_ || !alternate) return out;
  if (alternate_after(style) != alternate) out += *alternate ? caps_.smacs : caps_.rmacs;
  return out;
}

// Records what switch_to's bytes have set.
void FrameWriter::take_switch(const TerminalStyle& style, std::optional<bool> alternate) {
  const std::optional<bool> after = alternate_after(style);
  style_ = style;
  alternate_ = uses_alternate_ && alternate ? alternate : after;
}

// Where writing the cells up to `last` leaves the cursor. After the last column it waits
// to wrap on a terminal with delayed wrap; elsewhere terminals differ (some wrap at once,
// some stay), so the place counts as unknown.
void FrameWriter::advance_past(int last, int row) {
  if (last < kColumns || size_.columns > kColumns)
    cursor_ = Position{last + 1, row};
  else if (caps_.am && caps_.xenl)
    cursor_ = Position{kColumns + 1, row};
  else
    cursor_.reset();
}

// Sends the cheapest move to `to`, unless the cursor is there.
void FrameWriter::move_to(std::string& out, Position to) {
  if (cursor_ == to) return;
  out += cheapest_move(to);
  cursor_ = to;
}

// The shortest of: the absolute move; home, or a carriage return, or nothing, then the
// moves down or up and right or left (or over the cells between, written again).
std::string FrameWriter::cheapest_move(Position to) const {
  std::string best = parameterised(caps_.cup, to.row - 1, to.column - 1);
  keep_shorter(best, joined({present(caps_.home), vertical(1, to.row, true), horizontal(1, to)}));
  if (!cursor_) return best;
  const Position from = *cursor_;
  if (!wrap_pending(from))
    keep_shorter(
        best, joined({vertical(from.row, to.row, from.column == 1), horizontal(from.column, to)}));
  keep_shorter(best,
               joined({present(caps_.cr), vertical(from.row, to.row, true), horizontal(1, to)}));
  return best;
}

// A line feed also returns the carriage where the terminal's output modes add one, so it
// moves down only from the first column.
std::optional<std::string> FrameWriter::vertical(int from_row, int to_row,
                                                 bool at_column_one) const {
  const int rows = to_row - from_row;
  if (rows == 0) return std::string();
  std::optional<std::string> best = present(parameterised(caps_.vpa, to_row - 1));
  if (rows > 0) {
    keep_shorter(best, present(parameterised(caps_.cud, rows)));
    if (!caps_.cud1.empty() && (caps_.cud1 != "\n" || at_column_one))
      keep_shorter(best, times_if_shorter(caps_.cud1, rows, best));
  } else {
    keep_shorter(best, present(parameterised(caps_.cuu, -rows)));
    keep_shorter(best, times_if_shorter(caps_.cuu1, -rows, best));
  }
  return best;
}

// The cheapest move along the row: hpa, cuf/cub, cuf1/cub1 repeated, or the cells between.
std::optional<std::string> FrameWriter::horizontal(int from_column, Position to) const {
  const int columns = to.column - from_column;
  if (columns == 0) return std::string();
  std::optional<std::string> best = present(parameterised(caps_.hpa, to.column - 1));
  if (columns > 0) {
    keep_shorter(best, present(parameterised(caps_.cuf, columns)));
    keep_shorter(best, times_if_shorter(caps_.cuf1, columns, best));
    keep_shorter(best, rewritten(from_column, to, best ? best->size() : std::string::npos));
  } else {
    keep_shorter(best, present(parameterised(caps_.cub, -columns)));
    keep_shorter(best, times_if_shorter(caps_.cub1, -columns, best));
  }
  return best;
}

// The cells from `from_column` up to the target written again as they stand, where the
// terminal shows them so and the current style and character set fit them all.
std::optional<std::string> FrameWriter::rewritten(int from_column, Position to,
                                                  std::size_t limit) const {
  if (!style_ || from_column > kColumns) return std::nullopt;
  std::string out;
  for (int column = from_column; column < to.column; ++column) {
    const int i = ConsoleModel::index(column, to.row);
    const Cell& c = cell(column, to.row);
    const Glyph& glyph = glyphs_[c.ch];
    const TerminalStyle style = styles_[c.attr];
    const bool fits = blank_[c.ch]
                          ? blank_look(style) == blank_look(*style_)
                          : style == *style_ && (!uses_alternate_ || alternate_ == glyph.alternate);
    out += glyph.bytes;
    if (!known(column, to.row) || !looks_same(sent_[i], c) || !fits || out.size() >= limit)
      return std::nullopt;
  }
  return out;
}

}  // namespace quilan
