#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

#include "platform/terminal/capabilities.h"
#include "platform/terminal/key_table.h"

namespace quilan {
namespace {

constexpr unsigned kDelay = kDefaultEscapeDelayMs;

struct Chunk {
  std::string bytes;
  std::uint64_t at_ms;
};

// Feeds the chunks at their times, then lets `settle_at` pass.
std::vector<int> decode(const std::string& term, const std::vector<Chunk>& chunks,
                        std::uint64_t settle_at, unsigned delay = kDelay) {
  KeyDecoder decoder(key_bindings(load_capabilities(term)), 0x7F, delay);
  for (const Chunk& c : chunks) {
    decoder.settle(c.at_ms);
    decoder.feed(c.bytes, c.at_ms);
  }
  decoder.settle(settle_at);
  return {decoder.codes().begin(), decoder.codes().end()};
}

// A case's description as a test name.
std::string name_of(std::string what, std::size_t index) {
  for (char& ch : what)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return what + "_" + std::to_string(index);
}

std::vector<int> decode(const std::string& term, const std::string& bytes) {
  return decode(term, {{bytes, 0}}, 1000);
}

const std::vector<int> kF1 = {0, 0x3B}, kF2 = {0, 0x3C}, kF5 = {0, 0x3F}, kF10 = {0, 0x44},
                       kF12 = {0, 0x86}, kHome = {0, 0x47}, kEnd = {0, 0x4F}, kPgUp = {0, 0x49},
                       kPgDn = {0, 0x51}, kUp = {0, 0x48}, kDown = {0, 0x50}, kLeft = {0, 0x4B},
                       kRight = {0, 0x4D}, kIns = {0, 0x52}, kDel = {0, 0x53};

struct KeyCase {
  const char* what;
  const char* term;
  std::string bytes;
  std::vector<int> codes;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.what << " on " << c.term;
}

class KeysOfTerminals : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeysOfTerminals, BecomeTheConsolesCodes) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(decode(c.term, c.bytes), c.codes) << c.what << " on " << c.term;
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeysOfTerminals,
    ::testing::Values(
        // From each terminal's own entry.
        KeyCase{"F1", "xterm-256color", "\x1bOP", kF1}, KeyCase{"F1", "linux", "\x1b[[A", kF1},
        KeyCase{"F5", "linux", "\x1b[[E", kF5}, KeyCase{"F1", "rxvt", "\x1b[11~", kF1},
        KeyCase{"F10", "screen", "\x1b[21~", kF10},
        KeyCase{"F12", "tmux-256color", "\x1b[24~", kF12},
        KeyCase{"Home", "xterm-256color", "\x1bOH", kHome},
        KeyCase{"End", "screen", "\x1b[4~", kEnd}, KeyCase{"Home", "rxvt", "\x1b[7~", kHome},
        // Whatever TERM says: Home inside tmux with TERM=xterm, the Linux console's F1
        // over SSH from an xterm entry, rxvt's End, xterm's forms under screen.
        KeyCase{"Home from tmux", "xterm-256color", "\x1b[1~", kHome},
        KeyCase{"End from tmux", "xterm-256color", "\x1b[4~", kEnd},
        KeyCase{"F1 from the Linux console", "xterm-256color", "\x1b[[A", kF1},
        KeyCase{"F2 from rxvt", "xterm-256color", "\x1b[12~", kF2},
        KeyCase{"End from rxvt", "linux", "\x1b[8~", kEnd},
        KeyCase{"Home from xterm", "screen", "\x1b[H", kHome},
        KeyCase{"End from xterm", "screen", "\x1bOF", kEnd},
        KeyCase{"F1 from xterm", "linux", "\x1bOP", kF1},
        // Normal and application forms of the cursor and editing keys.
        KeyCase{"Up, normal", "xterm-256color", "\x1b[A", kUp},
        KeyCase{"Up, application", "xterm-256color", "\x1bOA", kUp},
        KeyCase{"Down", "linux", "\x1bOB", kDown}, KeyCase{"Left", "screen", "\x1b[D", kLeft},
        KeyCase{"Right", "tmux-256color", "\x1bOC", kRight},
        KeyCase{"Insert", "xterm-256color", "\x1b[2~", kIns},
        KeyCase{"Delete", "linux", "\x1b[3~", kDel}, KeyCase{"PgUp", "screen", "\x1b[5~", kPgUp},
        KeyCase{"PgDn", "xterm-256color", "\x1b[6~", kPgDn},
        // The keypad in application mode gives Enter and the digits.
        KeyCase{"keypad Enter", "xterm-256color", "\x1bOM", {13}},
        KeyCase{"keypad digits", "xterm-256color", "\x1bOq\x1bOr\x1bOp", {'1', '2', '0'}},
        KeyCase{"keypad signs", "screen", "\x1bOk\x1bOm\x1bOn", {'+', '-', '.'}},
        // Any other complete sequence does nothing, and the keys after it stay.
        KeyCase{"Ctrl-Up", "xterm-256color", "\x1b[1;5Ac", {'c'}},
        KeyCase{"Shift-F1", "xterm-256color", "\x1b[1;2P2", {'2'}},
        KeyCase{"paste brackets", "xterm-256color", "\x1b[200~ab\x1b[201~", {'a', 'b'}},
        KeyCase{"Alt-x", "xterm-256color", "\x1bxa", {'a'}},
        KeyCase{"keypad 5 unshifted", "linux", "\x1b[G", {}},
        KeyCase{"a sequence broken off by a key", "xterm-256color", "\x1b[1\r", {13}},
        KeyCase{
            "an endless sequence", "xterm-256color", "\x1b[" + std::string(40, '1') + "~3", {'3'}},
        // Plain bytes.
        KeyCase{"typed ahead, all kept", "xterm-256color", "c3\x1bOP\r", {'c', '3', 0, 0x3B, 13}},
        KeyCase{"Esc then a sequence", "xterm-256color", "\x1b\x1b[A", {27, 0, 0x48}},
        KeyCase{"the erase character and Ctrl-H", "xterm-256color", "\x7f\b", {8, 8}},
        KeyCase{"Enter as CR or as a cooked line feed", "xterm-256color", "\r\n", {13, 13}},
        KeyCase{"Tab and Ctrl-A", "xterm-256color", "\t\x01", {9, 1}},
        KeyCase{"Ctrl-@", "xterm-256color", std::string(1, '\0'), {0, 3}},
        // UTF-8 becomes code page 437 where the character is there.
        KeyCase{"accented letters", "xterm-256color", "\xc3\xa9\xc3\x9c", {0x82, 0x9A}},
        KeyCase{"a box character", "xterm-256color", "\xe2\x95\x94", {0xC9}},
        KeyCase{"no such character",
                "xterm-256color",
                "\xe2\x82\xac"
                "a",
                {'a'}},
        KeyCase{"not UTF-8", "xterm-256color", "\xff\xc3(b", {'(', 'b'}}),
    [](const auto& info) { return name_of(info.param.what, info.index); });

