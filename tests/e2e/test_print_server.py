"""The private print server closed to other users, its wrapper ending cleanly every way, and
the capture queue's backend writing each job into its owner's file with that owner's rights
only: real cupsd, real sink, the clients run as the unprivileged test users."""
import glob
import os
import pty
import pwd
import re
import select
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time
import unittest

from pty_session import (FILE_BACKEND, SOURCE, TEST_GROUP, USERS, WAIT, PrintServer, as_user,
                         give_to)
from print_server import FILE_QUEUE, Queue, end_process

WRAPPER = os.path.join(SOURCE, "tools", "print-server", "print_server.py")
# A uid that is none of the test users: not in the group that may reach the server.
STRANGER = 64009
SERVER_PARTS = {"cupsd", "dbus-daemon", "ippeveprinter"}
ROOT_ONLY = unittest.skipUnless(os.getuid() == 0, "needs root, to run the clients as other uids")
WITH_BACKEND = unittest.skipUnless(FILE_BACKEND, "the capture queue's backend is not built")

server = None


def setUpModule():
    global server
    folder = tempfile.mkdtemp(prefix="quilan3-private-")
    server = PrintServer(folder, [Queue("FLOOR1"), Queue("HELD", stopped=True)],
                         backend=FILE_BACKEND, tcp=True).start()


def tearDownModule():
    server.stop()
    shutil.rmtree(server.folder, ignore_errors=True)


def wait_for(condition, what):
    end = time.monotonic() + WAIT
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise AssertionError("waited for " + what)
        time.sleep(0.02)


class User:
    """A test user with a home folder of its own, running clients of the server."""

    def __init__(self, test, name, uid=None):
        self.name, self.uid = name, USERS[name] if uid is None else uid
        self.home = tempfile.mkdtemp(prefix="quilan3-%s-" % name)
        test.addCleanup(shutil.rmtree, self.home, True)
        give_to(self.home, self.uid)

    def run(self, words, prefix=None, **env):
        environment = {"PATH": "/usr/bin:/bin", "HOME": self.home, "CUPS_USER": self.name,
                       **server.env(), **env}
        run = subprocess.run((as_user(self.uid) if prefix is None else prefix) + words,
                             capture_output=True, env=environment, timeout=WAIT, cwd=self.home)
        return run.returncode, run.stdout.decode(), run.stderr.decode()

    def document(self, text):
        path = os.path.join(self.home, "doc-%d.txt" % time.monotonic_ns())
        with open(path, "w") as f:
            f.write(text)
        give_to(path, self.uid)
        return path

    def lp(self, test, text, *options):
        status, out, err = self.run(["lp", *options, self.document(text)])
        test.assertEqual(status, 0, err)
        return re.search(r"request id is \S+-(\d+)", out).group(1)

    def capture(self, test, text, target):
        return self.lp(test, text, "-d", FILE_QUEUE, "-o", "quilan3-file=" + target)

    def outcome(self, job):
        """The job's state message once it has ended: empty when it printed."""
        def ended():
            _, out, _ = self.run(["lpstat", "-l", "-W", "completed", "-o", FILE_QUEUE])
            found = re.search(r"^%s-%s .*\n\s*Status: ?(.*)$" % (FILE_QUEUE, job), out, re.M)
            return found and [found.group(1)]
        return wait_for(ended, "job %s to end" % job)[0]


def proc_text(path):
    """A file of /proc, empty once the process has gone."""
    try:
        with open(path) as f:
            return f.read()
    except OSError:
        return ""


def read(path):
    with open(path) as f:
        return f.read()


