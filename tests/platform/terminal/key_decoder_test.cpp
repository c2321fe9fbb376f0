/*
 * Tests KeyDecoder, which turns timed chunks of terminal input into the key codes of a PC console.
 * Bytes go in through feed(), time passes through feed() or settle(), and codes come out of
 * take_code() while has_code() holds. Most cases go through decode(), which does all of this with
 * a fresh decoder, so no state passes from one case to the next. Time is a plain number given by
 * the test, and nothing sleeps. The later tests drive one decoder by hand to check its deadlines,
 * the repaint request, the bell and the bounded queue.
 */
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

#include "platform/terminal/capabilities.h"
#include "platform/terminal/key_table.h"

namespace quilan {
namespace {

constexpr unsigned kDelay = kDefaultEscapeDelayMs;

// A piece of input as a single read would deliver it. The time is in milliseconds on the same
// scale as settle_at, and chunks are fed in the order listed.
struct Chunk {
  std::string bytes;
  std::uint64_t at_ms;
};

// Empties the queue, which also matters to the bell: once the queue has been read, a later
// overflow counts as a new burst.
std::vector<int> take_all(KeyDecoder& decoder) {
  std::vector<int> codes;
  while (decoder.has_code()) codes.push_back(decoder.take_code());
  return codes;
}

// Feeds the chunks at their times, then lets `settle_at` pass.
std::vector<int> decode(const std::string& term, const std::vector<Chunk>& chunks,
                        std::uint64_t settle_at, unsigned delay = kDelay,
                        InputEncoding encoding = InputEncoding::utf8) {
  // 0x7F is given as the erase character, so that byte decodes to 8, the code of Backspace.
  KeyDecoder decoder(key_bindings(load_capabilities(term)), 0x7F, delay, encoding);
  for (const Chunk& c : chunks) decoder.feed(c.bytes, c.at_ms);
  // Without this last step of time a lone Esc or an unfinished sequence at the end of the input
  // would stay pending, and no code for it would appear.
  decoder.settle(settle_at);
  return take_all(decoder);
}

// A case's description as a test name.
std::string name_of(std::string what, std::size_t index) {
  // isalnum is undefined for negative values, and a char above 0x7F may be negative, hence the
  // cast.
  for (char& ch : what)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  // The index keeps names unique: several cases in one table share a description, such as "F1" on
  // different terminals.
  return what + "_" + std::to_string(index);
}

std::vector<int> decode(const std::string& term, const std::string& bytes,
                        InputEncoding encoding = InputEncoding::utf8) {
  // The whole input arrives at time 0 and the clock then moves to the sequence timeout, so that
  // nothing is left undecided when the codes are read.
  return decode(term, {{bytes, 0}}, kSequenceTimeoutMs, kDelay, encoding);
}

// A key without a character is reported as two codes, 0 and then a second one; F1 gives 0 and
// 0x3B. Both come from separate take_code() calls.
const std::vector<int> kF1 = {0, 0x3B}, kF2 = {0, 0x3C}, kF5 = {0, 0x3F}, kF10 = {0, 0x44},
                       kF12 = {0, 0x86}, kHome = {0, 0x47}, kEnd = {0, 0x4F}, kPgUp = {0, 0x49},
                       kPgDn = {0, 0x51}, kUp = {0, 0x48}, kDown = {0, 0x50}, kLeft = {0, 0x4B},
                       kRight = {0, 0x4D}, kIns = {0, 0x52}, kDel = {0, 0x53};

// The bytes are a std::string and not a C string because one case sends a zero byte, which would
// end a C string before its first character.
struct KeyCase {
  const char* what;
  const char* term;
  std::string bytes;
  std::vector<int> codes;
};

// GoogleTest finds this by its name and prints the description instead of the raw members, whose
// escape bytes could disturb the terminal that shows the report.
void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.what << " on " << c.term;
}

class KeysOfTerminals : public ::testing::TestWithParam<KeyCase> {};

// The comparison is of the complete list, so a byte of a sequence that leaks through as a key
// fails the test. The input ESC [ 2 0 0 ~ a b ESC [ 2 0 1 ~ must give just a and b: both brackets
// are complete sequences without a key.
TEST_P(KeysOfTerminals, BecomeTheConsolesCodes) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(decode(c.term, c.bytes), c.codes) << c.what << " on " << c.term;
}

