"""Flattens the enemy editor's part of the generator's manifest into tab-separated lines for the C++ tests.
Texts are written as hexadecimal UTF-8 ("-" for an empty one).

  N index exp gold hp morale agility defense hits hitpct strength critical magdef airow byte15 ailments category
    weakness resistance                                   an enemy as the editor shows it
  A index magicrate abilityrate spellrow*8 abilityrow*4   an AI record as the editor shows it
  C name record flags                                     an edit case (flags: 1 for the flag form of Byte 15)
  E field value [row]                                     one of its edits (a text in hex, or a number, or k and row)
  P offset byte                                           a byte put into the image before the editor opens
  D offset before after                                   a byte the case changes; every other byte stays
"""
import json
import sys


def h(text):
    return text.encode("utf-8").hex().upper() if text else "-"


def main(path):
    m = json.load(open(path))
    out = []
    for i, e in enumerate(m["enemies"]["enemies"]):
        out.append("\t".join(str(x) for x in ["N", i] + e["words"] + e["bytes"] + [
            e["ai_row"], e["byte15"], e["ailments"], e["category"], e["weakness"], e["resistance"]]))
    for n, a in enumerate(m["enemies"]["ai"]):
        out.append("\t".join(str(x) for x in ["A", n] + a["rates"] + a["spells"] + a["abilities"]))
    for c in m["enemy_edits"]:
        out.append("\t".join(["C", h(c["name"]), str(c["record"]), str(int(c["flags"]))]))
        for field, value in c["edits"]:
            if isinstance(value, str):
                out.append("\t".join(["E", field, h(value)]))
            elif isinstance(value, list):
                out.append("\t".join(["E", field, str(value[0]), str(value[1])]))
            else:
                out.append("\t".join(["E", field, str(value)]))
        for off, b in c["setup"]:
            out.append("P\t%d\t%d" % (off, b))
        for off, before, after in c["changes"]:
            out.append("D\t%d\t%d\t%d" % (off, before, after))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])
