#!/usr/bin/env python3
"""quilan3-dir on a million rows: build, check and dump, each the median of a few runs
with its spread, and the peak resident set of each. The budget is 5 s and 200 MB a
command.

No site of a million rows can show every login its whole list (the lookup reads at most
32,767 rows from its estimate, and the estimates spread the logins over twelve shares of
the table), so build is timed twice: on a million CSV lines, which it reads, sorts and
refuses, naming the logins; and on the largest site of every share that it can serve,
which it writes. check and dump read a million-row printer.dbf that this script writes.

usage: dirtool_bench.py QUILAN3_DIR [RUNS]
"""
import os
import statistics
import struct
import subprocess
import sys
import tempfile
import time

ROWS = 1_000_000
QUEUES_PER_LOGIN = 4
QUEUE_COUNT = 2_000
BUDGET_SECONDS = 5.0
BUDGET_MB = 200.0


# One initial for each share of the estimate, A to W, with the part of the table at
# which its rows are estimated to begin.
SHARES = [("A", 0), ("C", 1 / 12), ("D", 2 / 12), ("F", 3 / 12), ("H", 4 / 12), ("J", 5 / 12),
          ("L", 6 / 12), ("M", 6 / 11), ("N", 7 / 12), ("O", 7 / 11), ("Q", 8 / 12),
          ("S", 9 / 12), ("V", 10 / 12), ("W", 11 / 12)]
SERVED_ROWS = 360_000


def logins_of(rows, spread):
    """Logins of four queues each, `rows` in all: by initial in turn, or (spread) each
    share filling its part of the table."""
    logins = rows // QUEUES_PER_LOGIN
    if not spread:
        return ["%s%07d" % (SHARES[n % len(SHARES)][0], n) for n in range(logins)]
    names = []
    for i, (initial, start) in enumerate(SHARES):
        end = SHARES[i + 1][1] if i + 1 < len(SHARES) else 1.0
        names += ["%s%07d" % (initial, n) for n in range(int((end - start) * logins))]
    return sorted(names)


def queue_of(n, q):
    return "Q%05d" % ((n * 7 + q * 131) % QUEUE_COUNT)


def write_csv(folder, logins):
    with open(os.path.join(folder, "printers.csv"), "w") as out:
        for n, login in enumerate(logins):
            for q in range(QUEUES_PER_LOGIN):
                out.write("%s,%s\n" % (login, queue_of(n, q)))
    with open(os.path.join(folder, "queues.csv"), "w") as out:
        for q in range(QUEUE_COUNT):
            out.write("Q%05d,L%03d,Printer %d of the bench\n" % (q, q % 1000, q))


def dbf(fields, rows):
    """A dBASE III table of character fields, as build writes one."""
    header_length = 32 + 32 * len(fields) + 1
    row_length = 1 + sum(width for _, width in fields)
    head = struct.pack("<B3BIHH20x", 3, 126, 12, 22, len(rows), header_length, row_length)
    offset = 1
    for name, width in fields:
        head += struct.pack("<11sc4sB15x", name.encode(), b"C", struct.pack("<I", offset), width)
        offset += width
    body = b"".join(b" " + b"".join(v.encode().ljust(w) for v, (_, w) in zip(r, fields))
                    for r in rows)
    return head + b"\r" + body + b"\x1a"


def write_tables(folder, logins):
    printers = [(login, queue_of(n, q)) for n, login in enumerate(sorted(logins))
                for q in sorted(range(QUEUES_PER_LOGIN), key=lambda q: queue_of(n, q))]
    queues = [("L%03d" % (q % 1000), "Printer %d of the bench" % q, "Q%05d" % q)
              for q in range(QUEUE_COUNT)]
    with open(os.path.join(folder, "printer.dbf"), "wb") as out:
        out.write(dbf([("USER_NAME", 12), ("QUE_NAME", 27)], printers))
    with open(os.path.join(folder, "queues.dbf"), "wb") as out:
        out.write(dbf([("LOCATION", 4), ("MESSAGE", 36), ("QUE_NAME", 27)], queues))


def timed(argv, cwd, wanted):
    """Wall seconds and peak resident megabytes of one run, which must end with `wanted`."""
    start = time.monotonic()
    with open(os.devnull, "wb") as sink:
        child = subprocess.Popen(argv, cwd=cwd, stdout=sink, stderr=subprocess.PIPE,
                                 env=dict(os.environ, SOURCE_DATE_EPOCH="1797897600"))
        err = child.stderr.read().decode(errors="replace")
        _, status, usage = os.wait4(child.pid, 0)
        seconds = time.monotonic() - start
    if os.waitstatus_to_exitcode(status) != wanted:
        sys.exit("%s ended with %d: %s" % (" ".join(argv), os.waitstatus_to_exitcode(status),
                                          err[:2000]))
    return seconds, usage.ru_maxrss / 1024.0


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    tool = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    with tempfile.TemporaryDirectory() as big, tempfile.TemporaryDirectory() as served:
        # Written by a process of its own: a child forked from this one would count this
        # one's memory in its peak until it runs the tool.
        subprocess.run([sys.executable, __file__, "--write", big, served], check=True)
        commands = [
            ("build, %d lines (refused)" % ROWS, big, 1,
             [tool, "build", "printers.csv", "queues.csv", "out"]),
            ("build, %d lines (written)" % SERVED_ROWS, served, 0,
             [tool, "build", "printers.csv", "queues.csv", "."]),
            ("check, %d rows" % ROWS, big, 1, [tool, "check", "."]),
            ("check --json, %d rows" % ROWS, big, 1, [tool, "check", "--json", "."]),
            ("dump, %d rows" % ROWS, big, 0, [tool, "dump", "."]),
        ]
        os.mkdir(os.path.join(big, "out"))
        print("quilan3-dir: %d queues, %d queues a login; median of %d runs (min-max)"
              % (QUEUE_COUNT, QUEUES_PER_LOGIN, runs))
        print("| command | seconds | peak MB | within 5 s, 200 MB |")
        print("| --- | --- | --- | --- |")
        failed = False
        for name, folder, wanted, argv in commands:
            results = [timed(argv, folder, wanted) for _ in range(runs)]
            seconds = [r[0] for r in results]
            mb = [r[1] for r in results]
            ok = statistics.median(seconds) < BUDGET_SECONDS and max(mb) < BUDGET_MB
            failed = failed or not ok
            print("| %s | %.2f (%.2f-%.2f) | %.1f (%.1f-%.1f) | %s |" % (
                name, statistics.median(seconds), min(seconds), max(seconds),
                statistics.median(mb), min(mb), max(mb), "yes" if ok else "NO"))
    return 1 if failed else 0


def write_sites(big, served):
    write_csv(big, logins_of(ROWS, False))
    write_tables(big, logins_of(ROWS, False))
    write_csv(served, logins_of(SERVED_ROWS, True))


if __name__ == "__main__":
    if sys.argv[1:2] == ["--write"]:
        write_sites(sys.argv[2], sys.argv[3])
        sys.exit(0)
    sys.exit(main())
