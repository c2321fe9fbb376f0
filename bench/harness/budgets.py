"""The budgets of issue 11, judged on the figures of the same run: each a set of limits on
QUILAN3's median, a limit being a number, a peer's median or another figure's (times a
factor). A limit is a function of the figure's row and the whole table giving
[(number, what it is or None, strict)], empty when the figure it needs was not measured."""
import re

PEERS = ("dialog", "whiptail")
SUBJECT = "QUILAN3"
FLOOR = "floor"
LEADING_NUMBER = re.compile(r"\d[\d,]*(\.\d+)?")


def median(value):
    """The number behind a figure: its median, the number itself, or the number a bench
    script's text begins with ("17.4 ms (median of 30)")."""
    if hasattr(value, "median"):
        return value.median()
    if isinstance(value, str):
        found = LEADING_NUMBER.match(value)
        return float(found.group().replace(",", "")) if found else None
    return value if isinstance(value, (int, float)) else None


def fixed(limit, strict=False, what=None):
    """At most (or with strict, below) a number; `what` says where it comes from."""
    return lambda row, table: [(limit, what, strict)]


def peer(name, strict=False):
    """At most (below) a peer's median."""
    return lambda row, table: [(median(row.get(name)), name, strict)]


def fastest_peer(strict=False):
    """At most (below) the lower of the peers' medians."""
    def limit(row, table):
        found = sorted((median(row.get(name)), name) for name in PEERS
                       if median(row.get(name)) is not None)
        return [(found[0][0], "faster peer, " + found[0][1], strict)] if found else []
    return limit


def both_peers(strict=False):
    return every(peer(PEERS[0], strict), peer(PEERS[1], strict))


def floor(factor):
    """At most factor times the floor program's median."""
    def limit(row, table):
        value = median(row.get(FLOOR))
        return [] if value is None else [(value * factor, "%g x floor" % factor, False)]
    return limit


def figure(name, factor=1):
    """At most factor times another figure of QUILAN3."""
    def limit(row, table):
        value = median(table.get(name, {}).get(SUBJECT))
        return [] if value is None else [(value * factor, "%g x %s" % (factor, name), False)]
    return limit


def every(*limits):
    return lambda row, table: [part for limit in limits for part in limit(row, table)]


def judge(row, table, budget):
    """The limits, then 'met' or 'missed by' how much over the tightest."""
    value = median(row.get(SUBJECT))
    limits = [part for part in budget(row, table) if part[0] is not None]
    if value is None or not limits:
        return ""
    shown = ", ".join("{} {:,.4g}{}".format("<" if strict else "<=", limit,
                                            " (%s)" % text if text else "")
                      for limit, text, strict in limits)
    failed = any(value > limit or (strict and value == limit) for limit, _, strict in limits)
    over = max(value - limit for limit, _, _ in limits)
    return "%s: %s" % (shown, "missed by {:,.4g}".format(over) if failed else "met")
