"""What a run costs the machine: its peak resident set and the CPU of a whole run from the
start to a bare Esc."""
from harness import actions, budgets, stats

PEAK = "peak resident set (VmHWM)"
CPU = "CPU of a whole run (start, Esc)"
BUDGETS = {
    PEAK: budgets.every(budgets.peer("dialog", strict=True), budgets.fixed(2800, strict=True)),
    CPU: budgets.both_peers(strict=True),
}


def measure(subject, workspace, repeats):
    peak, cpu = stats.count("KB"), stats.ms(2)
    for _ in range(repeats):
        run = subject.start()
        try:
            actions.first_frame(run)
            peak.add(run.proc_status("VmHWM"))
            actions.end_with(run, subject, b"\x1b", workspace)
            cpu.add(run.cpu_of_run_ns())
        finally:
            run.close()
    return {PEAK: peak, CPU: cpu}
