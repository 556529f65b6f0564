"""Flattens the fixture generator's expect.json into tab-separated lines for the C++ tests.

V <varmap text>
F <file> <payload>
P <file> <type> <name> <offsets> <read_bytes> <rom_bytes> <widths> <values> <symbol flags>
D <file> <mapping> <refused reason>
"""
import json
import sys

expect = json.load(open(sys.argv[1]))
out = ["V\t" + expect["varmap_text"]]
for name, f in sorted(expect["files"].items()):
    out.append("F\t%s\t%s" % (name, f["payload"]))
for p in expect["places"]:
    if p["kind"] == "dlg":
        out.append("D\t%s\t%s\t%s" % (p["file"], p["mapping"], p.get("refused", "")))
        continue
    symbols = ",".join("1" if s else "0" for s in p["symbols"])
    out.append("P\t%s\t%d\t%s\t%s\t%s\t%s\t%s\t%s\t%s" % (
        p["file"], p["type"], p["name"], ",".join(str(o) for o in p["offsets"]), p["read_bytes"], p["rom_bytes"],
        ",".join(str(w) for w in p["widths"]), ",".join(str(v) for v in p["values"]), symbols))
sys.stdout.write("\n".join(out) + "\n")
