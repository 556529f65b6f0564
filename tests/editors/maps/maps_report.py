"""Flattens the generator's "maps" JSON (argument 1) for the C++ tests, one tab-separated line each:
  G  grid (hex)
  P  row  pointer  offset  length  shared  identical
  X  row  kind  offset  text
"""
import json
import sys

d = json.load(open(sys.argv[1]))
out = sys.stdout
out.write("G\t%s\n" % d["grid"])
for r in d["rows"]:
    out.write("P\t%d\t%d\t%d\t%d\t%d\t%d\n" % (r["row"], r["pointer"], r["offset"], r["length"], r["shared"],
                                             r["identical"]))
for x in d["reports"]:
    out.write("X\t%d\t%s\t%d\t%s\n" % (x["row"], x["kind"], x["offset"], x["text"]))
