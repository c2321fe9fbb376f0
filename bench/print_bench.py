#!/usr/bin/python3
"""Figures for the print utilities against a private print server on this machine: the
median wall time of capture (the menu's queue line), capture /sh and endcap, each run as
a program the way the menu runs it, and of starting and stopping the server itself.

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
from print_server import PrintServer, site_queues  # noqa: E402

sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from fake_ipp_server import SILENT, FakeIppServer  # noqa: E402

SILENT_ROUNDS = 3  # each waits for the whole deadline

EXAMPLES = os.path.join(HERE, "..", "examples")
CAPTURE_LINE = ["capture.exe", "/q=LAB7_DOT", "nb", "Nonotify", "ti=10", "nff"]


def timed(action):
    start = time.perf_counter()
    action()
    return (time.perf_counter() - start) * 1000


def main(build, rounds):
    netutils = os.path.join(os.path.abspath(build), "netutils")
    folder = tempfile.mkdtemp(prefix="quilan3-bench-")
    home = os.path.join(folder, "home")
    os.mkdir(home)
    server = PrintServer(os.path.join(folder, "server"), site_queues(EXAMPLES))
    starts = [timed(lambda: (server.start(), server.stop())) for _ in range(rounds // 3 or 1)]
    server.start()
    env = dict(os.environ, HOME=home, XDG_STATE_HOME=os.path.join(home, "state"),
               CUPS_USER="LAB7", **server.env())

    def run(words, check=True, **changes):
        subprocess.run([os.path.join(netutils, words[0])] + words[1:], env=dict(env, **changes),
                       check=check, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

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