// Many cases pair a sequence with a terminal whose own entry has another form. ESC [ 1 ~ is Home
// under xterm-256color, for instance, although that entry sends ESC O H, so the bindings must hold
// the common forms beside those of the entry.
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
        KeyCase{"paste brackets", "xterm-256color", "\x1b[200~ab\x1b[201~", {'a', 'b'}},
        KeyCase{"keypad 5 unshifted", "linux", "\x1b[G", {}},
        KeyCase{"Ctrl with keypad 5", "xterm-256color", "\x1b[1;5Ec", {'c'}},
        KeyCase{"a terminal's report", "xterm-256color", "\x1b[?1;2cd", {'d'}},
        KeyCase{"xterm's other keys", "xterm-256color", "\x1b[27;5;13~e", {'e'}},
        KeyCase{"Alt with a sign", "xterm-256color", "\x1b!f", {'f'}},
        KeyCase{"a sequence broken off by a key", "xterm-256color", "\x1b[1\r", {13}},
        KeyCase{
            "an endless sequence", "xterm-256color", "\x1b[" + std::string(40, '1') + "~3", {'3'}},
        // Plain bytes.
        KeyCase{"typed ahead, all kept", "xterm-256color", "c3\x1bOP\r", {'c', '3', 0, 0x3B, 13}},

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
        // A byte that cannot be UTF-8 is eight-bit meta: \xc3 is Alt-C here.
        KeyCase{"not UTF-8", "xterm-256color", "\xff\xc3(b", {0, 0x2E, '(', 'b'}}),
    [](const auto& info) { return name_of(info.param.what, info.index); });

