"""Flattens the magic editor's part of the generator's manifest into tab-separated lines for the C++ tests. Typed
texts are written as hexadecimal UTF-8 ("-" for none).

  M index accuracy flags damage elements target effect gfx colour byte7 price message learn oob   an entry shown
      (flags -1 under a number effect; damage "-" under a flag effect; target, effect, gfx, message -1 for none;
      learn: bit c set when class c may learn it)
  C name entry rom_only                 an edit case
  E field value                         one of its edits (a typed text in hex, else a number)
  D offset before after                 a byte the case changes; every other byte stays
  F item colour frame0 frame1           the preview's two frames, 1024 NES colour bytes each in hex
  S entry slot slot                     the second ROM's spell standing in two out-of-battle slots
"""
import json
import sys

TYPED = ("accuracy", "damage", "price", "byte7", "base", "range")


def h(text):
    return text.encode("utf-8").hex().upper() if text else "-"


def main(path):
    m = json.load(open(path))
    out = []
    for i, e in enumerate(m["magic"]):
        out.append("\t".join(str(x) for x in ["M", i, e["accuracy"], e["flags"], h(e["damage"]), e["elements"],
                                               e["target"], e["effect"], e["gfx"], e["colour"], e["byte7"],
                                               e["price"], e["message"], e["learn"], e["oob"]]))
    for c in m["magic_edits"]:
        out.append("\t".join(["C", h(c["name"]), str(c["entry"]), str(int(c["rom_only"]))]))
        for field, value in c["edits"]:
            out.append("\t".join(["E", field, h(value) if field in TYPED else str(value)]))
        for off, before, after in c["changes"]:
            out.append("D\t%d\t%d\t%d" % (off, before, after))
    for p in m["magic_previews"]:
        out.append("\t".join(["F", str(p["item"]), str(p["colour"])] + p["frames"]))
    s = m["magic_two_slots"]
    out.append("\t".join(str(x) for x in ["S", s["entry"]] + s["slots"]))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])
