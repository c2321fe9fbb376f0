#include "emulated_terminal.h"

#include <cstdio>
#include <stdexcept>

#include "tests/support/temp_dir.h"

namespace quilan::test {

std::string EmulatedScreen::dump() const {
  std::string out;
  for (const auto& row : text) out += "|" + row + "\n";
  for (const auto& row : attrs) out += row + "\n";
  return out + cursor + "\n";
}

EmulatedScreen emulate(const std::string& bytes, TerminalSize size, const std::string& colours) {
  TempDir dir;
  dir.write("frames", bytes);
  const std::string command =
      std::string(QUILAN_PYTHON) + " " + QUILAN_SOURCE_DIR +
      "/tests/e2e/terminal_screen.py --columns " + std::to_string(size.columns) + " --rows " +
      std::to_string(size.rows) + " --colours " + colours + " '" + (dir / "frames").string() + "'";
  FILE* out = popen(command.c_str(), "r");
  if (!out) throw std::runtime_error("cannot run " + command);
  std::vector<std::string> lines;
  std::string line;
  for (int ch = std::fgetc(out); ch != EOF; ch = std::fgetc(out)) {
    if (ch != '\n') {
      line += static_cast<char>(ch);
      continue;
    }
    lines.push_back(line);
    line.clear();
  }
  if (pclose(out) != 0 || lines.size() != static_cast<std::size_t>(2 * size.rows + 1))
    throw std::runtime_error("the emulator failed: " + command);
  EmulatedScreen screen;
  for (int row = 0; row < size.rows; ++row) {
    std::string text = lines[static_cast<std::size_t>(row)];
    text.erase(text.find_last_not_of(' ') + 1);
    screen.text.push_back(text);
    screen.attrs.push_back(lines[static_cast<std::size_t>(size.rows + row)]);
  }
  screen.cursor = lines.back();
  return screen;
}

}  // namespace quilan::test