// The keys the PC keyboard reports as 0 and a second code, in the forms terminals send.
INSTANTIATE_TEST_SUITE_P(
    PcKeys, KeysOfTerminals,
    ::testing::Values(
        KeyCase{"Shift-Tab", "xterm-256color", "\x1b[Z", {0, 0x0F}},
        KeyCase{"Shift-Tab", "linux", "\x1b[Z", {0, 0x0F}},
        // xterm, and every terminal that follows it: CSI 1 ; 1 + modifiers, letter.
        KeyCase{"Ctrl-Up", "xterm-256color", "\x1b[1;5Ac", {0, 0x8D, 'c'}},
        KeyCase{"Ctrl-Down", "tmux-256color", "\x1b[1;5B", {0, 0x91}},
        KeyCase{"Ctrl-Left", "xterm-256color", "\x1b[1;5D", {0, 0x73}},
        KeyCase{"Ctrl-Right", "screen", "\x1b[1;5C", {0, 0x74}},
        KeyCase{"Ctrl-Home", "xterm-256color", "\x1b[1;5H", {0, 0x77}},
        KeyCase{"Ctrl-End", "xterm-256color", "\x1b[1;5F", {0, 0x75}},
        KeyCase{"Ctrl-PgUp", "xterm-256color", "\x1b[5;5~", {0, 0x84}},
        KeyCase{"Ctrl-PgDn", "xterm-256color", "\x1b[6;5~", {0, 0x76}},
        KeyCase{"Shift-Up is Up", "xterm-256color", "\x1b[1;2A", kUp},
        KeyCase{"Alt-Up", "xterm-256color", "\x1b[1;3A", {0, 0x98}},
        KeyCase{"Meta-Up as Alt", "xterm-256color", "\x1b[1;9A", {0, 0x98}},
        KeyCase{"Ctrl-Alt-Up: Alt first", "xterm-256color", "\x1b[1;7A", {0, 0x98}},
        KeyCase{"F11", "xterm-256color", "\x1b[23~", {0, 0x85}},
        KeyCase{"F12", "linux", "\x1b[24~", kF12},
        KeyCase{"Shift-F1", "xterm-256color", "\x1b[1;2P2", {0, 0x54, '2'}},
        KeyCase{"Ctrl-F1", "xterm-256color", "\x1b[1;5P", {0, 0x5E}},
        KeyCase{"Alt-F1", "xterm-256color", "\x1b[1;3P", {0, 0x68}},
        KeyCase{"Shift-F5", "xterm-256color", "\x1b[15;2~", {0, 0x58}},
        KeyCase{"Ctrl-F10", "xterm-256color", "\x1b[21;5~", {0, 0x67}},
        KeyCase{"Alt-F10", "xterm-256color", "\x1b[21;3~", {0, 0x71}},
        KeyCase{"Shift-F12", "xterm-256color", "\x1b[24;2~", {0, 0x88}},
        KeyCase{"Ctrl-Insert", "xterm-256color", "\x1b[2;5~", {0, 0x92}},
        KeyCase{"Ctrl-Delete", "xterm-256color", "\x1b[3;5~", {0, 0x93}},
        // rxvt and the Linux console: Shift with F3 to F10 as F13 to F20, and rxvt's
        // modifiers as the final byte.
        KeyCase{"Shift-F3", "linux", "\x1b[25~", {0, 0x56}},
        KeyCase{"Shift-F10", "rxvt", "\x1b[34~", {0, 0x5D}},
        KeyCase{"Shift-Insert", "rxvt", "\x1b[2$", kIns},
        KeyCase{"Shift-Home, ended by a dollar", "rxvt", "\x1b[7$", kHome},
        KeyCase{"Shift-F11", "rxvt", "\x1b[23$", {0, 0x87}},
        KeyCase{"Ctrl-PgUp", "rxvt", "\x1b[5^", {0, 0x84}},
        KeyCase{"Ctrl-F1", "rxvt", "\x1b[11^", {0, 0x5E}},
        KeyCase{"Ctrl-Shift-F2: Ctrl first", "rxvt", "\x1b[12@", {0, 0x5F}},
        KeyCase{"Ctrl-Left", "rxvt", "\x1bOd", {0, 0x73}},
        KeyCase{"Shift-Right is Right", "rxvt", "\x1b[c", kRight},
        // Alt as an Esc before the key: the PC's scan code for letters and digits.
        KeyCase{"Alt-x", "xterm-256color", "\x1bxa", {0, 0x2D, 'a'}},
        KeyCase{"Alt-Q, shifted or not", "xterm-256color", "\x1bQ\x1bq", {0, 0x10, 0, 0x10}},
        KeyCase{"Alt-A, Alt-L, Alt-Z, Alt-M",
                "xterm-256color",
                "\x1b"
                "a\x1bl\x1bz\x1bm",
                {0, 0x1E, 0, 0x26, 0, 0x2C, 0, 0x32}},
        KeyCase{"Alt-1 and Alt-0",
                "xterm-256color",
                "\x1b"
                "1\x1b"
                "0",
                {0, 0x78, 0, 0x81}},
        KeyCase{"Alt-F1 as Esc and F1", "xterm-256color", "\x1b\x1bOP", {0, 0x68}},
        KeyCase{"Alt-Up as Esc and Up", "rxvt", "\x1b\x1b[A", {0, 0x98}},
        KeyCase{"Alt-Shift-Tab is none", "xterm-256color", "\x1b\x1b[Z", {}},
        // Esc before an Esc that begins no sequence is a key of its own.
        KeyCase{"two Escs together", "xterm-256color", "\x1b\x1b", {27, 27}},
        KeyCase{"three Escs together", "xterm-256color", "\x1b\x1b\x1b", {27, 27, 27}},
        KeyCase{"Esc, then Alt-x", "xterm-256color", "\x1b\x1bx", {27, 0, 0x2D}},
        KeyCase{"Esc, then F1", "xterm-256color", "\x1b\x1b\x1bOP", {27, 0, 0x68}},
        // Alt as the eighth bit where UTF-8 cannot start or go on.
        KeyCase{"Alt-1 as a stray UTF-8 byte", "xterm-256color", "\xb1", {0, 0x78}},
        KeyCase{"Alt-z where UTF-8 cannot start", "xterm-256color", "\xfa", {0, 0x2C}},
        // A surrogate is no character: Alt-M, Alt-! (no key) and Alt-1.
        KeyCase{"Alt where a surrogate would be",
                "xterm-256color",
                "\xed\xa1\xb1",
                {0, 0x32, 0, 0x78}}),
    [](const auto& info) { return name_of(info.param.what, info.index); });

