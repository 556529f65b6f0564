"""The classes editor's expectations from the generator's manifest (its "classes" section), one tab-separated line
per fact:
  S  startmp mpmax holdmax hpmax rangemin rangemax        the shared fields as shown
  G  key value                                           the engine settings as the code holds them
  R  class  id hp str agi int vit luck dmg hit evade magdef hitup magdefup
  L  class  entry flags spells                           the level-up table entries (of class mod 6)
  X  entry  exp
  T  class  view level hp str int vit agi luc c1..c8     the totals shown, capped
  E  name group choice1 choice2 reference                an engine edit case (choice2 -1 for one combo)
  EB offset before after                                 a byte of that case after its save
  ER b0 b1 ...                                           that case's reference code after the save
  P  targets source target                               a paste (targets: 1 startup ... 32 palette)
  PB offset before after                                 a byte that paste changes
  A  what args...                                        an action of the write case, in order
  AB offset before after                                 a byte the write case's save changes
  AR name b0 b1 ...                                      the reference code after it
Argument: the manifest (game.json)."""
import json
import sys

c = json.load(open(sys.argv[1]))["classes"]
out = []
sh = c["shared"]
out.append(["S", sh["startmp"], sh["mpmax"], sh["holdmax"], sh["hpmax"], sh["rangemin"], sh["rangemax"]])
for k, val in sorted(c["engine"].items()):
    out.append(["G", k, val])
for n, cls in enumerate(c["classes"]):
    out.append(["R", n] + cls["record"] + [cls["hitup"], cls["magdefup"]])
    for k, (flags, spells) in enumerate(cls["levels"]):
        out.append(["L", n, k, flags, spells])
    for view, rows in enumerate(cls["totals"]):
        for row in rows:
            out.append(["T", n, view] + row)
for k, e in enumerate(c["exp"]):
    out.append(["X", k, e])
for e in c["engine_edits"]:
    choice = e["choice"] if isinstance(e["choice"], list) else [e["choice"], -1]
    out.append(["E", e["name"].replace(" ", "_"), e["group"], choice[0], choice[1], e["reference"] or "-"])
    for o, b, a in e["bytes"]:
        out.append(["EB", o, b, a])
    if e["refbytes"]:
        out.append(["ER"] + e["refbytes"])
for p in c["pastes"]:
    out.append(["P", p["targets"], p["source"], p["target"]])
    for o, b, a in p["changed"]:
        out.append(["PB", o, b, a])
s = c["session"]
for a in s["actions"]:
    out.append(["A"] + a)
for o, b, a in s["changed"]:
    out.append(["AB", o, b, a])
for name in ("HoldMPCode", "CapMPCode"):
    out.append(["AR", name] + s[name])
sys.stdout.write("".join("\t".join(str(x) for x in row) + "\n" for row in out))
