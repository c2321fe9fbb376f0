// The bytes the frame writer sends on each terminal type it supports, under UTF-8 and in
// seven bits: QUILAN3's first complete frame, the PgDn redraw, a clock tick (the seconds'
// last digit, once the title bar's colours are set) and a pass in which nothing changed.
//     frame_bytes PRINTER_DIRECTORY LOGIN
// prints one line a terminal and encoding: "TERM ENCODING FIRST PGDN TICK UNCHANGED".
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/startup.h"
#include "platform/terminal/frame_writer.h"
#include "platform/virtual_console.h"

namespace quilan {
namespace {

constexpr const char* kTerminals[] = {
    "vt100",          "vt220",  "ansi",          "xterm-mono",
    "linux",          "screen", "tmux-256color", "rxvt-unicode-256color",
    "xterm-256color",
};
// The seconds' last digit of the title bar's clock.
constexpr int kSecondsColumn = 76, kClockRow = 2;

// The menu waits for its choice with the cursor hidden and a blinking mark of its own.
// A grid's cells are the character and attribute pairs puttext takes.
ConsoleModel model_of(const Grid& grid) {
  static_assert(sizeof(Cell) == 2);
  ConsoleModel m;
  m.puttext(1, 1, kColumns, kRows, reinterpret_cast<const std::uint8_t*>(grid.data()));
  m.set_cursor_shape(CursorShape::hidden);
  return m;
}

void print_bytes(const char* term, TextEncoding encoding, const std::vector<Grid>& screens) {
  const TerminalCapabilities caps = load_capabilities(term);
  FrameWriter writer(caps, colour_mode(caps, false), encoding);
  ConsoleModel m = model_of(screens[0]);
  const std::size_t first = writer.frame(m).size();
  ConsoleModel page = model_of(screens[1]);
  page.clear_written();
  const std::size_t pgdn = writer.frame(page).size();
  std::size_t tick = 0;
  for (const char digit : {'1', '2'}) {
    const Cell was = page.at(kSecondsColumn, kClockRow);
    const std::uint8_t cells[] = {static_cast<std::uint8_t>(digit), was.attr};
    page.puttext(kSecondsColumn, kClockRow, kSecondsColumn, kClockRow, cells);
    tick = writer.frame(page).size();
  }
  const std::size_t unchanged = writer.frame(page).size();
  std::printf("%s %s %zu %zu %zu %zu\n", term,
              encoding == TextEncoding::utf8 ? "utf8" : "seven-bit", first, pgdn, tick, unchanged);
}

}  // namespace
}  // namespace quilan

int main(int argc, char** argv) {
  using namespace quilan;
  if (argc != 3 || chdir(argv[1]) != 0) {
    std::fprintf(stderr, "usage: frame_bytes PRINTER_DIRECTORY LOGIN\n");
    return 2;
  }
  VirtualConsole console;
  console.set_env("USER", argv[2]);
  console.type_ahead("{PgDn}{Esc}");
  run_menu(console);
  // The first page, and the first screen that differs from it: the page PgDn turned to.
  const std::vector<Grid>& reads = console.screens_at_reads();
  const auto turned =
      std::find_if(reads.begin(), reads.end(), [&](const Grid& g) { return g != reads.front(); });
  if (turned == reads.end()) return 1;
  const std::vector<Grid> screens{reads.front(), *turned};
  for (const char* term : kTerminals)
    for (const TextEncoding encoding : {TextEncoding::utf8, TextEncoding::seven_bit})
      print_bytes(term, encoding, screens);
  return 0;
}
