"""Flattens the generator's "maps" JSON (argument 1) for the C++ tests, one tab-separated line each:
  G  grid (hex)
  P  row  pointer  offset  length  shared  identical
  X  row  kind  offset  text
and of the standard maps, when the values place them:
  S  map  pointer  offset  size  grid (hex)
  Y  map  kind  offset  text
  A  free bytes
"""
import json
import sys

d = json.load(open(sys.argv[1]))
out = sys.stdout
out.write("G\t%s\n" % d.get("grid", ""))
for r in d.get("rows", []):
    out.write("P\t%d\t%d\t%d\t%d\t%d\t%d\n" % (r["row"], r["pointer"], r["offset"], r["length"], r["shared"],
                                             r["identical"]))
for x in d.get("reports", []):
    out.write("X\t%d\t%s\t%d\t%s\n" % (x["row"], x["kind"], x["offset"], x["text"]))
if "standard" in d:
    st = d["standard"]
    for m in st["maps"]:
        out.write("S\t%d\t%d\t%d\t%d\t%s\n" % (m["map"], m["pointer"], m["offset"], m["size"], m["grid"]))
    for x in st["reports"]:
        out.write("Y\t%d\t%s\t%d\t%s\n" % (x["map"], x["kind"], x["offset"], x["text"]))
    out.write("A\t%d\n" % st["kab"])
