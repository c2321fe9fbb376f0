#include "platform/terminal/frame_writer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "emulated_terminal.h"
#include "tests/support/screen_dump.h"

namespace quilan {
namespace {

using test::emulate;
using test::EmulatedScreen;

constexpr TerminalSize kConsole{kColumns, kRows};

// Stores raw cells, so that control bytes stay bytes and are not acted on.
void put_cells(ConsoleModel& m, int column, int row, const std::string& bytes, std::uint8_t attr) {
  std::string cells;
  for (char ch : bytes) cells += {ch, static_cast<char>(attr)};
  m.puttext(column, row, column + static_cast<int>(bytes.size()) - 1, row,
            reinterpret_cast<const std::uint8_t*>(cells.data()));
}

// Every attribute (rows 1 to 4) and every byte (rows 6 to 9), a frame, a title.
ConsoleModel varied_screen() {
  ConsoleModel m;
  m.reset_screen();
  for (int a = 0; a < 256; ++a)
    put_cells(m, 1 + a % kColumns, 1 + a / kColumns,
              std::string(1, static_cast<char>('A' + a % 26)), static_cast<std::uint8_t>(a));
  for (int b = 0; b < 256; ++b)
    put_cells(m, 1 + b % kColumns, 6 + b / kColumns, std::string(1, static_cast<char>(b)), 0x1E);
  put_cells(m, 3, 12, "\xc9\xcd\xcd Help Screen \xcd\xcd\xbb", 0x4F);
  m.gotoxy(5, 20);
  return m;
}

void expect_reproduced(const EmulatedScreen& shown, const ConsoleModel& m, int rows = kRows) {
  EXPECT_EQ(shown.text, test::rows_text(m.cells(), 1, rows)) << shown.dump();
  EXPECT_EQ(shown.attrs, test::rows_attrs(m.cells(), 1, rows)) << shown.dump();
}

std::string cursor_at(int column, int row, bool shown) {
  return "cursor " + std::to_string(column) + " " + std::to_string(row) +
         (shown ? " shown" : " hidden");
}

struct Terminal {
  const char* term;
  ColourMode mode;
  const char* colours;
};

void PrintTo(const Terminal& t, std::ostream* os) {
  *os << t.term;
}

class EveryColourTerminal : public ::testing::TestWithParam<Terminal> {
 protected:
  FrameWriter writer{load_capabilities(GetParam().term), GetParam().mode};
  std::string colours = GetParam().colours;
};

TEST_P(EveryColourTerminal, TheFirstFrameShowsEveryCellCharacterAndColour) {
  ConsoleModel m = varied_screen();
  const EmulatedScreen shown = emulate(writer.frame(m), kConsole, colours);
  expect_reproduced(shown, m);
  EXPECT_EQ(shown.cursor, cursor_at(5, 20, true));
  // The control bytes show their glyphs: Tab, Esc and 0x7F; byte 0 is a blank.
  EXPECT_EQ(shown.text[5].substr(0, 1), " ");
  EXPECT_NE(shown.text[5].find("\u25cb"), std::string::npos) << shown.text[5];
  EXPECT_NE(shown.text[5].find("\u2190"), std::string::npos) << shown.text[5];
  EXPECT_NE(shown.text[6].find("\u2302"), std::string::npos) << shown.text[6];
}

TEST_P(EveryColourTerminal, LaterFramesSendOnlyWhatChanged) {
  ConsoleModel m = varied_screen();
  std::string bytes = writer.frame(m);
  EXPECT_EQ(writer.frame(m), "") << "nothing changed";
  // As a clock pass rewrites the time: one cell changes, the next is written unchanged.
  const Cell same = m.at(70, 2);
  put_cells(m, 69, 2, "5", 0x71);
  put_cells(m, 70, 2, std::string(1, static_cast<char>(same.ch)), same.attr);
  const std::string clock_pass = writer.frame(m);
  bytes += clock_pass;
  const EmulatedScreen alone = emulate(clock_pass, kConsole, colours);
  EXPECT_EQ(alone.text[1], std::string(68, ' ') + "5") << "the changed cell and no other";

  put_cells(m, 10, 15, "Invalid choice.  Please try again.", 0x31);
  m.gotoxy(26, 18);
  m.set_cursor_shape(CursorShape::hidden);
  bytes += writer.frame(m);
  put_cells(m, 10, 15, std::string(34, ' '), 0x1E);
  m.set_cursor_shape(CursorShape::normal);
  bytes += writer.frame(m);
  const EmulatedScreen shown = emulate(bytes, kConsole, colours);
  expect_reproduced(shown, m);
  EXPECT_EQ(shown.cursor, cursor_at(26, 18, true));
}

TEST_P(EveryColourTerminal, AfterACommandTheCellsWrittenSinceAreSentAndNoOthers) {
  ConsoleModel m = varied_screen();
  std::string bytes = writer.frame(m);
  writer.command_ran();
  bytes += "\x1b[1;1H\x1b[mstatus output\r\nsecond line";  // what the command printed
  const Grid before = m.cells();
  put_cells(m, 3, 23, "Hit any key to continue.", 0x1E);
  put_cells(m, 1, 1, std::string(1, static_cast<char>(before[0].ch)), before[0].attr);
  bytes += writer.frame(m);
  EmulatedScreen shown = emulate(bytes, kConsole, colours);
  EXPECT_EQ(shown.text[0].substr(0, 13), "Atatus output") << "cell 1 rewritten, unchanged";
  EXPECT_EQ(shown.text[1].substr(0, 11), "second line");
  EXPECT_EQ(shown.text[22], test::rows_text(m.cells(), 23, 23)[0]);
  EXPECT_EQ(shown.text[5], test::rows_text(m.cells(), 6, 6)[0]) << "left as it was";

  // The screen put back: every cell written, every cell sent.
  std::vector<std::uint8_t> saved;
  for (const Cell& cell : before) saved.insert(saved.end(), {cell.ch, cell.attr});
  m.puttext(1, 1, kColumns, kRows, saved.data());
  shown = emulate(bytes + writer.frame(m), kConsole, colours);
  expect_reproduced(shown, m);
}

INSTANTIATE_TEST_SUITE_P(Terminals, EveryColourTerminal,
                         ::testing::Values(Terminal{"xterm-256color", ColourMode::sixteen, "16"},
                                           Terminal{"tmux-256color", ColourMode::sixteen, "16"},
                                           Terminal{"screen", ColourMode::eight, "8"},
                                           Terminal{"linux", ColourMode::eight, "8"}),
                         [](const auto& info) {
                           std::string name = info.param.term;
                           for (char& ch : name)
                             if (ch == '-') ch = '_';
                           return name;
                         });

TEST(ColourModes, FollowTheTerminalAndNoColor) {
  EXPECT_EQ(colour_mode(load_capabilities("xterm-256color"), false), ColourMode::sixteen);
  EXPECT_EQ(colour_mode(load_capabilities("linux"), false), ColourMode::eight);
  EXPECT_EQ(colour_mode(load_capabilities("xterm-mono"), false), ColourMode::mono);
  EXPECT_EQ(colour_mode(load_capabilities("xterm-256color"), true), ColourMode::mono);
}

TEST(Monochrome, EveryTextStandsOutByReverseBoldAndBlink) {
  struct Shown {
    std::uint8_t attr;
    const char* renditions;
  };
  // Neighbours differ, so that each pair of cells is a run of its own.
  const Shown kTable[] = {
      {0x07, "-"},  {0x1E, "B"}, {0x31, "R"}, {0x4F, "B"},  {0x71, "R"},
      {0xCF, "BK"}, {0x1F, "B"}, {0x70, "R"}, {0x3F, "RB"},
  };
  // xterm-mono has no blink; the entry of a colour terminal has all three.
  for (const char* term : {"xterm-256color"}) {
    ConsoleModel m;
    for (const Shown& s : kTable) put_cells(m, 1 + 2 * (&s - kTable), 1, "xy", s.attr);
    FrameWriter writer(load_capabilities(term), ColourMode::mono);
    const EmulatedScreen shown = emulate(writer.frame(m), kConsole, "mono");
    std::string expected;
    for (const Shown& s : kTable) {
      const int at = 1 + 2 * static_cast<int>(&s - kTable);
      expected += std::to_string(at) + "-" + std::to_string(at + 1) + ":" + s.renditions + " ";
    }
    EXPECT_EQ(shown.attrs[0], expected + "19-80:-") << term;
    EXPECT_EQ(shown.text[0], "xyxyxyxyxyxyxyxyxy") << term;
  }
}

TEST(ShortTerminal, ShowsRows1To24AndHidesACursorOnRow25) {
  FrameWriter writer(load_capabilities("xterm-256color"), ColourMode::sixteen);
  writer.resize({80, 24});
  ConsoleModel m = varied_screen();
  put_cells(m, 1, 25, "row 25", 0x4F);
  m.gotoxy(1, 25);
  const EmulatedScreen shown = emulate(writer.frame(m), {80, 24}, "16");
  expect_reproduced(shown, m, 24);
  EXPECT_EQ(shown.cursor.substr(shown.cursor.size() - 6), "hidden");
}

TEST(BottomRightCell, IsLeftAloneWhereWritingItWouldScroll) {
  for (const bool delayed_wrap : {true, false}) {
    TerminalCapabilities caps = load_capabilities("xterm-256color");
    caps.am = true;
    caps.xenl = delayed_wrap;
    FrameWriter writer(caps, ColourMode::sixteen);
    ConsoleModel m;
    put_cells(m, 79, 25, "YZ", 0x1E);
    const EmulatedScreen shown = emulate(writer.frame(m), kConsole, "16");
    EXPECT_EQ(shown.text[24], std::string(78, ' ') + (delayed_wrap ? "YZ" : "Y"));
  }
}

}  // namespace
}  // namespace quilan
