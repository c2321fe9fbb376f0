"""The terminal around the program: sizes, signals, suspending, the scrolling region,
and the runs that end before the menu."""
import os
import select
import signal
import subprocess
import sys
import tempfile
import time
import unittest

from pty_session import BINARY, WAIT, SessionTest, stty_state

HERE = os.path.dirname(os.path.abspath(__file__))


class TerminalHandling(SessionTest):
    def assert_terminal_given_back(self, s):
        self.assertEqual(stty_state(s.slave), s.stty_before, "terminal modes")
        self.assertTrue(s.cursor()[2], "cursor visible\n" + s.dump())

    def test_a_missing_table_shows_its_message_and_ends_with_status_1(self):
        empty = tempfile.mkdtemp(prefix="quilan3-empty-")
        self.addCleanup(os.rmdir, empty)
        s = self.session(cwd=empty)
        s.wait_for_text(22, "Please call the Help Desk.  Program is ending.")
        self.assertIn("Required file", s.text(21))
        self.assertIn("prntr.dbf doesn't exist.", s.text(21))
        self.assertEqual(s.wait_exit(), 1, s.dump())
        self.assert_terminal_given_back(s)

    def test_a_terminal_too_small_gets_one_line_and_status_1_before_any_drawing(self):
        for columns, rows in ((79, 25), (80, 23)):
            with self.subTest(size=(columns, rows)):
                s = self.session(columns=columns, rows=rows)
                self.assertEqual(s.wait_exit(), 1, s.dump())
                output = bytes(s.raw)
                self.assertIn(b"needs at least 80 columns and 24 rows", output)
                self.assertNotIn(b"\x1b", output, "nothing drawn")
                self.assertEqual(output.count(b"\n"), 1, output)

    def test_without_a_terminal_a_clear_message_and_status_1(self):
        run = subprocess.run([BINARY], stdin=subprocess.DEVNULL, capture_output=True,
                             timeout=WAIT, env=dict(os.environ, TERM="xterm-256color"))
        self.assertEqual(run.returncode, 1)
        self.assertIn(b"must be a terminal", run.stderr)
        self.assertEqual(run.stdout, b"")

    def test_an_unknown_terminal_type_is_named(self):
        s = self.session(term="no-such-terminal")
        self.assertEqual(s.wait_exit(), 1, s.dump())
        self.assertIn(b"no-such-terminal", bytes(s.raw))

    def test_signals_end_with_128_plus_their_number_and_a_sane_terminal(self):
        cases = (("Ctrl-C", b"\x03", None, 130), ("Ctrl-\\", b"\x1c", None, 131),
                 ("SIGTERM", None, signal.SIGTERM, 143), ("SIGHUP", None, signal.SIGHUP, 129))
        for name, typed, sig, status in cases:
            with self.subTest(signal=name):
                s = self.session()
                s.wait_for_menu()
                if typed:
                    s.send(typed)
                else:
                    s.process.send_signal(sig)
                self.assertEqual(s.wait_exit(), status, s.dump())
                self.assert_terminal_given_back(s)
                self.assertIn("Enter your choice:", s.text(18), "the screen stays\n" + s.dump())

    def test_ctrl_z_gives_the_terminal_back_and_continuing_repaints(self):
        report_r, report_w = os.pipe()
        control_r, control_w = os.pipe()
        for fd in (report_r, report_w, control_r, control_w):
            self.addCleanup(os.close, fd)
        s = self.session(command=[sys.executable, os.path.join(HERE, "job_control.py"),
                                  str(report_w), str(control_r), BINARY],
                         pass_fds=(report_w, control_r))

        def report():
            line = b""
            while not line.endswith(b"\n"):
                ready, _, _ = select.select([report_r], [], [], WAIT)
                self.assertTrue(ready, "no word from the job\n" + s.dump())
                line += os.read(report_r, 1)
            return line.decode().split()

        s.wait_for_menu()
        s.send(b"\x1a")
        word, modes = report()
        self.assertEqual(word, "stopped")
        self.assertEqual(modes.encode(), s.stty_before.strip(), "modes while stopped")
        s.wait_for(lambda s: s.cursor()[2], "the cursor shown while stopped")
        # What a shell prints meanwhile is painted over when the program continues.
        os.write(s.slave, b"\x1b[H\x1b[2J$ fg\r\n")
        s.wait_for_text(1, "$ fg")
        os.write(control_w, b"c")
        s.wait_for(lambda s: s.text(1).startswith("╔") and "3. Exit." in s.text(16),
                   "the whole screen repainted")
        s.wait_for_text(2, "Local Area Network Spooled Printers")
        s.send(b"c")
        self.assertEqual(report(), ["ended", "0"], s.dump())

    def test_the_clock_sends_only_the_cells_that_changed(self):
        s = self.session()
        s.wait_for_menu()
        s.settle()
        start, reads = len(s.raw), 0
        end = time.monotonic() + 2.5
        while time.monotonic() < end:
            reads += s.pump(0.05)
        sent = bytes(s.raw[start:])
        # A move on row 2 (absolute, or back along it), the colours where they change and
        # the changed characters of the time, once a second; a pass of the clock (a dozen a
        # second) in which the time did not change sends nothing.
        self.assertRegex(sent, rb"\A((\x1b\[2;\d+H|\x08+|\x1b\[\d*[DG])(\x1b\[[0-9;]*m)*"
                               rb"[0-9:apm ]+)*\Z")
        self.assertLessEqual(reads, 5, sent)

    def shrunk_menu(self):
        """The menu on a terminal then made too small for it."""
        s = self.session()
        s.wait_for_menu()
        s.resize(60, 20)
        s.wait_for_text(1, "QUILAN3 needs at least 80 columns and 24 rows.")
        return s

    def test_a_resize_repaints_and_a_too_small_one_shows_a_message(self):
        s = self.shrunk_menu()
        # A printer chosen unseen is no choice: keys typed meanwhile are thrown away.
        s.send(b"c")
        s.wait_until_read()
        s.resize(100, 30)
        s.wait_for(lambda s: "User: LAB7" in s.text(3) and "Enter your choice:" in s.text(18)
                   and "LAB7_DOT" in s.text(7), "the menu repainted")
        s.settle()
        self.assertIsNone(s.process.poll(), s.dump())
        self.assertIsNone(s.capture_state())
        s.send(b"c")
        self.assertEqual(s.wait_exit(), 0, s.dump())
        self.assertIn("queue LAB7_DOT", s.capture_state())

    def test_ctrl_c_ends_while_the_terminal_is_too_small(self):
        s = self.shrunk_menu()
        s.send(b"\x03")
        self.assertEqual(s.wait_exit(), 130, s.dump())
        self.assert_terminal_given_back(s)

    def test_on_a_tall_terminal_command_output_scrolls_inside_the_console(self):
        bin_dir = tempfile.mkdtemp(prefix="quilan3-bin-")
        endcap = os.path.join(bin_dir, "endcap")
        with open(endcap, "w") as f:
            f.write("#!/bin/sh\nfor n in 1 2 3 4 5; do echo \"line $n\"; done\n")
        os.chmod(endcap, 0o755)
        self.addCleanup(lambda: (os.remove(endcap), os.rmdir(bin_dir)))
        s = self.session(rows=30, path_first=bin_dir)
        s.wait_for_menu()
        s.send(b"A")
        self.assertEqual(s.wait_exit(), 0, s.dump())
        self.assertEqual([s.text(r).strip() for r in range(20, 26)],
                         ["line 1", "line 2", "line 3", "line 4", "line 5", ""], s.dump())
        self.assertEqual([s.text(r).strip() for r in range(26, 31)], [""] * 5, s.dump())
        margins = s.screen.margins
        self.assertTrue(margins is None or (margins.top, margins.bottom) == (0, 29), margins)


if __name__ == "__main__":
    unittest.main()