TEST(EightBitMeta, OutsideUtf8EveryHighByteIsAltWithItsLowSevenBits) {
  // Clearing the top bit gives a, C, 9 and a closing bracket. The first three are Alt keys with
  // the second codes 0x1E, 0x2E and 0x80; Alt with the bracket has no code and adds nothing.
  EXPECT_EQ(decode("xterm-256color", "\xe1\xc3\xb9\xa9", InputEncoding::eight_bit),
            (std::vector<int>{0, 0x1E, 0, 0x2E, 0, 0x80}));
  // A C1 control and Alt with a control: no key.
  EXPECT_EQ(decode("xterm-256color",
                   "\x9b\x8d"
                   "a",
                   InputEncoding::eight_bit),
            std::vector<int>{'a'});
}

// Here the times matter: the chunks say when each part arrives, and settle_at says how far the
// clock runs after the last one.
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

// The limit itself counts as expired. An Esc at 100 is undecided at 100 + kDelay - 1 and becomes
// 27 at 100 + kDelay.
TEST_P(EscapeTiming, DecidesALoneEscByTheDelay) {
  const TimingCase& c = GetParam();
  EXPECT_EQ(decode("xterm-256color", c.chunks, c.settle_at), c.codes) << c.what;
}

// No settle() runs between the chunks, so feed() has to apply the elapsed time before it looks at
// the new bytes. A c that comes kDelay after an Esc gives 27 and c, while one millisecond earlier
// the pair is Alt-C, 0 and 0x2E.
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
        TimingCase{"Esc, then a letter within the delay: Alt",
                   {{"\x1b", 0}, {"c", kDelay - 1}},
                   500,
                   {0, 0x2E}},
        TimingCase{"Esc, then Esc", {{"\x1b", 0}, {"\x1b", kDelay + 1}}, 500, {27, 27}},
        TimingCase{"Esc and Esc within the delay", {{"\x1b", 0}, {"\x1b", 1}}, 500, {27, 27}},
        TimingCase{"Esc and Esc, still waiting", {{"\x1b\x1b", 0}}, kDelay - 1, {}},
        // Once a sequence has begun, its end is awaited far longer than the delay.
        TimingCase{"ESC [, 60 ms, F: End", {{"\x1b[", 0}, {"F", 60}}, 500, kEnd},
        TimingCase{"the Linux console's F1 split", {{"\x1b[[", 0}, {"A", 60}}, 500, kF1},
        TimingCase{"a sequence whose end never comes is dropped whole",
                   {{"\x1b[", 0}, {"F", kSequenceTimeoutMs}},
                   2000,
                   {'F'}},
        TimingCase{"still waiting for the end", {{"\x1b[1;", 0}}, kSequenceTimeoutMs - 1, {}},
        TimingCase{"an application key cut short", {{"\x1bO", 0}}, kSequenceTimeoutMs, {}},
        TimingCase{"a character cut short", {{"\xc3", 0}}, kSequenceTimeoutMs, {}},
        TimingCase{"a character in two reads", {{"\xc3", 0}, {"\xa9", 60}}, 500, {0x82}}),
    [](const auto& info) { return name_of(info.param.what, info.index); });

// The value must consist of digits alone and be at most 10000. Anything else, even a number just
// above the limit, gives the default and is not cut down to the limit.
TEST(EscapeDelay, FromEscdelayWhenItIsANumber) {
  EXPECT_EQ(escape_delay_from(nullptr), kDefaultEscapeDelayMs);
  EXPECT_EQ(escape_delay_from(""), kDefaultEscapeDelayMs);
  EXPECT_EQ(escape_delay_from("100"), 100u);
  EXPECT_EQ(escape_delay_from("0"), 0u);
  EXPECT_EQ(escape_delay_from("10ms"), kDefaultEscapeDelayMs);
  EXPECT_EQ(escape_delay_from("10000"), 10000u);
  EXPECT_EQ(escape_delay_from("10001"), kDefaultEscapeDelayMs);
  EXPECT_EQ(escape_delay_from("-1"), kDefaultEscapeDelayMs);
  // Too large for a 64-bit integer: the overflow must end in the default, not in a wrapped value
  // that happens to be within range.
  EXPECT_EQ(escape_delay_from("99999999999999999999"), kDefaultEscapeDelayMs);
  // The fourth argument replaces the usual delay: with 100 the Esc is still pending at 99 and
  // decided at 100.
  EXPECT_EQ(decode("xterm-256color", {{"\x1b", 0}}, 99, 100), std::vector<int>{});
  EXPECT_EQ(decode("xterm-256color", {{"\x1b", 0}}, 100, 100), std::vector<int>{27});
}

