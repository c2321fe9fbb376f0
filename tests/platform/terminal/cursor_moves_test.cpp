#include "platform/terminal/cursor_moves.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emulated_terminal.h"

namespace quilan {
namespace {

// Cells on the way that are never worth writing again.
class NothingToRewrite : public CellsOnTheWay {
 public:
  std::optional<std::size_t> rewrite_length(int, CellPosition, std::size_t) const override {
    return std::nullopt;
  }
  // Has nothing to add, as rewrite_length never offers a rewrite.
  void append_rewrite(std::string&, int, CellPosition) const override {}
};

// Cells on the way that are one byte each, written as lowercase letters.
class LettersOnTheWay : public CellsOnTheWay {
 public:
  std::optional<std::size_t> rewrite_length(int from_column, CellPosition to,
                                            std::size_t limit) const override {
    const auto length = static_cast<std::size_t>(to.column - from_column);
    // The limit is exclusive: a rewrite as long as the limit is refused.
    if (length >= limit) return std::nullopt;
    return length;
  }
  void append_rewrite(std::string& out, int from_column, CellPosition to) const override {
    // The target cell itself is not written, since writing a cell leaves the cursor one column
    // further. From column 10 to 12 this gives 'k' (10) and 'l' (11).
    for (int column = from_column; column < to.column; ++column)
      out += static_cast<char>('a' + column % 26);
  }
};

constexpr CellPosition kPlaces[] = {{1, 1},   {2, 1},   {80, 1}, {1, 2},   {40, 12},
                                    {41, 13}, {39, 11}, {1, 25}, {80, 25}, {75, 2}};

// From every place to every other, on terminals of each family, the move found takes the
// cursor there, and is never longer than the absolute move.
TEST(CursorMoves, EveryMoveLandsOnItsTargetAndIsNoLongerThanTheAbsoluteOne) {
  for (const char* term : {"xterm-256color", "linux", "screen", "vt100", "ansi"}) {
    SCOPED_TRACE(term);
    const TerminalCapabilities caps = load_capabilities(term);
    const CursorMoves moves(caps);
    std::vector<std::string> streams;
    std::vector<CellPosition> targets;
    for (const CellPosition from : kPlaces)
      for (const CellPosition to : kPlaces) {
        if (from == to) continue;
        std::string move;
        moves.append(move, from, false, to, NothingToRewrite());
        EXPECT_LE(move.size(), expand(caps, caps.cup, to.row - 1, to.column - 1).size());
        // The stream first puts the cursor at the starting place by an absolute move, because the
        // emulator begins elsewhere. Places count from 1 and cup from 0, hence the subtractions.
        streams.push_back(expand(caps, caps.cup, from.row - 1, from.column - 1) + move);
        targets.push_back(to);
      }
    // Ten places give 90 moves, replayed in one emulator run per terminal type; shown[i] belongs
    // to targets[i].
    const auto shown = test::emulate_each(streams, {{kColumns, kRows}});
    for (std::size_t i = 0; i < shown.size(); ++i)
      EXPECT_EQ(
          shown[i].cursor.substr(0, shown[i].cursor.rfind(' ')),
          "cursor " + std::to_string(targets[i].column) + " " + std::to_string(targets[i].row))
          << "move " << i;
  }
}

// The lengths weighed are those of the bytes sent, whether worked out or measured.
TEST(MeasuredCapability, KnowsTheLengthOfEachExpansion) {
  for (const char* term : {"xterm-256color", "linux", "vt100", "screen", "rxvt"}) {
    SCOPED_TRACE(term);
    TerminalCapabilities caps = load_capabilities(term);
    caps.padding.baud = 9600;  // vt100's padding marks become characters
    for (const std::string* capability :
         {&caps.cup, &caps.hpa, &caps.vpa, &caps.cuf, &caps.cub, &caps.ech, &caps.rep}) {
      const MeasuredCapability measured(*capability, caps.padding);
      // The values lie on both sides of a change in digit count. A capability that adds 1 to its
      // parameter prints 9 as 10 and 99 as 100, so the length grows one step earlier than the
      // number suggests.
      for (const int p1 : {0, 1, 9, 10, 24, 79, 99, 100, 200, 300})
        for (const int p2 : {0, 8, 9, 79, 80, 99, 127, 128, 1000}) {
          const std::string bytes = expand(caps, *capability, p1, p2);
          ASSERT_EQ(measured.length(p1, p2), bytes.size()) << *capability << " " << p1 << " " << p2;
          std::string appended;
          measured.append(appended, p1, p2);
          ASSERT_EQ(appended, bytes);
        }
    }
  }
}

// With letters, two cells forward cost two bytes, "kl", and beat an escape sequence. Thirty cells
// would cost thirty bytes, so the five bytes of "\x1b[40G" win.
TEST(CursorMoves, ChoosesTheShortestWay) {
  const TerminalCapabilities caps = load_capabilities("xterm-256color");
  const CursorMoves moves(caps);
  const struct {
    // Empty when the cursor's place is unknown, which leaves only absolute moves.
    std::optional<CellPosition> from;
    // True after a write into column 80: the column counts as 81 while the wrap is still to come.
    // Those two cases expect a carriage return first, even when the target is column 80 in the
    // same row.
    bool wrap_pending;
    CellPosition to;
    bool letters;
    const char* move;
  } kCases[] = {
      {std::nullopt, false, {5, 3}, false, "\x1b[3;5H"},
      {std::nullopt, false, {1, 1}, false, "\x1b[H"},
      {CellPosition{10, 4}, false, {10, 5}, false, "\n"},
      {CellPosition{10, 4}, false, {1, 6}, false, "\r\n\n"},
      {CellPosition{10, 4}, false, {11, 4}, false, "\x1b[C"},
      {CellPosition{10, 4}, false, {12, 4}, true, "kl"},
      {CellPosition{10, 4}, false, {40, 4}, true, "\x1b[40G"},
      {CellPosition{10, 4}, false, {8, 4}, false, "\b\b"},
      {CellPosition{81, 4}, true, {1, 5}, false, "\r\n"},
      {CellPosition{81, 4}, true, {80, 4}, false, "\r\x1b[80G"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.move);
    std::string move;
    if (c.letters)
      moves.append(move, c.from, c.wrap_pending, c.to, LettersOnTheWay());
    else
      moves.append(move, c.from, c.wrap_pending, c.to, NothingToRewrite());
    EXPECT_EQ(move, c.move);
  }
}

}  // namespace
}  // namespace quilan
