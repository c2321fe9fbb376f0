"""The three menus measured side by side, each showing ADMIN's 60 queues of the sample
directory: how to start each, which keys do what, which cells change by themselves."""
import csv
import dataclasses
import os
import shutil
import subprocess
import tempfile

from harness import actions, binaries, budgets, terminal_run

LOGIN = "ADMIN"
SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# QUILAN3's clock: the right end of the title's second row changes once a second.
CLOCK_CELLS = tuple((column, 1) for column in range(57, 80))


@dataclasses.dataclass
class Subject:
    name: str
    argv: list
    cwd: str
    env: dict
    choose: bytes              # the key that chooses the first queue shown
    chooses_by_exec: bool      # True: the choice starts a utility; False: the menu ends
    help_key: bytes = None     # None: the program has no help screen
    clock: bool = False        # shows a clock that changes once a second
    mask: tuple = ()

    def start(self):
        return terminal_run.TerminalRun(self.argv, self.cwd, self.env, self.mask)


def terminal_key(capability):
    return subprocess.run(["tput", "-T", terminal_run.TERM, capability],
                          capture_output=True, check=True).stdout


def admin_queues(examples):
    """ADMIN's queues in table order, each with the location and message shown beside it."""
    with open(os.path.join(examples, "queues.csv"), newline="") as f:
        described = {row["queue"]: row for row in csv.DictReader(f)}
    with open(os.path.join(examples, "printers.csv"), newline="") as f:
        names = [row["queue"] for row in csv.DictReader(f) if row["login"] == LOGIN]
    return [(name, "%-5s %s" % (described.get(name, {}).get("location", ""),
                                described.get(name, {}).get("message", "")))
            for name in sorted(names)]


class Workspace:
    """A private copy of the sample directory, stub utilities first on PATH."""

    def __init__(self, build, source):
        self.root = tempfile.mkdtemp(prefix="quilan3-bench-")
        self.build, self.source = build, source
        self.directory = os.path.join(self.root, "printers")
        self.stubs = os.path.join(self.root, "stubs")
        self.stamp = os.path.join(self.root, "stamp")
        os.makedirs(self.stubs)
        shutil.copytree(os.path.join(source, "examples"), self.directory)
        stamp_binary = binaries.binary(build, "exec_stamp")
        for utility in ("capture", "capture.exe", "endcap", "pconsole"):
            os.symlink(stamp_binary, os.path.join(self.stubs, utility))
        help_file = os.path.join(self.root, "help.txt")
        with open(help_file, "w") as f:
            f.write("Choose the queue your printing goes to.\n" * 10)
        self.help_file = help_file

    def env(self):
        return {"PATH": self.stubs + ":/usr/bin:/bin", "TERM": terminal_run.TERM,
                "USER": LOGIN, "HOME": self.root, "LANG": "C.UTF-8",
                "BENCH_STAMP": self.stamp}

    def read_stamps(self):
        """The utilities' start times since the last call, oldest first."""
        if not os.path.exists(self.stamp):
            return []
        with open(self.stamp) as f:
            stamps = [int(line) for line in f if line.strip()]
        os.unlink(self.stamp)
        return stamps

    def close(self):
        shutil.rmtree(self.root, ignore_errors=True)


def subjects(workspace):
    queues = admin_queues(workspace.directory)
    items = [word for queue in queues for word in queue]
    # Both peers show eight queues a page, as QUILAN3 does, in a box as wide as its list.
    peer_box = ["Choose the queue your printing goes to", "16", "80", "8"]
    env = workspace.env()
    return [
        Subject("QUILAN3", [binaries.binary(workspace.build, "quilan3")], workspace.directory,
                env, choose=b"b", chooses_by_exec=True, help_key=terminal_key("kf1"),
                clock=True, mask=CLOCK_CELLS),
        Subject("dialog", ["dialog", "--hfile", workspace.help_file, "--menu"] + peer_box + items,
                workspace.directory, env, choose=b"\r", chooses_by_exec=False,
                help_key=terminal_key("kf1")),
        Subject("whiptail", ["whiptail", "--menu"] + peer_box + items, workspace.directory,
                env, choose=b"\r", chooses_by_exec=False),
    ]


def floor(workspace, menu):
    """The floor program (bench/floor.cpp), given the bytes of the menu's first frame and
    PgDn redraw as a run of the menu sent them, and the utility and words the menu's
    choice of the first queue runs."""
    run = menu.start()
    try:
        actions.first_frame(run)
        actions.away_from_the_clock(run, menu)
        first_end = len(run.chunks)
        run.send(terminal_key("knp"))
        last, _ = run.settle(actions.QUIET_S, since=first_end)
    finally:
        run.close()
    frames = []
    for name, chunks in (("first-frame", run.chunks[:first_end]),
                         ("pgdn", run.chunks[first_end:(last or first_end) + 1])):
        frames.append(os.path.join(workspace.root, name))
        with open(frames[-1], "wb") as f:
            f.write(b"".join(data for _, data in chunks))
    first_queue = admin_queues(workspace.directory)[0][0]
    utility = [os.path.join(workspace.stubs, "capture.exe"), "/q=" + first_queue]
    return Subject(budgets.FLOOR, [binaries.binary(workspace.build, "floor")] + frames + utility,
                   workspace.directory, workspace.env(), choose=b"b", chooses_by_exec=True)
