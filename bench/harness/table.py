"""The one table `make bench` prints: a row per figure, a column per program."""


def shown(value):
    return "{:,}".format(value) if isinstance(value, int) else str(value)


class Table:
    def __init__(self, columns):
        self.columns = list(columns)
        self.rows = []  # (figure, {column: value}), in the order added

    def add(self, figure, values):
        """values: column -> anything printable (a stats.Figure, a number, a text)."""
        self.rows.append((figure, dict(values)))

    def add_single(self, figure, value):
        """A figure that concerns QUILAN3 alone: shown in its column."""
        self.add(figure, {self.columns[0]: value})

    def by_figure(self):
        return dict(self.rows)

    def markdown(self):
        lines = ["| figure | " + " | ".join(self.columns) + " |",
                 "| --- |" + " --- |" * len(self.columns)]
        for figure, values in self.rows:
            cells = [shown(values[c]) if c in values else "" for c in self.columns]
            lines.append("| %s | %s |" % (figure, " | ".join(cells)))
        return "\n".join(lines)
