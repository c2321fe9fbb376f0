"""What the menu costs while it waits: 10 s at the first page, untouched."""
import time

from harness import actions, budgets, stats

WAKEUPS = "idle 10 s: wake-ups per second"
CPU = "idle 10 s: CPU share of a core"
RATE = "idle 10 s: bytes per second"
WASTED = "idle 10 s: bytes sent that changed nothing"
CLOCK = "bytes of a clock change"
BUDGETS = {
    WAKEUPS: budgets.fixed(1.2),
    CPU: budgets.fixed(0.02),
    WASTED: budgets.fixed(0),
    # A cursor move to the seconds' digit and the digit.
    CLOCK: budgets.fixed(8),
}

IDLE_S = 10.0


def context_switches(run):
    return run.proc_status("voluntary_ctxt_switches") + run.proc_status(
        "nonvoluntary_ctxt_switches")


def measure(subject, workspace, repeats):
    del workspace
    wakeups, cpu, rate = stats.Figure("/s", 1, 1), stats.Figure("%", 1, 3), stats.Figure("B/s")
    change, wasted = stats.count(), stats.count()
    for _ in range(repeats):
        run = subject.start()
        try:
            actions.first_frame(run)
            switches, on_cpu, first = context_switches(run), run.cpu_ns(), len(run.chunks)
            shot, useless = run.snapshot(masked=False), 0
            began = time.monotonic()
            while time.monotonic() - began < IDLE_S:
                if run.pump(max(0.0, IDLE_S - (time.monotonic() - began))):
                    now = run.snapshot(masked=False)
                    if now == shot:
                        useless += len(run.chunks[-1][1])
                    else:
                        change.add(len(run.chunks[-1][1]))
                    shot = now
            took = time.monotonic() - began
            wakeups.add((context_switches(run) - switches) / took)
            cpu.add((run.cpu_ns() - on_cpu) / 1e9 / took * 100)
            rate.add(run.bytes_between(first, len(run.chunks)) / took)
            wasted.add(useless)
        finally:
            run.close()
    return {WAKEUPS: wakeups, CPU: cpu, RATE: rate, WASTED: wasted,
            CLOCK: change if subject.clock else "n/a"}
