"""What painting costs: the first complete frame (bytes, time from the start) and the
PgDn redraw (bytes)."""
from harness import actions, budgets, stats, subjects
from measures import least_stream

FIRST_BYTES = "bytes of the first complete frame"
PAGE_BYTES = "bytes of the PgDn redraw"
FIRST_TIME = "time to the first complete frame"
DOUBLED = "carriage returns doubled in the first frame and the PgDn redraw"
# The design's pause before the first reading of the clock, and the 5 ms allowed beyond.
FIRST_TIME_LIMIT_MS = 80 + 5
BUDGETS = {
    FIRST_BYTES: budgets.every(budgets.figure(least_stream.WITH_REP, 1.1),
                               budgets.fixed(1600)),
    PAGE_BYTES: budgets.peer("whiptail", strict=True),
    FIRST_TIME: budgets.fixed(FIRST_TIME_LIMIT_MS),
    DOUBLED: budgets.fixed(0),
}


def measure(subject, workspace, repeats):
    del workspace
    first_bytes, page_bytes, first_time = stats.count(), stats.count(), stats.ms(1)
    doubled = stats.count()
    for _ in range(repeats):
        run = subject.start()
        try:
            took, sent = actions.first_frame(run)
            first_time.add(took)
            first_bytes.add(sent)
            page_bytes.add(actions.press(run, subject, subjects.terminal_key("knp"))[1])
            # "\r\r": a carriage return the terminal's output processing added before a
            # line feed.
            doubled.add(b"".join(data for _, data in run.chunks).count(b"\r\r"))
        finally:
            run.close()
    return {FIRST_BYTES: first_bytes, PAGE_BYTES: page_bytes, FIRST_TIME: first_time,
            DOUBLED: doubled}
