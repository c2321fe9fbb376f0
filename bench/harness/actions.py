"""The steps every measurement is made of: wait for the first complete frame, press a key
and see what it redrew, each timed from the monotonic clock."""
import time

from harness import terminal_run

# The screen counts as complete when nothing but the clock changed for this long.
QUIET_S = 0.3


def first_frame(run):
    """Waits for the first complete frame; returns (time from the start in ns, bytes)."""
    last, sent = run.settle(QUIET_S, since=0)
    if last is None:
        raise TimeoutError("no frame")
    return run.chunks[last][0] - run.started_ns, sent


def away_from_the_clock(run, subject):
    """For a menu with a clock, waits until its second turned a moment ago, so that the
    next key's redraw and the clock's pass do not meet."""
    if not subject.clock:
        return
    while not 0.2 <= time.time() % 1 <= 0.5:
        run.pump(0.01)


def press(run, subject, key):
    """Sends a key and waits for its redraw; returns (time to its last byte in ns, bytes),
    (None, 0) when it redrew nothing."""
    away_from_the_clock(run, subject)
    first = len(run.chunks)
    sent = run.send(key)
    last, redrawn = run.settle(QUIET_S, since=first)
    if last is None:
        return None, 0
    return run.chunks[last][0] - sent, redrawn


def end_with(run, subject, key, workspace, to_utility=False):
    """Sends a key that ends the run (and, with to_utility, starts a utility first);
    returns the time from the key to the utility's start, as the utility stamped it, or
    else to the end of the process."""
    away_from_the_clock(run, subject)
    workspace.read_stamps()
    sent = run.send(key)
    ended = run.wait_exit(terminal_run.WAIT_S)
    stamps = workspace.read_stamps()
    if to_utility:
        return stamps[0] - sent if stamps else None
    return ended - sent
