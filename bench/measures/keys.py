"""How fast each key is answered: a printer chosen, PgDn, a bare Esc, F1."""
from harness import actions, budgets, stats, subjects

CHOOSE = "printer letter -> the capture utility starts (peers: Enter -> exit)"
PAGE = "PgDn -> last byte of the redrawn list"
ESCAPE = "bare Esc -> process ended"
HELP = "F1 -> help screen complete"
# The Esc delay by default (ESCDELAY unset), and the 5 ms allowed beyond it.
ESCAPE_LIMIT_MS = 25 + 5
BUDGETS = {
    # The peers only end where QUILAN3 starts a utility: the floor starts the same one.
    CHOOSE: budgets.every(budgets.floor(1.2), budgets.fixed(10)),
    PAGE: budgets.every(budgets.floor(1.1), budgets.fastest_peer(), budgets.fixed(10)),
    ESCAPE: budgets.fixed(ESCAPE_LIMIT_MS),
    HELP: budgets.fixed(1),
}


def measure(subject, workspace, repeats):
    choose, page, escape, help_ = stats.ms(), stats.ms(), stats.ms(1), stats.ms()
    for _ in range(repeats):
        run = subject.start()
        try:
            actions.first_frame(run)
            page.add(actions.press(run, subject, subjects.terminal_key("knp"))[0])
            choose.add(actions.end_with(run, subject, subject.choose, workspace,
                                        subject.chooses_by_exec))
        finally:
            run.close()
        run = subject.start()
        try:
            actions.first_frame(run)
            escape.add(actions.end_with(run, subject, b"\x1b", workspace))
        finally:
            run.close()
        if subject.help_key:
            run = subject.start()
            try:
                actions.first_frame(run)
                help_.add(actions.press(run, subject, subject.help_key)[0])
            finally:
                run.close()
    return {CHOOSE: choose, PAGE: page, ESCAPE: escape,
            HELP: help_ if subject.help_key else "n/a"}
