"""The figures of the bench scripts that sit beside this one: bench/print_bench.* (the
print utilities against a private print server, given the build folder) and
bench/dirtool_bench.* (the directory tool on a large site, given the tool) and
bench/sync_bench.* (quilan3-dir sync against a private print server, given the build
folder). Each runs
from the source tree and prints its figures on standard output, one a line: a table row
"| figure | value ... |" (a row above a |---| line names the values), or
"figure<TAB>value", or the figure and its value apart by two blanks or more; anything
else it prints is passed on to standard error."""
import glob
import os
import re
import subprocess
import sys

from harness import binaries, budgets

# Each script by name, with the argument it takes.
NAMES = (("print_bench", lambda build: build),
         ("dirtool_bench", lambda build: binaries.binary(build, "quilan3-dir")),
         ("sync_bench", lambda build: build))
# Issue 17: capture and endcap under 50 ms against the local server; against a server
# that never answers, each ends at its 2 s deadline (the tests allow it 3 s).
SILENT_LIMIT_MS = 3000
BUDGETS = {
    "print_bench: capture": budgets.fixed(50, strict=True),
    "print_bench: endcap": budgets.fixed(50, strict=True),
    **{"print_bench: %s, silent server" % name:
       budgets.fixed(SILENT_LIMIT_MS, what="2 s deadline, the tests' 3 s")
       for name in ("capture", "capture /sh", "endcap")},
}
SPACED = re.compile(r"^(\S.*?)\s{2,}(\S.*)$")
INTERPRETERS = {".py": ["/usr/bin/python3"], ".sh": ["sh"], ".bash": ["bash"]}


def parse(line, header):
    """(figure, value) of a line of figures, or None; header: the names of a table's
    values, if it has them."""
    if line.startswith("|") and line.rstrip().endswith("|"):
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if len(cells) >= 2:
            names = header[1:] if header and len(header) == len(cells) else [""] * len(cells)
            return cells[0], "; ".join((name + ": " if name else "") + value
                                       for name, value in zip(names, cells[1:]))
    elif "\t" in line:
        figure, value = line.rstrip("\n").split("\t", 1)
        return figure, value
    elif SPACED.match(line):
        return SPACED.match(line).groups()
    return None


def is_rule(line):
    return line.startswith("|") and set(line.replace("|", "").strip()) <= set("-: ")


def figures_of(name, lines):
    """The figures of a script's output lines, each named after the script."""
    figures, header = {}, None
    for number, line in enumerate(lines):
        if is_rule(line):
            continue
        if number + 1 < len(lines) and is_rule(lines[number + 1]):
            header = [cell.strip() for cell in line.strip().strip("|").split("|")]
            continue
        row = parse(line, header)
        if row:
            figures["%s: %s" % (name, row[0])] = row[1]
        else:
            print(line, file=sys.stderr)
    return figures


def measure(subject, workspace):
    del subject
    figures = {}
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    for name, argument in NAMES:
        for script in sorted(glob.glob(os.path.join(here, name + ".*"))):
            argv = (INTERPRETERS.get(os.path.splitext(script)[1], []) +
                    [script, argument(workspace.build)])
            result = subprocess.run(argv, cwd=workspace.source, capture_output=True, text=True)
            sys.stderr.write(result.stderr)
            figures.update(figures_of(name, result.stdout.splitlines()))
            if result.returncode != 0:
                figures["%s: ended with status %d" % (name, result.returncode)] = "failed"
    return figures
