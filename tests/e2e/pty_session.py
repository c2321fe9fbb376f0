"""QUILAN3 run for real in a pseudo-terminal, its output read back by a terminal emulator.

Every wait is bounded; an assertion that fails shows the screen as the test saw it.
The program, the print utilities and the source tree come from the environment that ctest
sets: QUILAN3_BINARY, QUILAN_NETUTILS, QUILAN_SOURCE_DIR. The utilities talk to a private
print server for the sample site, one for the whole run of a test module.
"""
import array
import atexit
import fcntl
import functools
import os
import pty
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import termios
import time
import unittest


from terminal_screen import ALTERNATE_SCREEN, ConsoleScreen, ConsoleStream



def reachable_by_others(path):
    """`path` itself, or, when the tests run as root and a folder above it is closed to
    other users (a checkout under /root, or in a folder of mktemp -d), a copy of it in a
    folder they can enter: the print tests run the programs as unprivileged users."""
    if not path or os.getuid() != 0:
        return path
    folder = os.path.dirname(os.path.abspath(path))
    while folder != os.path.dirname(folder):
        if not os.stat(folder).st_mode & 0o001:
            break
        folder = os.path.dirname(folder)
    else:
        return path
    shared = tempfile.mkdtemp(prefix="quilan3-shared-")
    os.chmod(shared, 0o755)
    atexit.register(shutil.rmtree, shared, ignore_errors=True)
    copy = os.path.join(shared, os.path.basename(path))
    if os.path.isdir(path):
        shutil.copytree(path, copy)
    else:
        shutil.copy2(path, copy)
    return copy


BINARY = reachable_by_others(os.environ.get("QUILAN3_BINARY", ""))
NETUTILS = reachable_by_others(os.environ.get("QUILAN_NETUTILS", ""))
SOURCE = os.environ.get("QUILAN_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
EXAMPLES = reachable_by_others(os.path.join(SOURCE, "examples"))

sys.path.insert(0, os.path.join(SOURCE, "tools", "print-server"))
import print_server  # noqa: E402
from print_server import site_queues  # noqa: E402,F401

# The test users: accounts only the private print server and its clients know (through its
# passwd file), so that it proves who each is by the socket's peer credentials. When the
# tests run unprivileged every login stands for the one user running them.
USERS = {"alice": 64001, "bob": 64002, "LAB7": 64003}
# Other logins of alice's uid, for the tests of unusual login names.
ALICE_ALIASES = ("Ann Lee", "jos\u00e9", "a%b")
# The group that lets the test users (and nobody else) reach the server's socket.
TEST_GROUP = 64000
FILE_BACKEND = os.environ.get("QUILAN_FILE_BACKEND")


def test_accounts():
    """Login to uid, for every login the tests use."""
    names = dict(USERS, **{alias: USERS["alice"] for alias in ALICE_ALIASES})
    if os.getuid() != 0:
        return {name: os.getuid() for name in names}
    return names


def PrintServer(folder, queues, **options):  # noqa: N802 (stands for the class)
    """The private print server as the tests use it: it knows the test users and lets them
    (and only them) reach it. backend=FILE_BACKEND adds the capture queue."""
    options.setdefault("users", test_accounts())
    options.setdefault("group", TEST_GROUP)
    return print_server.PrintServer(folder, queues, **options)

# Long enough for a loaded machine under sanitizers, short enough to fail a hung run.
WAIT = 20.0


@functools.lru_cache(maxsize=None)
def key(term, capability, *parameters):
    """The bytes of a capability of the terminal's entry (empty where it has none): a key as
    a real terminal sends it, or a control sequence as the program should send it."""
    return subprocess.run(["tput", "-T", term, capability] + [str(p) for p in parameters],
                          capture_output=True).stdout


@functools.lru_cache(maxsize=None)
def has_flag(term, capability):
    """Whether the terminal's entry has a boolean capability."""
    return subprocess.run(["tput", "-T", term, capability], capture_output=True).returncode == 0


@functools.lru_cache(maxsize=None)
def sample_server():
    """The sample site's print server, started on first use and stopped when the run ends."""
    folder = tempfile.mkdtemp(prefix="quilan3-cups-")
    server = PrintServer(folder, site_queues(EXAMPLES), backend=FILE_BACKEND).start()
    atexit.register(lambda: (server.stop(), shutil.rmtree(folder, ignore_errors=True)))
    return server


def as_user(uid):
    """The command prefix that runs a program as the unprivileged test user `uid` (known to
    the print server only), or nothing when the tests already run unprivileged."""
    if os.getuid() != 0:
        return []
    return ["setpriv", "--reuid=%d" % uid, "--regid=%d" % uid, "--groups=%d" % TEST_GROUP]


def give_to(path, uid):
    """Makes a folder the unprivileged user's, where `as_user` runs programs as that user."""
    if as_user(uid):
        os.chown(path, uid, uid)


def set_size(fd, columns, rows):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))