struct TimingCase {
  const char* what;
  std::vector<Chunk> chunks;
  std::uint64_t settle_at;
  std::vector<int> codes;
};

void PrintTo(const TimingCase& c, std::ostream* os) {
  *os << c.what;
}

class EscapeTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(EscapeTiming, DecidesALoneEscByTheDelay) {
  const TimingCase& c = GetParam();
  EXPECT_EQ(decode("xterm-256color", c.chunks, c.settle_at), c.codes) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, EscapeTiming,
    ::testing::Values(
        TimingCase{"still waiting", {{"\x1b", 100}}, 100 + kDelay - 1, {}},
        TimingCase{"decided", {{"\x1b", 100}}, 100 + kDelay, {27}},
        TimingCase{"a sequence in two reads", {{"\x1b", 0}, {"OP", kDelay - 1}}, 500, kF1},
        TimingCase{"in three reads", {{"\x1b", 0}, {"[", 10}, {"6~", 20}}, 500, kPgDn},
        TimingCase{
            "the delay runs from the last byte", {{"\x1b", 0}, {"[", 20}}, 20 + kDelay - 1, {}},
        TimingCase{"Esc, then a letter too late", {{"\x1b", 0}, {"c", kDelay}}, 500, {27, 'c'}},
        // A sequence whose end never comes is no Esc: it would end the menu.
        TimingCase{
            "half a sequence, then a key too late", {{"\x1b[", 0}, {"c", kDelay}}, 500, {'c'}},
        TimingCase{"rxvt's Shift-Home, ended by a dollar", {{"\x1b[7$", 0}}, 500, {}},
        TimingCase{"an application key cut short", {{"\x1bO", 0}}, 500, {}},
        TimingCase{"a character cut short", {{"\xc3", 0}}, 500, {}},
        TimingCase{"a character in two reads", {{"\xc3", 0}, {"\xa9", 5}}, 500, {0x82}}),
    [](const auto& info) { return name_of(info.param.what, info.index); });

