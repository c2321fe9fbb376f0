"""A terminal emulator (pyte) whose cells read back as the console's characters and
DOS attributes, for checking what QUILAN3 sends to a terminal.

pyte records no blink and folds the bright colours into bold; this screen keeps its own
renditions: foreground and background as colour numbers (None for the terminal's own),
bold, blink and reverse.

Erasing leaves blanks in the background colour where the terminal has bce (in its own
otherwise) and no other rendition, as real terminals do; a blank's foreground shows
nothing, so a blank cell reads back as its background alone ("_1", "_?" in the
terminal's own, "R_" reversed with mono). REP (CSI n b) repeats the last character.
Under a locale other than UTF-8 the stream reads single bytes and honours the character
set switches (SO, SI, ESC ( 0, ESC ) 0).

Run as a program it replays a file of terminal bytes and prints the screen as the unit
tests of the frame writer read it:
    terminal_screen.py --columns 80 --rows 25 --colours 16|8|mono [--no-bce] [--seven-bit]
        BYTES_FILE...
prints for each file one line of text a row, then one line of attribute runs a row
("1-4:1E 5-80:4F", "??" for a cell in the terminal's own colours; with mono, the runs
name the renditions: "1-80:-", "1-3:R", "4-9:BK"), then "cursor COLUMN ROW shown|hidden".
"""
import argparse
import collections
import sys

import pyte

Rendition = collections.namedtuple("Rendition", "fg bg bold blink reverse")
PLAIN = Rendition(None, None, False, False, False)

# ANSI numbers its colours red, green, yellow, blue, ...; DOS blue, green, cyan, red, ...
DOS_OF_ANSI = [0, 4, 2, 6, 1, 5, 3, 7]
# The alternate screen: a program that uses it leaves nothing behind when it ends.
ALTERNATE_SCREEN = (b"\x1b[?1049h", b"\x1b[?1047h", b"\x1b[?47h")

# SGR parameters that switch one rendition on or off.
SWITCHES = {1: ("bold", True), 22: ("bold", False), 5: ("blink", True), 25: ("blink", False),
            7: ("reverse", True), 27: ("reverse", False)}
# SGR colour parameters: the first of eight, the field, the colour number of the first.
COLOUR_RANGES = ((30, "fg", 0), (40, "bg", 0), (90, "fg", 8), (100, "bg", 8))


class ConsoleStream(pyte.ByteStream):
    """pyte's stream with REP, and single bytes with character sets when not UTF-8."""

    csi = dict(pyte.ByteStream.csi, b="repeat_last_character")

    def __init__(self, screen, utf8=True):
        super().__init__(screen)
        if not utf8:
            self.select_other_charset("@")


