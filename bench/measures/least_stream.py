"""The fewest bytes that paint QUILAN3's first screen on xterm-256color, from the console
model's cells and the terminal's terminfo entry: a shortest path over the screen in row
order, whose state is the pen (colours, blink) and whether the cursor stands where the next
cell goes. Three sets of moves: sending every cell; with a clear and erased runs of blanks
(ech, el, ed, with the background colour erase this entry has) and cursor moves over cells
already right; with the repeat (rep) as well. Only the cells count: the cursor's place
and shape after the frame are left out."""
import curses
import os
import subprocess

from harness import binaries, subjects, terminal_run

COLUMNS, CELLS = 80, 80 * 25
# DOS numbers its colours blue, green, cyan, red, ...; ANSI red, green, yellow, blue, ...
ANSI_OF_DOS = (0, 4, 2, 6, 1, 5, 3, 7)
BLANK = b" "
EVERY_CELL = "least stream, first screen: sending every cell"
ERASED = "least stream: with clear and erased blank runs"
WITH_REP = "least stream: with rep too"
BUDGETS = {}


class Capabilities:
    """The lengths of the strings of one terminfo entry, as the moves need them."""

    def __init__(self, term):
        with open(os.devnull, "w") as sink:
            curses.setupterm(term, sink.fileno())
        self.strings = {}

    def get(self, name, *parameters):
        key = (name,) + parameters
        if key not in self.strings:
            string = curses.tigetstr(name)
            self.strings[key] = (curses.tparm(string, *parameters) if string and parameters
                                 else string)
        return self.strings[key]

    def length(self, name, *parameters):
        string = self.get(name, *parameters)
        return len(string) if string else None


def read_screen(build, directory, login):
    """The cells of the first screen: (pen, glyph bytes), pen (foreground, background,
    blink) in ANSI numbers."""
    out = subprocess.run([binaries.binary(build, "screen_cells"), directory, login],
                         capture_output=True, text=True, check=True).stdout.split("\n")
    cells = []
    for line in out[:CELLS]:
        attribute, glyph = line.split()
        attr = int(attribute, 16)
        fg, bg = attr & 0x0F, (attr >> 4) & 0x07
        cells.append(((ANSI_OF_DOS[fg & 7] + (fg & 8), ANSI_OF_DOS[bg], bool(attr & 0x80)),
                      bytes.fromhex(glyph)))
    return cells