@ROOT_ONLY
class Privacy(unittest.TestCase):
    def test_a_second_uid_can_neither_print_nor_cancel_nor_list_as_the_first(self):
        alice, bob = User(self, "alice"), User(self, "bob")
        job = alice.lp(self, "alice's page\n", "-d", "HELD")
        # Bob's uid claiming alice, first plainly, then with a passwd of his own that says
        # he is alice: the server goes by the socket's peer credentials, not by his claim,
        # and does not even list her jobs to him as hers.
        forged = os.path.join(bob.home, "passwd")
        with open(forged, "w") as f:
            f.write("alice:x:%d:%d::/:/bin/sh\n" % (bob.uid, bob.uid))
        for claim in ({"CUPS_USER": "alice"},
                      {"CUPS_USER": "alice", "NSS_WRAPPER_PASSWD": forged}):
            with self.subTest(claim=claim):
                status, _, err = bob.run(["cancel", "HELD-" + job], **claim)
                self.assertNotEqual(status, 0)
                status, _, err = bob.run(["lp", "-d", "FLOOR1", bob.document("x\n")], **claim)
                self.assertEqual((status, err.strip()), (1, "lp: Unauthorized"))
                status, out, err = bob.run(["lpstat", "-o", "HELD"], **claim)
                self.assertEqual((status, out, err.strip()), (1, "", "lpstat: Unauthorized"))
        status, out, _ = alice.run(["lpstat", "-o", "HELD"])
        self.assertIn("HELD-%s " % job, out)
        self.assertEqual(alice.run(["cancel", "HELD-" + job])[0], 0)

    def test_only_the_test_users_reach_the_server_and_only_cupsd_the_sink(self):
        stranger = User(self, "alice", uid=STRANGER)
        clear = ["setpriv", "--reuid=%d" % STRANGER, "--regid=%d" % STRANGER, "--clear-groups"]
        status, out, err = stranger.run(["lpstat", "-r"], prefix=clear)
        self.assertIn("scheduler is not running", out)
        for address in (server.socket, server.sink_socket):
            with self.subTest(address=address):
                probe = "import socket; socket.socket(socket.AF_UNIX).connect(%r)" % address
                status, _, err = stranger.run([sys.executable, "-c", probe], prefix=clear)
                self.assertIn("PermissionError", err)
        status, _, err = User(self, "bob").run(
            [sys.executable, "-c", "import socket; socket.socket(socket.AF_UNIX).connect(%r)"
             % server.sink_socket])
        self.assertIn("PermissionError", err)


class Wrapper(unittest.TestCase):
    """print_server.py run as make run and make shell use it, with a PATH that lacks
    /usr/sbin, ended each way a user or the system may end it."""

    def start(self, path="/usr/bin:/bin"):
        folder = tempfile.mkdtemp(prefix="quilan3-wrapper-")
        self.addCleanup(shutil.rmtree, folder, True)
        master, slave = pty.openpty()
        self.addCleanup(os.close, master)
        env = {"PATH": path, "HOME": folder, "LANG": "C.UTF-8"}
        process = subprocess.Popen(
            [sys.executable, WRAPPER, "run", "--login", "LAB7", os.path.join(folder, "server"),
             "--", "sh", "-c", "echo started; exec sleep 300"],
            stdin=slave, stdout=slave, stderr=slave, env=env, start_new_session=True,
            preexec_fn=lambda: __import__("fcntl").ioctl(0, __import__("termios").TIOCSCTTY, 0))
        os.close(slave)
        # After a failed test: the wrapper told to stop its server first.
        self.addCleanup(end_process, process)
        return process, master

    @staticmethod
    def read_until(master, text, process):
        """What the terminal shows until `text` appears, or else until the wrapper has ended
        and written everything."""
        seen = b""
        end = time.monotonic() + WAIT
        while not (text and text.encode() in seen) and time.monotonic() < end:
            if select.select([master], [], [], 0.05)[0]:
                try:
                    seen += os.read(master, 65536)
                except OSError:
                    break
            elif process.poll() is not None:
                break
        return seen.decode(errors="replace")

    @staticmethod
    def children(pid):
        """Every process below `pid`."""
        found = []
        for task in glob.glob("/proc/%d/task/*/children" % pid):
            for child in proc_text(task).split():
                found += [int(child)] + Wrapper.children(int(child))
        return found

    @staticmethod
    def command(pid):
        """The wrapper's command: its one child that is no part of the server (the shell,
        or the program it has become)."""
        commands = [child for child in Wrapper.children(pid)
                    if str(pid) == proc_text("/proc/%d/stat" % child).split(") ")[1].split()[1]
                    and proc_text("/proc/%d/comm" % child).strip() not in SERVER_PARTS]
        assert len(commands) == 1, commands
        return commands[0]

    @staticmethod
    def gone(pid):
        state = proc_text("/proc/%d/stat" % pid)
        return not state or state.split(") ")[1][0] in "ZX"

    def test_every_way_out_stops_every_process_it_started(self):
        ways = {"SIGTERM": lambda p, m: p.send_signal(signal.SIGTERM),
                "SIGHUP": lambda p, m: p.send_signal(signal.SIGHUP),
                "Ctrl-C": lambda p, m: os.write(m, b"\x03"),
                "the command killed": lambda p, m: os.kill(self.command(p.pid), signal.SIGKILL),
                "the wrapper killed": lambda p, m: p.send_signal(signal.SIGKILL)}
        for way, end in ways.items():
            with self.subTest(way=way):
                process, master = self.start()
                out = self.read_until(master, "started", process)
                self.assertIn("started", out)
                started = self.children(process.pid)
                names = {proc_text("/proc/%d/comm" % pid).strip() for pid in started}
                self.assertTrue(SERVER_PARTS <= names, names)
                end(process, master)
                out += self.read_until(master, "", process)
                process.wait(timeout=WAIT)
                out += self.read_until(master, "", process)
                wait_for(lambda: all(self.gone(pid) for pid in started),
                         "every process to end after " + way)
                self.assertNotIn("Traceback", out)

    def test_a_part_that_does_not_start_leaves_nothing_running(self):
        fake = tempfile.mkdtemp(prefix="quilan3-fake-")
        self.addCleanup(shutil.rmtree, fake, True)
        with open(os.path.join(fake, "ippeveprinter"), "w") as f:
            f.write("#!/bin/sh\nexit 1\n")
        os.chmod(os.path.join(fake, "ippeveprinter"), 0o755)
        process, master = self.start(path=fake + ":/usr/bin:/bin")
        seen = []
        end = time.monotonic() + WAIT
        while process.poll() is None and time.monotonic() < end:
            seen += self.children(process.pid)
            time.sleep(0.01)
        out = self.read_until(master, "", process)
        self.assertEqual(process.wait(timeout=WAIT), 1)
        self.assertIn("print_server: the sink did not start", out)
        self.assertNotIn("Traceback", out)
        wait_for(lambda: all(self.gone(pid) for pid in set(seen)), "every process to end")


