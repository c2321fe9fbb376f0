"""quilan3-dir import-cups against a small fake IPP server on loopback, for what a real
cupsd never sends: names as no-value, enums or booleans, names with control bytes,
blanks, slashes or characters code page 437 lacks, two names the menu takes for one."""
import csv
import os
import shutil
import subprocess
import tempfile
import unittest

from fake_ipp_server import PRINTERS, FakeIppServer, boolean, enum, no_value, printer
from pty_session import WAIT

TOOL = os.environ.get("QUILAN3_DIR_BINARY", "")
NAME_27 = "Dr\u00fccker" + "X" * 20  # 27 characters, 28 bytes


class ImportCupsData(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="quilan3-site-")
        self.addCleanup(shutil.rmtree, self.dir)
        os.mkdir(os.path.join(self.dir, "site"))
        self.logins = os.path.join(self.dir, "logins")
        with open(self.logins, "w") as f:
            f.write("alice\n")

    def run_tool(self, printers):
        with FakeIppServer(PRINTERS, printers=printers) as server:
            run = subprocess.run([TOOL, "import-cups", "--logins", self.logins, "site"],
                                 capture_output=True, timeout=WAIT, cwd=self.dir,
                                 env=dict(os.environ, **server.env()))
        return run.returncode, run.stdout.decode(), run.stderr.decode("utf-8", "strict")

    def rows(self, name):
        with open(os.path.join(self.dir, "site", name), newline="", encoding="utf-8") as f:
            return list(csv.reader(f))[1:]

    def test_what_the_server_sends_is_data(self):
        status, out, err = self.run_tool([
            printer(no_value()), printer(enum(3)), printer(boolean(True)),
            printer("ODD", enum(4), boolean(False)),
            printer("NOBODY", allowed=None, **{"requesting-user-name-allowed": [no_value()]}),
            printer("NL\nDefault", "x", "y"), printer("ESC\x1b[2J", "x", "y"),
            printer("TWO WORDS"), printer("A/B"), printer(b"BAD\xff"),
            printer("EURO\u20ac"), printer("Q" * 28),
            printer("FLOOR1", "B\u00fcro", 'Laser, "big" one'), printer("floor1", "dup"),
            printer(NAME_27, "\u20acx\x07", "\u00e9" * 40),
        ])
        self.assertEqual(status, 0, err)
        self.assertEqual(self.rows("queues.csv"), [
            ["ODD", "", ""], ["NOBODY", "", ""], ["FLOOR1", "B\u00fcro", 'Laser, "big" one'],
            [NAME_27, "?x?", "\u00e9" * 30]])
        self.assertEqual(self.rows("printers.csv"),
                         [["alice", "ODD"], ["alice", "FLOOR1"], ["alice", NAME_27]])
        with open(os.path.join(self.dir, "site", "queues.csv"), encoding="utf-8") as f:
            self.assertIn('FLOOR1,B\u00fcro,"Laser, ""big"" one"\n', f.read())
        self.assertNotIn("\x1b", err)
        for expected in ['queue "NL\\x0ADefault" left out: it holds a control character',
                         'queue "ESC\\x1B[2J" left out: it holds a control character',
                         'queue "TWO WORDS" left out: it holds a blank',
                         'queue "A/B" left out: it holds a /',
                         'queue "BAD\\xFF" left out: it holds bytes that are not UTF-8',
                         'queue "EURO\u20ac" left out: it holds a character that code page 437',
                         'queue "' + "Q" * 28 + '" left out: it has 28 characters; the table holds 27',
                         'queue "floor1" left out: the menu takes it for "FLOOR1"',
                         'location "\u20acx\\x07" stored as "?x?"',
                         'message "' + "\u00e9" * 40 + '" cut to "' + "\u00e9" * 30 + '"']:
            self.assertIn(expected, err)
        self.assertIn("Wrote 4 queues", out)
        status, out, err = self.build()
        self.assertEqual(status, 0, err)
        # 30 characters in 60 bytes: build counts them as import-cups did.
        self.assertNotIn("the message of queue", out)

    def build(self):
        site = os.path.join(self.dir, "site")
        run = subprocess.run([TOOL, "build", "printers.csv", "queues.csv", "."], cwd=site,
                             capture_output=True, timeout=WAIT)
        return run.returncode, run.stdout.decode(), run.stderr.decode()

    def test_a_login_gets_the_first_60_queues(self):
        status, _, err = self.run_tool([printer("Q%02d" % n) for n in range(65)])
        self.assertEqual(status, 0, err)
        self.assertEqual(self.rows("printers.csv"), [["alice", "Q%02d" % n] for n in range(60)])
        self.assertIn("login alice may use 65 queues; the menu lists the first 60", err)

    def test_both_files_or_neither(self):
        site = os.path.join(self.dir, "site")
        os.makedirs(os.path.join(site, "printers.csv"))  # cannot be renamed over
        with open(os.path.join(site, "queues.csv"), "w") as f:
            f.write("queue,location,message\nOLD,,\n")
        status, out, err = self.run_tool([printer("NEW")])
        self.assertEqual((status, out), (2, ""), err)
        self.assertIn("queues.csv is as it was", err)
        with open(os.path.join(site, "queues.csv")) as f:
            self.assertEqual(f.read(), "queue,location,message\nOLD,,\n")
        self.assertEqual(sorted(os.listdir(site)), ["printers.csv", "queues.csv"])


if __name__ == "__main__":
    unittest.main()
