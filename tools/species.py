"""The species table of frame/Species.def, for the template generators. Standard library only.

SPECIES_TABLE is one Species per row, in the file's order (the AnimalType order). A row that
does not parse stops the generator: a template written from half a table would be worse.
"""
import os
import re
from collections import namedtuple

Species = namedtuple("Species", "type value template area_class area interval extent")

DEF_PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "frame", "Species.def")
_ROW = re.compile(r'^LL_SPECIES\((\w+), (\d+), "(\w+)", (\w+), (\d+), ([\d.]+)f, ([\d.]+)f\)$')


def _number(text):
    value = float(text)
    return int(value) if value.is_integer() else value


def read_table(path=DEF_PATH):
    rows = []
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, start=1):
            line = line.strip()
            if not line.startswith("LL_SPECIES("):
                continue
            m = _ROW.match(line)
            if not m:
                raise SystemExit("%s:%d: not a species row: %s" % (path, n, line))
            t, value, template, cls, area, interval, extent = m.groups()
            rows.append(Species(t, int(value), template, cls, int(area), _number(interval), _number(extent)))
    if [s.value for s in rows] != list(range(len(rows))):
        raise SystemExit("%s: values must run 0, 1, 2, ... in row order" % path)
    return rows


SPECIES_TABLE = read_table()


def by_area():
    """The template names of each area's species, area 1 first, in table order."""
    areas = []
    for s in SPECIES_TABLE:
        while len(areas) < s.area:
            areas.append([])
        areas[s.area - 1].append(s.template)
    return areas


def check_keys(name, table):
    """Stops when a per-species table of a generator lacks a species or names an unknown one."""
    want = {s.template for s in SPECIES_TABLE}
    if set(table) != want:
        raise SystemExit("%s: species %s missing, %s unknown" % (name, sorted(want - set(table)),
                                                                  sorted(set(table) - want)))
