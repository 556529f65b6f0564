"""Prints the dialogue part of the fixture generator's expect.json for the C++ tests.

R <readdialogue response with its line break written as \\n>
L <source file> <dialogue ini> <jump-table label>
E <handler> <tag> <type> <ROM offset of the element's byte> <value width in bits>
"""
import json
import sys

d = json.load(open(sys.argv[1]))["dialogue"]
out = ["R\t" + d["readdialogue_response"].replace("\n", "\\n"), "L\t%s\t%s\t%s" % (d["file"], d["ini"], d["label"])]
for name, handler in sorted(d["handlers"].items()):
    for e in handler["elements"]:
        out.append("E\t%s\t%s\t%s\t%d\t%d" % (name, e["tag"], e["type"], e["rom_offset"], e["valuetype"]))
sys.stdout.write("\n".join(out) + "\n")
