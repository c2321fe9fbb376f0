#!/usr/bin/python3
"""make bench: QUILAN3 beside dialog and whiptail on ADMIN's 60 queues, 80 x 25 pty,
TERM=xterm-256color, and beside the floor (bench/floor.cpp: only the job, the menu's own
bytes); then the figures of QUILAN3 alone. Prints one table of medians over
repeated runs, each with its spread (lowest-highest).

    run_bench.py BUILD_DIR [--repeats N] [--idle-repeats N] [--counted-repeats N]
                 [--only FAMILY,...]
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import budgets, subjects, table  # noqa: E402
from measures import (frames, idle, instructions, keys, least_stream, lookup,  # noqa: E402
                      morning_peak, resources, scripts, writer_bytes)

# Families measured on each of the menus and the floor, and the option giving their runs.
SIDE_BY_SIDE = (("keys", keys, "repeats"), ("frames", frames, "repeats"),
                ("resources", resources, "repeats"), ("idle", idle, "idle_repeats"),
                ("instructions", instructions, "counted_repeats"))
# Families of QUILAN3 alone.
ALONE = (("least", least_stream), ("writer", writer_bytes), ("lookup", lookup),
         ("peak", morning_peak), ("scripts", scripts))


def judge(result):
    """Fills the budget column of each figure that has a budget."""
    limits = {}
    for _, family, *_ in SIDE_BY_SIDE + ALONE:
        limits.update(family.BUDGETS)
    rows = result.by_figure()
    for figure, values in result.rows:
        if figure in limits:
            values["budget"] = budgets.judge(values, rows, limits[figure])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--repeats", type=int, default=15)
    parser.add_argument("--idle-repeats", type=int, default=3)
    parser.add_argument("--counted-repeats", type=int, default=3)
    parser.add_argument("--only", default="", help="comma-separated families: " + ", ".join(
        name for name, *_ in SIDE_BY_SIDE + ALONE))
    args = parser.parse_args()
    chosen = set(filter(None, args.only.split(",")))
    workspace = subjects.Workspace(os.path.abspath(args.build), subjects.SOURCE)
    try:
        menus = subjects.subjects(workspace)
        menus.append(subjects.floor(workspace, menus[0]))
        result = table.Table([menu.name for menu in menus] + ["budget"])
        for name, family, repeats in SIDE_BY_SIDE:
            if not chosen or name in chosen:
                print("measuring %s ..." % name, file=sys.stderr)
                figures = {menu.name: family.measure(menu, workspace, getattr(args, repeats))
                           for menu in menus}
                for figure in figures[menus[0].name]:
                    result.add(figure, {m: figures[m][figure] for m in figures})
        for name, family in ALONE:
            if not chosen or name in chosen:
                print("measuring %s ..." % name, file=sys.stderr)
                for figure, value in family.measure(menus[0], workspace).items():
                    result.add_single(figure, value)
        judge(result)
        print(result.markdown())
    finally:
        workspace.close()


if __name__ == "__main__":
    main()
