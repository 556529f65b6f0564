"""Flattens what the fixture generator's expect.json says about the storage bridge into
tab-separated lines for the C++ tests.

V <varmap text>
I <file> <offset> <size>                                  binary includes
F <file> <payload>                                        mapping list of a source file
P <file> <name> <offsets> <read bytes> <write: image bytes> <write: rebuilt bytes>
L <file> <label> <table offset> <pointer adder>           talk jump table
N <index> <name> <bank address, -1 without a handler>
E <rom offset> <type> <value> <rom byte>                  handler elements
R <names> <handlers>                                      readdialogue response, its two lines
W <label> <names> <handlers>                              writedialogue payload, its three lines
B <offset> <byte>                                         bytes the ROM built after the write holds
T <offset> <hex bytes>                                           the jump table the ROM built after the write holds
"""
import json
import sys

e = json.load(open(sys.argv[1]))
out = ["V\t" + e["varmap_text"]]
for inc in e["includes"]:
    out.append("I\t%s\t%d\t%d" % (inc["file"], inc["offset"], inc["size"]))
for name, f in sorted(e["files"].items()):
    out.append("F\t%s\t%s" % (name, f["payload"]))
for p in e["places"]:
    if p["kind"] == "dlg":
        continue
    out.append("P\t%s\t%s\t%s\t%s\t%s\t%s" % (p["file"], p["name"], ",".join(str(o) for o in p["offsets"]),
                                             p["read_bytes"], p["write"]["image_bytes"], p["write"]["rebuilt_bytes"]))
d = e["dialogue"]
jt = d["jump_table"]
out.append("L\t%s\t%s\t%d\t%d" % (d["file"], d["label"], jt["offset"], jt["ptradd"]))
for i, name in enumerate(jt["entries"]):
    out.append("N\t%d\t%s\t%d" % (i, name, d["handlers"][name]["bankaddr"] if name in d["handlers"] else -1))
for h in d["handlers"].values():
    for el in h["elements"]:
        out.append("E\t%d\t%s\t%s\t%d" % (el["rom_offset"], el["type"], el["value"], el["rom_byte"]))
out.append("R\t" + "\t".join(d["readdialogue_response"].split("\n")))
out.append("W\t" + "\t".join(d["write"]["payload"].split("\n")))
for b in d["write"]["rebuilt_bytes"]:
    out.append("B\t%d\t%d" % (b["offset"], b["byte"]))
out.append("T\t%d\t%s" % (d["write"]["rebuilt_table"]["offset"], d["write"]["rebuilt_table"]["bytes"]))
sys.stdout.write("\n".join(out) + "\n")