@ROOT_ONLY
@WITH_BACKEND
class CaptureFile(unittest.TestCase):
    def test_each_users_file_holds_only_that_users_documents(self):
        alice, bob = User(self, "alice"), User(self, "bob")
        files = {u.name: os.path.join(u.home, "captured.txt") for u in (alice, bob)}
        jobs = [(u, u.capture(self, "%s %d\n" % (u.name, n), files[u.name]))
                for n in range(2) for u in (alice, bob)]
        for user, job in jobs:
            self.assertEqual(user.outcome(job), "")
        for user in (alice, bob):
            self.assertEqual(read(files[user.name]), "%s 0\n%s 1\n" % (user.name, user.name))
            st = os.stat(files[user.name])
            self.assertEqual((st.st_uid, stat.S_IMODE(st.st_mode)), (user.uid, 0o600))

    def test_a_file_the_owner_may_not_write_is_refused_with_nothing_written(self):
        alice, bob = User(self, "alice"), User(self, "bob")
        hers = os.path.join(alice.home, "captured.txt")
        alice.capture(self, "hers\n", hers)
        wait_for(lambda: os.path.exists(hers) and read(hers), "alice's file")
        # A shared folder where alice plants a link to a file bob may write.
        shared = tempfile.mkdtemp(prefix="quilan3-shared-")
        self.addCleanup(shutil.rmtree, shared, True)
        os.chmod(shared, 0o1777)
        his = os.path.join(bob.home, "own.txt")
        with open(his, "w") as f:
            f.write("his\n")
        give_to(his, bob.uid)
        links = {"bob's link to her file": (os.path.join(bob.home, "link"), hers, bob.uid),
                 "her link to his file": (os.path.join(shared, "link"), his, alice.uid)}
        for link, target, owner in links.values():
            os.symlink(target, link)
            os.lchown(link, owner, owner)
        cases = {"her file": (hers, "Permission denied"),
                 "bob's link to her file": (links["bob's link to her file"][0],
                                            "Permission denied"),
                 "her link to his file": (links["her link to his file"][0],
                                          "a symbolic link of another user"),
                 "a folder": (bob.home, "not a regular file"),
                 "a device": ("/dev/null", "not a regular file"),
                 "a relative path": ("captured.txt", "not an absolute path")}
        for what, (target, reason) in cases.items():
            with self.subTest(what=what):
                job = bob.capture(self, "bob's secret\n", target)
                outcome = bob.outcome(job)
                self.assertIn(reason, outcome)
                self.assertIn("nothing written", outcome)
                # cupsd shows the message on the queue to every user: it names no path.
                self.assertNotIn(target, outcome)
        job = bob.lp(self, "no file asked\n", "-d", FILE_QUEUE)
        self.assertIn("has asked for no capture file", bob.outcome(job))
        self.assertEqual((read(hers), read(his)), ("hers\n", "his\n"))
        # One user's refused job leaves no alert on the queue that all share.
        self.assertIn("Alerts: none", alice.run(["lpstat", "-l", "-p", FILE_QUEUE])[1])

    def test_a_name_claimed_over_tcp_without_authentication_is_refused(self):
        alice, bob = User(self, "alice"), User(self, "bob")
        hers = os.path.join(alice.home, "captured.txt")
        status, _, err = bob.run(["lp", "-h", "127.0.0.1:%d" % server.tcp_port, "-U", "alice",
                                  "-d", FILE_QUEUE, "-o", "quilan3-file=" + hers,
                                  bob.document("bob as alice\n")], CUPS_USER="alice")
        self.assertEqual((status, err.strip()), (1, "lp: Unauthorized"))
        self.assertFalse(os.path.exists(hers))

    def test_roots_own_job_on_the_local_socket_is_written_as_root(self):
        folder = tempfile.mkdtemp(prefix="quilan3-root-")
        self.addCleanup(shutil.rmtree, folder, True)
        os.chmod(folder, 0o700)
        root = User(self, "alice", uid=0)
        root.name = "root"
        target = os.path.join(folder, "captured.txt")
        job = root.capture(self, "root's page\n", target)
        self.assertEqual(root.outcome(job), "")
        # Root's own primary group, not the one cupsd runs its backends with.
        self.assertEqual((read(target), os.stat(target).st_uid, os.stat(target).st_gid),
                         ("root's page\n", 0, pwd.getpwnam("root").pw_gid))

    def test_a_full_file_system_is_reported_and_the_file_left_as_it_was(self):
        alice = User(self, "alice")
        mount = os.path.join(alice.home, "small")
        os.mkdir(mount)
        if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k,uid=%d" % alice.uid, "tmpfs",
                           mount], capture_output=True).returncode != 0:
            self.skipTest("cannot mount a tmpfs here")
        self.addCleanup(subprocess.run, ["umount", mount])
        target = os.path.join(mount, "captured.txt")
        with open(target, "w") as f:
            f.write("before\n")
        give_to(target, alice.uid)
        job = alice.capture(self, "x" * 200000, target)
        self.assertIn("file system is full", alice.outcome(job))
        self.assertEqual(read(target), "before\n")


