#!/usr/bin/python3
# Rebuilds printer.dbf and queues.dbf from printers.csv and queues.csv, both already in
# the order the menu needs. Run with Debian's python3 (it has python3-dbf).
import csv
import os
import dbf

here = os.path.dirname(os.path.abspath(__file__))


def rows(name):
    with open(os.path.join(here, name), newline="") as f:
        return list(csv.reader(f))[1:]


def write(name, layout, records):
    path = os.path.join(here, name)
    if os.path.exists(path):
        os.remove(path)
    table = dbf.Table(path, layout, dbf_type="db3")
    table.open(dbf.READ_WRITE)
    for record in records:
        table.append(tuple(record))
    table.close()


write("printer.dbf", "USER_NAME C(12); QUE_NAME C(27)", rows("printers.csv"))
write("queues.dbf", "LOCATION C(4); MESSAGE C(36); QUE_NAME C(27)",
      [(loc, msg, q) for q, loc, msg in rows("queues.csv")])
