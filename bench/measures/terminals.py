"""The frame writer's bytes on every terminal type the end-to-end tests cover, under UTF-8
and in seven bits (a locale that is not UTF-8): the first frame and the PgDn redraw of the
bench's screens, from the console model (bench/frame_bytes)."""
import subprocess

from harness import binaries, subjects

BUDGETS = {}


def measure(subject, workspace):
    del subject
    out = subprocess.run([binaries.binary(workspace.build, "frame_bytes"), workspace.directory,
                          subjects.LOGIN], capture_output=True, text=True, check=True).stdout
    figures = {}
    for line in out.splitlines():
        term, encoding, first, page, _tick, _unchanged = line.split()
        figures["first frame / PgDn bytes on %s, %s" % (term, encoding)] = "%s / %s" % (
            first, page)
    return figures