@WITH_BACKEND
class Backend(unittest.TestCase):
    """The backend run by hand, as cupsd would run it."""

    def run_backend(self, *args, spool=None, prefix=(), **extra):
        env = {"PATH": "/usr/bin:/bin", **({"CUPS_REQUESTROOT": spool} if spool else {}), **extra}
        run = subprocess.run([*prefix, FILE_BACKEND, *args], capture_output=True, env=env,
                             timeout=WAIT)
        return run.returncode, run.stdout.decode(), run.stderr.decode()

    @staticmethod
    def untraced_leak_check(env):
        """The environment with a sanitizer build's leak check off: it cannot run under
        ptrace."""
        return dict(env, ASAN_OPTIONS=":".join(filter(None, [env.get("ASAN_OPTIONS"),
                                                             "detect_leaks=0"])))

    def test_without_arguments_it_names_itself(self):
        self.assertEqual(self.run_backend(),
                         (0, 'direct quilan3-file "Unknown" "Capture into a file of the job\'s '
                             'owner"\n', ""))

    def test_an_owner_it_cannot_prove_or_a_document_outside_the_spool_is_refused(self):
        folder = tempfile.mkdtemp(prefix="quilan3-spool-")
        self.addCleanup(shutil.rmtree, folder, True)
        document = os.path.join(folder, "d00001-001")
        with open(document, "w") as f:
            f.write("page\n")
        target = os.path.join(folder, "out.txt")
        option = "quilan3-file=" + target
        cases = {"remroot": (("1", "remroot", "t", "1", option, document), "not known"),
                 "an unknown owner": (("1", "nosuchuser9", "t", "1", option, document),
                                      "not known"),
                 "a document elsewhere": (("1", "root", "t", "1", option, "/etc/passwd"),
                                          "not a job in cupsd's spool")}
        for what, (args, reason) in cases.items():
            with self.subTest(what=what):
                status, _, err = self.run_backend(*args, spool=folder)
                self.assertEqual(status, 1)
                self.assertRegex(err, r"^ERROR: .*%s.*: nothing written\n" % re.escape(reason))
                self.assertFalse(os.path.exists(target))

    @ROOT_ONLY
    def test_as_root_it_opens_nothing_of_the_job_before_it_drops_root(self):
        """Run as a root cupsd runs it on a spool file as cupsd leaves it (root's, readable
        by the server's group lp), under strace: every process it is opens only the loader's
        libraries, locale files and the account databases before its setuid; the spool file
        is read by a process that is lp, and the capture file written by one that is the
        job's owner."""
        spool = tempfile.mkdtemp(prefix="quilan3-spool-")
        self.addCleanup(shutil.rmtree, spool, True)
        lp = pwd.getpwnam("lp")
        os.chown(spool, 0, lp.pw_gid)
        os.chmod(spool, 0o710)
        alice = User(self, "alice")
        target = os.path.join(alice.home, "captured.txt")
        document = os.path.join(spool, "d00001-001")
        accounts = {"/etc/nsswitch.conf", "/etc/passwd", "/etc/group",
                    server.path("nss", "passwd"), server.path("nss", "group")}
        # The loader's libraries and locale files; and the process's own /proc files, which
        # a sanitizer's runtime reads at start (its command line, its maps).
        loader = re.compile(r"(/etc/ld\.so\.(cache|preload)|.*\.so(\.\d+)*|/usr/lib/locale/.*|"
                            r".*/gconv/.*|/proc/self/[a-z_]+)")
        # A call, its first argument (a path, or a number) and its result.
        call_line = re.compile(r'(\w+)\((?:AT_FDCWD, )?(-?\d+|"[^"]*")[^=]*= (-?\d+)')
        # The server's account may read the first; the second is root's alone.
        cases = {0o640: (0, "before\nthe page\n", "INFO: appended"),
                 0o600: (1, "before\n", "not a readable job in cupsd's spool: nothing written")}
        for mode, (status, content, message) in cases.items():
            with self.subTest(mode=oct(mode)):
                with open(document, "w") as f:
                    f.write("the page\n")
                os.chown(document, 0, lp.pw_gid)
                os.chmod(document, mode)
                with open(target, "w") as f:
                    f.write("before\n")
                give_to(target, alice.uid)
                log = os.path.join(spool, "strace-%o" % mode)
                code, _, err = self.run_backend(
                    "1", "alice", "t", "1", "quilan3-file=" + target, document, spool=spool,
                    prefix=("strace", "-ff", "-qq", "-o", log, "-e",
                            "trace=openat,open,setuid,setresuid,setgid,setgroups"),
                    **self.untraced_leak_check(server.nss_env()))
                self.assertEqual((code, read(target)), (status, content), err)
                self.assertIn(message, err)
                # One log a process: the uid it has become, if any, at each file it opens.
                opened_by = {}
                for process in glob.glob(log + ".*"):
                    uid = None
                    for line in read(process).splitlines():
                        call = call_line.match(line)
                        if not call:
                            continue
                        name, first, result = call.groups()
                        if name in ("setuid", "setresuid") and result == "0" and uid is None:
                            uid = int(first)
                        elif name in ("open", "openat"):
                            path = first.strip('"')
                            opened_by[path] = uid
                            self.assertTrue(uid is not None or path in accounts or
                                            loader.fullmatch(path), "opened as root: " + line)
                self.assertEqual(opened_by.get(document), lp.pw_uid)
                self.assertEqual(opened_by.get(target), alice.uid)


if __name__ == "__main__":
    unittest.main()
