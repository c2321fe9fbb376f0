/*
 * Tests FrameWriter by round trip: a ConsoleModel is filled, frame() turns it into bytes for one
 * terminal, and an emulated terminal plays those bytes back so that its text, attributes and
 * cursor can be compared with the model. The writer sends only differences from what it sent
 * before, so the bytes of successive frames must be joined in order before they are emulated. One
 * parameterised fixture pairs nine terminals with two encodings, and another takes four colour
 * terminals through longer sequences of frames. Separate tests cover screens smaller and larger
 * than the console and the bottom-right cell.
 */
#include "platform/terminal/frame_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <random>
#include <vector>

#include "app/startup.h"
#include "emulated_terminal.h"
#include "platform/virtual_console.h"
#include "tests/support/screen_dump.h"

namespace quilan {
namespace {

using test::emulate;
using test::EmulatedScreen;
using test::EmulatedTerminal;
using test::put_cells;

constexpr TerminalSize kConsole{kColumns, kRows};

// Every attribute (rows 1 to 4) and every byte (rows 6 to 9), a frame, a title.
ConsoleModel varied_screen() {
  ConsoleModel m;
  m.reset_screen();
  // With 80 columns the 256 attributes fill rows 1 to 3 and 16 cells of row 4: attribute 255 lands
  // in column 16 of row 4. The letters run through A to Z so that neighbouring cells differ in
  // character as well as in colour.
  for (int a = 0; a < 256; ++a)
    put_cells(m, 1 + a % kColumns, 1 + a / kColumns,
              std::string(1, static_cast<char>('A' + a % 26)), static_cast<std::uint8_t>(a));
  // Byte b lands in column 1 + b % 80 of row 6 + b / 80, so Esc (27) is in row 6, column 28, and
  // 0x7F (127) in row 7, column 48. Later tests look for the glyphs in those rows.
  for (int b = 0; b < 256; ++b)
    put_cells(m, 1 + b % kColumns, 6 + b / kColumns, std::string(1, static_cast<char>(b)), 0x1E);
  put_cells(m, 3, 12, "\xc9\xcd\xcd Help Screen \xcd\xcd\xbb", 0x4F);
  m.gotoxy(5, 20);
  return m;
}

// The menu's real screens: the first page of the login with 60 queues and the second,
// after PgDn.
const std::vector<Grid>& real_screens() {
  // A function-local static runs the menu once per process, on first use; later callers get the
  // same two grids by reference.
  static const std::vector<Grid> screens = [] {
    const std::string examples = std::string(QUILAN_SOURCE_DIR) + "/examples";
    const std::string here = std::filesystem::current_path();
    // The working directory belongs to the whole process, so it is put back after the menu has
    // run; otherwise later tests would start in the examples directory.
    if (chdir(examples.c_str()) != 0) throw std::runtime_error("no " + examples);
    VirtualConsole vc;
    vc.set_env("USER", "ADMIN");
    vc.type_ahead("{PgDn}{Esc}");
    run_menu(vc);
    if (chdir(here.c_str()) != 0) throw std::runtime_error("cannot return to " + here);
    const std::vector<Grid>& reads = vc.screens_at_reads();
    // The menu may read several times before the page turns, so the second page is taken as the
    // first screen at a read that differs from the opening one. If there is none, the throw below
    // keeps end() from being dereferenced.
    const auto turned =
        std::find_if(reads.begin(), reads.end(), [&](const Grid& g) { return g != reads.front(); });
    if (turned == reads.end()) throw std::runtime_error("PgDn turned no page");
    return std::vector<Grid>{reads.front(), *turned};
  }();
  return screens;
}

// Flattens the grid to character and attribute pairs, 4000 bytes for 80 by 25, and writes them in
// one puttext call. Every cell of the result therefore counts as written, which is why callers
// that want only a comparison with the previous frame call clear_written() afterwards.
ConsoleModel model_of(const Grid& grid) {
  ConsoleModel m;
  std::vector<std::uint8_t> bytes;
  for (const Cell& cell : grid) bytes.insert(bytes.end(), {cell.ch, cell.attr});
  m.puttext(1, 1, kColumns, kRows, bytes.data());
  m.set_cursor_shape(CursorShape::hidden);
  return m;
}

// Builds the cursor text that EmulatedScreen reports, for example "cursor 5 20 shown", with the
// column before the row, both counted from 1.
std::string cursor_at(int column, int row, bool shown) {
  return "cursor " + std::to_string(column) + " " + std::to_string(row) +
         (shown ? " shown" : " hidden");
}

// One terminal under test. The mode goes to the FrameWriter and the colours string to the
// emulator, so the two must describe the same palette or the expected attributes will not match.
struct Terminal {
  const char* term;
  ColourMode mode;
  const char* colours;
  bool line_drawing;  // its alternate character set has the lines, in seven bits
};

void PrintTo(const Terminal& t, std::ostream* os) {
  *os << t.term;
}

const Terminal kTerminals[] = {
    {"vt100", ColourMode::mono, "mono", true},
    {"vt220", ColourMode::mono, "mono", true},
    {"ansi", ColourMode::eight, "8", false},
    {"xterm-mono", ColourMode::mono, "mono", true},
    {"linux", ColourMode::eight, "8", true},
    {"screen", ColourMode::eight, "8", true},
    {"tmux-256color", ColourMode::sixteen, "16", true},
    {"rxvt-unicode-256color", ColourMode::sixteen, "16", true},
    {"xterm-256color", ColourMode::sixteen, "16", true},
};

// The single-line glyph the alternate set shows for each box byte from 0xB3 to 0xDA (each
// three bytes of UTF-8).
constexpr const char* kSingleLines = "│┤┤┤┐┐┤│┐┘┘┘┐└┴┬├─┼├├└┌┴┬├─┼┴┴┬┬└└┌┌┼┼┘┌";

// What a seven-bit terminal shows for the text and box bytes that the random screens use.
std::string seven_bit_text(const Grid& grid, int row, bool line_drawing) {
  std::string text;
  for (int column = 1; column <= kColumns; ++column) {
    // The random screens use no byte above 0x7F other than 0x82 and box bytes within 0xB3 to 0xDA,
    // so this range test is enough. A new character in ScreenMaker outside those needs a case
    // here.
    const std::uint8_t ch = grid[ConsoleModel::index(column, row)].ch;
    if (ch < 0xB3 || ch > 0xDA) {
      text += ch == 0x82 ? 'e' : static_cast<char>(ch);  // é without its accent
      continue;
    }
    // Byte 0xCD is entry 26, so its three bytes start at offset 78 and give the horizontal line.
    // Where the terminal has no line drawing, that becomes a minus, a vertical line becomes a bar,
    // and each corner or junction a plus.
    const std::string glyph = std::string(kSingleLines).substr(3 * (ch - 0xB3), 3);
    text += line_drawing ? glyph : glyph == "│" ? "|" : glyph == "─" ? "-" : "+";
  }
  // Trailing blanks are dropped to match the emulator's rows. For a row of blanks only,
  // find_last_not_of returns npos, npos + 1 wraps to 0, and the whole string is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Members are initialised in the order they are declared, and emulated reads terminal, caps and
// encoding, so it has to stay after them.
class EveryTerminal : public ::testing::TestWithParam<std::tuple<Terminal, TextEncoding>> {
 protected:
  const Terminal& terminal = std::get<0>(GetParam());
  const TextEncoding encoding = std::get<1>(GetParam());
  const TerminalCapabilities caps = load_capabilities(terminal.term);
  // The last argument is true where the cursor wraps at the right margin at once (am without
  // xenl). There a character in the bottom-right cell would scroll the screen, and expected_text
  // allows for that cell to stay unwritten.
  const EmulatedTerminal emulated{kConsole,
                                  terminal.colours,
                                  caps.bce,
                                  encoding == TextEncoding::seven_bit,
                                  !caps.blink.empty(),
                                  caps.am && !caps.xenl};

  // Returns a new writer that has sent nothing yet, so its first frame has to draw the whole
  // screen.
  FrameWriter writer() const { return FrameWriter(caps, terminal.mode, encoding); }

  std::vector<std::string> expected_text(const Grid& grid) const {
    Grid shown = grid;
    // Only this copy is changed: the last cell is expected as a blank, while the caller's grid
    // still holds the real one.
    if (emulated.bottom_right_unwritten) shown.back() = Cell{' ', 0x07};
    if (!emulated.seven_bit) return test::rows_text(shown, 1, kRows);
    std::vector<std::string> rows;
    for (int row = 1; row <= kRows; ++row)
      rows.push_back(seven_bit_text(shown, row, terminal.line_drawing));
    return rows;
  }

  void expect_shows(const EmulatedScreen& shown, const Grid& grid, const std::string& what) {
    EXPECT_EQ(shown.text, expected_text(grid)) << what << "\n" << shown.dump();
    EXPECT_EQ(shown.attrs, test::expected_attrs(grid, 1, kRows, emulated))
        << what << "\n"
        << shown.dump() << test::dump(grid);
  }
};

// GoogleTest accepts only letters, digits and underscores in these names, so "tmux-256color"
// becomes "tmux_256color_utf8". The suffix keeps the two encodings of one terminal apart, as names
// must be unique.
std::string name_of(const ::testing::TestParamInfo<std::tuple<Terminal, TextEncoding>>& info) {
  std::string name = std::get<0>(info.param).term;
  for (char& ch : name)
    if (ch == '-') ch = '_';
  return name + (std::get<1>(info.param) == TextEncoding::utf8 ? "_utf8" : "_seven_bit");
}

// Old and new screens as the menu makes them: runs of blanks, of one character and of
// text in a few attributes, and windows drawn over them; the new one is the old one
// partly redrawn.
class ScreenMaker {
 public:
  // The same seed gives the same screens on each run with the same standard library, so a failure
  // reported as "seed 5" can be repeated.
  explicit ScreenMaker(unsigned seed) : random_(seed) {}

  Grid screen() {
    Grid grid;
    grid.fill(Cell{' ', pick_attr()});
    redraw(grid, 12);
    return grid;
  }

  // Draws horizontal strips straight into the grid, and a later strip may cover an earlier one.
  // The length is limited to what is left of the row: from column 80 it can only be 1, so no strip
  // runs on into the next row.
  void redraw(Grid& grid, int pieces) {
    for (int p = 0; p < pieces; ++p) {
      const int row = between(1, kRows), column = between(1, kColumns);
      const int length = between(1, kColumns - column + 1);
      const std::uint8_t attr = pick_attr();
      const int kind = between(0, 3);
      for (int c = column; c < column + length; ++c) {
        // Kind 3 alternates an equals sign in odd columns with a blank in even ones, which gives
        // runs of length one. The '\xcd' literal may be negative as a char, but conversion to
        // eight unsigned bits gives 0xCD again.
        const std::uint8_t ch = kind == 0   ? ' '
                                : kind == 1 ? '\xcd'
                                : kind == 2 ? pick_char()
                                            : static_cast<std::uint8_t>(c % 2 ? '=' : ' ');
        grid[ConsoleModel::index(c, row)] = Cell{ch, attr};
      }
    }
  }

 private:
  // Both ends are included, so callers that index an array pass its size minus one.
  int between(int low, int high) { return std::uniform_int_distribution<>(low, high)(random_); }
  std::uint8_t pick_attr() {
    static constexpr std::uint8_t kAttrs[] = {0x07, 0x1E, 0x1F, 0x71, 0x4F, 0xCF, 0x31, 0x70};
    return kAttrs[between(0, std::size(kAttrs) - 1)];
  }
  std::uint8_t pick_char() {
    static constexpr std::string_view kChars = "abcXYZ019 .:()\x82\xb3\xba\xc9\xbb\xc8\xbc\xc4\xc5";
    return static_cast<std::uint8_t>(kChars[between(0, kChars.size() - 1)]);
  }
  std::mt19937 random_;
};

TEST_P(EveryTerminal, RandomScreensAndTheirRedrawsShowEveryCell) {
  std::vector<std::string> streams;
  std::vector<Grid> expected;
  for (unsigned seed = 1; seed <= 14; ++seed) {
    ScreenMaker maker(seed);
    const Grid old_grid = maker.screen();
    Grid new_grid = old_grid;
    // The number of strips goes through 4, 7, 10 and 1 as the seed rises from 1, so both small and
    // large changes are covered.
    maker.redraw(new_grid, static_cast<int>(seed % 4) * 3 + 1);
    // The lower part of the screen cleared, from the middle of a row, as a window closes.
    if (seed > 12)
      std::fill(new_grid.begin() + ConsoleModel::index(30, 12), new_grid.end(),
                Cell{' ', static_cast<std::uint8_t>(seed == 13 ? 0x1E : 0x07)});
    FrameWriter w = writer();
    ConsoleModel m = model_of(old_grid);
    std::string bytes = w.frame(m);
    ConsoleModel next = model_of(new_grid);
    // Filling next marked all its cells as written. With that record cleared, the writer has to
    // find the changed cells by comparing them with what it last sent.
    next.clear_written();
    bytes += w.frame(next);
    EXPECT_EQ(w.frame(next), "") << "nothing changed";
    streams.push_back(bytes);
    expected.push_back(new_grid);
  }
  // Each seed's two frames form one stream, and all streams are emulated in a single call. Results
  // come back in the same order, so entry i belongs to seed i + 1.
  const auto shown = test::emulate_each(streams, emulated);
  for (std::size_t i = 0; i < shown.size(); ++i)
    expect_shows(shown[i], expected[i], "seed " + std::to_string(i + 1));
}

TEST_P(EveryTerminal, TheMenusScreensAndItsPageTurnShowEveryCell) {
  const std::vector<Grid>& screens = real_screens();
  FrameWriter w = writer();
  ConsoleModel first = model_of(screens[0]);
  const std::string first_frame = w.frame(first);
  ConsoleModel second = model_of(screens[1]);
  second.clear_written();
  // Each stream is played on a screen of its own, so the second one repeats the first frame before
  // adding the page turn. Alone, the second frame would hold only the differences.
  const auto shown = test::emulate_each({first_frame, first_frame + w.frame(second)}, emulated);
  expect_shows(shown[0], screens[0], "first page");
  expect_shows(shown[1], screens[1], "after PgDn");
}

TEST_P(EveryTerminal, SendsNoPaddingMarksAndInSevenBitsNoByteAbove127) {
  ConsoleModel m = varied_screen();
  FrameWriter w = writer();
  const std::string bytes = w.frame(m);
  // Terminfo strings may hold delays written as "$<5>". They are instructions to the sender, and
  // sent as they stand they would show up as text.
  EXPECT_EQ(bytes.find("$<"), std::string::npos);
  if (!emulated.seven_bit) return;
  for (const char ch : bytes) ASSERT_LT(static_cast<unsigned char>(ch), 0x80) << bytes;
  // Every byte shows as a character of its own: none reaches the terminal as control.
  const EmulatedScreen shown = emulate(bytes, emulated);
  // Rows 6 to 8 hold bytes 0 to 239, 80 to a row. Row 9 has only the last 16 and then blanks that
  // are trimmed, so it cannot be counted this way.
  for (int row = 6; row <= 8; ++row) {
    const std::string& text = shown.text[row - 1];
    // Continuation bytes of UTF-8 have 10 as their top bits; skipping them counts characters,
    // since line-drawing glyphs take three bytes each in the emulator's text.
    EXPECT_EQ(std::count_if(text.begin(), text.end(), [](char ch) { return (ch & 0xC0) != 0x80; }),
              kColumns)
        << shown.dump();
  }
}

INSTANTIATE_TEST_SUITE_P(Terminals, EveryTerminal,
                         ::testing::Combine(::testing::ValuesIn(kTerminals),
                                            ::testing::Values(TextEncoding::utf8,
                                                              TextEncoding::seven_bit)),
                         name_of);

class EveryColourTerminal : public ::testing::TestWithParam<Terminal> {
 protected:
  // The writer belongs to the fixture, so one test's frames build on each other while each new
  // test starts with a fresh one.
  FrameWriter writer{load_capabilities(GetParam().term), GetParam().mode};
  EmulatedTerminal emulated{kConsole, GetParam().colours, load_capabilities(GetParam().term).bce};

  void expect_reproduced(const EmulatedScreen& shown, const ConsoleModel& m) {
    EXPECT_EQ(shown.text, test::rows_text(m.cells(), 1, kRows)) << shown.dump();
    EXPECT_EQ(shown.attrs, test::expected_attrs(m.cells(), 1, kRows, emulated)) << shown.dump();
  }
};

TEST_P(EveryColourTerminal, TheFirstFrameShowsEveryCellCharacterAndColour) {
  ConsoleModel m = varied_screen();
  const EmulatedScreen shown = emulate(writer.frame(m), emulated);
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
  // Played on an empty screen, the update shows exactly which cells it touches: 68 blanks and then
  // the 5 in column 69. Had column 70 been sent too, its character would follow.
  const EmulatedScreen alone = emulate(clock_pass, emulated);
  EXPECT_EQ(alone.text[1], std::string(68, ' ') + "5") << "the changed cell and no other";

  put_cells(m, 10, 15, "Invalid choice.  Please try again.", 0x31);
  m.gotoxy(26, 18);
  m.set_cursor_shape(CursorShape::hidden);
  bytes += writer.frame(m);
  // The message is 34 characters long, so as many blanks cover it exactly. The cursor was moved
  // before it was hidden, and once shown again it must stand at that same place.
  put_cells(m, 10, 15, std::string(34, ' '), 0x1E);
  m.set_cursor_shape(CursorShape::normal);
  bytes += writer.frame(m);
  const EmulatedScreen shown = emulate(bytes, emulated);
  expect_reproduced(shown, m);
  EXPECT_EQ(shown.cursor, cursor_at(26, 18, true));
}

TEST_P(EveryColourTerminal, AClockDigitCostsAtMostAMoveAndTheDigit) {
  ConsoleModel m = model_of(real_screens()[0]);
  std::string bytes = writer.frame(m);
  // cup counts rows and columns from 0, so 1 and 74 address row 2, column 75, the cell written
  // below.
  const std::string move = expand(writer.capabilities(), writer.capabilities().cup, 1, 74);
  // The first tick sets the title bar's colours; the next needs them no more.
  for (const char* digit : {"1", "2", "3"}) {
    put_cells(m, 75, 2, digit, m.at(75, 2).attr);
    const std::string pass = writer.frame(m);
    if (*digit != '1') {
      EXPECT_LE(pass.size(), move.size() + 1) << pass;
    }
    bytes += pass;
    EXPECT_EQ(emulate(bytes, emulated).text[1], test::rows_text(m.cells(), 2, 2)[0]);
  }
}

TEST_P(EveryColourTerminal, AfterACommandTheCellsWrittenSinceAreSentAndNoOthers) {
  ConsoleModel m = varied_screen();
  std::string bytes = writer.frame(m);
  writer.command_ran();
  // These bytes bypass the writer, which now cannot know what the terminal shows. It may send only
  // cells written after command_ran(), even if they equal the old ones.
  bytes += "\x1b[1;1H\x1b[mstatus output\r\nsecond line";  // what the command printed
  const Grid before = m.cells();
  put_cells(m, 3, 23, "Hit any key to continue.", 0x1E);
  // Cell 1 is rewritten with its own A and must still be sent: it replaces the s of "status",
  // which gives "Atatus output".
  put_cells(m, 1, 1, std::string(1, static_cast<char>(before[0].ch)), before[0].attr);
  bytes += writer.frame(m);
  EmulatedScreen shown = emulate(bytes, emulated);
  EXPECT_EQ(shown.text[0].substr(0, 13), "Atatus output") << "cell 1 rewritten, unchanged";
  EXPECT_EQ(shown.text[1].substr(0, 11), "second line");
  EXPECT_EQ(shown.text[22], test::rows_text(m.cells(), 23, 23)[0]);
  EXPECT_EQ(shown.text[5], test::rows_text(m.cells(), 6, 6)[0]) << "left as it was";

  // The screen put back: every cell written, every cell sent.
  std::vector<std::uint8_t> saved;
  for (const Cell& cell : before) saved.insert(saved.end(), {cell.ch, cell.attr});
  // The copy was taken before the key prompt was written, so this both removes the prompt and
  // marks each cell as written. The next frame must then cover the command's output as well.
  m.puttext(1, 1, kColumns, kRows, saved.data());
  shown = emulate(bytes + writer.frame(m), emulated);
  expect_reproduced(shown, m);
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, EveryColourTerminal,
    ::testing::Values(Terminal{"xterm-256color", ColourMode::sixteen, "16", true},
                      Terminal{"tmux-256color", ColourMode::sixteen, "16", true},
                      Terminal{"screen", ColourMode::eight, "8", true},
                      Terminal{"linux", ColourMode::eight, "8", true}),
    [](const auto& info) {
      std::string name = info.param.term;
      for (char& ch : name)
        if (ch == '-') ch = '_';
      return name;
    });

TEST(ShortTerminal, ShowsRows1To24AndHidesACursorOnRow25) {
  FrameWriter writer(load_capabilities("xterm-256color"), ColourMode::sixteen);
  // The size is set before the first frame; row 25 of the model then has no place on the terminal,
  // and its text must not be sent or scroll the other rows.
  writer.resize({80, 24});
  ConsoleModel m = varied_screen();
  put_cells(m, 1, 25, "row 25", 0x4F);
  m.gotoxy(1, 25);
  const EmulatedTerminal emulated{{80, 24}, "16"};
  const EmulatedScreen shown = emulate(writer.frame(m), emulated);
  EXPECT_EQ(shown.text, test::rows_text(m.cells(), 1, 24)) << shown.dump();
  EXPECT_EQ(shown.attrs, test::expected_attrs(m.cells(), 1, 24, emulated)) << shown.dump();
  // The last six characters are the word "hidden". The position is left unchecked, since row 25
  // does not exist on this screen.
  EXPECT_EQ(shown.cursor.substr(shown.cursor.size() - 6), "hidden");
}

TEST(LargerTerminal, KeepsItsOwnBlankAroundTheConsole) {
  FrameWriter writer(load_capabilities("xterm-256color"), ColourMode::sixteen);
  writer.resize({100, 30});
  ConsoleModel m = model_of(real_screens()[0]);
  // The stray text stands for what was on the terminal earlier; the first frame has to clear it,
  // including outside the 80 by 25 area.
  const EmulatedScreen shown = emulate("garbage\r\n" + writer.frame(m), {100, 30}, "16");
  for (int row = 1; row <= kRows; ++row)
    EXPECT_EQ(shown.attrs[row - 1].substr(shown.attrs[row - 1].rfind(' ') + 1), "81-100:_?")
        << shown.dump();
  // Index 27 is row 28, below the console, where a single run must cover all 100 columns.
  EXPECT_EQ(shown.attrs[27], "1-100:_?");
  EXPECT_EQ(shown.text[0].substr(0, 3), "\u2554") << shown.dump();
}

TEST(BottomRightCell, IsLeftAloneWhereWritingItWouldScroll) {
  // With delayed wrap the cursor waits at the margin, so Z can be written in column 80 of row 25.
  // Without it the write would scroll, and only Y may appear. The W in column 80 of row 24 must
  // show in both cases: just the last cell of the screen is special.
  for (const bool delayed_wrap : {true, false}) {
    TerminalCapabilities caps = load_capabilities("xterm-256color");
    caps.am = true;
    caps.xenl = delayed_wrap;
    FrameWriter writer(caps, ColourMode::sixteen);
    ConsoleModel m;
    put_cells(m, 79, 25, "YZ", 0x1E);
    put_cells(m, 80, 24, "W", 0x1E);
    put_cells(m, 1, 25, "X", 0x1E);
    const EmulatedScreen shown = emulate(writer.frame(m), kConsole, "16");
    EXPECT_EQ(shown.text[24], std::string("X").append(77, ' ') + (delayed_wrap ? "YZ" : "Y"));
    EXPECT_EQ(shown.text[23], std::string(79, ' ') + "W");
  }
}

}  // namespace
}  // namespace quilan
