"""The print utilities against a real private print server, run with the command lines the
menu builds, as unprivileged users: root would pass every allow list and could cancel any
job, so a test run as root would prove nothing."""
import glob
import os
import shutil
import subprocess
import tempfile
import time
import unittest

from pty_session import (EXAMPLES, FILE_BACKEND, NETUTILS, USERS, WAIT, PrintServer, SessionTest,
                         as_user, give_to, site_queues)
from print_server import FILE_BACKEND as FILE_BACKEND_NAME
from print_server import FILE_OPTION, FILE_QUEUE, Queue

UTILITIES = ("capture", "capture.exe", "endcap", "pconsole")
QUEUE_FIELD = 19  # the menu pads the queue name to its field
MAX_COPIES = 50
TEST_QUEUES = [
    Queue("FLOOR1", "F1", "Laser, first floor"),
    Queue("FLOOR2", "F2", "Laser, second floor", allow=["alice", "bob"]),
    Queue("SECRET", "S9", "Board room", allow=["carol"]),
    Queue("HELD", "H0", "Holds\x1b[2J its jobs", stopped=True),
]
MENU_DEFAULTS = " nb Nonotify ti=10 nff"

server = None


def setUpModule():
    global server
    folder = tempfile.mkdtemp(prefix="quilan3-print-")
    server = PrintServer(folder, site_queues(EXAMPLES) + TEST_QUEUES, default="FLOOR1",
                         max_copies=MAX_COPIES, backend=FILE_BACKEND).start()


def tearDownModule():
    server.stop()
    shutil.rmtree(server.folder, ignore_errors=True)


def queue_line(queue, options=MENU_DEFAULTS):
    return "capture.exe /q=" + queue.ljust(QUEUE_FIELD) + options


class User:
    """A test user without an account: a numeric uid with a home folder of its own."""

    def __init__(self, test, name):
        self.name, self.uid = name, USERS[name]
        self.home = tempfile.mkdtemp(prefix="quilan3-%s-" % name)
        test.addCleanup(shutil.rmtree, self.home, True)
        give_to(self.home, self.uid)

    def env(self, **changes):
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.home,
               "XDG_STATE_HOME": os.path.join(self.home, "state"), "CUPS_USER": self.name,
               **server.env()}
        env.update(changes)
        return {k: v for k, v in env.items() if v is not None}

    def run(self, line, stdin=b"", cwd=None, **env):
        """A line split at blanks, as the menu's command runner does; a utility's name runs
        this build's utility, any other program comes from PATH."""
        words = line.split()
        if words[0] in UTILITIES:
            words[0] = os.path.join(NETUTILS, words[0])
        return self.run_words(words, stdin, cwd, **env)

    def run_words(self, words, stdin=b"", cwd=None, **env):
        run = subprocess.run(as_user(self.uid) + words, input=stdin, capture_output=True,
                             env=self.env(**env), timeout=WAIT, cwd=cwd or self.home)
        return run.returncode, run.stdout.decode(), run.stderr.decode()

    def ok(self, test, line, **env):
        status, out, err = self.run(line, **env)
        test.assertEqual((status, err), (0, ""), line)
        return out

    def lp(self, test, title, *options):
        path = os.path.join(self.home, "doc.txt")
        with open(path, "w") as f:
            f.write("a page for %s\n" % title)
        status, _, err = self.run_words(["lp", "-t", title, *options, path])
        test.assertEqual(status, 0, err)

    def files(self):
        """The user's print settings and the utilities' record, as they stand."""
        out = {}
        for name in (".cups/lpoptions", "state/quilan3/capture"):
            path = os.path.join(self.home, name)
            out[name] = read(path)
        return out


def read(path):
    """The text of a file, None when there is none."""
    if not os.path.exists(path):
        return None
    with open(path) as f:
        return f.read()


def page_log():
    """cupsd's record of each job it printed: id, user, queue, copies, job sheets, title."""
    return (read(os.path.join(server.folder, "log", "page_log")) or "").splitlines()


