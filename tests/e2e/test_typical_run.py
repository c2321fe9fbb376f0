"""The typical run on a real terminal: LAB7 chooses the second printer with c."""
import unittest

from pty_session import SessionTest

LAB7_QUEUES = ["LAB7_COLOR", "LAB7_DOT", "LAB7_LASER"]
CAPTURED = "Capturing to LAB7_DOT: 1 copy, no banner."


class TypicalRun(SessionTest):
    def check_menu(self, s):
        self.assertIn("Local Area Network Spooled Printers (QUILAN3.1)", s.text(2))
        self.assertIn("User: LAB7", s.text(3))
        self.assertEqual(s.text(1)[0] + s.text(1)[79], "╔╗", s.dump())
        for row, name in enumerate(LAB7_QUEUES, start=6):
            self.assertIn("(%s) %s" % ("BCD"[row - 6], name), s.text(row), s.dump())
        # Colours: the title bar, the list, the prompt and its blinking mark, a default mark.
        for (column, row), attribute in {(5, 2): 0x71, (8, 6): 0x1E, (2, 18): 0x4F,
                                         (26, 18): 0xCF, (10, 21): 0x1F}.items():
            self.assertEqual(s.attribute(column, row), attribute,
                             "cell (%d, %d)\n%s" % (column, row, s.dump()))

    def check_captured_and_ended(self, s, last_row=23):
        self.assertEqual(s.wait_exit(), 0, s.dump())
        self.assertIn("queue LAB7_DOT", s.capture_state())
        # The last screen stays, with the utility's confirmation where it printed it,
        # and the cursor stands visible at the start of row 24 for the shell's prompt.
        self.assertIn(CAPTURED, s.text(last_row), s.dump())
        self.assertIn("Enter your choice:", s.text(18), s.dump())
        self.assertEqual(s.cursor(), (1, 24, True), s.dump())
        self.assertFalse(s.used_alternate_screen())
        # An underline cursor and the application keypad while it ran, both given back.
        underline, keypad = s.key("Ss", 4), s.key("smkx")
        self.assertIn(underline, s.raw)
        self.assertIn(keypad, s.raw)
        self.assertTrue(s.given_back(underline, s.key("Se")), "cursor shape given back")
        self.assertTrue(s.given_back(keypad, s.key("rmkx")), "keypad mode given back")

    def test_on_each_kind_of_terminal(self):
        for term in ("xterm-256color", "screen", "tmux-256color", "linux"):
            with self.subTest(term=term):
                s = self.session(term=term)
                s.wait_for_menu()
                s.settle()
                self.check_menu(s)
                s.send(b"c")
                self.check_captured_and_ended(s)

    def test_keys_typed_before_the_first_frame_are_acted_on(self):
        s = self.session(typed_ahead=b"c")
        self.check_captured_and_ended(s)

    def test_esc_ends_at_once_and_leaves_the_menu_on_screen(self):
        s = self.session()
        s.wait_for_menu()
        s.send(b"\x1b")
        self.assertEqual(s.wait_exit(), 0, s.dump())
        self.assertIsNone(s.capture_state())
        self.check_menu(s)
        self.assertEqual(s.cursor(), (1, 24, True), s.dump())

    def test_an_80_by_24_terminal_shows_rows_1_to_24(self):
        s = self.session(rows=24)
        s.wait_for_menu()
        s.settle()
        self.check_menu(s)
        s.send(b"c")
        self.check_captured_and_ended(s)


if __name__ == "__main__":
    unittest.main()
