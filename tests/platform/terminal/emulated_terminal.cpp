/*
 * Runs byte streams through an external terminal emulator and turns its printed report into
 * screens that tests can compare. emulate_each writes the streams to temporary files, builds one
 * command for them all, and cuts the output into equal blocks, one per stream; both emulate
 * overloads go through it. For the other side of a comparison, expected_attrs derives attribute
 * runs from a grid, using label to spell cells as the emulator script does. A failed or short run
 * throws, so it cannot pass for an empty screen.
 */
#include "emulated_terminal.h"

#include <cstdio>
#include <stdexcept>

#include "tests/support/temp_dir.h"

namespace quilan::test {
namespace {

std::string command_for(const EmulatedTerminal& t, const std::vector<std::string>& files) {
  std::string command = std::string(QUILAN_PYTHON) + " " + QUILAN_SOURCE_DIR +
                        "/tests/e2e/terminal_screen.py --columns " +
                        std::to_string(t.size.columns) + " --rows " + std::to_string(t.size.rows) +
                        " --colours " + t.colours + (t.bce ? "" : " --no-bce") +
                        (t.seven_bit ? " --seven-bit" : "");
  // The quotes keep a path with spaces as one argument in the shell that popen starts.
  for (const std::string& file : files) command += " '" + file + "'";
  return command;
}

std::vector<std::string> output_lines(const std::string& command) {
  FILE* out = popen(command.c_str(), "r");
  if (!out) throw std::runtime_error("cannot run " + command);
  std::vector<std::string> lines;
  std::string line;
  for (int ch = std::fgetc(out); ch != EOF; ch = std::fgetc(out)) {
    if (ch != '\n') {
      line += static_cast<char>(ch);
      continue;
    }
    // A line counts once its newline arrives; text after the last newline is dropped.
    lines.push_back(line);
    line.clear();
  }
  // The exit status is known only after the output has been read to its end, so failure is
  // reported here.
  if (pclose(out) != 0) throw std::runtime_error("the emulator failed: " + command);
  return lines;
}

// A blank's label and a cell's, as terminal_screen.py prints them.
std::string label(const Cell& cell, const EmulatedTerminal& t) {
  const bool blank = cell.ch == ' ' || cell.ch == 0 || (t.seven_bit && cell.ch == 0xFF);
  // Without blink the top bit is dropped, so 0xCF is labelled like 0x4F.
  const int attr = t.blink ? cell.attr : cell.attr & 0x7F;
  char text[8];
  if (t.colours != "mono") {
    // A blank shows no foreground, so its label holds just the three background bits: 0x1E gives
    // "_1", where a letter gives "1E".
    if (blank) std::snprintf(text, sizeof text, "_%X", (attr >> 4) & 7);
    if (!blank) std::snprintf(text, sizeof text, "%02X", attr);
    return text;
  }
  const TerminalStyle s = style_of(static_cast<std::uint8_t>(attr), ColourMode::mono);
  // Bold and blink cannot be seen on a blank, so only reverse counts.
  if (blank) return s.reverse ? "R_" : "-";
  const std::string flags =
      std::string(s.reverse ? "R" : "") + (s.bold ? "B" : "") + (s.blink ? "K" : "");
  return flags.empty() ? "-" : flags;
}

}  // namespace

std::string EmulatedScreen::dump() const {
  std::string out;
  for (const auto& row : text) out += "|" + row + "\n";
  for (const auto& row : attrs) out += row + "\n";
  return out + cursor + "\n";
}

std::vector<EmulatedScreen> emulate_each(const std::vector<std::string>& streams,
                                         const EmulatedTerminal& terminal) {
  // Must outlive the command, which reads the stream files in this directory.
  TempDir dir;
  std::vector<std::string> files;
  for (std::size_t i = 0; i < streams.size(); ++i) {
    const std::string name = "frames" + std::to_string(i);
    dir.write(name, streams[i]);
    files.push_back((dir / name).string());
  }
  const std::string command = command_for(terminal, files);
  const std::vector<std::string> lines = output_lines(command);
  // Per screen come the text rows, as many attribute rows, then the cursor line: 51 lines for 25
  // rows.
  const auto per_screen = static_cast<std::size_t>(2 * terminal.size.rows + 1);
  if (lines.size() != per_screen * streams.size())
    throw std::runtime_error("the emulator printed too little: " + command);
  std::vector<EmulatedScreen> screens;
  for (std::size_t at = 0; at < lines.size(); at += per_screen) {
    EmulatedScreen screen;
    for (int row = 0; row < terminal.size.rows; ++row) {
      std::string text = lines[at + static_cast<std::size_t>(row)];
      // On a row of spaces the search returns npos, and npos + 1 wraps to 0, so the whole row is
      // erased.
      text.erase(text.find_last_not_of(' ') + 1);
      screen.text.push_back(text);
      screen.attrs.push_back(lines[at + static_cast<std::size_t>(terminal.size.rows + row)]);
    }
    screen.cursor = lines[at + per_screen - 1];
    screens.push_back(std::move(screen));
  }
  return screens;
}

EmulatedScreen emulate(const std::string& bytes, const EmulatedTerminal& terminal) {
  return emulate_each({bytes}, terminal).front();
}

EmulatedScreen emulate(const std::string& bytes, TerminalSize size, const std::string& colours) {
  return emulate(bytes, EmulatedTerminal{size, colours});
}

std::vector<std::string> expected_attrs(const Grid& grid, int first, int last,
                                        const EmulatedTerminal& terminal) {
  const auto label_at = [&](int column, int row) {
    // Such a cell has no label derived from the grid; the emulator's own blank is expected
    // instead.
    const bool unwritten = terminal.bottom_right_unwritten && column == kColumns && row == kRows;
    return unwritten ? std::string(terminal.colours == "mono" ? "-" : "_?")
                     : label(grid[ConsoleModel::index(column, row)], terminal);
  };
  std::vector<std::string> rows;
  for (int row = first; row <= last; ++row) {
    std::string runs;
    int start = 1;
    // Goes one past the last column so that the final run is closed too. If columns 1 to 4 share a
    // label and 5 differs, "1-4:" is written at column 5 and a new run starts there.
    for (int column = 2; column <= kColumns + 1; ++column) {
      const std::string at_start = label_at(start, row);
      if (column <= kColumns && label_at(column, row) == at_start) continue;
      if (!runs.empty()) runs += ' ';
      runs += std::to_string(start) + "-" + std::to_string(column - 1) + ":" + at_start;
      start = column;
    }
    rows.push_back(runs);
  }
  return rows;
}

void put_cells(ConsoleModel& m, int column, int row, const std::string& bytes, std::uint8_t attr) {
  std::string cells;
  // Interleaves character and attribute, the layout puttext reads. The braces append exactly two
  // chars, so a zero byte is stored like any other.
  for (char ch : bytes) cells += {ch, static_cast<char>(attr)};
  // The rectangle is one row high and as wide as the text: three bytes at column 5 span 5 to 7.
  // The text must therefore not be empty.
  m.puttext(column, row, column + static_cast<int>(bytes.size()) - 1, row,
            reinterpret_cast<const std::uint8_t*>(cells.data()));
}

}  // namespace quilan::test
