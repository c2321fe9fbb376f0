#include "platform/terminal/cursor_moves.h"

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

}  // namespace

MeasuredCapability::MeasuredCapability(std::string capability, const Padding& padding)
    : capability_(std::move(capability)), padding_(padding) {}

std::size_t MeasuredCapability::length(int p1, int p2) const {
  if (absent()) return 0;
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
  append_expansion(out, capability_, padding_, p1, p2);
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
  if (!home_.empty())
    keep_shorter(best, {Step{Step::Kind::repeated, &home_, nullptr, 1, 0, home_.size()},
                        vertical(1, to.row), horizontal(1, to, cells)});
  if (from && !wrap_pending)
    keep_shorter(best, {vertical(from->row, to.row), horizontal(from->column, to, cells)});
  if (from && !cr_.empty())
    keep_shorter(best, {Step{Step::Kind::repeated, &cr_, nullptr, 1, 0, cr_.size()},
                        vertical(from->row, to.row), horizontal(1, to, cells)});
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
