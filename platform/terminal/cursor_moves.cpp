#include "platform/terminal/cursor_moves.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace quilan {
namespace {

// The parameters whose lengths are kept: one up to 255 alone (counts, a row or a column),
// or a row below 32 with a column below 128 (an absolute move).
constexpr int kSingle = 256, kPairRows = 32, kPairColumns = 128;
constexpr std::size_t kTableSize = kSingle + kPairRows * kPairColumns;

// The table's place for the parameters; kTableSize where they are out of its range.
std::size_t slot(int p1, int p2) {
  if (p2 == 0 && p1 >= 0 && p1 < kSingle) return static_cast<std::size_t>(p1);
  if (p1 >= 0 && p1 < kPairRows && p2 > 0 && p2 < kPairColumns)
    return static_cast<std::size_t>(kSingle + p1 * kPairColumns + p2);
  return kTableSize;
}

// The characters of `value` in decimal.
std::size_t decimal_length(int value) {
  std::size_t length = value < 0 ? 2 : 1;
  for (unsigned rest = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
       rest >= 10; rest /= 10)
    ++length;
  return length;
}

}  // namespace

MeasuredCapability::MeasuredCapability(std::string capability, const Padding& padding)
    : capability_(std::move(capability)), padding_(padding) {
  plain_shape_ = read_shape();
}

bool MeasuredCapability::read_shape() {
  const std::string& s = capability_;
  int added = 0;
  for (std::size_t at = 0; at < s.size();) {
    if (s.compare(at, 2, "$<") == 0) return false;  // padding: its length depends on the line
    if (s[at] != '%' || s.compare(at, 2, "%%") == 0) {
      if (pieces_.empty() || pieces_.back().kind != Piece::Kind::text) pieces_.push_back({});
      pieces_.back().text += s[at];
      ++text_length_;
      at += s[at] == '%' ? 2 : 1;
    } else if (s.compare(at, 2, "%i") == 0) {
      ++added;
      at += 2;
    } else if (!read_parameter(at, added)) {
      return false;
    }
  }
  // Without any %p the library takes the parameters in an order of its own.
  return std::any_of(pieces_.begin(), pieces_.end(),
                     [](const Piece& p) { return p.kind != Piece::Kind::text; });
}

// At "%p1" or "%p2": the parameter as one character ("%c") or in decimal ("%d"), a
// constant added or taken away first ("%{1}%-"); false for anything else.
bool MeasuredCapability::read_parameter(std::size_t& at, int added) {
  const std::string& s = capability_;
  if (s.compare(at, 2, "%p") != 0 || at + 2 >= s.size() || (s[at + 2] != '1' && s[at + 2] != '2'))
    return false;
  Piece piece{Piece::Kind::character, {}, s[at + 2] - '1', added};
  at += 3;
  if (s.compare(at, 2, "%c") == 0) {
    pieces_.push_back(piece);
    ++text_length_;
    at += 2;
    return true;
  }
  if (s.compare(at, 2, "%{") == 0) {
    const std::size_t close = s.find('}', at);
    if (close == std::string::npos || close == at + 2 || close + 2 >= s.size() ||
        s[close + 1] != '%' || (s[close + 2] != '+' && s[close + 2] != '-'))
      return false;
    int constant = 0;
    for (std::size_t i = at + 2; i < close; ++i) {
      if (s[i] < '0' || s[i] > '9') return false;
      constant = constant * 10 + (s[i] - '0');
    }
    piece.added += s[close + 2] == '+' ? constant : -constant;
    at = close + 3;
  }
  if (s.compare(at, 2, "%d") != 0) return false;
  piece.kind = Piece::Kind::decimal;
  pieces_.push_back(piece);
  at += 2;
  return true;
}

std::size_t MeasuredCapability::length(int p1, int p2) const {
  if (absent()) return 0;
  if (plain_shape_) {
    std::size_t length = text_length_;
    for (const Piece& p : pieces_)
      if (p.kind == Piece::Kind::decimal)
        length += decimal_length((p.parameter == 0 ? p1 : p2) + p.added);
    return length;
  }
  const std::size_t at = slot(p1, p2);
  if (at < kTableSize && !lengths_.empty() && lengths_[at] != 0) return lengths_[at] - 1u;
  std::string scratch;
  append(scratch, p1, p2);
  if (at < kTableSize && scratch.size() < 255) {
    if (lengths_.empty()) lengths_.resize(kTableSize);
    lengths_[at] = static_cast<std::uint8_t>(scratch.size() + 1);
  }
  return scratch.size();
}

void MeasuredCapability::append(std::string& out, int p1, int p2) const {
  if (!plain_shape_) {
    append_expansion(out, capability_, padding_, p1, p2);
    return;
  }
  for (const Piece& p : pieces_) {
    const int value = (p.parameter == 0 ? p1 : p2) + p.added;
    if (p.kind == Piece::Kind::text) {
      out += p.text;
    } else if (p.kind == Piece::Kind::character) {
      // As the library sends it: a zero would end its string, so 0x80 stands for it.
      out += value == 0 ? '\x80' : static_cast<char>(value);
    } else {
      char digits[12];
      out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
    }
  }
}

