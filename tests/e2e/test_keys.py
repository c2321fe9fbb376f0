"""Keys as people type them on a real terminal: Ctrl-L after foreign output, escape
sequences that arrive in pieces, the lone Esc and Esc as Alt."""
import itertools
import os
import time
import unittest

from pty_session import SessionTest

# Longer than the program's Esc delay (and the second longer than a pass of its clock as
# well), far shorter than its wait for a sequence's end.
SPLIT_MS = (60, 200)


class Keys(SessionTest):
    def picture(self, s):
        """What the screen shows, the clock left out."""
        return s.rows_without_clock(), [s.screen.attribute_runs(r, 16) for r in range(3, 26)]

    def assert_still_at_the_menu(self, s, since):
        """Nothing was chosen, refused or rung since byte `since` of the output."""
        s.settle()
        self.assertIsNone(s.process.poll(), s.dump())
        self.assertIsNone(s.capture_state())
        self.assertNotIn(b"Invalid choice", bytes(s.raw[since:]), s.dump())
        self.assertNotIn(b"\x07", bytes(s.raw[since:]), "no bell")

    def test_ctrl_l_repaints_after_foreign_output_and_is_no_key(self):
        s = self.menu()
        before = self.picture(s)
        # A broadcast written over the menu, as wall writes one.
        os.write(s.slave, b"\r\n\x1b[0m\r\nBroadcast message from root: going down\r\n\r\n")
        s.wait_for(lambda s: any("Broadcast message" in s.text(r) for r in range(1, 26)),
                   "the broadcast on screen")
        since = len(s.raw)
        s.send(b"\x0c")
        s.wait_for(lambda s: self.picture(s) == before, "the whole screen repainted")
        self.assert_still_at_the_menu(s, since)

    def test_a_sequence_split_after_its_start_is_one_key(self):
        cases = (("End after ESC [", "xterm-256color", b"\x1b[", b"F",
                  lambda s: s.text(14)[69:77] == "screen 8"),
                 ("the Linux console's F1 after ESC [ [", "linux", b"\x1b[[", b"A",
                  lambda s: "Help Screen" in s.text(3)))
        for (what, term, start, end, shown), split_ms in itertools.product(cases, SPLIT_MS):
            with self.subTest(what, split_ms=split_ms):
                # The sixth printer letter of ADMIN, and 'A' ends capturing: read on their
                # own, either would run a utility.
                s = self.menu(term=term, user="ADMIN")
                since = len(s.raw)
                s.send(start)
                time.sleep(split_ms / 1000)
                s.send(end)
                s.wait_for(shown, what)
                self.assert_still_at_the_menu(s, since)

    def test_esc_and_a_letter_together_are_alt_and_a_lone_esc_waits_its_delay(self):
        delay = 0.3
        s = self.menu(extra_env={"ESCDELAY": str(int(delay * 1000))})
        since = len(s.raw)
        s.send(b"\x1bb")  # Alt-B: neither Esc nor the printer letter b
        self.assert_still_at_the_menu(s, since)
        sent = time.monotonic()
        s.send(b"\x1b")
        self.assertEqual(s.wait_exit(), 0, s.dump())
        # The end is seen no sooner than it comes, and it may come no sooner than the delay
        # after the Esc was read, which is after it was sent.
        self.assertGreaterEqual(time.monotonic() - sent, delay,
                                "the Esc decided before its delay was over")
        self.assertIsNone(s.capture_state())


if __name__ == "__main__":
    unittest.main()
