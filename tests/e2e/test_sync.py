"""quilan3-dir sync and check --cups against a real private print server: the tables made
in one step, the drift an lpadmin change makes reported, and removed by the next sync."""
import glob
import json
import os
import shutil
import subprocess
import tempfile
import unittest

from pty_session import SOURCE, WAIT, PrintServer, as_user, give_to  # noqa: F401 (SOURCE sets the path)
from print_server import Queue

TOOL = os.environ.get("QUILAN3_DIR_BINARY", "")
CHECKER = 64001  # check --cups needs no privilege: it runs as this uid
QUEUES = [Queue("FLOOR1_LASER", "F1", "Laser, first floor"),
          Queue("FLOOR2", "F2", "Second floor", allow=["alice", "bob"])]


class SyncWithCups(unittest.TestCase):
    def setUp(self):
        self.server = PrintServer(tempfile.mkdtemp(prefix="quilan3-sync-"), QUEUES).start()
        self.addCleanup(shutil.rmtree, self.server.folder, ignore_errors=True)
        self.addCleanup(self.server.stop)
        self.dir = tempfile.mkdtemp(prefix="quilan3-site-")
        self.addCleanup(shutil.rmtree, self.dir)
        self.logins = os.path.join(self.server.folder, "logins")
        with open(self.logins, "w") as f:
            f.write("alice\nbob\ncarol\n")

    def command(self, *args, env=None, prefix=()):
        run = subprocess.run([*prefix, *args], capture_output=True, timeout=WAIT, cwd=self.dir,
                             env=dict(os.environ, TMPDIR=self.dir,
                                      **(env or self.server.env())))
        return run.returncode, run.stdout.decode(), run.stderr.decode()

    def tool(self, *args, env=None):
        return self.command(TOOL, *args, env=env)

    def check_cups(self, *args):
        give_to(self.dir, CHECKER)
        return self.command(TOOL, "check", "--cups", *args, ".", prefix=as_user(CHECKER))

    def tables(self):
        out = {}
        for name in ("printer.dbf", "queues.dbf"):
            with open(os.path.join(self.dir, name), "rb") as f:
                out[name] = f.read()
        return out

    def test_sync_check_drift_and_sync_again(self):
        status, out, err = self.tool("sync", "--logins", self.logins, ".")
        self.assertEqual(status, 0, err)
        self.assertIn("sync: queue added: FLOOR1_LASER", out)
        self.assertIn("sync: 2 queues added, 0 dropped; 3 logins added, 0 dropped", out)
        self.assertEqual(sorted(os.listdir(self.dir)), ["printer.dbf", "queues.dbf"])
        status, out, err = self.check_cups()
        self.assertEqual((status, err), (0, ""), out)
        self.assertIn("The tables agree with", out)

        # The drift: the server now lets only bob use FLOOR1_LASER, and has a new queue.
        uri = self.server.sink_uri()
        for command in (["lpadmin", "-p", "FLOOR1_LASER", "-u", "allow:bob"],
                        ["lpadmin", "-p", "FLOOR3", "-E", "-v", uri, "-u", "allow:carol"],
                        ["lpadmin", "-p", "FLOOR2", "-u", "deny:bob"]):
            status, _, err = self.command(*command)
            self.assertEqual(status, 0, err)
        status, out, err = self.check_cups()
        self.assertEqual(status, 1, err)
        for line in ["alice FLOOR1_LASER: not allowed by the server",
                     "carol FLOOR1_LASER: not allowed by the server",
                     "bob FLOOR2: denied by the server",
                     "carol FLOOR3: allowed by the server, not in the tables",
                     # A deny list takes the allow list's place: FLOOR2 is open but to bob.
                     "carol FLOOR2: allowed by the server, not in the tables"]:
            self.assertIn(line + "\n", out)
        self.assertIn("differ: 3 refused by the server, 2 left out of the tables", out)
        status, out, err = self.check_cups("--json")
        self.assertEqual(status, 1, err)
        found = json.loads(out)["differences"]
        self.assertIn({"login": "alice", "queue": "FLOOR1_LASER", "refused": True,
                       "reason": "not allowed by the server"}, found)
        self.assertEqual(len(found), 5)

        status, out, err = self.tool("sync", "--logins=" + self.logins, ".")
        self.assertEqual(status, 0, err)
        for line in ["queue added: FLOOR3", "line dropped: alice FLOOR1_LASER",
                     "line added: carol FLOOR3"]:
            self.assertIn("sync: " + line + "\n", out)
        status, out, err = self.check_cups("--json")
        self.assertEqual((status, json.loads(out)["agree"]), (0, True), err)

    def test_the_old_tables_stay(self):
        status, _, err = self.tool("sync", "--logins", self.logins, ".")
        self.assertEqual(status, 0, err)
        before = self.tables()
        gone = {"CUPS_SERVER": os.path.join(self.server.folder, "gone.sock")}
        cases = [(["sync", "--logins", self.logins, "."], gone, 2, "the old tables stay"),
                 (["sync", "--logins", "/nonexistent", "."], None, 2, "cannot be read"),
                 (["sync", "--csv"], None, 2, "quilan3-dir: sync: --csv needs a directory"),
                 (["check", "--cups", "."], gone, 2, "cannot reach the print server")]
        for args, env, expected, complaint in cases:
            with self.subTest(args=args):
                status, _, err = self.tool(*args, env=env)
                self.assertEqual(status, expected, err)
                self.assertIn(complaint, err)
                self.assertEqual(self.tables(), before)
                self.assertEqual(sorted(os.listdir(self.dir)), ["printer.dbf", "queues.dbf"])

    def test_csv_kept_for_review(self):
        review = os.path.join(self.dir, "review")
        os.mkdir(review)
        status, _, err = self.tool("sync", "--logins", self.logins, "--csv", review, ".")
        self.assertEqual(status, 0, err)
        self.assertEqual(sorted(os.listdir(review)), ["printers.csv", "queues.csv"])
        self.assertEqual(glob.glob(os.path.join(self.dir, "*.csv")), [])

    def test_drive_layout_as_the_timer_runs_it(self):
        drive = os.path.join(self.dir, "k")
        status, _, err = self.tool("sync", "--drive", "--log", self.logins, drive)
        self.assertEqual(status, 0, err)
        self.assertEqual(sorted(os.listdir(os.path.join(drive, "shared", "prntr"))),
                         ["prntr.dbf", "queues.dbf"])
        status, out, err = self.tool("check", "--cu",
                                     env=dict(self.server.env(), QUILAN_DRIVE_K=drive))
        self.assertEqual(status, 0, out + err)


if __name__ == "__main__":
    unittest.main()