CursorMoves::CursorMoves(const TerminalCapabilities& caps)
    : cup_(caps.cup, caps.padding),
      hpa_(caps.hpa, caps.padding),
      vpa_(caps.vpa, caps.padding),
      cud_(caps.cud, caps.padding),
      cuu_(caps.cuu, caps.padding),
      cuf_(caps.cuf, caps.padding),
      cub_(caps.cub, caps.padding),
      home_(caps.home),
      cr_(caps.cr),
      cud1_(caps.cud1),
      cuu1_(caps.cuu1),
      cuf1_(caps.cuf1),
      cub1_(caps.cub1) {}

// The shortest of: the absolute move; home, or a carriage return, or nothing, then the
// moves down or up and right or left (or over the cells between, written again). Of
// moves as short, the first in that order.
void CursorMoves::append(std::string& out, std::optional<CellPosition> from, bool wrap_pending,
                         CellPosition to, const CellsOnTheWay& cells) const {
  std::optional<Move> best;
  keep_shorter(best, {Step{Step::Kind::parameterised, nullptr, &cup_, to.row - 1, to.column - 1,
                           cup_.length(to.row - 1, to.column - 1)}});
  // The steps from the first column and from the cursor's row serve two moves each.
  const bool from_column_one = !home_.empty() || (from && !cr_.empty());
  const std::optional<Step> across = from_column_one ? horizontal(1, to, cells) : std::nullopt;
  if (!home_.empty())
    keep_shorter(best, {Step{Step::Kind::repeated, &home_, nullptr, 1, 0, home_.size()},
                        vertical(1, to.row), across});
  if (from) {
    const std::optional<Step> down = vertical(from->row, to.row);
    if (!wrap_pending) keep_shorter(best, {down, horizontal(from->column, to, cells)});
    if (!cr_.empty())
      keep_shorter(best,
                   {Step{Step::Kind::repeated, &cr_, nullptr, 1, 0, cr_.size()}, down, across});
  }
  for (const Step& step : best->steps) append_step(out, step, to, cells);
}

// Takes the move made of `steps` where it is possible (each step is) and shorter than
// the best so far.
void CursorMoves::keep_shorter(std::optional<Move>& best,
                               std::initializer_list<std::optional<Step>> steps) const {
  Move move;
  std::size_t i = 0;
  for (const std::optional<Step>& step : steps) {
    if (!step || (step->kind == Step::Kind::parameterised && step->length == 0)) return;
    move.steps[i++] = *step;
    move.length += step->length;
  }
  if (!best || move.length < best->length) best = move;
}

// Takes the step where it is possible (not empty) and shorter than the best so far.
void CursorMoves::consider(std::optional<Step>& best, const Step& step) {
  if (step.length > 0 && (!best || step.length < best->length)) best = step;
}

// The shortest of the absolute step to `place`, the relative one of `count` and the
// single one repeated, in that order.
std::optional<CursorMoves::Step> CursorMoves::along(const MeasuredCapability& absolute, int place,
                                                    const MeasuredCapability& many,
                                                    const std::string& one, int count) const {
  std::optional<Step> best;
  consider(best, {Step::Kind::parameterised, nullptr, &absolute, place, 0, absolute.length(place)});
  consider(best, {Step::Kind::parameterised, nullptr, &many, count, 0, many.length(count)});
  consider(best, {Step::Kind::repeated, &one, nullptr, count, 0, one.size() * count});
  return best;
}

// The shortest step from row to row: none where they are the same. Program mode leaves
// the terminal's output processing off, so a line feed moves straight down, whatever the
// column.
std::optional<CursorMoves::Step> CursorMoves::vertical(int from_row, int to_row) const {
  const int rows = to_row - from_row;
  if (rows == 0) return Step{};
  return rows > 0 ? along(vpa_, to_row - 1, cud_, cud1_, rows)
                  : along(vpa_, to_row - 1, cuu_, cuu1_, -rows);
}

// The shortest step along the row: hpa, cuf or cub, cuf1 or cub1 repeated, or the cells
// between written again.
std::optional<CursorMoves::Step> CursorMoves::horizontal(int from_column, CellPosition to,
                                                         const CellsOnTheWay& cells) const {
  const int columns = to.column - from_column;
  if (columns == 0) return Step{};
  if (columns < 0) return along(hpa_, to.column - 1, cub_, cub1_, -columns);
  std::optional<Step> best = along(hpa_, to.column - 1, cuf_, cuf1_, columns);
  const std::size_t limit = best ? best->length : std::string::npos;
  if (const auto length = cells.rewrite_length(from_column, to, limit))
    consider(best, {Step::Kind::rewritten, nullptr, nullptr, from_column, 0, *length});
  return best;
}

// Appends the bytes of one step that the search chose.
void CursorMoves::append_step(std::string& out, const Step& step, CellPosition to,
                              const CellsOnTheWay& cells) const {
  switch (step.kind) {
    case Step::Kind::none:
      return;
    case Step::Kind::repeated:
      for (int i = 0; i < step.p1; ++i) out += *step.plain;
      return;
    case Step::Kind::parameterised:
      step.capability->append(out, step.p1, step.p2);
      return;
    case Step::Kind::rewritten:
      cells.append_rewrite(out, step.p1, to);
      return;
  }
}

}  // namespace quilan