// The deadline is the moment at which pending bytes will be decided without further input, so a
// caller can wait until then. It is empty when nothing is pending.
TEST(EscapeDelay, PendingBytesHaveADeadline) {
  KeyDecoder decoder(key_bindings(load_capabilities("xterm-256color")), 0x7F, kDelay);
  EXPECT_FALSE(decoder.deadline());
  decoder.feed("\x1b", 40);
  EXPECT_EQ(decoder.deadline(), 40 + kDelay);
  decoder.feed("\x1b", 50);
  // Two Escs may still be two keys, so the short delay applies and starts again at the newer byte.
  EXPECT_EQ(decoder.deadline(), 50 + kDelay);
  decoder.feed("[", 60);
  // The bracket turns the bytes into a sequence with Alt in front. It began with the first Esc at
  // 40, so the limit counts from there, and the digit at 70 does not extend it.
  EXPECT_EQ(decoder.deadline(), 40 + kSequenceTimeoutMs) << "from the start of the sequence";
  decoder.feed("1", 70);
  EXPECT_EQ(decoder.deadline(), 40 + kSequenceTimeoutMs);
  decoder.feed("~", 80);
  // The tilde completes the key, so nothing is pending and the deadline is gone without any
  // settle() call.
  EXPECT_FALSE(decoder.deadline());
  EXPECT_EQ(take_all(decoder), (std::vector<int>{0, 0x97})) << "Alt-Home, as Esc and Home";
}

TEST(EscapeDelay, ASequenceAwaitedLongerThanALongDelay) {
  // A user may set an Esc delay longer than the sequence timeout. The longer of the two then
  // applies, so that the start of a sequence is not dropped sooner than a lone Esc would be
  // decided.
  KeyDecoder decoder({}, 0x7F, 5000);
  decoder.feed("\x1b[", 0);
  EXPECT_EQ(decoder.deadline(), 5000u);
}

TEST(KeyBindings, TheTerminalsOwnMeaningWinsOverTheCommonForms) {
  TerminalCapabilities caps;
  // The first three entries contradict the common forms: ESC [ 1 1 ~ is otherwise F1, ESC [ 1 ~
  // Home and ESC A Alt-A. Here they must mean F5, End and Up.
  caps.keys = {{"kf5", "\x1b[11~"},
               {"kend", "\x1b[1~"},
               {"kcuu1",
                "\x1b"
                "A"}};
  KeyDecoder decoder(key_bindings(caps), 0x7F, kDelay);
  decoder.feed(
      "\x1b[11~\x1b[1~\x1b[12~\x1b"
      "A",
      0);
  // ESC [ 1 2 ~ is not in the entry and still gives F2 (0 and 0x3C), so the terminal's keys are
  // added to the common forms and do not replace the whole set.
  EXPECT_EQ(take_all(decoder), (std::vector<int>{0, 0x3F, 0, 0x4F, 0, 0x3C, 0, 0x48}));
}

// The erase character comes from the caller. When it is Ctrl-H, that byte gives 8 and 0x7F passes
// through as its own code, where the other tests expect 8 for it.
TEST(KeyBindings, AnErasedBackspaceOfCtrlHLeavesDelAsItsCode) {
  KeyDecoder decoder(key_bindings(load_capabilities("xterm-256color")), '\b', kDelay);
  decoder.feed("\b\x7f", 0);
  EXPECT_EQ(take_all(decoder), (std::vector<int>{8, 0x7F}));
}

