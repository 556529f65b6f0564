"""Prints the sprite dialogue editor's write case of the fixture generator's expect.json for the C++ tests.

F <routine> <first object using it> <bank address>
P <routine> <tag> <ROM offset> <width in bytes> <number>      every hard-coded element as generated
X <routine> <object> <row> <type> <how> <value> <typed text>  how: choice, text, keep (left as it is), fixed
M <object> <old routine> <new routine> <new bank address>    the object given another routine
B <ROM offset> <bytes in hex>                                 what both kinds of project hold after the save
T <routine> <tag> <operand text>                              what bank_0E.asm holds after the save
"""
import json
import sys

d = json.load(open(sys.argv[1]))["dialogue"]
ed = d["editor"]
out = []
for name, sprite in sorted(ed["first_sprites"].items()):
    out.append("F\t%s\t%d\t%d" % (name, sprite, d["handlers"][name]["bankaddr"]))
    for e in d["handlers"][name]["elements"]:
        if e["type"].startswith("hc"):
            out.append("P\t%s\t%s\t%d\t%d\t%d" % (name, e["tag"], e["rom_offset"], e["width"], e["number"]))
for x in ed["edits"]:
    out.append("X\t%s\t%d\t%d\t%s\t%s\t%d\t%s" % (x["handler"], x["sprite"], x["row"], x["type"], x["how"],
                                                 x["value"], x["text"]))
m = ed["routine_change"]
out.append("M\t%d\t%s\t%s\t%d" % (m["sprite"], m["from"], m["to"], m["address"]))
out += ["B\t%d\t%s" % (b["offset"], b["hex"]) for b in ed["bytes"]]
for name, texts in sorted(ed["texts"].items()):
    out += ["T\t%s\t%s\t%s" % (name, t["tag"], t["text"]) for t in texts]
sys.stdout.write("\n".join(out) + "\n")
