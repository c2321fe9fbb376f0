"""A figure measured over repeated runs: its median and its spread."""
import statistics


class Figure:
    """Samples of one figure in one unit; `scale` divides them for showing."""

    def __init__(self, unit="", scale=1, digits=1):
        self.samples, self.unit, self.scale, self.digits = [], unit, scale, digits

    def add(self, value):
        if value is not None:
            self.samples.append(value / self.scale)

    def median(self):
        return statistics.median(self.samples) if self.samples else None

    def spread(self):
        return (min(self.samples), max(self.samples)) if self.samples else None

    def show(self, value):
        return "{:,.{}f}".format(value, self.digits)

    def __str__(self):
        if not self.samples:
            return "-"
        low, high = self.spread()
        text = self.show(self.median()) + (" " + self.unit if self.unit else "")
        if len(self.samples) > 1 and low != high:
            text += " (%s-%s)" % (self.show(low), self.show(high))
        return text


class Joined:
    """Figures shown together in one cell; the first is the one budgets look at."""

    def __init__(self, *parts):
        self.parts = parts

    def median(self):
        return self.parts[0].median() if hasattr(self.parts[0], "median") else self.parts[0]

    def __str__(self):
        return " / ".join("{:,}".format(p) if isinstance(p, int) else str(p)
                          for p in self.parts)


def ms(digits=2):
    """A time taken in monotonic nanoseconds, shown in milliseconds."""
    return Figure("ms", 1e6, digits)


def count(unit=""):
    return Figure(unit, 1, 0)
