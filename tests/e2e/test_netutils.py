"""The stand-ins for the network utilities, run with the command lines the menu builds."""
import os
import shutil
import subprocess
import tempfile
import unittest

from pty_session import EXAMPLES, NETUTILS, WAIT

FRESH = " nb Nonotify ti=10 nff"
NOT_CAPTURING = "Not capturing: printing goes to the local printer."


class StandIns(unittest.TestCase):
    def setUp(self):
        self.state = tempfile.mkdtemp(prefix="quilan3-state-")
        self.addCleanup(shutil.rmtree, self.state)

    def run_line(self, line, stdin=b"", cwd=EXAMPLES, env=None):
        """Runs a line split at blanks, as the menu's command runner does."""
        words = line.split()
        words[0] = os.path.join(NETUTILS, words[0])
        run = subprocess.run(words, input=stdin, capture_output=True, cwd=cwd, timeout=WAIT,
                             env=env if env is not None else {"XDG_STATE_HOME": self.state})
        return run.returncode, run.stdout.decode(), run.stderr.decode()

    def state_lines(self):
        path = os.path.join(self.state, "quilan3", "capture")
        return open(path).read().splitlines() if os.path.exists(path) else None

    def test_the_menus_command_lines(self):
        queue = "LAB7_DOT" + " " * 11  # as the menu holds it: 19 characters
        cases = [
            ("capture.exe /sh", NOT_CAPTURING, None),
            ("capture.exe /q=" + queue + FRESH,
             "Capturing to LAB7_DOT: 1 copy, ti=10.",
             ["queue", "LAB7_DOT"]),
            ("capture.exe /q=" + queue + " nb copies=01 ti=010 no form feed",
             "Capturing to LAB7_DOT: 1 copy, ti=10.",
             ["queue", "LAB7_DOT"]),
            ("capture.exe /q=" + queue + " banner  notify  copies=12 ti=0",
             "Capturing to LAB7_DOT: 12 copies, banner, notify, formfeed.",
             ["queue", "LAB7_DOT"]),
            ("capture.exe /sh",
             "Capturing to LAB7_DOT: 12 copies, banner, notify, formfeed.",
             ["queue", "LAB7_DOT"]),
            ("capture /cr= K:test1.scr", "Capturing to file K:test1.scr.", ["file", "K:test1.scr"]),
            ("capture.exe /sh", "Capturing to file K:test1.scr.", ["file", "K:test1.scr"]),
            ("endcap", "Capturing ended: printing goes to the local printer.", ["none", ""]),
            ("endcap", NOT_CAPTURING, ["none", ""]),
        ]
        for line, said, state in cases:
            with self.subTest(line=line):
                status, out, err = self.run_line(line)
                self.assertEqual((status, out.strip(), err), (0, said, ""))
                self.assertEqual((self.state_lines() or [None, None])[:2], state or [None, None])

    def test_the_longest_confirmation_fits_on_the_row_below_the_list(self):
        status, out, _ = self.run_line(
            "capture.exe /q=ABCDEFGHIJKLMNOPQRS banner  notify  copies=99 ti=999")
        self.assertEqual(status, 0)
        self.assertEqual(
            out.strip(), "Capturing to ABCDEFGHIJKLMNOPQRS: 99 copies, banner, notify, formfeed, ti=999.")
        self.assertLessEqual(len(out.strip()), 78, "printed from column 3 of an 80-column row")

    def test_lines_they_refuse_change_nothing(self):
        cases = [
            ("capture.exe /q=" + FRESH, "no queue named"),
            ("capture.exe /q=LAB7_DOT nb copies=01 ti=1 5 no form feed", "unknown option '5'"),
            ("capture.exe /q=LAB7_DOT copies=x1", "unknown option 'copies=x1'"),
            ("capture /cr=", "no file named"),
            ("capture.exe", "usage"),
            ("endcap now", "usage"),
        ]
        for line, complaint in cases:
            with self.subTest(line=line):
                status, out, err = self.run_line(line)
                self.assertEqual((status, out), (1, ""))
                self.assertIn(complaint, err)
                self.assertIsNone(self.state_lines())

    def test_names_are_printed_without_control_bytes(self):
        status, out, _ = self.run_line("capture /cr= K:\x1b[2Jx")
        self.assertEqual((status, out.strip()), (0, "Capturing to file K:?[2Jx."))
        self.assertEqual(self.state_lines()[1], "K:?[2Jx")

    def test_without_a_state_directory_they_say_so(self):
        for line in ("capture.exe /sh", "endcap"):
            status, _, err = self.run_line(line, env={})
            self.assertEqual(status, 1, line)
            self.assertIn("XDG_STATE_HOME", err)

    def test_pconsole_lists_the_queues_and_waits_for_enter(self):
        status, out, _ = self.run_line("pconsole", stdin=b"\n")
        self.assertEqual(status, 0)
        lines = out.splitlines()
        self.assertEqual(lines[0], "Print queues (70):")
        self.assertTrue(lines[1].startswith("ADM1_COLOR"), lines[1])
        self.assertIn("LAB7_DOT", out)
        self.assertLess(len(lines), 24, "fits above the menu's Hit any key line")
        self.assertTrue(out.rstrip().endswith("Press Enter to return."))
        empty = tempfile.mkdtemp(prefix="quilan3-empty-")
        self.addCleanup(os.rmdir, empty)
        status, _, err = self.run_line("pconsole", cwd=empty)
        self.assertEqual(status, 1)
        self.assertIn("queues.dbf", err)


if __name__ == "__main__":
    unittest.main()
