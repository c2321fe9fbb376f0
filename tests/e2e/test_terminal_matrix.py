"""The menu on every terminal type it supports, under a UTF-8 and a C locale: the same
screen read back, page turns included; no padding marks sent as text; under the C locale
no byte above 127, the boxes drawn through the terminal's alternate character set. A
second reader, tmux, checks what pyte reads: the repeat and the line drawing as a real
terminal shows them."""
import os
import shutil
import subprocess
import tempfile
import time
import unittest

from pty_session import BINARY, EXAMPLES, NETUTILS, WAIT, SessionTest, has_flag

TERMINALS = ("vt100", "vt102", "vt220", "ansi", "xterm-mono", "linux", "screen", "tmux-256color",
             "rxvt-unicode-256color", "xterm-256color")
# Terminals whose alternate set cannot draw lines in seven bits (ansi's is the PC's own).
WITHOUT_LINES = ("ansi",)
MONO = ("vt100", "vt102", "vt220", "xterm-mono")

# Double and single box glyphs as the alternate character set shows them: single lines.
SINGLE_LINES = dict(zip("═║╔╗╚╝╠╣╦╩╬─│┌┐└┘├┤┬┴┼", "─│┌┐└┘├┤┬┴┼─│┌┐└┘├┤┬┴┼"))
ASCII_LINES = {"─": "-", "│": "|"}


def seven_bit(text, lines):
    """The text as a seven-bit terminal shows it: lines single, or ASCII without them."""
    out = ""
    for ch in text:
        ch = SINGLE_LINES.get(ch, ch)
        if not lines and ch in "─│┌┐└┘├┤┬┴┼":
            ch = ASCII_LINES.get(ch, "+")
        out += ch
    return out


class TerminalMatrix(SessionTest):
    def pages(self, term, lang):
        """The first page and the second as the terminal shows them, the clock left out,
        with the bytes sent."""
        s = self.session(term=term, user="ADMIN", extra_env={"LANG": lang})
        s.wait_for_menu()
        s.settle()
        first = s.rows_without_clock(), [s.screen.attribute_runs(r, s.colours())
                                         for r in range(3, 26)]
        # The usual PgDn where the entry names none (vt100, ansi).
        s.send(s.key("knp") or b"\x1b[6~")
        s.wait_for(lambda s: "screen 2" in s.text(14), "the second page")
        s.settle()
        second = s.rows_without_clock()
        s.send(b"\x1b")
        self.assertEqual(s.wait_exit(), 0, s.dump())
        return first, second, bytes(s.raw), s

    def reference(self):
        if not hasattr(TerminalMatrix, "_reference"):
            TerminalMatrix._reference = self.pages("xterm-256color", "C.UTF-8")
        return TerminalMatrix._reference

    def check_every_terminal(self, lang):
        (text, attrs), second, _, _ = self.reference()
        for term in TERMINALS:
            with self.subTest(term=term, lang=lang):
                (shown, shown_attrs), shown_second, raw, s = self.pages(term, lang)
                self.assertNotIn(b"$<", raw)
                expected, expected_second = text, second
                if lang == "C":
                    self.assertTrue(all(b < 0x80 for b in raw), "a byte above 127")
                    lines = term not in WITHOUT_LINES
                    expected = [seven_bit(row, lines) for row in text]
                    expected_second = [seven_bit(row, lines) for row in second]
                self.assertEqual(shown, expected, s.dump())
                self.assertEqual(shown_second, expected_second, s.dump())
                if term in MONO:
                    # The title bar in reverse video, the list in bold.
                    self.assertTrue(s.screen.rendition_at(5, 2).reverse, s.dump())
                    self.assertTrue(s.screen.rendition_at(8, 6).bold, s.dump())
                elif has_flag(term, "am") and not has_flag(term, "xenl"):
                    # Writing the bottom-right cell would scroll: it is left alone.
                    self.assertEqual(shown_attrs[:-1], attrs[:-1], s.dump())
                else:
                    self.assertEqual(shown_attrs, attrs, s.dump())

    def test_utf8_locale(self):
        self.check_every_terminal("C.UTF-8")

    def test_c_locale(self):
        self.check_every_terminal("C")


@unittest.skipUnless(shutil.which("tmux"), "tmux is not installed")
class TmuxReader(unittest.TestCase):
    """The menu inside a real tmux: its pane read back as text."""

    def run_in_tmux(self, lang):
        socket_dir = tempfile.mkdtemp(prefix="quilan3-tmux-")
        state = tempfile.mkdtemp(prefix="quilan3-state-")
        self.addCleanup(shutil.rmtree, socket_dir, ignore_errors=True)
        self.addCleanup(shutil.rmtree, state, ignore_errors=True)
        socket = os.path.join(socket_dir, "socket")
        env = {"PATH": NETUTILS + ":" + os.environ.get("PATH", "/usr/bin:/bin"),
               "HOME": state, "XDG_STATE_HOME": state, "LANG": "C.UTF-8", "TERM": "xterm"}
        tmux = ["tmux", "-S", socket, "-f", os.devnull]
        inner = "cd %s && LANG=%s USER=ADMIN exec %s" % (EXAMPLES, lang, BINARY)
        subprocess.run(tmux + ["new-session", "-d", "-x", "80", "-y", "25", inner], env=env,
                       check=True)
        self.addCleanup(subprocess.run, tmux + ["kill-server"], env=env, capture_output=True)
        end = time.monotonic() + WAIT
        while True:
            pane = subprocess.run(tmux + ["capture-pane", "-p"], env=env, capture_output=True,
                                  check=True).stdout.decode("utf-8", "replace").split("\n")
            if len(pane) > 18 and "Enter your choice:" in pane[17] and "3. Exit." in pane[15]:
                return pane
            self.assertLess(time.monotonic(), end, "\n".join(pane))
            time.sleep(0.1)

    def test_tmux_shows_the_boxes_and_the_repeated_runs(self):
        # tmux gives the alternate set's cells as their letters.
        for lang, corner, line in (("C.UTF-8", "╔", "═"), ("C", "l", "q")):
            with self.subTest(lang=lang):
                pane = self.run_in_tmux(lang)
                self.assertEqual(pane[0], corner + line * 78 + pane[0][-1], "\n".join(pane))
                self.assertIn("Local Area Network Spooled Printers (QUILAN3.1)", pane[1])
                self.assertIn("User: ADMIN", pane[2])
                self.assertIn("screen 1", pane[13])


if __name__ == "__main__":
    unittest.main()
