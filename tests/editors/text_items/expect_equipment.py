"""Flattens the weapon, armor and special attack parts of the generator's manifest into tab-separated lines for
the C++ tests. Texts are written as hexadecimal UTF-8.

  W index hit damage crit spellrow elements categories graphicrow colourcolumn price permission   a weapon shown
  R index evade defense resist spellrow price permission                                          an armor shown
  T index accuracy effect elements party type                                                     an attack shown
  C editor name record                                   an edit case (editor: weapons, armor, attacks)
  E field value                                          one of its edits (a text value in hex)
  P offset byte                                          a byte put into the image before the editor opens
  D offset before after                                  a byte the case changes; every other byte stays
  G tile pixels                                          a weapon graphic tile (4 per graphic): 64 pixels 0-3
"""
import json
import sys


def h(text):
    return text.encode("utf-8").hex().upper() if text else "-"


def main(path):
    m = json.load(open(path))
    out = []
    eq = m["equipment"]
    for i, w in enumerate(eq["weapons"]):
        out.append("\t".join(str(x) for x in ["W", i, w["hit"], w["damage"], w["crit"], w["spell_row"], w["elements"],
                                               w["categories"], w["graphic_row"], w["colour_column"], w["price"],
                                               w["permission"]]))
    for i, a in enumerate(eq["armor"]):
        out.append("\t".join(str(x) for x in ["R", i, a["evade"], a["defense"], a["resist"], a["spell_row"],
                                               a["price"], a["permission"]]))
    for i, t in enumerate(eq["attacks"]):
        out.append("\t".join(str(x) for x in ["T", i, t["accuracy"], t["effect"], t["elements"], int(t["party"]),
                                               t["type"]]))
    for editor in ("weapons", "armor", "attacks"):
        for c in m["equipment_edits"][editor]:
            out.append("\t".join(["C", editor, h(c["name"]), str(c["record"])]))
            for field, value in c["edits"]:
                out.append("\t".join(["E", field, h(value) if isinstance(value, str) else str(value)]))
            for off, b in c["setup"]:
                out.append("P\t%d\t%d" % (off, b))
            for off, before, after in c["changes"]:
                out.append("D\t%d\t%d\t%d" % (off, before, after))
    for i, pixels in enumerate(m["graphics"]["WEAPONMAGICGRAPHIC"]["pixels"]):
        out.append("G\t%d\t%s" % (i, pixels))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])