def wait_for(condition, what):
    end = time.monotonic() + WAIT
    while not condition():
        if time.monotonic() > end:
            raise AssertionError("waited for " + what)
        time.sleep(0.02)


def sink_attributes(title):
    """The attributes the sink received with the job of this title, once it has it."""
    def found():
        for path in glob.glob(os.path.join(server.sink_dir, "*.attributes")):
            lines = read(path).splitlines()
            if "IPP_JOB_NAME=" + title in lines:
                return dict(line.split("=", 1) for line in lines)
        return None
    wait_for(found, "the sink to receive " + title)
    return found()


class Capture(unittest.TestCase):
    def test_capture_then_a_plain_lp_follows_it_and_another_user_is_unaffected(self):
        alice, bob = User(self, "alice"), User(self, "bob")
        self.assertEqual(
            alice.ok(self, queue_line("FLOOR2", " nb  copies=02 ti=010")).strip(),
            "Capturing to FLOOR2: 2 copies, no banner.")
        shown = alice.ok(self, "capture.exe /sh").splitlines()
        self.assertEqual(shown[0], "lp prints to FLOOR2 on %s: chosen with capture."
                         % server.socket)
        self.assertIn("copies=2", shown[1].split())
        self.assertIn("job-sheets=none", shown[1].split())
        self.assertEqual(shown[2], "Recorded only, not applied by CUPS: form feed, ti=10.")
        self.assertEqual(alice.ok(self, "lpstat -d").strip(),
                         "system default destination: FLOOR2")
        self.assertEqual(bob.ok(self, "lpstat -d").strip(), "system default destination: FLOOR1")
        alice.lp(self, "alice-report")
        bob.lp(self, "bob-report")
        self.assertEqual(sink_attributes("alice-report")["IPP_COPIES"], "2")
        self.assertNotIn("IPP_COPIES", sink_attributes("bob-report"))
        wait_for(lambda: len([l for l in page_log() if "-report" in l]) == 2, "the page log")
        logged = {line.split()[-1]: line.split()[1:5] for line in page_log()}
        self.assertEqual(logged["alice-report"], ["alice", "FLOOR2", "2", "none"])
        self.assertEqual(logged["bob-report"], ["bob", "FLOOR1", "1", "none,none"])

    def test_a_second_capture_replaces_the_first_and_keeps_the_users_own_options(self):
        alice = User(self, "alice")
        alice.ok(self, "lpoptions -p FLOOR2 -o cpi=12")
        alice.ok(self, queue_line("FLOOR2", " nb copies=3 ti=10 no form feed"))
        self.assertIn("Default FLOOR2 cpi=12 copies=3 job-sheets=none",
                      alice.files()[".cups/lpoptions"])
        said = alice.ok(self, queue_line("FLOOR1", " banner  notify  copies=4 ti=0"))
        # The sample server's raw queues have no banner pages; it does send mail notices.
        self.assertEqual(said.strip(), "Capturing to FLOOR1: 4 copies, notify; banner recorded only.")
        lpoptions = alice.files()[".cups/lpoptions"].splitlines()
        self.assertIn("Dest FLOOR2 cpi=12", lpoptions)
        self.assertIn("Default FLOOR1 copies=4 notify-recipient-uri=mailto:alice@localhost",
                      lpoptions)
        shown = alice.ok(self, "capture.exe /sh").splitlines()
        self.assertEqual(shown[0], "lp prints to FLOOR1 on %s: chosen with capture." % server.socket)
        self.assertEqual(shown[2], "Recorded only, not applied by CUPS: banner, form feed, ti=0.")

    def test_refused_lines_write_nothing(self):
        """A request refused is one line and status 1; a line that is no command line of the
        utility is the usage error of every program: one line, a pointer to --help, status 2."""
        alice = User(self, "alice")
        where = " on " + server.socket
        usage = "expected /q=<queue> [<option>]..., /sh or /cr= <drive>:<file>"
        cases = [
            (queue_line("NOSUCH"), 1, "capture: NOSUCH: no such queue for alice" + where),
            (queue_line("SECRET"), 1, "capture: SECRET: not allowed for alice" + where),
            (queue_line("FLOOR2", " nb copies=%d" % (MAX_COPIES + 1)), 1,
             "capture: copies=%d is not accepted by FLOOR2%s" % (MAX_COPIES + 1, where)),
            (queue_line("FLOOR2", " nb copies=0"), 2, "capture.exe: unknown option 'copies=0'"),
            (queue_line("FLOOR2", " nb copies=01 ti=1 5"), 2,
             "capture.exe: unknown option '5'"),
            ("capture.exe /q=" + MENU_DEFAULTS, 2, "capture.exe: no queue named after /q="),
            ("capture /cr=", 2, "capture: no file named after /cr="),
            ("capture /sh now", 2, "capture: " + usage),
            ("capture.exe", 2, "capture.exe: missing operand"),
            ("capture /sh --now", 2, "capture: unrecognized option '--now'"),
            ("endcap now", 2, "endcap: extra operand 'now'"),
            ("pconsole -x", 2, "pconsole: invalid option -- 'x'"),
        ]
        for line, expected, complaint in cases:
            with self.subTest(line=line):
                status, out, err = alice.run(line)
                self.assertEqual((status, out), (expected, ""))
                self.assertEqual(err.splitlines()[0], complaint, err)
                if expected == 2:
                    program = line.split()[0]
                    self.assertEqual(err.splitlines()[1:],
                                     ["Try '%s --help' for more information." % program])
                else:
                    self.assertEqual(len(err.splitlines()), 1, err)
                self.assertEqual(alice.files(), {".cups/lpoptions": None,
                                                 "state/quilan3/capture": None})

    def test_endcap_brings_back_the_servers_default(self):
        alice = User(self, "alice")
        alice.ok(self, "lpoptions -p FLOOR2 -o cpi=12")
        alice.ok(self, queue_line("FLOOR2"))
        self.assertEqual(alice.ok(self, "endcap").strip(),
                         "Capturing ended. lp prints to FLOOR1 on %s: the server's default."
                         % server.socket)
        self.assertEqual(alice.files()[".cups/lpoptions"].splitlines(), ["Dest FLOOR2 cpi=12"])
        self.assertEqual(alice.ok(self, "lpstat -d").strip(), "system default destination: FLOOR1")
        shown = alice.ok(self, "capture.exe /sh").splitlines()
        self.assertEqual(shown[0], "lp prints to FLOOR1 on %s: the server's default."
                         % server.socket)
        self.assertTrue(shown[1].startswith("Its options: copies=1 "), shown)
        self.assertEqual(len(shown), 2, shown)
        shown = alice.ok(self, "capture.exe /sh", LPDEST="FLOOR2").splitlines()
        self.assertEqual(shown[0], "lp prints to FLOOR2 on %s: named by LPDEST." % server.socket)

    def test_capture_into_a_file_makes_the_file_queue_the_default_with_the_path(self):
        alice = User(self, "alice")
        drive = os.path.join(alice.home, "k")
        path = os.path.join(drive, "sub", "out.prn")
        os.makedirs(os.path.dirname(path))
        for folder in (drive, os.path.dirname(path)):
            give_to(folder, alice.uid)
        alice.ok(self, "lpoptions -p FLOOR2 -o cpi=12")
        alice.ok(self, queue_line("FLOOR2", " nb copies=3"))
        said = alice.ok(self, "capture /cr= K:sub\\out.prn", QUILAN_DRIVE_K=drive)
        self.assertEqual(said, "Capturing into %s.\n" % path)
        lpoptions = alice.files()[".cups/lpoptions"].splitlines()
        self.assertEqual(lpoptions, ["Dest FLOOR2 cpi=12",
                                     "Default %s %s=%s" % (FILE_QUEUE, FILE_OPTION, path)])
        self.assertIn("file " + path, alice.files()["state/quilan3/capture"].splitlines())
        self.assertEqual(alice.ok(self, "capture.exe /sh").splitlines()[0],
                         "lp prints into %s (through %s on %s): chosen with capture."
                         % (path, FILE_QUEUE, server.socket))
        # A plain lp carries the path to the queue's backend, which appends the job as alice.
        alice.lp(self, "alice-into-a-file")
        wait_for(lambda: read(path), "the job in " + path)
        self.assertEqual(read(path), "a page for alice-into-a-file\n")
        if as_user(alice.uid):
            self.assertEqual(os.stat(path).st_uid, alice.uid)
        self.assertEqual(alice.ok(self, "endcap").strip(),
                         "Capturing ended. lp prints to FLOOR1 on %s: the server's default."
                         % server.socket)
        self.assertEqual(alice.files()[".cups/lpoptions"].splitlines(), ["Dest FLOOR2 cpi=12"])
        said = alice.ok(self, "capture /cr= K:out.prn", QUILAN_DRIVE_K=drive, LPDEST="FLOOR2")
        self.assertEqual(said, "Capturing into %s/out.prn, but LPDEST sends lp to FLOOR2.\n"
                         % drive)

    def test_a_drive_letter_is_read_as_dos_reads_it(self):
        """The current drive (the mapped drive that holds the current folder, else C) means the
        current folder; another drive, or a leading backslash, means the drive's own folder."""
        alice = User(self, "alice")
        k = os.path.join(alice.home, "k")
        here = os.path.join(k, "here")
        os.makedirs(here)
        cases = [
            ("C:out.prn", {}, alice.home, os.path.join(alice.home, "out.prn")),
            ("c:out.prn", {}, alice.home, os.path.join(alice.home, "out.prn")),
            ("K:out.prn", {"QUILAN_DRIVE_K": k}, alice.home, os.path.join(k, "out.prn")),
            ("K:out.prn", {"QUILAN_DRIVE_K": k}, here, os.path.join(here, "out.prn")),
            ("K:\\out.prn", {"QUILAN_DRIVE_K": k}, here, os.path.join(k, "out.prn")),
            ("C:out.prn", {"QUILAN_DRIVE_K": k}, here, None),
        ]
        for target, env, cwd, path in cases:
            with self.subTest(target=target, env=env, cwd=cwd):
                status, out, err = alice.run("capture /cr= " + target, cwd=cwd, **env)
                if path is None:
                    self.assertEqual((status, out, err), (1, "", "capture: drive C: is not "
                                                           "mapped: QUILAN_DRIVE_C is not set\n"))
                    continue
                self.assertEqual((status, out, err), (0, "Capturing into %s.\n" % path, ""))
                self.assertEqual(alice.ok(self, "endcap").split(".")[0], "Capturing ended")

    def test_capture_into_a_file_is_refused_where_it_could_not_work(self):
        alice = User(self, "alice")
        drive = {"QUILAN_DRIVE_K": alice.home}
        cases = [
            ("capture /cr= K:x\x1b[2J.prn", drive,
             "capture: the file name K:x?[2J.prn holds a control byte"),
            ("capture /cr= Q:x.prn", drive, "capture: drive Q: is not mapped: QUILAN_DRIVE_Q"),
            ("capture /cr= K:x.prn", dict(drive, CUPS_SERVER="printers.example.org"),
             "capture: cannot capture into a file through printers.example.org: the print "
             "server is not on this machine"),
        ]
        for line, env, complaint in cases:
            with self.subTest(line=line, env=env):
                status, out, err = alice.run(line, **env)
                self.assertEqual((status, out), (1, ""))
                self.assertTrue(err.startswith(complaint), err)
                self.assertEqual(len(err.splitlines()), 1, err)
                self.assertEqual(alice.files(), {".cups/lpoptions": None,
                                                 "state/quilan3/capture": None})
        env = dict(os.environ, **server.env())
        subprocess.run(["lpadmin", "-x", FILE_QUEUE], env=env, check=True)
        self.addCleanup(subprocess.run, ["lpadmin", "-p", FILE_QUEUE, "-E", "-v",
                                         FILE_BACKEND_NAME + ":/"], env=env, check=True)
        status, out, err = alice.run("capture /cr= K:x.prn", **drive)
        self.assertEqual((status, out), (1, ""))
        self.assertEqual(err, "capture: capture into a file is not set up on %s: it has no queue "
                         "%s\n" % (server.socket, FILE_QUEUE))

    def test_a_server_that_is_down_is_named_at_once(self):
        alice = User(self, "alice")
        for address in (os.path.join(server.folder, "gone.sock"), "127.0.0.1:1"):
            for line in ("capture.exe /sh", queue_line("FLOOR2"), "endcap", "pconsole"):
                with self.subTest(address=address, line=line):
                    start = time.monotonic()
                    status, out, err = alice.run(line, CUPS_SERVER=address)
                    self.assertLess(time.monotonic() - start, 1.0)
                    self.assertEqual((status, out), (1, ""))
                    self.assertIn("cannot reach the print server " + address, err)
                    self.assertEqual(len(err.splitlines()), 1, err)


