"""Flattens the shop, starting items and party setup parts of the generator's manifest into tab-separated lines
for the C++ tests. Texts are written as hexadecimal UTF-8.

  S index kind shop entry pointer target items|price value   a shop as generated (items: hex bytes joined by ",")
  K kab                                                      the free bytes of the shop area
  C editor name refused                                      an edit case (editor: startitems, partysetup)
  A action arg1 arg2                                         one of its actions (texts in hex)
  P offset byte                                              a byte put into the image before the editor opens
  B offset place loaded after                                a byte the editor shows, before and after
"""
import json
import sys


def h(text):
    return text.encode("utf-8").hex().upper() if text else "-"


def main(path):
    m = json.load(open(path))
    out = []
    for s in m["shops"]["entries"]:
        what = ("price", str(s["price"])) if "price" in s else ("items", ",".join("%02X" % b for b in s["items"]))
        out.append("\t".join(str(x) for x in ["S", s["index"], s["kind"], s["shop"], s["entry"], s["pointer"],
                                               s["target"], what[0], what[1] or "-"]))
    out.append("K\t%d" % m["shops"]["kab"])
    for editor in ("startitems", "partysetup"):
        for c in m["item_edits"][editor]:
            out.append("\t".join(["C", editor, h(c["name"]), h(c.get("refused", ""))]))
            for a in c["actions"]:
                args = [h(x) if isinstance(x, str) else str(x) for x in a[1:]]
                out.append("\t".join(["A", a[0]] + args + ["-"] * (2 - len(args))))
            for off, b in c["setup"]:
                out.append("P\t%d\t%d" % (off, b))
            for off, place, before, after in c["bytes"]:
                out.append("B\t%d\t%s\t%d\t%d" % (off, place, before, after))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])
