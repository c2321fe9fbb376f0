#include "platform/terminal/frame_writer.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

namespace quilan {
namespace {

// Cells of a run not to be sent that are still written over, when a run goes on past
// them, rather than moved across: a move costs about this much.
constexpr int kCellsWorthAMove = 4;

// The blank looks, a background from -1 (the terminal's own) to 7, plain or reversed; and
// the styles, a foreground from -1 to 15 with those backgrounds and three renditions.
constexpr int kBackgrounds = 9, kForegrounds = 17;
constexpr int kLooks = kBackgrounds * 2;
constexpr int kNoLook = 255;
constexpr int kStyles = kForegrounds * kBackgrounds * 8;

// The place of a style's blank look among the kLooks.
int look_index(const TerminalStyle& s) {
  return (s.bg + 1) * 2 + (s.reverse ? 1 : 0);
}

// The place of a style among the kStyles, so that styles are told apart by a number.
int style_index(const TerminalStyle& s) {
  return ((s.fg + 1) * kBackgrounds + s.bg + 1) * 8 + (s.bold ? 4 : 0) + (s.blink ? 2 : 0) +
         (s.reverse ? 1 : 0);
}

// A glyph's place in an open-addressed table of twice the bytes' count.
constexpr std::size_t kGlyphSlots = 512;
std::size_t glyph_hash(const Glyph& g) {
  std::size_t h = g.alternate ? 0x9E37u : 0x811Cu;
  for (const char ch : g.bytes) h = (h ^ static_cast<unsigned char>(ch)) * 0x01000193u;
  return h ^ (h >> 9);
}

}  // namespace

FrameWriter::FrameWriter(TerminalCapabilities caps, ColourMode mode, TextEncoding encoding)
    : caps_(std::move(caps)),
      mode_(mode),
      glyphs_(glyph_table(caps_, encoding)),
      moves_(caps_),
      ech_(caps_.ech, caps_.padding),
      rep_(caps_.rep, caps_.padding) {
  uses_alternate_ =
      std::any_of(glyphs_.begin(), glyphs_.end(), [](const Glyph& g) { return g.alternate; });
  // Cells look alike when their glyphs are alike and their styles (a blank's look) are:
  // each as the first byte or attribute that has it, so that comparing is cheap.
  std::array<std::int16_t, kGlyphSlots> glyph_first;
  std::array<std::int16_t, kStyles> style_first;
  std::array<std::int16_t, kLooks> look_first;
  glyph_first.fill(-1);
  style_first.fill(-1);
  look_first.fill(-1);
  for (int b = 0; b < 256; ++b) {
    const Glyph& g = glyphs_[b];
    std::size_t at = glyph_hash(g) % kGlyphSlots;
    while (glyph_first[at] >= 0 && !(glyphs_[glyph_first[at]] == g)) at = (at + 1) % kGlyphSlots;
    if (glyph_first[at] < 0) glyph_first[at] = static_cast<std::int16_t>(b);
    glyph_class_[b] = static_cast<std::uint8_t>(glyph_first[at]);
    blank_[b] = is_blank(g);
    const TerminalStyle style = styles_[b] = style_of(static_cast<std::uint8_t>(b), mode_);
    std::int16_t& same_style = style_first[style_index(style)];
    if (same_style < 0) same_style = static_cast<std::int16_t>(b);
    style_class_[b] = static_cast<std::uint8_t>(same_style);
    const int look = look_index(style);
    erased_look_[b] = static_cast<std::uint8_t>(erases_to(style) ? look : kNoLook);
    std::int16_t& same_look = look_first[look];
    if (same_look < 0) same_look = static_cast<std::int16_t>(b);
    look_class_[b] = static_cast<std::uint8_t>(same_look);
  }
  sgr0_ends_alternate_ = !caps_.rmacs.empty() && caps_.sgr0.find(caps_.rmacs) != std::string::npos;
  // A repeat that starts with the character itself can follow any glyph, UTF-8 ones too.
  const std::string x = expand(caps_, caps_.rep, 'x', 3), y = expand(caps_, caps_.rep, 'y', 3);
  rep_takes_any_glyph_ = !x.empty() && x[0] == 'x' && y == 'y' + x.substr(1);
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
  std::array<int, kLooks> counts{};
  std::array<Cell, kLooks> first{};
  for (int row = 1; row <= visible_rows(); ++row)
    for (int column = 1; column <= kColumns; ++column) {
      const Cell& c = cell(column, row);
      if (!blank_[c.ch]) continue;
      const int look = erased_look_[c.attr];
      if (look == kNoLook || (larger && styles_[c.attr].bg >= 0)) continue;
      if (counts[look]++ == 0) first[look] = c;
    }
  // Of looks as common, the one of the lowest background, plain before reversed.
  std::optional<Cell> best;
  int most = 0;
  for (int look = 0; look < kLooks; ++look)
    if (counts[look] > most) {
      most = counts[look];
      best = first[look];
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
    const Cell& first = cell(column, row);
    if (const int end = text_end(column, row, written); end > column) {
      move_to(out, {column, row});
      column = write_text(out, column, end, row);
      continue;
    }
    // The run of cells that look like this one; it is painted up to its last cell to be
    // sent, over the others between unless they are too many.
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

// The last column of the text from `column` on that is written out as it stands, in one
// style and character set: cells to be sent, none a blank (which may be erased) and none
// like the one before it (which may be repeated). `column` itself where there is none.
int FrameWriter::text_end(int column, int row, const std::bitset<kCells>& written) const {
  const Cell& first = cell(column, row);
  if (blank_[first.ch]) return column;
  int end = column;
  while (end < kColumns) {
    const Cell& next = cell(end + 1, row);
    if (blank_[next.ch] || looks_same(next, cell(end, row)) ||
        style_class_[next.attr] != style_class_[first.attr] ||
        glyphs_[next.ch].alternate != glyphs_[first.ch].alternate || !needs(end + 1, row, written))
      break;
    ++end;
  }
  return end;
}

// Writes the text from `first` to `last` (see text_end); returns the last column.
int FrameWriter::write_text(std::string& out, int first, int last, int row) {
  const Cell& c = cell(first, row);
  const TerminalStyle& style = styles_[c.attr];
  const bool alternate = glyphs_[c.ch].alternate;
  out += switch_to(style, alternate);
  take_switch(style, alternate);
  for (int column = first; column <= last; ++column) out += glyphs_[cell(column, row).ch].bytes;
  std::copy_n(&c, last - first + 1, sent_.begin() + ConsoleModel::index(first, row));
  for (int column = first; column <= last; ++column) known_[row - 1].set(column - 1);
  advance_past(last, row);
  return last;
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
  // The ways are weighed by their lengths; only the shortest is then written out.
  enum class Way { write, repeat, erase_chars, erase_line, erase_screen } way = Way::write;
  std::size_t best = glyph.bytes.size() * static_cast<std::size_t>(count);
  if (rep_takes_any_glyph_ && count > 1) {
    const std::size_t repeat = glyph.bytes.size() + rep_.length('x', count) - 1;
    if (repeat < best) {
      best = repeat;
      way = Way::repeat;
    }
  }
  if (blank_[c.ch] && erases_to(style)) {
    // Erasing leaves the cursor where it was: the move on costs about a cuf.
    const std::size_t ech = ech_.length(count);
    const std::size_t on = last < kColumns ? moves_.cuf_length(count) : 0;
    if (ech > 0 && ech + on < best) {
      best = ech;
      way = Way::erase_chars;
    }
    if (!caps_.el.empty() && run_end == kColumns && size_.columns == kColumns &&
        caps_.el.size() <= best) {
      way = Way::erase_line;
      last = kColumns;
    }
    if (way == Way::erase_line && blank_below(row, c, written)) way = Way::erase_screen;
  }
  out += change;
  switch (way) {
    case Way::write:
      for (int i = 0; i < count; ++i) out += glyph.bytes;
      break;
    case Way::repeat: {
      // The repeat's expansion begins with the character it was given, which the glyph
      // takes the place of.
      out += glyph.bytes;
      const std::size_t at = out.size();
      rep_.append(out, 'x', count);
      out.erase(at, 1);
      break;
    }
    case Way::erase_chars:
      ech_.append(out, count);
      break;
    case Way::erase_line:
      out += caps_.el;
      break;
    case Way::erase_screen:
      out += caps_.ed;
      break;
  }
  take_switch(style, alternate);
  const int last_row = way == Way::erase_screen ? visible_rows() : row;
  for (int r = row; r <= last_row; ++r) {
    const int from = r == row ? first : 1, to = r == row ? last : kColumns;
    const int i = ConsoleModel::index(from, r);
    std::copy_n(&cell(from, r), to - from + 1, sent_.begin() + i);
    if (from == 1 && to == kColumns)
      known_[r - 1].set();
    else
      for (int column = from; column <= to; ++column) known_[r - 1].set(column - 1);
  }
  if (way == Way::write || way == Way::repeat)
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
  // Most runs keep the renditions and the character set of the one before.
  if (style_ == style && (!uses_alternate_ || !alternate || alternate_ == alternate)) return {};
  std::string out = style_change(style_, style, caps_);
  if (!uses_alternate_ || !alternate) return out;
  if (alternate_after(style) != alternate) out += *alternate ? caps_.smacs : caps_.rmacs;
  return out;
}

// Records what switch_to's bytes have set.
void FrameWriter::take_switch(const TerminalStyle& style, std::optional<bool> alternate) {
  const std::optional<bool> after = style_ == style ? alternate_ : alternate_after(style);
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
  moves_.append(out, cursor_, cursor_ && wrap_pending(*cursor_), to, OnTheWay(*this));
  cursor_ = to;
}

// Whether the cell can be written again as it stands on the way to another: the terminal
// shows it so, and the current style and character set fit it.
bool FrameWriter::rewritable(int column, int row) const {
  const Cell& c = cell(column, row);
  if (!known(column, row) || !looks_same(sent_[ConsoleModel::index(column, row)], c)) return false;
  const TerminalStyle& style = styles_[c.attr];
  return blank_[c.ch]
             ? blank_look(style) == blank_look(*style_)
             : style == *style_ && (!uses_alternate_ || alternate_ == glyphs_[c.ch].alternate);
}

std::optional<std::size_t> FrameWriter::OnTheWay::rewrite_length(int from_column, CellPosition to,
                                                                 std::size_t limit) const {
  if (!writer_.style_ || from_column > kColumns) return std::nullopt;
  std::size_t length = 0;
  for (int column = from_column; column < to.column; ++column) {
    if (!writer_.rewritable(column, to.row)) return std::nullopt;
    length += writer_.glyphs_[writer_.cell(column, to.row).ch].bytes.size();
    if (length >= limit) return std::nullopt;
  }
  return length;
}

void FrameWriter::OnTheWay::append_rewrite(std::string& out, int from_column,
                                           CellPosition to) const {
  for (int column = from_column; column < to.column; ++column)
    out += writer_.glyphs_[writer_.cell(column, to.row).ch].bytes;
}

}  // namespace quilan
