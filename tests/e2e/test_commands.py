"""The commands the menu runs, for real in its terminal: the exit status they leave, how a
utility is found, and the terminal put back whatever a utility leaves on it."""
import fcntl
import os
import re
import shutil
import tempfile
import unittest

from pty_session import BINARY, EXAMPLES, SessionTest, stty_state
from utilities import UtilityFolder

SYSTEM_PATH = "/usr/bin:/bin"
# Lines of 80 bytes: 4 MiB of a utility's output.
MEGABYTES_OF_LINES = 4 * 1024 * 1024 // 80

# Each leaves one mode on that would spoil the menu's drawing or the shell after it.
MISBEHAVIOURS = {
    "a scrolling region": b"\x1b[5;10r",
    "origin mode in a scrolling region": b"\x1b[5;10r\x1b[?6h",
    "insert mode": b"\x1b[4h",
    "everything at once": b"\x1b[5;10r\x1b[?6h\x1b[4h\x1b(0\x1b[?7l\x1b[?1049h\x1b[?1000h",
}
# Switched on by a utility and off again by the menu, as the raw output shows.
REPORTS_ON = (b"\x1b[?1000h", b"\x1b[?1002h", b"\x1b[?1003h", b"\x1b[?1006h", b"\x1b[?2004h")


def switched_off(raw, mode_on):
    """Whether a DEC private reset naming the mode comes after its last switch-on."""
    number = re.match(rb"\x1b\[\?(\d+)h", mode_on).group(1)
    resets = [m.end() for m in re.finditer(rb"\x1b\[\?([0-9;]*)l", raw)
              if number in m.group(1).split(b";")]
    return bool(resets) and max(resets) > raw.rfind(mode_on)