TEST(CtrlL, AsksForARepaintAndIsNoKey) {
  KeyDecoder decoder({}, 0x7F, kDelay);
  EXPECT_FALSE(decoder.take_repaint());
  decoder.feed(
      "a\x0c"
      "b",
      0);
  // Reading the request also clears it, so one Ctrl-L leads to one repaint. The keys typed around
  // it stay in order.
  EXPECT_TRUE(decoder.take_repaint());
  EXPECT_FALSE(decoder.take_repaint());
  EXPECT_EQ(take_all(decoder), (std::vector<int>{'a', 'b'}));
}

// The limit counts keys, not codes. With one place left F1 still fits with both its codes, so the
// queue then holds kKeyQueueCapacity + 1 codes; half a key would leave a 0 whose second code never
// comes.
TEST(KeyQueue, HoldsItsCapacityAndDropsBeyondWithOneBellABurst) {
  KeyDecoder decoder({}, 0x7F, kDelay);
  decoder.feed(std::string(kKeyQueueCapacity - 1, 'x') + "\x1bOP" + "yyy\x1bOQ", 0);
  EXPECT_TRUE(decoder.take_bell());
  decoder.feed("zzz", 1);
  // Nothing has been read since the first overflow, so the further loss belongs to the same burst
  // and stays silent.
  EXPECT_FALSE(decoder.take_bell()) << "one bell for the burst";
  std::vector<int> expected(kKeyQueueCapacity - 1, 'x');
  expected.insert(expected.end(), {0, 0x3B});  // a two-code key is one key, whole
  EXPECT_EQ(take_all(decoder), expected);
  // The queue is empty again after take_all(), so this feed fills it and loses exactly one key,
  // which is enough for a new bell.
  decoder.feed(std::string(kKeyQueueCapacity + 1, 'w'), 2);
  EXPECT_TRUE(decoder.take_bell()) << "a new burst once the queue was read";
}

TEST(KeyQueue, ThrowingKeysAwayKeepsTheSecondCodeOfAKeyHalfTaken) {
  KeyDecoder decoder({}, 0x7F, kDelay);
  decoder.feed("\x1bOPab", 0);
  // The reader now holds the 0 and will ask for the second code. If discard_keys() dropped that as
  // well, the next key typed would be taken for it.
  EXPECT_EQ(decoder.take_code(), 0);
  decoder.discard_keys();
  EXPECT_EQ(take_all(decoder), std::vector<int>{0x3B});
  decoder.feed("\x1b", 10);
  // Only finished keys are thrown away. The Esc is still undecided, so it survives and becomes 27
  // once its delay has passed.
  decoder.discard_keys();
  decoder.settle(10 + kDelay);
  EXPECT_EQ(take_all(decoder), std::vector<int>{27}) << "a pending Esc is not yet a key";
}

TEST(KeyQueue, AGreatPasteStaysWithinTheBound) {
  KeyDecoder decoder({}, 0x7F, kDelay);
  const std::string chunk(4096, 'p');
  // Over four million keys arrive while none is taken. Each p is a single code, so the number of
  // codes left equals the number of keys the queue may hold.
  for (int i = 0; i < 1000; ++i) decoder.feed(chunk, i);
  EXPECT_EQ(take_all(decoder).size(), kKeyQueueCapacity);
}

// Each Esc could be Alt for the one after it, so a run of them might pile up as pending bytes.
// They must become keys as they come, and those beyond the capacity are dropped with a bell.
TEST(KeyQueue, AStormOfEscsIsReadInBoundedSpace) {
  KeyDecoder decoder({}, 0x7F, kDelay);
  const std::string chunk(4096, '\x1b');
  for (int i = 0; i < 1000; ++i) decoder.feed(chunk, i);
  decoder.feed("x", 1000);
  EXPECT_TRUE(decoder.take_bell());
  EXPECT_EQ(take_all(decoder), std::vector<int>(kKeyQueueCapacity, 27));
  // The queue has been emptied and the delay is over, so the q has to arrive alone: no Esc or part
  // of a key from the storm may come before it.
  decoder.feed("q", 1000 + kDelay);
  EXPECT_EQ(take_all(decoder), std::vector<int>{'q'});
}

}  // namespace
}  // namespace quilan