TEST(EscapeDelay, FromEscdelayWhenItIsANumber) {
  EXPECT_EQ(escape_delay_from(nullptr), kDefaultEscapeDelayMs);
  EXPECT_EQ(escape_delay_from(""), kDefaultEscapeDelayMs);
  EXPECT_EQ(escape_delay_from("100"), 100u);
  EXPECT_EQ(escape_delay_from("0"), 0u);
  EXPECT_EQ(escape_delay_from("10ms"), kDefaultEscapeDelayMs);
  EXPECT_EQ(decode("xterm-256color", {{"\x1b", 0}}, 99, 100), std::vector<int>{});
  EXPECT_EQ(decode("xterm-256color", {{"\x1b", 0}}, 100, 100), std::vector<int>{27});
}

TEST(EscapeDelay, PendingEscHasADeadline) {
  KeyDecoder decoder(key_bindings(load_capabilities("xterm-256color")), 0x7F, kDelay);
  EXPECT_FALSE(decoder.deadline());
  decoder.feed("\x1b", 40);
  EXPECT_EQ(decoder.deadline(), 40 + kDelay);
  decoder.feed("OQ", 50);
  EXPECT_FALSE(decoder.deadline());
  EXPECT_EQ(decoder.take_code(), 0);
  EXPECT_EQ(decoder.take_code(), 0x3C);
  EXPECT_FALSE(decoder.has_code());
}

TEST(KeyBindings, TheTerminalsOwnMeaningWinsOverAVariant) {
  TerminalCapabilities caps;
  caps.keys = {{"kf5", "\x1b[11~"}, {"kend", "\x1b[1~"}};
  KeyDecoder decoder(key_bindings(caps), 0x7F, kDelay);
  decoder.feed("\x1b[11~\x1b[1~\x1b[12~", 0);
  EXPECT_EQ(std::vector<int>(decoder.codes().begin(), decoder.codes().end()),
            (std::vector<int>{0, 0x3F, 0, 0x4F, 0, 0x3C}));
}

TEST(KeyBindings, AnErasedBackspaceOfCtrlHLeavesDelAsItsCode) {
  KeyDecoder decoder(key_bindings(load_capabilities("xterm-256color")), '\b', kDelay);
  decoder.feed("\b\x7f", 0);
  EXPECT_EQ(std::vector<int>(decoder.codes().begin(), decoder.codes().end()),
            (std::vector<int>{8, 0x7F}));
}

TEST(Capabilities, AnUnknownTerminalIsAClearError) {
  EXPECT_THROW(load_capabilities("no-such-terminal"), TerminalError);
  EXPECT_THROW(load_capabilities(""), TerminalError);
}

}  // namespace
}  // namespace quilan
