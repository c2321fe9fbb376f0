"""What each menu's work costs in instructions (valgrind's callgrind, which counts them
exactly, whatever the machine's load): a whole run from the start to a bare Esc, and a
PgDn redraw, counted from the key to the settled screen."""
import glob
import os
import subprocess

from harness import actions, budgets, stats, subjects, terminal_run

WHOLE = "instructions of a whole run (start, Esc)"
PAGE = "instructions of a PgDn redraw"
BUDGETS = {
    WHOLE: budgets.every(budgets.fixed(1.5e6, strict=True), budgets.both_peers(strict=True)),
    PAGE: budgets.fixed(250000),
}
# Under valgrind a program starts some twenty times slower: its first output is awaited
# this long, and the screen counts as settled after this long without a change.
START_S = 20.0
QUIET_S = 1.0


def totals(path):
    """The instructions a callgrind output file counts."""
    with open(path) as f:
        for line in f:
            if line.startswith("totals:") or line.startswith("summary:"):
                return int(line.split()[1])
    return None


class CountedRun:
    """A subject run under callgrind, its counts written to a folder of the workspace;
    callgrind_control zeroes and dumps them meanwhile."""

    def __init__(self, subject, workspace):
        self.folder = os.path.join(workspace.root, "callgrind")
        os.makedirs(self.folder, exist_ok=True)
        for old in glob.glob(os.path.join(self.folder, "*")):
            os.unlink(old)
        self.prefix = os.path.join(self.folder, "vgdb")
        argv = ["valgrind", "--tool=callgrind", "--dump-instr=no",
                "--callgrind-out-file=" + os.path.join(self.folder, "out.%p"),
                "--vgdb-prefix=" + self.prefix] + subject.argv
        self.subject = subject
        self.run = terminal_run.TerminalRun(argv, subject.cwd, subject.env, subject.mask)
        # vgdb names its pipes after the user of the environment the program runs in.
        self.control_env = dict(os.environ, USER=subject.env.get("USER", ""))

    def first_frame(self):
        run = self.run
        while not run.chunks and run.pump(START_S):
            pass
        run.settle(QUIET_S, since=0)

    def control(self, option):
        subprocess.run(["callgrind_control", "--vgdb-prefix=" + self.prefix, option,
                        str(self.run.pid)], env=self.control_env, capture_output=True,
                       check=True, timeout=terminal_run.WAIT_S)

    def dumped(self):
        """The count of the last dump."""
        dumps = sorted(glob.glob(os.path.join(self.folder, "out.%d.*" % self.run.pid)),
                       key=lambda p: int(p.rsplit(".", 1)[1]))
        return totals(dumps[-1]) if dumps else None

    def ended(self):
        """The count of the whole run, once it ended."""
        path = os.path.join(self.folder, "out.%d" % self.run.pid)
        return totals(path) if os.path.exists(path) else None


def measure(subject, workspace, repeats):
    whole, page = stats.count(), stats.count()
    for _ in range(repeats):
        counted = CountedRun(subject, workspace)
        try:
            counted.first_frame()
            counted.run.send(b"\x1b")
            counted.run.wait_exit(terminal_run.WAIT_S * 3)
            whole.add(counted.ended())
        finally:
            counted.run.close()
        counted = CountedRun(subject, workspace)
        try:
            counted.first_frame()
            actions.away_from_the_clock(counted.run, subject)
            counted.control("-z")
            counted.run.send(subjects.terminal_key("knp"))
            counted.run.settle(actions.QUIET_S)
            counted.control("-d")
            page.add(counted.dumped())
        finally:
            counted.run.close()
    return {WHOLE: whole, PAGE: page}
