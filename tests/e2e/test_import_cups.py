"""quilan3-dir import-cups against a real private print server: queues with allow and
deny lists and a group, then the menu's tables built from what it wrote."""
import csv
import grp
import os
import pwd
import shutil
import subprocess
import tempfile
import unittest

from fake_ipp_server import JUNK, SILENT, FakeIppServer
from pty_session import SOURCE, WAIT, PrintServer  # noqa: F401 (SOURCE sets the path)
from print_server import Queue

TOOL = os.environ.get("QUILAN3_DIR_BINARY", "")
GROUP = "root"  # a group every machine has, with at least its own primary members
QUEUES = [
    Queue("OPEN", "Second floor", "Laser, second floor"),
    Queue("ALLOW", "A1", "Only some", allow=["alice", "@" + GROUP]),
    Queue("DENY", "D1", "A description longer than the field of the table", deny=["bob"]),
    Queue("Q" * 30, "L1", "A name longer than the table's field"),
    # 27 characters in 28 bytes, a location of code page 437 and a message that needs quotes.
    Queue("DR\u00dcCKER" + "X" * 20, "B\u00fcro", 'Laser, "big"'),
]

server = None


def setUpModule():
    global server
    server = PrintServer(tempfile.mkdtemp(prefix="quilan3-import-"), QUEUES).start()


def tearDownModule():
    server.stop()
    shutil.rmtree(server.folder, ignore_errors=True)


def people():
    """The passwd accounts of people, which an open queue gets without --logins."""
    return {p.pw_name for p in pwd.getpwall() if 1000 <= p.pw_uid != 65534}


def group_members(name):
    g = grp.getgrnam(name)
    return set(g.gr_mem) | {p.pw_name for p in pwd.getpwall() if p.pw_gid == g.gr_gid}


class ImportCups(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="quilan3-site-")
        self.addCleanup(shutil.rmtree, self.dir)

    def run_tool(self, *args, env=None):
        run = subprocess.run([TOOL, *args], capture_output=True, timeout=WAIT, cwd=self.dir,
                             env=dict(os.environ, **(env or server.address())))
        return run.returncode, run.stdout.decode(), run.stderr.decode()

    def rows(self, name):
        with open(os.path.join(self.dir, name), newline="", encoding="utf-8") as f:
            return {tuple(row) for row in list(csv.reader(f))[1:]}

    def test_queues_with_their_logins_then_the_tables(self):
        logins = os.path.join(self.dir, "logins")
        with open(logins, "w") as f:
            f.write("alice\n  bob \n\nxy\n")
        # A FIFO fed by a writer of its own, as a process substitution gives it.
        fifo = os.path.join(tempfile.mkdtemp(prefix="quilan3-fifo-"), "logins")
        self.addCleanup(shutil.rmtree, os.path.dirname(fifo))
        os.mkfifo(fifo)
        for args, everyone in (([], people()), (["--logins", logins], {"alice", "bob"}),
                               (["--logins", fifo], {"alice", "bob"})):
            with self.subTest(args=args):
                writer = subprocess.Popen(["/bin/sh", "-c", 'exec cat "$1" > "$2"', "sh", logins,
                                           fifo]) if fifo in args else None
                if writer:
                    self.addCleanup(writer.wait)
                    self.addCleanup(writer.kill)  # only a writer that found no reader is left
                status, out, err = self.run_tool("import-cups", *args, ".")
                if writer:
                    self.assertEqual(writer.wait(timeout=WAIT), 0)
                self.assertEqual(status, 0, err)
                self.assertEqual(self.rows("queues.csv"), {
                    ("OPEN", "Seco", "Laser, second floor"), ("ALLOW", "A1", "Only some"),
                    ("DENY", "D1", "A description longer than the"),
                    (QUEUES[4].name, "B\u00fcro", 'Laser, "big"')})
                expected = ({(login, QUEUES[4].name) for login in everyone}
                            | {(login, "OPEN") for login in everyone}
                            | {(login, "DENY") for login in everyone - {"bob"}}
                            | {(login, "ALLOW") for login in {"alice"} | group_members(GROUP)})
                self.assertEqual(self.rows("printers.csv"), expected)
                self.assertIn('OPEN: location "Second floor" cut to "Seco"', err)
                self.assertIn("DENY: message", err)
                self.assertIn('queue "' + "Q" * 30 + '" left out', err)
                self.assertEqual('login "xy" left out' in err, bool(args), err)
                self.assertIn("Wrote 4 queues", out)
        status, out, err = self.run_tool("build", "printers.csv", "queues.csv", ".")
        self.assertEqual(status, 0, err)
        self.assertNotIn("the message of queue", out)  # import-cups warned of it once
        self.assertTrue(os.path.exists(os.path.join(self.dir, "printer.dbf")))

    def test_trouble_writes_nothing(self):
        """A server that is not there, or answers with what is no IPP or too late, is named
        with what went wrong, as the print utilities name it, and status 2."""
        with FakeIppServer(JUNK) as junk, FakeIppServer(SILENT) as silent:
            cases = [
                (["import-cups"], {"CUPS_SERVER": os.path.join(server.folder, "gone.sock")},
                 "cannot reach the print server"),
                (["import-cups"], junk.env(), "quilan3-dir: the print server %s sent no valid "
                 "answer for the list of queues" % junk.address),
                (["import-cups"], silent.env(), "quilan3-dir: the print server %s did not send "
                 "the list of queues within" % silent.address),
                (["import-cups", "--logins", "/nonexistent"], None,
                 "/nonexistent: cannot be read"),
                (["import-cups", "a", "b"], None, "quilan3-dir: import-cups: extra operand 'b'"),
            ]
            for args, env, complaint in cases:
                with self.subTest(args=args, env=env):
                    status, out, err = self.run_tool(*args, env=env)
                    self.assertEqual((status, out), (2, ""))
                    self.assertIn(complaint, err)
                    if env is not None:  # libcups' own words for a reply it could not read
                        self.assertNotIn("No such file", err)
                    self.assertEqual(os.listdir(self.dir), [])

if __name__ == "__main__":
    unittest.main()
