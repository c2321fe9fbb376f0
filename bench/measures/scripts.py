"""The figures of the bench scripts that sit beside this one: bench/print_bench.* (the
print utilities against a private print server) and bench/dirtool_bench.* (the directory
tool on a large site). Each is run as `SCRIPT BUILD_DIR` from the source tree and prints
its figures on standard output, one a line: a table row "| figure | value |", or
"figure<TAB>value", or the figure and its value apart by two blanks or more; anything
else it prints is passed on to standard error."""
import glob
import os
import re
import subprocess
import sys

NAMES = ("print_bench", "dirtool_bench")
BUDGETS = {}
SPACED = re.compile(r"^(\S.*?)\s{2,}(\S.*)$")
INTERPRETERS = {".py": ["/usr/bin/python3"], ".sh": ["sh"], ".bash": ["bash"]}


def parse(line):
    """(figure, value) of a line of figures, or None."""
    if line.startswith("|") and line.rstrip().endswith("|"):
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if len(cells) >= 2 and cells[0] not in ("figure", "") and set(cells[1]) != {"-"}:
            return cells[0], " / ".join(cells[1:])
    elif "\t" in line:
        figure, value = line.rstrip("\n").split("\t", 1)
        return figure, value
    elif SPACED.match(line):
        return SPACED.match(line).groups()
    return None


def measure(subject, workspace):
    del subject
    figures = {}
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    for name in NAMES:
        for script in sorted(glob.glob(os.path.join(here, name + ".*"))):
            argv = INTERPRETERS.get(os.path.splitext(script)[1], []) + [script, workspace.build]
            result = subprocess.run(argv, cwd=workspace.source, capture_output=True, text=True)
            sys.stderr.write(result.stderr)
            for line in result.stdout.splitlines():
                row = parse(line)
                if row:
                    figures["%s: %s" % (name, row[0])] = row[1]
                elif not line.startswith("|"):
                    print(line, file=sys.stderr)
            if result.returncode != 0:
                figures["%s: ended with status %d" % (name, result.returncode)] = "failed"
    return figures
