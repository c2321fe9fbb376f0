"""The frame writer's bytes on every terminal type the end-to-end tests cover, from the
writer itself on the console model's screens (bench/frame_bytes.cpp): the first frame,
the PgDn redraw, a clock tick once the title's colours are set, a pass that changed
nothing; under UTF-8, and in seven bits in brackets."""
import subprocess

from harness import binaries, subjects

BUDGETS = {}


def measure(subject, workspace):
    del subject
    out = subprocess.run([binaries.binary(workspace.build, "frame_bytes"), workspace.directory,
                          subjects.LOGIN], check=True, capture_output=True, text=True).stdout
    by_term = {}
    for line in out.splitlines():
        term, encoding, *counts = line.split()
        by_term.setdefault(term, {})[encoding] = " / ".join("{:,}".format(int(c))
                                                             for c in counts)
    return {"frame writer on %s: first frame / PgDn / clock tick / unchanged pass" % term:
            "%s (%s)" % (encodings.get("utf8"), encodings.get("seven-bit"))
            for term, encodings in by_term.items()}
