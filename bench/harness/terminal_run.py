"""One program run on a pseudo-terminal of its own, every chunk of its output kept with the
monotonic time it arrived, replayed into a terminal emulator.

Times are CLOCK_MONOTONIC nanoseconds (time.monotonic_ns), the clock the stamp utility
reads, so a key sent here and a utility's start there compare directly.
"""
import fcntl
import os
import pty
import select
import struct
import subprocess
import termios
import time

import pyte

COLUMNS, ROWS = 80, 25
TERM = "xterm-256color"
# A bounded wait for anything: a hung program fails the figure instead of the bench.
WAIT_S = 20.0


def cell_key(cell):
    return (cell.data, cell.fg, cell.bg, cell.bold, cell.reverse)


class TerminalRun:
    """A program started on an 80 x 25 pty; `chunks` holds (time_ns, bytes) of its output."""

    def __init__(self, argv, cwd, env, mask=()):
        self.master, slave = pty.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
        self.mask = set(mask)  # (column, row) cells, from 0, that change by themselves
        self.screen = pyte.Screen(COLUMNS, ROWS)
        self.stream = pyte.ByteStream(self.screen)
        self.chunks = []
        self.started_ns = time.monotonic_ns()
        self.process = subprocess.Popen(argv, stdin=slave, stdout=slave,
                                        stderr=subprocess.DEVNULL, cwd=cwd, env=env,
                                        start_new_session=True)
        os.close(slave)
        self.poller = select.poll()
        self.poller.register(self.master, select.POLLIN)
        self.pidfd = os.pidfd_open(self.process.pid)
        self.ended_ns = None
        self.rusage = None
        self.status = None

    @property
    def pid(self):
        return self.process.pid

    # Output.

    def pump(self, timeout_s):
        """Takes in the output that arrives within timeout_s; False when none came (or the
        terminal has closed)."""
        if not self.poller.poll(timeout_s * 1000):
            return False
        try:
            data = os.read(self.master, 65536)
        except OSError:  # EIO: every process on the terminal has ended
            data = b""
        if data:
            self.chunks.append((time.monotonic_ns(), data))
            self.stream.feed(data)
        return bool(data)

    def snapshot(self, masked=True):
        """The screen's cells (outside the mask unless masked is False), comparable between
        two moments."""
        buffer = self.screen.buffer
        return tuple(cell_key(buffer[r][c]) for r in range(ROWS) for c in range(COLUMNS)
                     if not masked or (c, r) not in self.mask)

    def settle(self, quiet_s=0.3, since=None):
        """Reads until quiet_s passes with no change outside the mask. Returns the index of
        the chunk, at or after `since`, after which the screen stood as it ends (None when
        nothing changed), so its time is the time of the last byte that mattered; and the
        bytes up to it of the chunks that changed something outside the mask."""
        since = len(self.chunks) if since is None else since
        shots = [self.snapshot()]
        deadline = time.monotonic() + WAIT_S
        last_change = time.monotonic()
        while time.monotonic() - last_change < quiet_s and time.monotonic() < deadline:
            if self.pump(0.02):
                shot = self.snapshot()
                if shot != shots[-1]:
                    last_change = time.monotonic()
                shots.append(shot)
        final = shots[-1]
        if final == shots[0]:
            return None, 0
        first_final = len(shots) - 1
        while first_final > 0 and shots[first_final - 1] == final:
            first_final -= 1
        sent = sum(len(self.chunks[since + i][1]) for i in range(first_final)
                   if shots[i + 1] != shots[i])
        return since + first_final - 1, sent

    def bytes_between(self, first, last):
        return sum(len(data) for _, data in self.chunks[first:last])

    # Input.

    def send(self, data):
        """Writes data as typed keys; returns the time just before the write."""
        now = time.monotonic_ns()
        os.write(self.master, data)
        return now

    # The process.

    def proc_status(self, field):
        """A field of /proc/PID/status in its unit (kB for memory), None once ended."""
        try:
            with open("/proc/%d/status" % self.pid) as f:
                for line in f:
                    if line.startswith(field + ":"):
                        return int(line.split()[1])
        except OSError:
            return None
        return None

    def cpu_ns(self):
        """Time on a CPU so far, from the scheduler's own accounting."""
        with open("/proc/%d/schedstat" % self.pid) as f:
            return int(f.read().split()[0])

    def wait_exit(self, timeout_s=WAIT_S):
        """Waits for the end while reading the output; returns the time it ended."""
        deadline = time.monotonic() + timeout_s
        while self.ended_ns is None:
            ready, _, _ = select.select([self.master, self.pidfd], [], [],
                                        max(0.0, deadline - time.monotonic()))
            if self.pidfd in ready:
                self.ended_ns = time.monotonic_ns()
                _, status, self.rusage = os.wait4(self.pid, 0)
                self.status = os.waitstatus_to_exitcode(status)
                self.process.returncode = self.status
            elif self.master in ready:
                self.pump(0)
            elif time.monotonic() > deadline:
                raise TimeoutError("the program did not end")
        while self.pump(0.01):
            pass
        return self.ended_ns

    def cpu_of_run_ns(self):
        """User and system time of the whole run, once it ended."""
        return round((self.rusage.ru_utime + self.rusage.ru_stime) * 1e9)

    def close(self):
        if self.ended_ns is None:
            self.process.kill()
            try:
                self.wait_exit(5)
            except TimeoutError:
                pass
        os.close(self.master)
        os.close(self.pidfd)

