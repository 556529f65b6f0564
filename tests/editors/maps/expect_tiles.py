"""Flattens the graphics of the fixture generator's game.json into tab-separated lines for the C++ tests:

region <name> <offset> <tiles> <pixels of every tile, 64 digits each>
past <tileset> <tile> <quarter> <pattern> <offset>
edit <case> <key> <value>            (numbers; squares as "row,column;row,column")
change <case> <offset> <bytes in hex>
"""
import json
import sys

m = json.load(open(sys.argv[1]))
out = []
for name in sorted(m["graphics"]):
    g = m["graphics"][name]
    out.append("region\t%s\t%d\t%d\t%s" % (name, g["offset"], g["tiles"], "".join(g["pixels"])))
for e in m["tileset_patterns_past_table"]:
    out.append("past\t%d\t%d\t%d\t%d\t%d" % (e["tileset"], e["tile"], e["quarter"], e["pattern"], e["offset"]))
for case in m["tile_edits"]:
    for key, value in sorted(case.items()):
        if key in ("name", "regions"):
            continue
        if isinstance(value, list):
            value = ";".join("%d,%d" % (r, c) for r, c in value)
        out.append("edit\t%s\t%s\t%s" % (case["name"], key, value))
    for r in case["regions"]:
        out.append("change\t%s\t%d\t%s" % (case["name"], r["offset"], r["hex"]))
sys.stdout.write("\n".join(out) + "\n")
