// Prints QUILAN3's first screen as the console model holds it, for the bench's least
// stream: one line a cell in row order, "ATTRIBUTE GLYPH", the attribute in hex and the
// glyph as its UTF-8 bytes in hex.
//     screen_cells PRINTER_DIRECTORY LOGIN
#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/startup.h"
#include "platform/cp437.h"
#include "platform/utf8.h"
#include "platform/virtual_console.h"

namespace {

// Well after the first page is drawn and waits for a key.
constexpr unsigned long kSettledMs = 400;

void print_cell(const quilan::Cell& cell) {
  std::string glyph;
  quilan::append_utf8(glyph, quilan::cp437_glyph(cell.ch));
  std::printf("%02X ", cell.attr);
  for (const char byte : glyph) std::printf("%02X", static_cast<unsigned char>(byte));
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || chdir(argv[1]) != 0) {
    std::fprintf(stderr, "usage: screen_cells PRINTER_DIRECTORY LOGIN\n");
    return 2;
  }
  quilan::VirtualConsole console;
  console.set_env("USER", argv[2]);
  console.snapshot_at(kSettledMs);
  console.arrive_at(kSettledMs + 100, "{Esc}");
  quilan::run_menu(console);
  if (console.snapshots().empty()) return 1;
  const quilan::Snapshot& first = console.snapshots().front();
  for (const quilan::Cell& cell : first.cells) print_cell(cell);
  return 0;
}
