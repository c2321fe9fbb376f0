"""The menu's screens as a person sees them on a terminal: paging, help, the defaults
editor, and the commands that show their output in the same terminal."""
import csv
import os
import shutil
import tempfile
import unittest

from pty_session import (EXAMPLES, FILE_BACKEND, USERS, SessionTest, as_user, give_to,
                         sample_server)


def queues_of(login):
    with open(os.path.join(EXAMPLES, "printers.csv"), newline="") as f:
        return [queue for user, queue in list(csv.reader(f))[1:] if user == login]


class Screens(SessionTest):
    def picture(self, s, rows=range(3, 26)):
        """What rows show, characters and colours, the clock left out."""
        return ([s.text(r) for r in rows], [s.screen.attribute_runs(r, 16) for r in rows],
                s.text(2)[:57])

    def assert_back(self, s, before, what):
        s.wait_for(lambda s: self.picture(s) == before, what)

    def test_paging_with_pgdn_end_and_home(self):
        queues = queues_of("ADMIN")
        self.assertEqual(len(queues), 60)
        s = self.menu(user="ADMIN")
        self.assertIn("(B) " + queues[0], s.text(6))
        self.assertIn("<Pg Up>, <Pg Dn>, <Home>, <End> to scroll printer choices", s.text(17))
        for key, page in (("knp", 1), ("kend", 7), ("khome", 0), ("knp", 1)):
            s.send(s.key(key))
            shown = queues[8 * page:8 * page + 8]
            expected = ["(%s) %s" % ("BCDEFGHI"[k], shown[k]) if k < len(shown) else ""
                        for k in range(8)]
            s.wait_for(lambda s: s.text(14)[69:77] == "screen %d" % (page + 1) and
                       [s.text(r)[3:3 + len(e)] if e else s.text(r)[3:78].strip()
                        for r, e in zip(range(6, 14), expected)] == expected,
                       "page %d after %s" % (page, key))

    def test_f1_shows_the_help_and_puts_the_screen_back(self):
        s = self.menu()
        before = self.picture(s)
        s.send(s.key("kf1"))
        s.wait_for_text(3, "Help Screen")
        s.settle()
        self.assertIn("QUILAN3 ver. 3.1 helps you control where you want to send your print job.",
                      s.text(4))
        self.assertIn("Drive C: is assumed.", s.text(11))
        self.assertIn("Hit any key to continue", s.text(23))
        self.assertEqual(s.attribute(3, 4), 0x4F, s.dump())
        s.send(b"\t")  # a key that closes the help and does nothing on the menu
        self.assert_back(s, before, "the main screen after the help")

    def test_f2_then_a_letter_captures_with_the_edited_options(self):
        s = self.menu()
        s.send(s.key("kf2"))
        s.wait_for_text(17, "Change the default settings.")
        s.send(b" x\r")  # Enable blank, Banner ticked, Enter at Formfeed closes
        s.wait_for(lambda s: "Change the default" not in s.text(17), "the editor to close")
        s.settle()
        self.assertEqual(s.text(21)[22] + s.text(22)[22], "x ", s.dump())
        s.send(b"b")
        self.assertEqual(s.wait_exit(), 0, s.dump())
        # The sample server's raw queues print no banner pages: the choice is only kept.
        self.assertEqual(s.capture_state(), ["queue LAB7_COLOR", "applied copies=1",
                                             "recorded banner=yes", "recorded form-feed=no",
                                             "recorded ti=10"])
        self.assertIn("Capturing to LAB7_COLOR: 1 copy; banner recorded only.", s.text(23),
                      s.dump())

    def test_status_shows_the_output_then_the_intact_menu(self):
        s = self.menu()
        before = self.picture(s)
        s.send(b"2")
        s.wait_for_text(23, "Hit any key to continue.")
        self.assertIn("No default destination on " + sample_server().socket + ".", s.text(1),
                      s.dump())
        for row in range(2, 23):
            self.assertEqual(s.text(row).strip(), "", s.dump())
        s.send(b" ")
        self.assert_back(s, before, "the main screen after the status")
        s.send(b"\x1b")
        self.assertEqual(s.wait_exit(), 0, s.dump())

    def test_print_console_lists_the_queues_and_waits_for_enter(self):
        # As LAB7's own uid: the server lists jobs only to the user it has proven.
        s = self.menu(uid=USERS["LAB7"])
        before = self.picture(s)
        underline, keypad = s.key("Ss", 4), s.key("smkx")
        # Ctrl-C ends the console, which has the terminal, and not the menu waiting for it.
        for ending in (b"\r", b"\x03"):
            with self.subTest(ending=ending):
                s.send(b"4")
                s.wait_for(lambda s: any("Enter to end:" in s.text(r)
                                         for r in range(1, 26)), "the print console's prompt")
                self.assertTrue(any("LAB7_DOT" in s.text(r) for r in range(1, 23)), s.dump())
                # The command gets the terminal's own cursor and keypad.
                self.assertTrue(s.cursor()[2], "cursor shown for the command\n" + s.dump())
                self.assertTrue(s.given_back(underline, s.key("Se")), "cursor shape")
                self.assertTrue(s.given_back(keypad, s.key("rmkx")), "keypad mode")
                s.send(ending)
                s.wait_for_text(23, "Hit any key to continue.")
                s.send(b"x")
                self.assert_back(s, before, "the main screen after the print console")
                self.assertTrue(s.given_back(s.key("Se"), underline), "the underline again")
        s.send(b"\x1b")
        self.assertEqual(s.wait_exit(), 0, s.dump())

    def test_a_refused_key_rings_the_bell_once_and_shows_the_message(self):
        s = self.menu()
        bells = s.raw.count(b"\a")
        s.send(b"9")
        s.wait_for_text(18, "Invalid choice.  Please try again.")
        self.assertEqual(s.attribute(30, 18), 0x31, s.dump())
        self.assertEqual(s.raw.count(b"\a") - bells, 1)
        s.wait_for(lambda s: "Invalid choice" not in s.text(18), "the message to go")
        s.send(b"3")
        self.assertEqual(s.wait_exit(), 0, s.dump())

    @unittest.skipUnless(FILE_BACKEND, "the capture queue's backend is not built")
    def test_capture_to_a_file(self):
        """The menu's 1 with no drive mapped, as LAB7 on the sample server: the name is on the
        current drive, so in the current folder, and a plain lp of LAB7's then lands there,
        as LAB7's, until endcap."""
        uid = USERS["LAB7"]
        here = tempfile.mkdtemp(prefix="quilan3-here-")
        self.addCleanup(shutil.rmtree, here, True)
        for table in ("printer.dbf", "queues.dbf"):
            os.symlink(os.path.join(EXAMPLES, table), os.path.join(here, table))
        give_to(here, uid)
        s = self.menu(uid=uid, cwd=here)
        s.send(b"1")
        s.wait_for_text(14, "Enter the name of a file to capture your printing:")
        s.send(b"test1.scr\r")
        self.assertEqual(s.wait_exit(), 0, s.dump())
        target = os.path.join(here, "test1.scr")
        self.assertIn("file " + target, s.capture_state())
        document = os.path.join(here, "report.txt")
        with open(document, "w") as f:
            f.write("LAB7's report\n")
        give_to(document, uid)
        status, _, err = s.run_as_its_user(["lp", document])
        self.assertEqual(status, 0, err)
        s.wait_for(lambda s: os.path.exists(target) and os.path.getsize(target) > 0,
                   "the document in " + target)
        with open(target) as f:
            self.assertEqual(f.read(), "LAB7's report\n")
        if as_user(uid):
            self.assertEqual(os.stat(target).st_uid, uid)
        server = sample_server()
        status, out, err = s.run_as_its_user(["capture.exe", "/sh"])
        self.assertEqual((status, err), (0, ""))
        self.assertEqual(out.splitlines()[0], "lp prints into %s (through QUILAN3-FILE on %s): "
                         "chosen with capture." % (target, server.socket))
        status, out, err = s.run_as_its_user(["endcap"])
        self.assertEqual((status, err), (0, ""))
        self.assertTrue(out.startswith("Capturing ended."), out)
        self.assertNotIn("test1.scr", s.run_as_its_user(["capture.exe", "/sh"])[1])

    def test_local_printer_ends_capturing(self):
        s = self.menu()
        s.send(b"a")
        self.assertEqual(s.wait_exit(), 0, s.dump())
        self.assertIn("Capturing ended. No default destination on", s.text(23), s.dump())


if __name__ == "__main__":
    unittest.main()