class Commands(SessionTest):
    def utilities(self):
        folder = UtilityFolder()
        self.addCleanup(folder.remove)
        return folder

    def check_menu_drawn(self, s):
        s.wait_for(lambda s: s.text(1).startswith("╔") and "Enter your choice:" in s.text(18)
                   and "(B) LAB7_COLOR" in s.text(6) and "3. Exit." in s.text(16),
                   "the menu drawn where it belongs")

    def test_the_run_ends_with_the_status_of_the_command_that_ended_it(self):
        cases = (("a capture that fails", "#!/bin/sh\nexit 3\n", 0o755, 3, "", None),
                 ("no capture.exe anywhere", None, 0, 127, "capture.exe: command not found",
                  None),
                 ("a capture.exe that is no program", "echo planted > made\n", 0o755, 126,
                  "capture.exe: Exec format error", "made"),
                 ("a capture.exe not executable", "#!/bin/sh\n", 0o644, 126,
                  "capture.exe: Permission denied", None))
        for what, script, mode, status, message, not_made in cases:
            with self.subTest(what):
                folder = self.utilities()
                if script is not None:
                    folder.add("capture.exe", script, mode)
                work = tempfile.mkdtemp(prefix="quilan3-work-")
                self.addCleanup(shutil.rmtree, work)
                for table in ("printer.dbf", "queues.dbf"):
                    shutil.copy(os.path.join(EXAMPLES, table), work)
                s = self.session(cwd=work, extra_env={"PATH": folder.path + ":" + SYSTEM_PATH})
                s.wait_for_menu()
                s.send(b"B")
                self.assertEqual(s.wait_exit(), status, s.dump())
                self.assertIn(message, s.text(23), s.dump())
                if not_made:
                    self.assertFalse(os.path.exists(os.path.join(work, not_made)))

    def test_a_typed_name_reaches_the_utility_in_the_locales_encoding(self):
        folder = self.utilities()
        folder.add("capture", '#!/bin/sh\nprintf "%s\\n" "$@" > {log}\n')
        s = self.session(path_first=folder.path)
        s.wait_for_menu()
        s.send("1résumé.txt\r".encode())
        self.assertEqual(s.wait_exit(), 0, s.dump())
        with open(folder.log, "rb") as f:
            words = f.read().split(b"\n")
        self.assertEqual(words[0], b"/cr=")
        self.assertEqual(words[1][1:], ":résumé.txt".encode())

    def test_an_install_under_any_prefix_finds_its_own_utilities_after_path(self):
        prefix = tempfile.mkdtemp(prefix="quilan3-prefix-")
        self.addCleanup(shutil.rmtree, prefix)
        os.makedirs(os.path.join(prefix, "bin"))
        own = os.path.join(prefix, "libexec", "quilan3")
        os.makedirs(own)
        installed = os.path.join(prefix, "bin", "quilan3")
        shutil.copy(BINARY, installed)
        with open(os.path.join(own, "endcap"), "w") as f:
            f.write("#!/bin/sh\necho the installed endcap\nexit 4\n")
        os.chmod(os.path.join(own, "endcap"), 0o755)
        site = self.utilities()
        site.add("endcap", "#!/bin/sh\necho the site endcap\nexit 6\n")
        for what, path, status, said in (
                ("none on PATH", SYSTEM_PATH, 4, "the installed endcap"),
                ("the site's own first", site.path + ":" + SYSTEM_PATH, 6, "the site endcap")):
            with self.subTest(what):
                s = self.session(command=[installed], extra_env={"PATH": path})
                s.wait_for_menu()
                s.send(b"A")
                self.assertEqual(s.wait_exit(), status, s.dump())
                self.assertIn(said, s.text(23), s.dump())

    def test_every_terminal_mode_a_utility_leaves_is_put_back(self):
        for term in ("xterm-256color", "linux"):
            for what, left in MISBEHAVIOURS.items():
                with self.subTest(term=term, left=what):
                    folder = self.utilities()
                    folder.add("capture.exe", "#!/usr/bin/python3\nimport sys\n"
                               "sys.stdout.buffer.write(%r)\n" % left)
                    s = self.session(term=term, path_first=folder.path)
                    s.wait_for_menu()
                    s.send(b"2")
                    s.wait_for_text(23, "Hit any key to continue.")
                    s.send(b"x")
                    self.check_menu_drawn(s)
                    # The clock's next second is written over the old one, not pushed in.
                    shown = s.text(2)[57:]
                    s.wait_for(lambda s: s.text(2)[57:] != shown, "the clock going on")
                    s.settle()
                    self.assertEqual(s.text(2)[79], "║", s.dump())
                    self.assertIn("(D) LAB7_LASER", s.text(8), s.dump())
                    margins = s.screen.margins
                    self.assertTrue(margins is None or (margins.top, margins.bottom) == (0, 24),
                                    margins)
                    s.send(b"3")
                    self.assertEqual(s.wait_exit(), 0, s.dump())
                    self.assertEqual(stty_state(s.slave), s.stty_before)

    def test_frames_go_out_as_sent_and_a_utility_gets_the_output_processing(self):
        folder = self.utilities()
        folder.add("capture.exe", "#!/bin/sh\nstty -a > {log}\nprintf 'one\\ntwo\\n'\n")
        s = self.session(user="ADMIN", path_first=folder.path)
        s.wait_for_menu()
        s.settle()
        first_page = s.text(6)
        s.send(s.key("knp"))
        s.wait_for(lambda s: s.text(6) != first_page, "the second page")
        s.settle()
        # The terminal adds nothing to the frames: no carriage return before a line feed.
        self.assertNotIn(b"\r\r", bytes(s.raw))
        s.send(b"2")
        s.wait_for_text(23, "Hit any key to continue.")
        with open(folder.log) as f:
            modes = f.read().split()
        self.assertIn("opost", modes)
        self.assertIn("onlcr", modes)
        # The utility's lines each begin at the left margin.
        rows = [s.text(r) for r in range(1, 26)]
        self.assertIn("two", [row.rstrip() for row in rows], s.dump())
        s.send(b"x")
        s.send(b"3")
        self.assertEqual(s.wait_exit(), 0, s.dump())
        self.assertEqual(stty_state(s.slave), s.stty_before)

    def test_reports_screens_and_non_blocking_mode_are_switched_off(self):
        folder = self.utilities()
        folder.add("capture.exe", "#!/usr/bin/python3\nimport fcntl, os, sys\n"
                   "sys.stdout.buffer.write(%r)\nsys.stdout.flush()\n"
                   "fcntl.fcntl(0, fcntl.F_SETFL, fcntl.fcntl(0, fcntl.F_GETFL) | os.O_NONBLOCK)\n"
                   % (b"".join(REPORTS_ON) + b"\x1b[?1049h",))
        for term in ("xterm-256color", "tmux-256color"):
            with self.subTest(term=term):
                s = self.session(term=term, path_first=folder.path)
                s.wait_for_menu()
                s.send(b"2")
                s.wait_for_text(23, "Hit any key to continue.")
                # The utility's descriptors are the menu's: blocking again once it has ended.
                flags = fcntl.fcntl(s.slave, fcntl.F_GETFL)
                self.assertFalse(flags & os.O_NONBLOCK)
                s.send(b"x")
                self.check_menu_drawn(s)
                s.send(b"3")
                self.assertEqual(s.wait_exit(), 0, s.dump())
                raw = bytes(s.raw)
                for mode in REPORTS_ON:
                    self.assertTrue(switched_off(raw, mode), mode)
                self.assertTrue(s.given_back(b"\x1b[?1049h", s.key("rmcup")), "normal screen")

    def test_a_utility_that_prints_megabytes_leaves_the_menu_unharmed(self):
        # The menu reads nothing of a utility's output: it goes to the terminal as it is.
        folder = self.utilities()
        folder.add("capture.exe", "#!/usr/bin/python3\nimport sys\n"
                   "sys.stdout.buffer.write(b'%s\\n' * %d)\n" % ("o" * 79, MEGABYTES_OF_LINES))
        s = self.session(path_first=folder.path)
        s.wait_for_menu()
        s.send(b"2")
        s.wait_for_text(23, "Hit any key to continue.")
        self.assertEqual(s.text(22), "o" * 79 + " ", s.dump())
        s.send(b"x")
        self.check_menu_drawn(s)
        s.send(b"3")
        self.assertEqual(s.wait_exit(), 0, s.dump())


if __name__ == "__main__":
    unittest.main()
