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

import pyte

from harness import binaries, subjects, terminal_run

COLUMNS, CELLS = 80, 80 * 25
# DOS numbers its colours blue, green, cyan, red, ...; ANSI red, green, yellow, blue, ...
ANSI_OF_DOS = (0, 4, 2, 6, 1, 5, 3, 7)
BLANK = b" "
# pyte's names of the eight colours, by ANSI number; it shows the bright eight as bold.
PYTE_COLOURS = ("black", "red", "green", "brown", "blue", "magenta", "cyan", "white")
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
    """The cheapest way to paint one screen on one terminal with a set of moves."""

    def __init__(self, cells, caps, erase, repeat):
        self.cells, self.caps, self.erase, self.repeat = cells, caps, erase, repeat

    def pen_change(self, pen, fg, bg, blink):
        """The bytes that go from pen (None: unknown) to one with these colours (fg or blink
        None: any will do), and the new pen."""
        caps = self.caps
        reset = pen is None or (pen[2] and blink is False)
        was = (-1, -1, False) if reset else pen
        out = caps.get("sgr0") if reset else b""
        if fg is not None and fg != was[0]:
            out += caps.get("setaf", fg)
        if bg != was[1]:
            out += caps.get("setab", bg)
        if blink and not was[2]:
            out += caps.get("blink")
        return out, (was[0] if fg is None else fg, bg, was[2] if blink is None else blink)

    def cell_needs(self, index):
        """(fg, bg, blink) the cell asks of the pen: a blank asks only its background."""
        pen, glyph = self.cells[index]
        return (None, pen[1], None) if glyph == BLANK else pen

    def move(self, start, end, exact):
        """The cheapest cursor move from cell start to cell end."""
        caps = self.caps
        row, column = divmod(end, COLUMNS)
        options = [caps.get("cup", row, column)]
        if exact and start // COLUMNS == row:
            options += [caps.get("cuf", column - start % COLUMNS), caps.get("hpa", column)]
        if exact and row == start // COLUMNS + 1 and column == 0:
            options.append(caps.get("cr") + caps.get("cud1"))
        return min((o for o in options if o is not None), key=len)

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
        """The shortest stream that paints the screen, starting from one cleared on
        cleared_bg (None: from the home position, nothing known)."""
        caps = self.caps
        right = [False] * CELLS
        if cleared_bg is None:
            start, start_pen = min(caps.get("home"), caps.get("cup", 0, 0), key=len), None
        else:
            start, start_pen = self.pen_change(None, None, cleared_bg, None)
            start += caps.get("clear")
            right = [glyph == BLANK and pen[1] == cleared_bg for pen, glyph in self.cells]
        self.next_wrong = [CELLS] * (CELLS + 1)
        for index in range(CELLS - 1, -1, -1):
            self.next_wrong[index] = self.next_wrong[index + 1] if right[index] else index
        # For each cell and (pen, cursor exact): (bytes so far, where from, the bytes added).
        self.best = [dict() for _ in range(CELLS + 1)]
        self.best[0][(start_pen, True)] = (len(start), None, start)
        for index in range(CELLS):
            for (pen, exact) in list(self.best[index]):
                source = (index, (pen, exact))
                if right[index]:
                    self.then_skip(index, index, pen, source, b"", exact)
                self.paint_moves(index, pen, exact, source)
        key = min(self.best[CELLS], key=lambda k: self.best[CELLS][k][0])
        pieces, at = [], (CELLS, key)
        while at:
            _, came_from, piece = self.best[at[0]][at[1]]
            pieces.append(piece)
            at = came_from
        return b"".join(reversed(pieces))

    def reach(self, index, pen, exact, source, piece):
        cost = self.best[source[0]][source[1]][0] + len(piece)
        if cost < self.best[index].get((pen, exact), (float("inf"),))[0]:
            self.best[index][(pen, exact)] = (cost, source, piece)

    def then_skip(self, index, at, pen, source, piece, exact=True):
        """Cells before index are done with the cursor still at `at` (exact: not waiting to
        wrap): go on from the next cell that is not already right."""
        target = self.next_wrong[index]
        move = self.move(at, target, exact) if target < CELLS else b""
        self.reach(target, pen, True, source, piece + move)

    def paint_moves(self, index, pen, exact, source):
        """The moves that write or erase from cell index on."""
        caps = self.caps
        change, new_pen = self.pen_change(pen, *self.cell_needs(index))
        glyph = self.cells[index][1]
        row_end = (index // COLUMNS + 1) * COLUMNS
        self.reach(index + 1, new_pen, index + 1 != row_end, source, change + glyph)
        if self.repeat:
            for count in range(2, self.same_run(index) + 1):
                # rep names the character and how many cells in all it fills.
                repeat = caps.get("rep", ord("A"), count)[1:]
                self.reach(index + count, new_pen, index + count != row_end, source,
                           change + glyph + repeat)
        if not (self.erase and exact):
            return
        bg = self.cells[index][0][1]
        change, erase_pen = self.pen_change(pen, None, bg, None)
        run = self.blank_run(index, bg)
        for count in range(1, run + 1):
            self.then_skip(index + count, index, erase_pen, source,
                           change + caps.get("ech", count))
        if run and index + run == row_end:
            self.then_skip(row_end, index, erase_pen, source, change + caps.get("el"))
            if all(g == BLANK and p[1] == bg for p, g in self.cells[index:]):
                self.reach(CELLS, erase_pen, True, source, change + caps.get("ed"))


class RepeatingScreen(pyte.Screen):
    """pyte's screen with the repeat of the last character drawn (rep, CSI Ps b)."""

    last = " "

    def draw(self, data):
        super().draw(data)
        if data:
            self.last = data[-1]

    def repeat_last(self, count=1, *_, **__):
        self.draw(self.last * count)


class RepeatingStream(pyte.ByteStream):
    csi = dict(pyte.ByteStream.csi, b="repeat_last")


def paints(stream, cells):
    """Whether the stream, sent to a terminal whose screen holds other text in other
    colours, shows the cells: each glyph, its background, and but for blanks its
    foreground (this pyte keeps no blink, and folds the bright colours into bold)."""
    screen = RepeatingScreen(COLUMNS, CELLS // COLUMNS)
    feed = RepeatingStream(screen)
    feed.feed(b"\x1b[35;42m" + b"#" * CELLS + b"\x1b[0m")
    feed.feed(stream)
    for index, (pen, glyph) in enumerate(cells):
        cell = screen.buffer[index // COLUMNS][index % COLUMNS]
        fg, bg, _ = pen
        if cell.data.encode() != glyph or cell.bg != PYTE_COLOURS[bg]:
            return False
        if glyph != BLANK and (cell.fg, cell.bold) != (PYTE_COLOURS[fg & 7], fg > 7):
            return False
    return True


def measure(subject, workspace):
    del subject
    caps = Capabilities(terminal_run.TERM)
    cells = read_screen(workspace.build, workspace.directory, subjects.LOGIN)
    starts = [None] + sorted({pen[1] for pen, _ in cells})
    figures = {}
    for figure, erase, repeat, cleared in ((EVERY_CELL, False, False, [None]),
                                           (ERASED, True, False, starts),
                                           (WITH_REP, True, True, starts)):
        stream = min((Painter(cells, caps, erase, repeat).least(bg) for bg in cleared), key=len)
        # A stream that does not paint the screen would make the figure a wrong floor.
        figures[figure] = len(stream) if paints(stream, cells) else "does not paint the screen"
    return figures
