// The cursor-move search of the frame writer: the fewest bytes that take the cursor from
// one cell to another with the terminal's moves. The candidates are compared by their
// lengths, known before any of them is built (those of the parameterised moves kept in
// tables as they are first asked for); only the shortest is then written out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/terminal/capabilities.h"

namespace quilan {

struct CellPosition {
  int column, row;  // from 1
  friend bool operator==(const CellPosition&, const CellPosition&) = default;
};

// The cells the cursor would pass over on its row, as the writer knows them: moving
// across cells may cost more than writing them again.
class CellsOnTheWay {
 public:
  virtual ~CellsOnTheWay() = default;
  // The length of the bytes that write the cells from `from_column` up to the one
  // before `to` again as the terminal shows them, with the renditions in force; none
  // where some cell cannot be written so, or where they come to `limit` bytes or more.
  virtual std::optional<std::size_t> rewrite_length(int from_column, CellPosition to,
                                                    std::size_t limit) const = 0;
  // Appends those bytes.
  virtual void append_rewrite(std::string& out, int from_column, CellPosition to) const = 0;
};

// A parameterised capability whose expansions' lengths are known without building them:
// worked out at once where the string is text and decimal parameters alone (most moves
// and counts), else kept as they are first asked for.
class MeasuredCapability {
 public:
  MeasuredCapability(std::string capability, const Padding& padding);
  bool absent() const { return capability_.empty(); }
  // The length of its expansion with p1 (and p2); 0 when absent.
  std::size_t length(int p1, int p2 = 0) const;
  // Appends its expansion with p1 (and p2), padding applied.
  void append(std::string& out, int p1, int p2 = 0) const;

 private:
  // A piece of the string: text, or a parameter (with what %i and constants add to it)
  // as a character or in decimal.
  struct Piece {
    enum class Kind { text, character, decimal } kind = Kind::text;
    std::string text;
    int parameter = 0, added = 0;
  };
  // Whether the string is text, %%, %i and parameters shown as a character or in
  // decimal alone; if so, its length is that of the text and of the decimals.
  bool read_shape();
  bool read_parameter(std::size_t& at, int added);

  std::string capability_;
  Padding padding_;
  bool plain_shape_ = false;
  std::size_t text_length_ = 0;  // of the text and characters
  std::vector<Piece> pieces_;
  // Of each parameter pair in range, the expansion's length + 1; 0 not yet known.
  mutable std::vector<std::uint8_t> lengths_;
};

class CursorMoves {
 public:
  explicit CursorMoves(const TerminalCapabilities& caps);

  // Appends the shortest move to `to` from `from` (none: the cursor's place is unknown;
  // `wrap_pending`: it waits past the last column, where only absolute moves and a
  // carriage return are safe).
  void append(std::string& out, std::optional<CellPosition> from, bool wrap_pending,
              CellPosition to, const CellsOnTheWay& cells) const;

  // The lengths of the moves a paint weighs against erasing.
  std::size_t cuf_length(int columns) const { return cuf_.length(columns); }

 private:
  // One part of a move: a string as it stands, repeated, a capability with its
  // parameters, or the cells on the way written again.
  struct Step {
    enum class Kind { none, repeated, parameterised, rewritten } kind = Kind::none;
    const std::string* plain = nullptr;
    const MeasuredCapability* capability = nullptr;
    int p1 = 0, p2 = 0;  // the parameters, the count of a repeat, or the rewrite's start
    std::size_t length = 0;
  };
  struct Move {
    Step steps[3];
    std::size_t length = 0;
  };

  static void consider(std::optional<Step>& best, const Step& step);
  std::optional<Step> along(const MeasuredCapability& absolute, int place,
                            const MeasuredCapability& many, const std::string& one,
                            int count) const;
  std::optional<Step> vertical(int from_row, int to_row) const;
  std::optional<Step> horizontal(int from_column, CellPosition to,
                                 const CellsOnTheWay& cells) const;
  void keep_shorter(std::optional<Move>& best,
                    std::initializer_list<std::optional<Step>> steps) const;
  void append_step(std::string& out, const Step& step, CellPosition to,
                   const CellsOnTheWay& cells) const;

  MeasuredCapability cup_, hpa_, vpa_, cud_, cuu_, cuf_, cub_;
  std::string home_, cr_, cud1_, cuu1_, cuf1_, cub1_;
};

}  // namespace quilan