class Transactions(unittest.TestCase):
    def test_parallel_captures_leave_the_last_ones_settings_and_endcap_all_of_them(self):
        alice = User(self, "alice")
        alice.ok(self, "lpoptions -p FLOOR2 -o cpi=12")
        queues = ("FLOOR1", "FLOOR2")
        for round_number in range(10):
            lines = [queue_line(queues[i % 2], " nb copies=%d" % (i + 2)) for i in range(12)]
            runs = [subprocess.Popen(as_user(alice.uid) + [os.path.join(NETUTILS, "capture.exe")]
                                     + line.split()[1:], env=alice.env(), cwd=alice.home,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                    for line in lines]
            for run in runs:
                _, err = run.communicate(timeout=WAIT)
                self.assertEqual((run.returncode, err), (0, b""))
            record = alice.files()["state/quilan3/capture"].splitlines()
            lpoptions = alice.files()[".cups/lpoptions"].splitlines()
            defaults = [l for l in lpoptions if l.startswith("Default ")]
            self.assertEqual(len(defaults), 1, lpoptions)
            queue = record[0].split()[1]
            copies = [l.split("=")[1] for l in record if l.startswith("applied copies=")]
            self.assertEqual(defaults[0].split()[1], queue, (round_number, record, lpoptions))
            self.assertIn("copies=" + copies[0], defaults[0].split())
            # Every other capture's options are gone from every line.
            self.assertEqual(sum(l.count("copies=") for l in lpoptions), 1, lpoptions)
            status, _, err = alice.run("endcap")
            self.assertEqual((status, err), (0, ""))
            self.assertEqual(alice.files()[".cups/lpoptions"].splitlines(),
                             ["Dest FLOOR2 cpi=12"], round_number)
        self.assertEqual(sorted(os.listdir(os.path.join(alice.home, ".cups"))), ["lpoptions"])
        self.assertEqual(sorted(os.listdir(os.path.join(alice.home, "state", "quilan3"))),
                         ["capture", "lock"])

    def test_undo_is_line_by_line_and_keeps_instances_other_servers_and_prior_values(self):
        alice = User(self, "alice")
        cups = os.path.join(alice.home, ".cups")
        os.makedirs(cups)
        kept = ["Dest FLOOR1/duplex sides=two-sided-long-edge",
                "Dest ELSEWHERE copies=5",
                "Dest SECRET copies=7"]
        with open(os.path.join(cups, "lpoptions"), "w") as f:
            f.write("\n".join(kept + ["Default FLOOR2 copies=2"]) + "\n")
        give_to(cups, alice.uid)
        give_to(os.path.join(cups, "lpoptions"), alice.uid)
        alice.ok(self, queue_line("FLOOR1", " nb c=3"))
        alice.ok(self, queue_line("FLOOR2", " nb c=4"))
        lpoptions = alice.files()[".cups/lpoptions"].splitlines()
        self.assertEqual(lpoptions[:3], kept)
        self.assertIn("Default FLOOR2 copies=4 job-sheets=none", lpoptions)
        self.assertEqual(alice.ok(self, "lpstat -d").strip(), "system default destination: FLOOR2")
        alice.ok(self, "endcap")
        self.assertEqual(alice.files()[".cups/lpoptions"].splitlines(),
                         kept + ["Dest FLOOR2 copies=2"])

    def test_a_change_that_cannot_be_written_leaves_both_files_and_nothing_else(self):
        alice = User(self, "alice")
        alice.ok(self, queue_line("FLOOR2", " nb copies=2"))
        before = alice.files()
        state = os.path.join(alice.home, "state", "quilan3")
        cups = os.path.join(alice.home, ".cups")
        record = os.path.join(state, "capture")

        def record_is_a_folder():
            os.rename(record, record + ".kept")
            os.mkdir(record)
            return lambda: (os.rmdir(record), os.rename(record + ".kept", record))

        def cups_folder_read_only():
            os.chmod(cups, 0o500)
            return lambda: os.chmod(cups, 0o700)

        for name, spoil, complaint in (
                ("the record is a folder", record_is_a_folder, record + " is not a regular file"),
                ("lpoptions cannot be written", cups_folder_read_only, "cannot write a new file")):
            if name == "lpoptions cannot be written" and not as_user(alice.uid):
                continue  # an unprivileged run is the owner, but root would pass the mode
            with self.subTest(name):
                mend = spoil()
                for line in (queue_line("FLOOR1", " nb copies=5"), "endcap"):
                    status, out, err = alice.run(line)
                    self.assertEqual((status, out), (1, ""), line)
                    self.assertIn(complaint, err)
                    self.assertEqual(sorted(os.listdir(cups)), ["lpoptions"])
                mend()
                self.assertEqual(alice.files(), before)
                self.assertEqual(sorted(os.listdir(state)), ["capture", "lock"])


class SafeFiles(unittest.TestCase):
    def test_state_folders_are_0700_whatever_the_umask(self):
        for umask in (0, 0o077, 0o777):
            with self.subTest(umask=oct(umask)):
                alice = User(self, "alice")
                run = subprocess.run(as_user(alice.uid) + [os.path.join(NETUTILS, "capture.exe"),
                                     "/q=FLOOR1", "nb"], env=alice.env(), cwd=alice.home,
                                     capture_output=True, preexec_fn=lambda: os.umask(umask),
                                     timeout=WAIT)
                self.assertEqual(run.returncode, 0, run.stderr)
                for folder in ("state", "state/quilan3", ".cups"):
                    mode = os.stat(os.path.join(alice.home, folder)).st_mode & 0o777
                    self.assertEqual(mode, 0o700, folder)

    def test_a_planted_link_or_folder_in_a_shared_state_home_is_refused(self):
        alice, bob = User(self, "alice"), User(self, "bob")
        shared = tempfile.mkdtemp(prefix="quilan3-shared-")
        self.addCleanup(shutil.rmtree, shared, True)
        os.chmod(shared, 0o1777)
        victim = os.path.join(alice.home, "thesis.txt")
        with open(victim, "w") as f:
            f.write("years of work\n")
        give_to(victim, alice.uid)
        bobs = os.path.join(shared, "quilan3")

        def bobs_folder_with_links():
            os.mkdir(bobs)
            for name in ("capture", "lock", "capture.part.1"):
                os.symlink(victim, os.path.join(bobs, name))
            give_to(bobs, bob.uid)

        def a_link_to_alices_folder():
            os.symlink(alice.home, bobs)
            os.lchown(bobs, bob.uid, bob.uid)

        def alices_folder_open_to_all():
            os.mkdir(bobs)
            give_to(bobs, alice.uid)
            os.chmod(bobs, 0o777)

        for plant, complaint in ((bobs_folder_with_links, "belongs to another user"),
                                 (a_link_to_alices_folder, "is not a folder"),
                                 (alices_folder_open_to_all, "may be changed by other users")):
            with self.subTest(plant.__name__):
                plant()
                before = sorted(os.listdir(alice.home))
                for line in (queue_line("FLOOR1"), "endcap", "capture /cr= K:x.prn",
                             "capture.exe /sh"):
                    status, out, err = alice.run(line, XDG_STATE_HOME=shared,
                                                 QUILAN_DRIVE_K=alice.home)
                    self.assertEqual((status, out), (1, ""), line)
                    self.assertEqual(err, "%s: %s %s\n" % (line.split()[0].split(".")[0],
                                                           bobs, complaint))
                self.assertEqual(read(victim), "years of work\n")
                self.assertEqual(sorted(os.listdir(alice.home)), before)
                self.assertFalse(os.path.exists(os.path.join(alice.home, ".cups")))
                if os.path.islink(bobs):
                    os.unlink(bobs)
                else:
                    shutil.rmtree(bobs)

    def test_lpoptions_that_is_no_regular_file_never_blocks_a_utility(self):
        alice = User(self, "alice")
        cups = os.path.join(alice.home, ".cups")
        os.makedirs(cups)
        give_to(cups, alice.uid)
        os.mkfifo(os.path.join(cups, "lpoptions"))
        for line in (queue_line("FLOOR1"), "endcap", "capture.exe /sh", "pconsole"):
            with self.subTest(line=line):
                status, out, err = alice.run(line)
                self.assertEqual((status, out), (1, ""))
                self.assertIn(os.path.join(cups, "lpoptions") + " is not a regular file", err)


class Names(unittest.TestCase):
    def test_a_queue_name_that_lpoptions_would_split_is_refused(self):
        alice = User(self, "alice")
        for name, why in (("NL\nDefault Evil", "a control byte"), ("A B", "a blank"),
                          ("FLOOR1/duplex", 'a "/"'), ("X\x7f", "a control byte")):
            with self.subTest(name=name):
                status, out, err = alice.run_words([os.path.join(NETUTILS, "capture.exe"),
                                                    "/q=" + name, "nb"])
                self.assertEqual((status, out), (1, ""))
                self.assertTrue(err.startswith("capture: the queue name "), err)
                self.assertTrue(err.endswith(" holds %s\n" % why), err)
                self.assertEqual(len(err.splitlines()), 1, err)
                self.assertIsNone(alice.files()[".cups/lpoptions"])

    def test_the_confirmation_says_where_lpdest_or_printer_still_send_lp(self):
        alice = User(self, "alice")
        for variable in ("LPDEST", "PRINTER"):
            with self.subTest(variable=variable):
                said = alice.ok(self, queue_line("FLOOR1", " nb copies=2"), **{variable: "FLOOR2"})
                self.assertEqual(said, "Capturing to FLOOR1, but %s sends lp to FLOOR2.\n"
                                 % variable)


class Console(unittest.TestCase):
    def test_it_lists_and_cancels_only_the_users_own_jobs(self):
        alice, bob = User(self, "alice"), User(self, "bob")
        alice.lp(self, "alice-été", "-d", "HELD")
        bob.lp(self, "bob-job", "-d", "HELD")
        jobs = {}
        for user in (alice, bob):
            for line in user.ok(self, "lpstat -o HELD").splitlines():
                if line.split()[1] == user.name:
                    jobs[user.name] = line.split()[0].split("-")[-1]
        typed = "%s\nx\n00%s\nr\n\n" % (jobs["bob"], jobs["alice"])
        status, out, err = alice.run("pconsole", stdin=typed.encode())
        self.assertEqual((status, err), (0, ""))
        lines = out.splitlines()
        self.assertEqual(lines[0], "Queues for alice on %s:" % server.socket)
        self.assertIn("  HELD                H0   Holds?[2J its jobs%s stopped" % (" " * 18), lines)
        self.assertFalse(any("SECRET" in line for line in lines), out)
        mine = [l for l in lines if l.strip().startswith(jobs["alice"] + " ")]
        self.assertEqual(len(mine), 1, out)
        self.assertEqual(mine[0].split()[1:3], ["HELD", "alice-été"])
        self.assertNotIn("bob-job", out)
        self.assertIn("Job %s is not one of your active jobs." % jobs["bob"], out)
        self.assertIn("Type a job number, R or Enter.", out)
        self.assertIn("Job %s cancelled." % jobs["alice"], out)
        self.assertEqual(lines[-3:], ["Your active jobs:", "  (none)",
                                      "Job number to cancel, R to refresh, Enter to end: "])
        self.assertNotIn("HELD-%s " % jobs["alice"], alice.ok(self, "lpstat -o HELD"))
        self.assertIn("HELD-%s " % jobs["bob"], bob.ok(self, "lpstat -o HELD"))
        bob.ok(self, "cancel HELD-" + jobs["bob"])


class Bounds(unittest.TestCase):
    def test_a_login_of_any_bytes_gives_a_notice_address_the_server_takes(self):
        alice = User(self, "alice")
        for login in ("Ann Lee", "jos\u00e9", "a%b"):
            with self.subTest(login=login):
                status, out, err = alice.run(queue_line("FLOOR1", " notify"), CUPS_USER=login)
                self.assertEqual((status, err), (0, ""))
                path = os.path.join(alice.home, "doc.txt")
                with open(path, "w") as f:
                    f.write("a page\n")
                status, _, err = alice.run_words(["lp", path], CUPS_USER=login)
                self.assertEqual((status, err), (0, ""), alice.files()[".cups/lpoptions"])

    def test_a_state_file_that_is_none_of_theirs_counts_as_none(self):
        alice = User(self, "alice")
        record = os.path.join(alice.home, "state", "quilan3", "capture")
        os.makedirs(os.path.dirname(record), mode=0o700)
        for folder in ("state", "state/quilan3"):
            give_to(os.path.join(alice.home, folder), alice.uid)
        makers = {"a fifo": lambda: os.mkfifo(record),
                  "a device": lambda: os.symlink("/dev/zero", record),
                  "a large file": lambda: open(record, "w").write("queue FLOOR1\n" * 100000)}
        for what, make in makers.items():
            with self.subTest(what=what):
                make()
                status, out, err = alice.run("capture.exe /sh")
                self.assertEqual((status, err), (0, ""))
                self.assertEqual(out.splitlines()[0],
                                 "lp prints to FLOOR1 on %s: the server's default." % server.socket)
                os.unlink(record)

    def test_a_relative_home_is_no_state_directory(self):
        alice = User(self, "alice")
        for line in ("capture.exe /sh", "endcap"):
            with self.subTest(line=line):
                status, out, err = alice.run(line, HOME="home", XDG_STATE_HOME="state")
                self.assertEqual((status, out), (1, ""))
                self.assertEqual(err.split(": ", 1)[1].strip(),
                                 "no state directory: set XDG_STATE_HOME or HOME to an absolute path")
                self.assertFalse(os.path.exists(os.path.join(alice.home, "home")))

    def test_the_console_answers_a_line_beyond_its_bound_without_repeating_it(self):
        alice = User(self, "alice")
        typed = "1" * 100000 + "\n" + "x" * 100000 + "\n\n"
        status, out, err = alice.run("pconsole", stdin=typed.encode())
        self.assertEqual((status, err), (0, ""))
        self.assertEqual(out.count("Type a job number, R or Enter."), 2, out[-500:])
        self.assertLess(len(out), 4000)


class Menu(SessionTest):
    def test_c_for_lab7_makes_its_second_queue_the_default(self):
        s = self.session(server=server, uid=USERS["LAB7"])
        s.wait_for_menu()
        s.send(b"c")
        self.assertEqual(s.wait_exit(), 0, s.dump())
        self.assertIn("Capturing to LAB7_DOT: 1 copy, no banner.", s.text(23), s.dump())
        lab7 = User(self, "LAB7")
        lab7.home = s.state_dir
        self.assertEqual(lab7.ok(self, "lpstat -d").strip(), "system default destination: LAB7_DOT")


if __name__ == "__main__":
    unittest.main()
