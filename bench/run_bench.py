#!/usr/bin/python3
"""make bench: QUILAN3 beside dialog and whiptail on ADMIN's 60 queues, 80 x 25 pty,
TERM=xterm-256color; then the figures of QUILAN3 alone. Prints one table of medians over
repeated runs, each with its spread (lowest-highest).

    run_bench.py BUILD_DIR [--repeats N] [--idle-repeats N] [--only FAMILY,...]
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import subjects, table  # noqa: E402
from measures import frames, idle, keys, least_stream, lookup, resources  # noqa: E402

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# Families measured on each of the three menus, and how many runs each takes.
SIDE_BY_SIDE = (("keys", keys, "repeats"), ("frames", frames, "repeats"),
                ("resources", resources, "repeats"), ("idle", idle, "idle_repeats"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--repeats", type=int, default=15)
    parser.add_argument("--idle-repeats", type=int, default=3)
    parser.add_argument("--only", default="", help="comma-separated families")
    args = parser.parse_args()
    chosen = set(filter(None, args.only.split(",")))
    build = os.path.abspath(args.build)
    workspace = subjects.Workspace(build, SOURCE)
    try:
        menus = subjects.subjects(workspace)
        result = table.Table(menu.name for menu in menus)
        for name, family, repeats in SIDE_BY_SIDE:
            if chosen and name not in chosen:
                continue
            print("measuring %s ..." % name, file=sys.stderr)
            figures = {menu.name: family.measure(menu, workspace, getattr(args, repeats))
                       for menu in menus}
            for figure in figures[menus[0].name]:
                result.add(figure, {m: figures[m][figure] for m in figures})
        if not chosen or "least" in chosen:
            for figure, value in least_stream.measure(build, workspace.directory,
                                                      subjects.LOGIN).items():
                result.add_single(figure, "{:,}".format(value))
        if not chosen or "lookup" in chosen:
            print("measuring lookup ...", file=sys.stderr)
            for figure, value in lookup.measure(build).items():
                result.add_single(figure, value)
        print(result.markdown())
    finally:
        workspace.close()


if __name__ == "__main__":
    main()
