"""What painting costs: the first complete frame (bytes, time from the start) and the
PgDn redraw (bytes)."""
from harness import actions, stats, subjects


def measure(subject, workspace, repeats):
    del workspace
    first_bytes, page_bytes, first_time = stats.count(), stats.count(), stats.ms(1)
    for _ in range(repeats):
        run = subject.start()
        try:
            took, sent = actions.first_frame(run)
            first_time.add(took)
            first_bytes.add(sent)
            page_bytes.add(actions.press(run, subject, subjects.terminal_key("knp"))[1])
        finally:
            run.close()
    return {"bytes of the first complete frame": first_bytes,
            "bytes of the PgDn redraw": page_bytes,
            "time to the first complete frame": first_time}
