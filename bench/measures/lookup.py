"""The lookup's cost on a printer.dbf of 32,767 rows (logins of two rows each, every initial
beginning at the row the lookup estimates for it, as a site's tool lays a table out) for
a login with 3 rows, one with 60 and one with none: its time (median of the program's
own code run many times), the rows it read through the table interface (with each
reading counted, and distinct), and its read system calls on the table as strace shows
them (with the rows their bytes brought in)."""
import os
import re
import shutil
import subprocess
import tempfile

from harness import binaries, budgets, stats

ROWS = 32767
ROW_LENGTH = 40
LOGIN_WIDTH, QUEUE_WIDTH = 12, 27
LOGINS = (("MTHREE", 3), ("MSIXTY", 60), ("MNOBODY", 0))
QUEUES = 100
# Each of the tool's runs times the lookup this many times and gives the median.
TIMED_RUNS, TOOL_RUNS = 50, 7
# strace's lines: the call, its arguments (the data cut short), blanks, its result.
OPENED = re.compile(r'^openat\(.*"([^"]*)", [^)]*\)\s+= (\d+)$')
READ = re.compile(r'^read\((\d+), .*, \d+\)\s+= (\d+)$')
READ_AT = re.compile(r'^pread64\((\d+), .*, \d+, (\d+)\)\s+= (\d+)$')
SOUGHT = re.compile(r'^lseek\((\d+), .*\)\s+= (\d+)$')


def block_starts(build):
    """Initials whose estimated rows rise strictly, each with the row its block begins at:
    the layout a site's tool gives, every login at or after its estimate."""
    out = subprocess.run([binaries.binary(build, "estimated_rows"), str(ROWS)], check=True,
                         capture_output=True, text=True).stdout.split("\n")
    starts = []
    for initial, row in (line.split() for line in out if line):
        if not starts or int(row) > starts[-1][1]:
            starts.append((initial, int(row)))
    return starts


def printer_rows(build):
    """Login and queue of every row, in the table's order: logins of two rows each, and
    the measured logins first in the block of their initial."""
    starts = block_starts(build)
    rows = []
    for (initial, start), (_, end) in zip(starts, starts[1:] + [(None, ROWS)]):
        block = []
        if initial == LOGINS[0][0][0]:
            block = [(login, "Q%03d" % q) for login, count in sorted(LOGINS)
                     for q in range(count)]
        number = 0
        while len(block) < end - start:
            block.append(("%sX%05d" % (initial, number // 2), "Q%03d" % (number % QUEUES)))
            number += 1
        rows += block
    return rows


def make_directory(build, root):
    """Builds the queues and a small printer.dbf with quilan3-dir, then writes the large
    printer.dbf under the same header; returns the header's length."""
    with open(os.path.join(root, "queues.csv"), "w") as f:
        f.write("queue,location,message\n")
        f.writelines("Q%03d,R%03d,Queue number %d\n" % (q, q, q) for q in range(QUEUES))
    with open(os.path.join(root, "printers.csv"), "w") as f:
        # The tool describes only the queues that some row names.
        f.write("login,queue\n")
        f.writelines("A%03d,Q%03d\n" % (q, q) for q in range(QUEUES))
    subprocess.run([binaries.binary(build, "quilan3-dir"), "build",
                    "printers.csv", "queues.csv", "."], cwd=root, check=True,
                   stdout=subprocess.DEVNULL)
    path = os.path.join(root, "printer.dbf")
    with open(path, "rb") as f:
        small = f.read()
    header_length = int.from_bytes(small[8:10], "little")
    header = bytearray(small[:header_length])
    header[4:8] = ROWS.to_bytes(4, "little")
    body = b"".join(b" " + login.ljust(LOGIN_WIDTH).encode() + queue.ljust(QUEUE_WIDTH).encode()
                    for login, queue in printer_rows(build))
    with open(path, "wb") as f:
        f.write(bytes(header) + body + b"\x1a")
    return header_length


def rows_covered(start, end, header_length):
    """The rows whose field bytes lie partly in the bytes start..end-1 of the table."""
    first = max(0, (start - header_length - 1) // ROW_LENGTH)
    last = min(ROWS, (end - header_length) // ROW_LENGTH + 1)
    return {row for row in range(first, last)
            if start < header_length + row * ROW_LENGTH + ROW_LENGTH
            and end > header_length + row * ROW_LENGTH + 1}


def rows_read(reads, header_length):
    """(rows read, distinct rows read) by (offset, count) reads: a row counts as read when
    a read's bytes cover some of its fields."""
    row_reads, rows = 0, set()
    for start, count in reads:
        covered = rows_covered(start, start + count, header_length)
        row_reads, rows = row_reads + len(covered), rows | covered
    return row_reads, len(rows)


def system_reads(trace):
    """The (offset, bytes) of each read system call on printer.dbf in a strace log."""
    table_fd, position, reads = None, 0, []
    for line in trace.splitlines():
        opened, sought = OPENED.match(line), SOUGHT.match(line)
        read, read_at = READ.match(line), READ_AT.match(line)
        if opened:
            if os.path.basename(opened.group(1)).lower() == "printer.dbf":
                table_fd, position = int(opened.group(2)), 0
            elif int(opened.group(2)) == table_fd:
                table_fd = None
        elif sought and int(sought.group(1)) == table_fd:
            position = int(sought.group(2))
        elif read and int(read.group(1)) == table_fd:
            reads.append((position, int(read.group(2))))
            position += int(read.group(2))
        elif read_at and int(read_at.group(1)) == table_fd:
            reads.append((int(read_at.group(2)), int(read_at.group(3))))
    return reads


def figure_name(rows, found="0"):
    return ("lookup on %s rows, login with %d rows (%s queues found): time / rows the lookup "
            "read (distinct) / read calls (rows they brought in)"
            % ("{:,}".format(ROWS), rows, found))


BUDGETS = {figure_name(0): budgets.fixed(2)}


def measure(subject, workspace):
    del subject
    build = workspace.build
    root = tempfile.mkdtemp(prefix="quilan3-lookup-")
    tool = binaries.binary(build, "lookup_cost")
    header_length = make_directory(build, root)
    figures = {}
    for login, count in LOGINS:
        trace = os.path.join(root, "trace")
        subprocess.run(["strace", "-o", trace, "-e", "trace=openat,read,pread64,lseek",
                        tool, root, login, "1"], check=True, stdout=subprocess.DEVNULL)
        with open(trace) as f:
            calls = system_reads(f.read())
        took = stats.ms(3)
        for _ in range(TOOL_RUNS):
            out = subprocess.run([tool, root, login, str(TIMED_RUNS)], check=True,
                                 capture_output=True, text=True).stdout.splitlines()
            took.add(int(out[0].split()[0]))
        asked = [tuple(int(n) for n in line.split()) for line in out[1:]]
        row_reads, rows = rows_read(asked, header_length)
        figures[figure_name(count, out[0].split()[1])] = stats.Joined(
            took, "{:,} ({:,})".format(row_reads, rows),
            "{:,} ({:,})".format(len(calls), rows_read(calls, header_length)[0]))
    shutil.rmtree(root, ignore_errors=True)
    return figures