class ConsoleScreen(pyte.Screen):
    """pyte's screen with renditions of its own, kept in each cell's `fg` field."""

    def __init__(self, columns, lines, bce=True):
        super().__init__(columns, lines)
        self.bce = bce
        self.rendition = PLAIN
        self.last_character = None
        self._apply()

    def draw(self, data):
        if data:
            self.last_character = data[-1]
        super().draw(data)

    def repeat_last_character(self, count=1, **_):
        if self.last_character is not None:
            self.draw(self.last_character * max(count, 1))

    # pyte erases only the cells it has stored and gives them every rendition.

    def _erased(self):
        bg = self.rendition.bg if self.bce else None
        return self.cursor.attrs._replace(data=" ", fg=PLAIN._replace(bg=bg))

    def _erase(self, y, columns):
        self.dirty.add(y)
        line = self.buffer[y]
        for x in columns:
            line[x] = self._erased()

    def erase_characters(self, count=None):
        self._erase(self.cursor.y, range(self.cursor.x,
                                         min(self.cursor.x + (count or 1), self.columns)))

    def erase_in_line(self, how=0, private=False):
        columns = {0: range(self.cursor.x, self.columns), 1: range(self.cursor.x + 1),
                   2: range(self.columns)}[how]
        self._erase(self.cursor.y, columns)

    def erase_in_display(self, how=0, private=False):
        rows = {0: range(self.cursor.y + 1, self.lines), 1: range(self.cursor.y),
                2: range(self.lines), 3: range(self.lines)}[how]
        for y in rows:
            self._erase(y, range(self.columns))
        if how in (0, 1):
            self.erase_in_line(how)

    def reset(self):
        super().reset()
        self.rendition = PLAIN
        self._apply()

    def _apply(self):
        self.cursor.attrs = self.cursor.attrs._replace(fg=self.rendition, bg="default",
                                                       bold=False, reverse=False)

    def select_graphic_rendition(self, *params, **_):
        r = self.rendition
        params = list(params) or [0]
        while params:
            p = params.pop(0)
            if p == 0:
                r = PLAIN
            elif p in SWITCHES:
                r = r._replace(**{SWITCHES[p][0]: SWITCHES[p][1]})
            elif p in (38, 48) and len(params) >= 2 and params[0] == 5:
                r = r._replace(**{"fg" if p == 38 else "bg": params[1]})
                del params[:2]
            else:
                for first, field, base in COLOUR_RANGES:
                    if first <= p <= first + 7:
                        r = r._replace(**{field: p - first + base})
                if p in (39, 49):
                    r = r._replace(**{"fg" if p == 39 else "bg": None})
        self.rendition = r
        self._apply()

    # Reading back.

    def rendition_at(self, column, row):
        """The rendition of a cell, 1-based; a cell never written is plain."""
        fg = self.buffer[row - 1][column - 1].fg
        return fg if isinstance(fg, Rendition) else PLAIN

    def text(self, row):
        return "".join(self.buffer[row - 1][c].data for c in range(self.columns))

    def attribute_at(self, column, row, colours):
        """The DOS attribute a cell shows with 16 or 8 colours; None in the terminal's own."""
        r = self.rendition_at(column, row)
        if r.fg is None or r.bg is None or r.bg > 7 or r.fg > 15:
            return None
        fg = DOS_OF_ANSI[r.fg & 7] + (8 if r.fg & 8 or (colours == 8 and r.bold) else 0)
        return (0x80 if r.blink else 0) | DOS_OF_ANSI[r.bg] << 4 | fg

    def mono_flags(self, column, row):
        r = self.rendition_at(column, row)
        flags = ("R" if r.reverse else "") + ("B" if r.bold else "") + ("K" if r.blink else "")
        coloured = r.fg is not None or r.bg is not None
        return (flags or "-") + ("C" if coloured else "")

    def blank_label(self, column, row, colours):
        r = self.rendition_at(column, row)
        if colours == "mono":
            return "R_" if r.reverse else "-"
        return "_?" if r.bg is None or r.bg > 7 else "_%X" % DOS_OF_ANSI[r.bg]

    def attribute_runs(self, row, colours):
        """Columns of a row as runs of one attribute: "1-4:1E 5-80:4F"."""
        def label(column):
            if self.buffer[row - 1][column - 1].data == " ":
                return self.blank_label(column, row, colours)
            if colours == "mono":
                return self.mono_flags(column, row)
            a = self.attribute_at(column, row, colours)
            return "??" if a is None else "%02X" % a

        runs, start = [], 1
        for column in range(2, self.columns + 2):
            if column <= self.columns and label(column) == label(start):
                continue
            runs.append("%d-%d:%s" % (start, column - 1, label(start)))
            start = column
        return " ".join(runs)

    def cursor_line(self):
        return "cursor %d %d %s" % (self.cursor.x + 1, self.cursor.y + 1,
                                    "hidden" if self.cursor.hidden else "shown")


def colours_argument(text):
    return text if text == "mono" else int(text)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--columns", type=int, default=80)
    parser.add_argument("--rows", type=int, default=25)
    parser.add_argument("--colours", type=colours_argument, default=16)
    parser.add_argument("--no-bce", dest="bce", action="store_false")
    parser.add_argument("--seven-bit", dest="utf8", action="store_false")
    parser.add_argument("bytes_files", nargs="+", help="each replayed on a screen of its own")
    args = parser.parse_args()
    for name in args.bytes_files:
        screen = ConsoleScreen(args.columns, args.rows, bce=args.bce)
        with open(name, "rb") as f:
            ConsoleStream(screen, utf8=args.utf8).feed(f.read())
        for row in range(1, args.rows + 1):
            print(screen.text(row))
        for row in range(1, args.rows + 1):
            print(screen.attribute_runs(row, args.colours))
        print(screen.cursor_line())


if __name__ == "__main__":
    sys.exit(main())
