#include "app/menu_keys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "directory/directory_state.h"
#include "state/run_state.h"
#include "tests/support/menu_state.h"
#include "tests/support/screen_dump.h"

namespace quilan {
namespace {

using test::BoundConsole;
using test::cells_bytes;
using test::dump;
using test::listed_name;

constexpr const char* kMessage = "Invalid choice.  Please try again.";

class MenuKeys : public ::testing::Test {
 protected:
  // The refusals' beeps so far: five tones each.
  unsigned beeps() const { return static_cast<unsigned>(b.vc.tones().size()) / 5; }

  BoundConsole b;
};

TEST_F(MenuKeys, PromptAndInputMark) {
  b.start(3);
  b.vc.arrive_at(500, "3");
  choice1();
  get_option();
  const Grid& waiting = b.vc.screens_at_reads().back();
  EXPECT_EQ(cells_bytes(waiting, 18, 1, 28), " Enter your choice:      _  ");
  EXPECT_EQ(test::row_attrs(waiting, 18),
            "1-1:07 2-19:4F 20-24:07 25-25:4F 26-26:CF 27-27:4F 28-80:07");
  EXPECT_EQ(b.vc.screen().cursor_shape(), CursorShape::hidden) << "the idle wait hides it";
}

// With three queues on the only page. Every refused key is followed by 'a' so that the
// read ends.
TEST(MenuKeyTests, FirstTestAndLetterTest) {
  const struct {
    const char* key;
    int accepted;  // the code left in c, or -1 when refused
    bool message;
  } cases[] = {
      {"{Enter}", 13, false}, {"{Esc}", 27, false}, {"{F3}", 0, false},   {"1", '1', false},
      {"4", '4', false},      {"A", 'A', false},    {"a", 'a', false},    {"B", 'B', false},
      {"b", 'b', false},      {"D", 'D', false},    {"d", 'd', false},    {"0", -1, false},
      {"E", -1, true},        {"e", -1, true},      {"I", -1, true},      {"i", -1, true},
      {"5", -1, true},        {"9", -1, true},      {"J", -1, true},      {"j", -1, true},
      {" ", -1, true},        {"{0x82}", -1, true}, {"{0xE9}", -1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    BoundConsole b;
    b.start(3);
    b.vc.type_ahead(std::string(c.key) + "a");
    const unsigned long asked_at = b.vc.now_ms();
    b.vc.snapshot_at(asked_at + 600);
    choice1();
    get_option();
    // The beep lasts 105 ms and the message stands 1200 ms more.
    EXPECT_EQ(b.vc.now_ms() - asked_at, c.accepted >= 0 ? 0u : c.message ? 1305u : 105u);
    EXPECT_EQ(static_cast<unsigned char>(st.c), c.accepted < 0 ? 'a' : c.accepted);
    EXPECT_EQ(b.vc.tones().size(), c.accepted < 0 ? 5u : 0u);
    const auto& shots = b.vc.snapshots();
    const bool shown = !shots.empty() && cells_bytes(shots[0].cells, 18, 30, 63) == kMessage;
    EXPECT_EQ(shown, c.message);
    if (shown) {
      EXPECT_NE(test::row_attrs(shots[0].cells, 18).find("30-63:31"), std::string::npos);
    }
    const Grid& after = b.vc.screen().cells();
    EXPECT_EQ(cells_bytes(after, 18, 30, 63), std::string(34, ' '));
    EXPECT_EQ(after[ConsoleModel::index(c.message ? 30 : 64, 18)].attr, c.message ? 0x1E : 0x07);
  }
}

TEST_F(MenuKeys, NoQueuesRefuseEveryPrinterLetterButA) {
  b.start(0);
  b.vc.type_ahead("BbIiA");
  get_option();
  EXPECT_EQ(st.c, 'A');
  EXPECT_EQ(beeps(), 4u);
}

// A key typed ahead is read before the idle wait makes a pass, so it echoes in the
// colours of the input mark; one that arrives later echoes in yellow on blue. Keys that
// are not characters are not echoed.
TEST(MenuKeyTests, EchoOfTheAcceptedKey) {
  const struct {
    unsigned long at;
    const char* key;
    char shown;
    std::uint8_t attr;
  } cases[] = {
      {0, "b", 'b', 0xCF},         {400, "b", 'b', 0x1E},     {0, "2", '2', 0xCF},
      {400, "{Enter}", '_', 0xCF}, {400, "{Esc}", '_', 0xCF}, {400, "{F3}", '_', 0xCF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " at " + std::to_string(c.at));
    BoundConsole b;
    b.start(3);
    b.vc.arrive_at(c.at, c.key);
    choice1();
    get_option();
    EXPECT_EQ(b.vc.screen().at(26, 18), (Cell{static_cast<std::uint8_t>(c.shown), c.attr}));
  }
}

struct PagingStep {
  const char* key;
  int page;
  const char* row_b;  // the text from column 8 of row 6
  const char* counter;
};

// Each paging key in turn on a list of `queues`, and the page it leaves on screen.
void run_paging(int queues, const std::vector<PagingStep>& steps) {
  BoundConsole b;
  b.start(queues);
  for (const PagingStep& s : steps) {
    SCOPED_TRACE(std::to_string(queues) + " queues, " + s.key);
    b.vc.type_ahead(s.key);
    b.vc.screen().clear_written();
    get_option();
    options();
    const Grid& g = b.vc.screen().cells();
    EXPECT_EQ(st.page, s.page);
    EXPECT_EQ(cells_bytes(g, 6, 8, 26), s.row_b) << dump(g);
    EXPECT_EQ(cells_bytes(g, 14, 70, 77), s.counter);
    EXPECT_TRUE(b.vc.screen().written().test(ConsoleModel::index(4, 13))) << "list redrawn";
    EXPECT_EQ(st.done, 0);
  }
  EXPECT_TRUE(b.vc.tones().empty());
}

TEST(MenuKeyTests, PagingKeys) {
  const std::string p0 = listed_name(0), p8 = listed_name(8), none(19, ' ');
  run_paging(16, {
                     {"{End}", 2, none.c_str(), "screen 3"},
                     {"{PgDn}", 2, none.c_str(), "screen 3"},
                     {"{PgUp}", 1, p8.c_str(), "screen 2"},
                     {"{Home}", 0, p0.c_str(), "screen 1"},
                     {"{PgUp}", 0, p0.c_str(), "screen 1"},
                     {"{PgDn}", 1, p8.c_str(), "screen 2"},
                 });
  run_paging(8, {
                    {"{PgDn}", 0, p0.c_str(), "screen 1"},
                    {"{End}", 0, p0.c_str(), "screen 1"},
                });
}

TEST_F(MenuKeys, OtherTwoCodeKeysDoNothing) {
  b.start(3);
  const Grid before = b.vc.screen().cells();
  b.vc.type_ahead("{Up}{F3}{F10}3");
  b.main_loop();
  EXPECT_EQ(b.vc.screens_at_reads().size(), 7u);
  EXPECT_TRUE(b.vc.tones().empty());
  EXPECT_TRUE(b.vc.commands().empty());
  EXPECT_EQ(test::rows_text(b.vc.screen().cells(), 3, 17), test::rows_text(before, 3, 17));
}

// The key that closes the help screen is acted on without the tests of get_option, but a
// letter whose row shows no printer is refused as get_option refuses it, and a two-code
// key is taken whole.
TEST(MenuKeyTests, KeyThatClosesHelp) {
  const std::string fresh_options = " nb Nonotify ti=10 nff";
  const struct {
    const char* keys;
    int queues;
    std::vector<std::string> lines;
    unsigned refused = 0;  // with the beep and the message
  } cases[] = {
      {"{F1}3", 3, {}},
      {"{F1}{Esc}", 3, {}},
      {"{F1}{Enter}", 3, {}},
      {"{F1}a", 3, {"endcap"}},
      {"{F1}c", 3, {"capture.exe /q=" + listed_name(1) + fresh_options}},
      {"{F1}2x3", 3, {"capture.exe /sh"}},
      {"{F1}4x3", 3, {"pconsole"}},
      {"{F1}0{F1}J3", 3, {}},
      // letters on rows that show no printer
      {"{F1}I3", 3, {}, 1},
      {"{F1}i3", 0, {}, 1},
      {"{End}{F1}B3", 16, {}, 1},
      // two-code keys: Home's second code would be the printer letter G, Up's H, Down's P
      {"{F1}{Home}3", 9, {}},
      {"{F1}{Up}3", 9, {}},
      {"{F1}{Down}3", 3, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    BoundConsole b;
    b.start(c.queues);
    b.vc.type_ahead(c.keys);
    b.main_loop();
    EXPECT_EQ(b.lines(), c.lines);
    EXPECT_EQ(b.vc.tones().size(), 5 * c.refused);
    EXPECT_TRUE(b.vc.unread_keys().empty());
  }
}

// A row with a blank name shows no letter, and its letter is refused like one past the
// list; so are the letters of the empty page after End.
TEST(MenuKeyTests, LettersOfRowsThatShowNoPrinterAreRefused) {
  const struct {
    const char* keys;
    int queues;
    const char* blank_name;  // the name put into entry 1, row C
  } cases[] = {
      {"c3", 3, "                   "},
      {"C3", 3, ""},
      {"{End}b3", 16, nullptr},
      {"{End}I3", 24, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    BoundConsole b;
    b.queues(c.queues);
    if (c.blank_name) std::strcpy(printer_dir.display_line[1], c.blank_name);
    b.draw_main_screen();
    b.vc.type_ahead(c.keys);
    b.vc.snapshot_at(b.vc.now_ms() + 600);
    b.main_loop();
    EXPECT_TRUE(b.lines().empty());
    EXPECT_EQ(b.vc.tones().size(), 5u);
    ASSERT_EQ(b.vc.snapshots().size(), 1u);
    EXPECT_EQ(cells_bytes(b.vc.snapshots()[0].cells, 18, 30, 63), kMessage);
  }
}

}  // namespace
}  // namespace quilan
