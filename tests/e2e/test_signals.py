"""Signals and faults with the terminal in any state: the terminal is given back each time,
a command has its signal passed on before the program ends, and nothing blocks."""
import os
import signal
import tempfile
import time
import unittest

from pty_session import BINARY, WAIT, SessionTest, set_size, stty_state
from utilities import UtilityFolder

# Leaves a scrolling region, reports that it has started, then on the signal that it got
# it, and that it ended once the test lets it (release_the_command).
WAITS_FOR_A_SIGNAL = """#!/bin/sh
printf '\\033[5;10r'
for sig in TERM HUP; do
  trap "echo got-$sig >> {log}; until [ -e {log}.release ]; do sleep 0.01; done
        echo ended >> {log}; exit 0" $sig
done
echo started >> {log}
while :; do sleep 0.05; done
"""


def release_the_command(folder):
    open(folder.log + ".release", "w").close()


def wait_for_log(folder, count, what):
    end = time.monotonic() + WAIT
    while len(folder.logged()) < count:
        if time.monotonic() > end:
            raise AssertionError("waited for %s: %s" % (what, folder.logged()))
        time.sleep(0.02)

# The number of write(2) in /proc/PID/syscall, where it is known.
WRITE_CALL = {"x86_64": "1", "aarch64": "64"}.get(os.uname().machine)


def hang_up(session):
    """Lets go of the last hold on the terminal's master side, as a closed window does."""
    null = os.open(os.devnull, os.O_RDONLY)
    os.dup2(null, session.master)
    os.close(null)


class Signals(SessionTest):
    def assert_terminal_given_back(self, s):
        self.assertEqual(stty_state(s.slave), s.stty_before, "terminal modes")
        self.assertTrue(s.cursor()[2], "cursor visible\n" + s.dump())

    def test_a_fault_gives_the_terminal_back_then_takes_its_own_course(self):
        for sig in (signal.SIGSEGV, signal.SIGABRT, signal.SIGBUS):
            with self.subTest(signal=sig.name):
                # In a sanitizer build its own report would come in place of the signal's
                # action: that action is what is tested here.
                s = self.session(extra_env={"ASAN_OPTIONS": "handle_segv=0:handle_sigbus=0"})
                s.wait_for_menu()
                s.process.send_signal(sig)
                # Ended by the signal itself, not by an exit: a core is written where the
                # limits allow one.
                self.assertEqual(s.wait_exit(), -sig, s.dump())
                self.assert_terminal_given_back(s)
                self.assertIn("Enter your choice:", s.text(18), s.dump())

    def start_a_command_that_waits(self):
        """The menu running a print console that logs the signals it gets and waits to be
        released: its folder of utilities and the session."""
        folder = UtilityFolder()
        self.addCleanup(folder.remove)
        folder.add("pconsole", WAITS_FOR_A_SIGNAL)
        s = self.session(path_first=folder.path)
        s.wait_for_menu()
        s.send(b"4")
        s.wait_for(lambda s: folder.logged() == ["started"], "the command started")
        return folder, s

    def test_an_ending_signal_during_a_command_reaches_it_and_the_end_waits_for_it(self):
        for sig in (signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=sig.name):
                folder, s = self.start_a_command_that_waits()
                s.process.send_signal(sig)
                s.wait_for(lambda s: len(folder.logged()) > 1, "the signal at the command")
                self.assertEqual(folder.logged()[1], "got-" + sig.name[3:])
                self.assertIsNone(s.process.poll(), "the program waits for its command")
                release_the_command(folder)
                self.assertEqual(s.wait_exit(), 128 + sig, s.dump())
                self.assertEqual(folder.logged()[-1], "ended")
                self.assert_terminal_given_back(s)
                margins = s.screen.margins
                self.assertTrue(margins is None or (margins.top, margins.bottom) == (0, 24),
                                margins)

    def test_a_hangup_during_a_command_reaches_it_and_the_end_waits_for_it(self):
        # Run as the session's leader (as a remote login may run it), the program is the
        # only process that the terminal's hangup signals: the command hears of it from it.
        folder, s = self.start_a_command_that_waits()
        hang_up(s)
        wait_for_log(folder, 2, "the hangup at the command")
        self.assertIsNone(s.process.poll(), "the program waits for its command")
        release_the_command(folder)
        self.assertEqual(s.process.wait(timeout=WAIT), 128 + signal.SIGHUP)
        self.assertEqual(folder.logged(), ["started", "got-HUP", "ended"])

    def test_a_signal_ends_the_program_on_a_terminal_that_stopped_reading(self):
        s = self.session()
        s.wait_for_menu()
        # Each resize repaints the whole screen; nobody reads, so the output fills the
        # terminal's buffer and the program's next write waits.
        if WRITE_CALL is None:
            self.skipTest("the number of write(2) is not known on " + os.uname().machine)
        for n in range(400):
            set_size(s.master, 80 + n % 2, 25)
            time.sleep(0.002)

        def blocked_in():
            with open("/proc/%d/syscall" % s.process.pid) as f:
                return f.read().split()[0]
        end = time.monotonic() + WAIT
        while blocked_in() != WRITE_CALL:
            self.assertLess(time.monotonic(), end, "never blocked in write: " + blocked_in())
            time.sleep(0.02)
        s.process.send_signal(signal.SIGTERM)
        end = time.monotonic() + 3
        while s.process.poll() is None and time.monotonic() < end:
            time.sleep(0.02)
        self.assertEqual(s.process.poll(), 128 + signal.SIGTERM, "still running")
        self.assertEqual(stty_state(s.slave), s.stty_before, "terminal modes")

    def test_modes_that_cannot_be_given_back_are_reported(self):
        errors = tempfile.NamedTemporaryFile(prefix="quilan3-err-")
        self.addCleanup(errors.close)
        # Hangups ignored, as under nohup: the terminal going away is seen by the read.
        s = self.session(command=["sh", "-c", "trap '' HUP; exec \"$0\" 2>\"$1\"", BINARY,
                                  errors.name])
        s.wait_for_menu()
        hang_up(s)
        self.assertEqual(s.process.wait(timeout=WAIT), 128 + signal.SIGHUP)
        self.assertEqual(open(errors.name).read(),
                         "quilan3: cannot give the terminal back its modes: Input/output error\n")

    def test_an_invalid_terminal_type_is_shown_escaped(self):
        s = self.session(term="\x1b]0;PWNED\x07\x1b[2J")
        self.assertEqual(s.wait_exit(), 1, s.dump())
        output = bytes(s.raw)
        self.assertIn(b"'\\x1B]0;PWNED\\x07\\x1B[2J' is not known", output)
        self.assertNotIn(b"\x1b", output)
        self.assertNotIn(b"\x07", output)


if __name__ == "__main__":
    unittest.main()