def stty_state(fd):
    return subprocess.run(["stty", "-g"], stdin=fd, capture_output=True, check=True).stdout


class Session:
    """One run of the program on a terminal of its own."""

    def __init__(self, term="xterm-256color", columns=80, rows=25, user="LAB7", cwd=EXAMPLES,
                 typed_ahead=b"", extra_env=None, path_first=None, command=None, pass_fds=(),
                 server=None, uid=None):
        self.term, self.columns, self.rows = term, columns, rows
        self.state_dir = tempfile.mkdtemp(prefix="quilan3-state-")
        command = command or [BINARY]
        if uid is not None:
            give_to(self.state_dir, uid)
            command = as_user(uid) + command
        self.master, self.slave = pty.openpty()
        set_size(self.slave, columns, rows)
        self.stty_before = stty_state(self.slave)
        # Typed before the program exists: waiting in the terminal's input queue.
        if typed_ahead:
            os.write(self.master, typed_ahead)
        path = [p for p in (path_first, NETUTILS) if p] + [os.environ.get("PATH", "/usr/bin:/bin")]
        env = {"PATH": ":".join(path), "TERM": term, "HOME": self.state_dir, "LANG": "C.UTF-8",
               "XDG_STATE_HOME": self.state_dir, **(server or sample_server()).env()}
        if user is not None:
            env["USER"] = env["CUPS_USER"] = user
        env.update(extra_env or {})
        self.env, self.uid, self.cwd = env, uid, cwd
        slave = self.slave

        def own_terminal():
            os.setsid()
            fcntl.ioctl(slave, termios.TIOCSCTTY, 0)

        self.process = subprocess.Popen(command, stdin=slave, stdout=slave,
                                        stderr=slave, cwd=cwd, env=env,
                                        preexec_fn=own_terminal, pass_fds=pass_fds)
        self.raw = bytearray()
        self.screen = ConsoleScreen(columns, rows, bce=has_flag(term, "bce"))
        self.stream = ConsoleStream(self.screen, utf8="UTF-8" in env["LANG"])

    # Output.

    def pump(self, timeout):
        ready, _, _ = select.select([self.master], [], [], timeout)
        if not ready:
            return False
        try:
            data = os.read(self.master, 65536)
        except OSError:
            return False
        self.raw += data
        self.stream.feed(data)
        return True

    def wait_for(self, condition, what, timeout=WAIT):
        """Reads output until condition(self) holds; fails with the screen otherwise."""
        end = time.monotonic() + timeout
        while not condition(self):
            if time.monotonic() > end:
                raise AssertionError("waited %.0f s for %s\n%s" % (timeout, what, self.dump()))
            self.pump(0.05)

    def wait_for_text(self, row, text, timeout=WAIT):
        self.wait_for(lambda s: text in s.text(row), "%r on row %d" % (text, row), timeout)

    def wait_for_menu(self):
        self.wait_for_text(18, "Enter your choice:")
        self.wait_for_text(16, "3. Exit.")

    def settle(self, quiet=0.3, timeout=WAIT):
        """Reads until the program has sent nothing but the clock for `quiet` seconds."""
        end = time.monotonic() + timeout
        last = time.monotonic()
        while time.monotonic() - last < quiet:
            if time.monotonic() > end:
                raise AssertionError("the screen never settled\n" + self.dump())
            before = self.rows_without_clock()
            if self.pump(0.05) and self.rows_without_clock() != before:
                last = time.monotonic()

    def wait_exit(self, timeout=WAIT):
        end = time.monotonic() + timeout
        while self.process.poll() is None:
            if time.monotonic() > end:
                raise AssertionError("the program did not end\n" + self.dump())
            self.pump(0.05)
        while self.pump(0.05):
            pass
        return self.process.returncode

    # Input.

    def send(self, data):
        os.write(self.master, data)

    def wait_until_read(self):
        """Waits until the program has read every byte sent to it."""
        def unread(s):
            count = array.array("i", [0])
            fcntl.ioctl(s.slave, termios.FIONREAD, count)
            return count[0]
        self.wait_for(lambda s: unread(s) == 0, "the program to read what was typed")

    def key(self, capability, *parameters):
        return key(self.term, capability, *parameters)

    def given_back(self, switch_on, switch_off):
        """Whether the mode that switch_on sets was last switched off again (also when the
        terminal has no such mode)."""
        return not switch_on or self.raw.rfind(switch_off) > self.raw.rfind(switch_on)

    def resize(self, columns, rows):
        self.columns, self.rows = columns, rows
        set_size(self.master, columns, rows)
        self.screen.resize(rows, columns)

    # What the screen shows.

    def text(self, row):
        return self.screen.text(row)

    def attribute(self, column, row):
        return self.screen.attribute_at(column, row, 8 if self.colours() == 8 else 16)

    def colours(self):
        return 16 if int(self.key("colors") or 0) >= 16 else 8

    def rows_without_clock(self):
        return [self.text(r) if r != 2 else self.text(r)[:57] for r in range(1, self.rows + 1)]

    def cursor(self):
        return self.screen.cursor.x + 1, self.screen.cursor.y + 1, not self.screen.cursor.hidden

    def used_alternate_screen(self):
        smcup = self.key("smcup")
        return any(seq in self.raw for seq in ALTERNATE_SCREEN + ((smcup,) if smcup else ()))

    def dump(self):
        rows = ["%02d|%s|" % (r, self.text(r)) for r in range(1, self.rows + 1)]
        attrs = ["%02d %s" % (r, self.screen.attribute_runs(r, self.colours()))
                 for r in range(1, self.rows + 1)]
        return "\n".join(["screen (%s, %dx%d), %s:" % (self.term, self.columns, self.rows,
                                                       self.screen.cursor_line())]
                         + rows + attrs)

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait(timeout=WAIT)
        os.close(self.master)
        os.close(self.slave)
        shutil.rmtree(self.state_dir, ignore_errors=True)

    def run_as_its_user(self, words):
        """A program run as the menu's user, with the environment and folder the menu's
        utilities have: status, output and errors."""
        run = subprocess.run((as_user(self.uid) if self.uid is not None else []) + words,
                             capture_output=True, env=self.env, cwd=self.cwd, timeout=WAIT)
        return run.returncode, run.stdout.decode(), run.stderr.decode()

    def capture_state(self):
        """The utilities' record of what they did, as lines; None before any."""
        path = os.path.join(self.state_dir, "quilan3", "capture")
        if not os.path.exists(path):
            return None
        with open(path) as f:
            return f.read().splitlines()



class SessionTest(unittest.TestCase):
    def session(self, **kwargs):
        """A run on a terminal of its own, closed when the test ends."""
        s = Session(**kwargs)
        self.addCleanup(s.close)
        return s

    def menu(self, **kwargs):
        """A run that has drawn its menu and since sent nothing but the clock."""
        s = self.session(**kwargs)
        s.wait_for_menu()
        s.settle()
        return s
