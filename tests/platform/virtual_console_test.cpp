/*
 * Checks the scripted console that stands in for keyboard, clock, screen and command shell. Keys
 * and snapshots are given times beforehand; reads, pauses and delays then move a simulated clock
 * to those times, so no test really waits. The last two tests bind the console first, so that the
 * free conio functions act on it.
 */
#include "platform/virtual_console.h"

#include <gtest/gtest.h>

#include "platform/conio.h"

namespace quilan {
namespace {

TEST(VirtualConsole, KeyNamesBecomeCodes) {
  // F1 and PgDn give two codes each, a 0 and then the key's own; Enter and a number in braces give
  // one.
  EXPECT_EQ(VirtualConsole::codes("a{Enter}{F1}{PgDn}{0x85}"),
            (std::vector<int>{'a', 13, 0, 0x3B, 0, 0x51, 0x85}));
  EXPECT_THROW(VirtualConsole::codes("{Nope}"), std::invalid_argument);
  EXPECT_THROW(VirtualConsole::codes("{F1"), std::invalid_argument);
}

TEST(VirtualConsole, KeysWaitUntilTheirTimeAndReadsBlockUntilThen) {
  VirtualConsole vc;
  vc.arrive_at(300, "b");
  vc.type_ahead("a");
  EXPECT_TRUE(vc.key_waiting());
  EXPECT_EQ(vc.read_key(), 'a');
  // "b" is still to come, so the answer is no and the clock moves to 1. The earlier yes and the
  // read of "a" cost no time.
  EXPECT_FALSE(vc.key_waiting());  // a key test takes a millisecond
  EXPECT_EQ(vc.now_ms(), 1u);
  EXPECT_EQ(vc.read_key(), 'b');
  EXPECT_EQ(vc.now_ms(), 300u);
}

TEST(VirtualConsole, PausesThatAKeyEndsAndOneThatDoesNot) {
  struct Case {
    const char* what;
    void (*pause)(VirtualConsole&);
    unsigned long key_at, ends_at;
  };
  // The clock starts 25 hundredths into a second, so the next second is 750 ms away. A key cuts
  // short both pauses but not the delay.
  for (const Case& c : {
           Case{"80 ms, no key meanwhile", [](VirtualConsole& vc) { vc.pause_until_key(80); }, 500,
                80},
           Case{"80 ms, a key at 30", [](VirtualConsole& vc) { vc.pause_until_key(80); }, 30, 30},
           Case{"80 ms, a key waiting", [](VirtualConsole& vc) { vc.pause_until_key(80); }, 0, 0},
           Case{"the next second", [](VirtualConsole& vc) { vc.pause_until_key_or_second(); }, 5000,
                750},
           Case{"the next second, a key sooner",
                [](VirtualConsole& vc) { vc.pause_until_key_or_second(); }, 600, 600},
           Case{"a delay, a key meanwhile", [](VirtualConsole& vc) { vc.delay(1200); }, 30, 1200},
       }) {
    VirtualConsole vc;
    vc.set_time(9, 0, 0, 25);  // a quarter past the second
    vc.arrive_at(c.key_at, "k");
    c.pause(vc);
    EXPECT_EQ(vc.now_ms(), c.ends_at) << c.what;
    // A pause leaves the key unread, and a key whose time has not come counts as unread too.
    EXPECT_EQ(vc.unread_keys(), std::vector<int>{'k'}) << c.what;
  }
}

// Without a key now or later, a read could never end and a polling loop would spin forever.
TEST(VirtualConsole, WaitingPastTheScriptFailsInsteadOfHanging) {
  VirtualConsole vc;
  EXPECT_THROW(vc.read_key(), ScriptExhausted);
  EXPECT_THROW(vc.key_waiting(), ScriptExhausted);
}

TEST(VirtualConsole, SnapshotShowsTheScreenThatStandsAtItsTime) {
  VirtualConsole vc;
  bind_platform(&vc);
  vc.snapshot_at(500);
  gotoxy(1, 1);
  cprintf("message");
  delay(1200);  // the message stands from 0 to 1200
  clrscr();
  // Unbound before the assertions, since a failed ASSERT returns at once and would leave a pointer
  // to a destroyed console.
  bind_platform(nullptr);
  ASSERT_EQ(vc.snapshots().size(), 1u);
  EXPECT_EQ(vc.snapshots()[0].cells[0].ch, 'm');
  EXPECT_EQ(vc.screen().at(1, 1).ch, ' ');
}

TEST(VirtualConsole, RecordsCommandsWithTheScreenAndTheirStatus) {
  VirtualConsole vc;
  bind_platform(&vc);
  vc.set_command_status(3);
  cprintf("x");
  EXPECT_EQ(system_command("endcap"), 3);
  bind_platform(nullptr);
  ASSERT_EQ(vc.commands().size(), 1u);
  EXPECT_EQ(vc.commands()[0].line, "endcap");
  // The record holds the screen as it stood when the command ran.
  EXPECT_EQ(vc.commands()[0].screen[0].ch, 'x');
}

}  // namespace
}  // namespace quilan
