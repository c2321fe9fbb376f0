#!/usr/bin/env python3
"""quilan3-dir sync against a private print server: on the sample site, and on a site of
20,000 queues (each allowed to one login, four queues a login, the logins spread over the
initials as dirtool_bench spreads them). The first sync writes the tables, the ones after
it find nothing changed; each is the median of a few runs with its spread, with its peak
resident set. The wall time of starting the big server is given as well. The server is the
tests' own (its test users, the client folder closed to others); cupsd reads 20,000 queues
for several seconds before it listens, so the script gives each part longer to come up.

usage: sync_bench.py BUILD_DIR [RUNS]     (prints a table of figures)
"""
import os
import shutil
import statistics
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tools", "print-server"))
import print_server  # noqa: E402
from print_server import Queue, site_queues  # noqa: E402

sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from pty_session import PrintServer  # noqa: E402
from dirtool_bench import QUEUES_PER_LOGIN, logins_of, timed  # noqa: E402

EXAMPLES = os.path.join(HERE, "..", "examples")
BIG_QUEUES = 20_000
# How long each part of the server may take to come up (a loaded machine has seen 15 s).
READY_SECONDS = 120.0


def big_site():
    logins = logins_of(BIG_QUEUES, True)
    queues = [Queue("Q%05d" % q, "L%d" % (q % 100), "Queue %d of the big site" % q,
                    allow=[logins[q // QUEUES_PER_LOGIN % len(logins)]]) for q in range(BIG_QUEUES)]
    return queues, logins


def sample_site():
    queues = site_queues(EXAMPLES)
    return queues, sorted({login for q in queues for login in q.allow})


def measure(tool, name, queues, logins, runs):
    folder = tempfile.mkdtemp(prefix="quilan3-sync-bench-")
    try:
        start = time.monotonic()
        server = PrintServer(os.path.join(folder, "server"), queues).start()
        started = time.monotonic() - start
        # The server's accounts for the tool, and for this server only: a server started
        # later with them in its environment would read a passwd file that is gone.
        outside = dict(os.environ)
        os.environ.update(server.env())
        try:
            site = os.path.join(folder, "site")
            os.mkdir(site)
            with open(os.path.join(folder, "logins"), "w") as f:
                f.write("\n".join(logins) + "\n")
            argv = [tool, "sync", "--logins", os.path.join(folder, "logins"), "."]
            def first_sync():
                for table in os.listdir(site):
                    os.remove(os.path.join(site, table))
                return timed(argv, site, 0)

            rows = []
            for label, run in (("first sync", first_sync),
                               ("sync, nothing changed", lambda: timed(argv, site, 0))):
                results = [run() for _ in range(runs)]
                seconds = [r[0] * 1000 for r in results]
                mb = [r[1] for r in results]
                rows.append("| %s, %s | %.0f (%.0f-%.0f) | %.1f |" % (
                    label, name, statistics.median(seconds), min(seconds), max(seconds),
                    max(mb)))
        finally:
            server.stop()
            os.environ.clear()
            os.environ.update(outside)
        return rows, started
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = os.path.abspath(sys.argv[1])
    tool = os.path.join(build, "tools", "quilan3_dir", "quilan3-dir")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    print_server.READY_SECONDS = READY_SECONDS
    queues, logins = sample_site()
    sample_rows, _ = measure(tool, "sample (%d queues)" % len(queues), queues, logins, runs)
    queues, logins = big_site()
    big_rows, started = measure(tool, "%d queues" % BIG_QUEUES, queues, logins, runs)
    print("quilan3-dir sync against a private cupsd; median of %d runs (min-max)" % runs)
    print("| sync | ms | peak MB |")
    print("| --- | --- | --- |")
    for row in sample_rows + big_rows:
        print(row)
    print("| cupsd start-up with %d queues | %.0f | |" % (BIG_QUEUES, started * 1000))
    return 0


if __name__ == "__main__":
    sys.exit(main())
