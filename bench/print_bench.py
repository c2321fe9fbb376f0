#!/usr/bin/python3
"""Figures for the print utilities against a private print server on this machine, run as
the tests run them (as the unprivileged test user LAB7 when root, proven to the server by
its peer credentials; the bench changes user in the child itself, so no setpriv is timed): the median wall time of capture (the menu's queue line), capture /sh
and endcap, each run as a program the way the menu runs it, and against a server that
never answers; a capture into a file, from `lp` to the document in the file, through the
capture queue and the real quilan3-file backend; and starting and stopping the server.

    bench/print_bench.py BUILD_DIR [ROUNDS]     (prints "figure<TAB>value" lines)
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tools", "print-server"))
from print_server import FILE_OPTION, FILE_QUEUE, site_queues  # noqa: E402

sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from fake_ipp_server import SILENT, FakeIppServer  # noqa: E402
from pty_session import (TEST_GROUP, USERS, PrintServer, give_to,  # noqa: E402
                         reachable_by_others)

sys.path.insert(0, HERE)
from harness import binaries  # noqa: E402

SILENT_ROUNDS = 3  # each waits for the whole deadline
LOGIN = "LAB7"
# How long a captured job may take to reach its file before the run counts as failed.
JOB_SECONDS = 20.0
DOCUMENT = "a page captured into a file\n"

EXAMPLES = os.path.join(HERE, "..", "examples")
CAPTURE_LINE = ["capture.exe", "/q=LAB7_DOT", "nb", "Nonotify", "ti=10", "nff"]


def timed(action):
    start = time.perf_counter()
    action()
    return (time.perf_counter() - start) * 1000


def file_size(path):
    try:
        return os.stat(path).st_size
    except FileNotFoundError:
        return 0


def wait_for_size(path, size):
    """Waits until the capture file has grown to `size` bytes."""
    end = time.monotonic() + JOB_SECONDS
    while file_size(path) < size:
        if time.monotonic() > end:
            raise RuntimeError("the captured job did not reach %s" % path)
        time.sleep(0.0005)


def main(build, rounds):
    netutils = reachable_by_others(os.path.join(os.path.abspath(build), "netutils"))
    backend = reachable_by_others(binaries.binary(build, "quilan3-file"))
    uid = USERS[LOGIN]
    folder = tempfile.mkdtemp(prefix="quilan3-bench-")
    home = os.path.join(folder, "home")
    os.mkdir(home)
    os.chmod(folder, 0o755)
    give_to(home, uid)
    server = PrintServer(os.path.join(folder, "server"), site_queues(EXAMPLES), backend=backend)
    starts = [timed(lambda: (server.start(), server.stop())) for _ in range(rounds // 3 or 1)]
    server.start()
    env = {"PATH": "/usr/bin:/bin", "HOME": home, "XDG_STATE_HOME": os.path.join(home, "state"),
           "USER": LOGIN, "CUPS_USER": LOGIN, **server.env()}

    # The test user's credentials, as the tests' setpriv gives them, when root.
    user = dict(user=uid, group=uid, extra_groups=[TEST_GROUP]) if os.getuid() == 0 else {}

    def run(words, check=True, **changes):
        program = words[0] if words[0] == "lp" else os.path.join(netutils, words[0])
        subprocess.run([program] + words[1:], env=dict(env, **changes), check=check, cwd=home,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **user)

    figures = {"capture": [], "capture /sh": [], "endcap": []}
    try:
        for _ in range(rounds):
            figures["capture"].append(timed(lambda: run(CAPTURE_LINE)))
            figures["capture /sh"].append(timed(lambda: run(["capture.exe", "/sh"])))
            figures["endcap"].append(timed(lambda: run(["endcap"])))
        # A server that accepts and never answers: each utility ends at its deadline.
        with FakeIppServer(SILENT) as silent:
            for name, line in (("capture", CAPTURE_LINE), ("capture /sh", ["capture.exe", "/sh"]),
                               ("endcap", ["endcap"])):
                figures[name + ", silent server"] = [
                    timed(lambda: run(line, check=False, CUPS_SERVER=silent.address))
                    for _ in range(SILENT_ROUNDS)]
        # Each job from lp until the backend has appended the whole document to the file.
        document, target = os.path.join(home, "page.txt"), os.path.join(home, "captured.txt")
        with open(document, "w") as f:
            f.write(DOCUMENT)
        give_to(document, uid)
        jobs = []
        for job in range(rounds):
            def job_into_file(job=job):
                run(["lp", "-d", FILE_QUEUE, "-o", "%s=%s" % (FILE_OPTION, target), document])
                wait_for_size(target, (job + 1) * len(DOCUMENT))
            jobs.append(timed(job_into_file))
        figures["capture into a file: lp -> the document in the file"] = jobs
    finally:
        server.stop()
        shutil.rmtree(folder, ignore_errors=True)
    figures["print server start and stop"] = starts
    for name, times in figures.items():
        print("%s\t%.1f ms (median of %d)" % (name, statistics.median(times), len(times)))


if __name__ == "__main__":
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__.split("\n\n")[1])
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) == 3 else 30)
