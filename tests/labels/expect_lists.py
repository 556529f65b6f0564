"""Flattens the name lists of the fixture generator's game.json into tab-separated lines for the C++ tests:

<list> <plain|indexed> <value> <text>
"""
import json
import sys

lists = json.load(open(sys.argv[1]))["lists"]
out = []
for name in sorted(lists):
    for mode in ("plain", "indexed"):
        for text, value in lists[name][mode]:
            assert "\t" not in text and "\n" not in text, (name, text)
            out.append("%s\t%s\t%d\t%s" % (name, mode, value, text))
sys.stdout.write("\n".join(out) + "\n")
