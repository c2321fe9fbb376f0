"""The morning peak: waves of 100 menus started at once in one printer directory while
quilan3-dir rebuilds its tables in a loop. Each menu waits for its whole first page (the
page a lone run shows, the clock aside), then gets Esc. A menu counts as failed when it
ends otherwise, shows another page, or shows none in time."""
import select
import subprocess
import threading
import time

from harness import actions, binaries, budgets, terminal_run

MENUS, WAVES = 100, 3
PAGE_WAIT_S = 15.0


class Rebuilds(threading.Thread):
    """quilan3-dir build of the directory's own CSV sources, again and again."""

    def __init__(self, build, directory):
        super().__init__(daemon=True)
        self.argv = [binaries.binary(build, "quilan3-dir"), "build", "printers.csv",
                     "queues.csv", "."]
        self.directory = directory
        self.stopping = threading.Event()
        self.done = self.failed = 0

    def run(self):
        while not self.stopping.is_set():
            result = subprocess.run(self.argv, cwd=self.directory, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
            if result.returncode == 0:
                self.done += 1
            else:
                self.failed += 1

    def stop(self):
        self.stopping.set()
        self.join()


def whole_page(subject):
    """The first page of a lone run, to hold every menu of a wave against."""
    run = subject.start()
    try:
        actions.first_frame(run)
        return run.snapshot()
    finally:
        run.close()


def wave(subject, page):
    """Starts the menus at once; returns (failed, seconds until the last showed its page)."""
    began = time.monotonic()
    runs = [subject.start() for _ in range(MENUS)]
    by_fd = {run.master: run for run in runs}
    waiting, shown_at = set(by_fd), {}
    poller = select.poll()
    for fd in by_fd:
        poller.register(fd, select.POLLIN)
    deadline = began + PAGE_WAIT_S
    while waiting and time.monotonic() < deadline:
        for fd, _ in poller.poll(50):
            run = by_fd[fd]
            if not run.pump(0):
                poller.unregister(fd)
                waiting.discard(fd)
            elif fd in waiting and run.snapshot() == page:
                shown_at[fd] = time.monotonic()
                waiting.discard(fd)
                run.send(b"\x1b")
    failed = len(runs) - len(shown_at)
    for run in runs:
        try:
            if run.master in shown_at and run.wait_exit(terminal_run.WAIT_S) is not None \
                    and run.status != 0:
                failed += 1
        except TimeoutError:
            failed += 1
        run.close()
    return failed, (max(shown_at.values()) if shown_at else time.monotonic()) - began


FAILED = "morning peak, %d waves of %d menus: failed or partial pages" % (WAVES, MENUS)
BUDGETS = {FAILED: budgets.fixed(0)}


def measure(subject, workspace):
    page = whole_page(subject)
    rebuilds = Rebuilds(workspace.build, workspace.directory)
    rebuilds.start()
    failed, rates = 0, []
    try:
        for _ in range(WAVES):
            wave_failed, took = wave(subject, page)
            failed += wave_failed
            rates.append(MENUS / took)
    finally:
        rebuilds.stop()
    return {FAILED: failed,
            "morning peak: starts per second (each wave)":
            " / ".join("{:,.0f}".format(rate) for rate in rates),
            "morning peak: rebuilds meanwhile (failed)":
            "{:,} ({:,})".format(rebuilds.done, rebuilds.failed)}

