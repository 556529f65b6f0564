"""Flattens the text editor's part of the generator's manifest into tab-separated lines for the C++ tests.
Texts are written as hexadecimal UTF-8 (they hold line breaks).

  T group index text              what the editor lists
  E name group entry action arg refused over character position kab block_offset block table_offset table
  S group entry text              one edit of the session
  R offset bytes                  what a region holds after the session
"""
import json
import sys


def h(text):
    return text.encode("utf-8").hex().upper()


def main(path):
    m = json.load(open(path))
    out = []
    for group, texts in enumerate(m["text_groups"]):
        for k, text in enumerate(texts):
            out.append("T\t%d\t%d\t%s" % (group, k, h(text)))
    for c in m["text_edits"]:
        arg = h(c["text"]) if c["action"] == "type" else c.get("pointer", "")
        table = c.get("table", {"offset": -1, "hex": ""})
        out.append("\t".join(str(x) for x in [
            "E", h(c["name"]), c["group"], c["entry"], c["action"], arg or "-", c.get("refused", "-"),
            c.get("over", 0), h(c.get("character", "")) or "-", c.get("position", 0), c["kab"],
            c["block"]["offset"], c["block"]["hex"], table["offset"], table["hex"] or "-"]))
    for e in m["text_session"]["edits"]:
        out.append("S\t%d\t%d\t%s" % (e["group"], e["entry"], h(e["text"])))
    for r in m["text_session"]["regions"]:
        out.append("R\t%d\t%s" % (r["offset"], r["hex"]))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])