class Painter:
    """The costs of the moves on one screen for one terminal."""

    def __init__(self, cells, caps, erase, repeat):
        self.cells, self.caps, self.erase, self.repeat = cells, caps, erase, repeat

    def pen_change(self, pen, fg, bg, blink):
        """Bytes to go from pen (None: unknown) to one with these colours (fg or blink None:
        any will do); returns (bytes, new pen)."""
        caps = self.caps
        reset = pen is None or (pen[2] and blink is False)
        was = (-1, -1, False) if reset else pen
        cost = caps.length("sgr0") if reset else 0
        if fg is not None and fg != was[0]:
            cost += caps.length("setaf", fg)
        if bg != was[1]:
            cost += caps.length("setab", bg)
        if blink and not was[2]:
            cost += caps.length("blink")
        return cost, (was[0] if fg is None else fg, bg, was[2] if blink is None else blink)

    def cell_needs(self, index):
        """(fg, bg, blink) the cell asks of the pen: a blank asks only its background."""
        pen, glyph = self.cells[index]
        return (None, pen[1], None) if glyph == BLANK else pen

    def move(self, start, end, exact):
        """Bytes of the cheapest cursor move from cell start to cell end."""
        caps = self.caps
        row, column = divmod(end, COLUMNS)
        options = [caps.length("cup", row, column)]
        if exact and start // COLUMNS == row:
            options += [caps.length("cuf", column - start % COLUMNS), caps.length("hpa", column)]
        if exact and row == start // COLUMNS + 1 and column == 0:
            options.append(caps.length("cr") + caps.length("cud1"))
        return min(o for o in options if o is not None)

    def blank_run(self, start, bg):
        """How many cells from start, within the row, are blanks on background bg."""
        end = start
        while (end < CELLS and (end == start or end % COLUMNS) and self.cells[end][1] == BLANK
               and self.cells[end][0][1] == bg):
            end += 1
        return end - start

    def same_run(self, start):
        """How many cells from start, within the row, show the same glyph alike."""
        end = start + 1
        while (end < CELLS and end % COLUMNS and self.cells[end][1] == self.cells[start][1]
               and self.cell_needs(end) == self.cell_needs(start)):
            end += 1
        return end - start

    def least(self, cleared_bg):
        """The fewest bytes, starting from a screen cleared on cleared_bg (None: from the
        home position, nothing known)."""
        caps = self.caps
        right = [False] * CELLS
        if cleared_bg is None:
            start_cost, start_pen = min(caps.length("home"), caps.length("cup", 0, 0)), None
        else:
            start_cost, start_pen = self.pen_change(None, None, cleared_bg, None)
            start_cost += caps.length("clear")
            right = [glyph == BLANK and pen[1] == cleared_bg for pen, glyph in self.cells]
        next_wrong = [CELLS] * (CELLS + 1)
        for index in range(CELLS - 1, -1, -1):
            next_wrong[index] = next_wrong[index + 1] if right[index] else index
        best = [dict() for _ in range(CELLS + 1)]
        best[0][(start_pen, True)] = start_cost

        def reach(index, pen, exact, cost):
            key = (pen, exact)
            if cost < best[index].get(key, float("inf")):
                best[index][key] = cost

        def then_skip(index, at, pen, cost, exact=True):
            """Cells before index are done with the cursor still at `at` (exact: not waiting
            to wrap): go on from the next cell that is not already right."""
            target = next_wrong[index]
            reach(target, pen, True, cost + (self.move(at, target, exact) if target < CELLS
                                             else 0))

        for index in range(CELLS):
            for (pen, exact), cost in best[index].items():
                if right[index]:
                    then_skip(index, index, pen, cost, exact)
                self.paint_moves(index, pen, exact, cost, reach, then_skip)
        return min(best[CELLS].values())

    def paint_moves(self, index, pen, exact, cost, reach, then_skip):
        """The moves that write or erase from cell index on."""
        caps = self.caps
        change, new_pen = self.pen_change(pen, *self.cell_needs(index))
        glyph = self.cells[index][1]
        row_end = (index // COLUMNS + 1) * COLUMNS
        written = cost + change + len(glyph)
        reach(index + 1, new_pen, index + 1 != row_end, written)
        if self.repeat:
            for count in range(2, self.same_run(index) + 1):
                reach(index + count, new_pen, index + count != row_end,
                      written + caps.length("rep", 65, count - 1) - 1)
        if not (self.erase and exact):
            return
        bg = self.cells[index][0][1]
        change, erase_pen = self.pen_change(pen, None, bg, None)
        run = self.blank_run(index, bg)
        if run == 0:
            return
        for count in range(1, run + 1):
            then_skip(index + count, index, erase_pen, cost + change + caps.length("ech", count))
        if index + run == row_end:
            then_skip(row_end, index, erase_pen, cost + change + caps.length("el"))
            if all(g == BLANK and p[1] == bg for p, g in self.cells[index:]):
                reach(CELLS, erase_pen, True, cost + change + caps.length("ed"))


def measure(subject, workspace):
    del subject
    caps = Capabilities(terminal_run.TERM)
    cells = read_screen(workspace.build, workspace.directory, subjects.LOGIN)
    backgrounds = sorted({pen[1] for pen, _ in cells})
    every = Painter(cells, caps, erase=False, repeat=False).least(None)
    erased = min(Painter(cells, caps, erase=True, repeat=False).least(bg)
                 for bg in [None] + backgrounds)
    repeated = min(Painter(cells, caps, erase=True, repeat=True).least(bg)
                   for bg in [None] + backgrounds)
    return {EVERY_CELL: every, ERASED: erased, WITH_REP: repeated}
