"""Flattens the manifest's overworld for the C++ tests, one tab-separated line each:
  G  grid (hex, 65,536 cells)          the map as the generator wrote it
  F  form  row [first]                 rows of each form of the format
  T  name  tile                        tiles whose records show the editor's rules
  V  name  value                       the values the tests need
  R  offset  hex                       a region of the ROM image after the write case's save
  K  free bytes after the write case's save
  E  grid (hex)                        the map the write case imports
  M  map  offset  size  grid (hex)     each standard map as the generator wrote it
  H  offset  size                      free bytes left before a bank start
  Q  free bytes of the standard maps' area
  S  name  value                       a parameter of the standard maps editor's write case (the grid in hex)
  P  offset  hex                       a region of the ROM image after that write case's save
"""
import json
import sys

NAMES = ("OVERWORLDMAP_OFFSET", "OVERWORLDMAP_PTRADD", "OVERWORLDMAP_START", "OVERWORLDMAP_END", "OVERWORLD_TILEDATA",
         "BATTLEBACKDROPASSIGNMENT_OFFSET", "BATTLEDOMAIN_OFFSET", "BATTLEPROBABILITY_OFFSET",
         "OWBATTLERATE_LAND_OFFSET", "OWBATTLERATE_SEA_OFFSET", "COORD_STARTING_OFFSET", "COORD_SHIP_OFFSET",
         "OVERWORLDPALETTE_OFFSET", "MAP_OFFSET", "MAP_PTRADD", "MAP_START", "MAP_END", "MAP_COUNT")

m = json.load(open(sys.argv[1]))
ow = m["maps"]["overworld"]
out = sys.stdout
out.write("G\t%s\n" % ow["cells"])
for form, rows in sorted(ow["forms"].items()):
    for r in rows:
        out.write("F\t%s\t%s\n" % (form, "\t".join(str(x) for x in (r if isinstance(r, list) else [r]))))
for name, tile in sorted(ow["tiles"].items()):
    out.write("T\t%s\t%d\n" % (name, tile))
for name in NAMES:
    out.write("V\t%s\t%d\n" % (name, m["values"][name]))
case = m["overworld_edits"]
for r in case["regions"]:
    out.write("R\t%d\t%s\n" % (r["offset"], r["hex"]))
out.write("K\t%d\n" % case["kab"])
out.write("E\t%s\n" % case["grid"])
for sm in m["maps"]["standard"]:
    out.write("M\t%d\t%d\t%d\t%s\n" % (sm["index"], sm["offset"], sm["size"], sm["cells"]))
for g in m["maps"]["standard_gaps"]:
    out.write("H\t%d\t%d\n" % (g["offset"], g["size"]))
out.write("Q\t%d\n" % m["maps"]["standard_kab"])
std = m["standard_edits"]
for name, value in sorted(std["steps"].items()):
    out.write("S\t%s\t%s\n" % (name, value))
for r in std["regions"]:
    out.write("P\t%d\t%s\n" % (r["offset"], r["hex"]))
