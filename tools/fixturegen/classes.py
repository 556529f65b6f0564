"""The classes editor's data as the generator reads it: the class records and tables with their decoded fields, the
class engine settings as found in the game's code, each class's stats reached per level in the three views by the
generator's own simulation, the engine edit cases with the bytes a save leaves, and the pastes per target set.

Class record (CLASS_BYTES bytes): 0 id, 1 start HP, 2 str, 3 agi, 4 int, 5 vit, 6 luck, 7 damage, 8 hit %,
9 evade %, 10 magic defence. Level-up table of class c: LEVELUP + 98 (c mod 6), entry k (the step to level k + 2):
byte 0 the stat flags (bit 0 luck, 1 vit, 2 int, 3 agi, 4 str, 5 strong), byte 1 one spell charge per bit.

Simulation of one class in view m (0 Min, 1 Mean, 2 Max), all in half points for the five stats:
  HP += vit_half // 8 + 1 (the vitality before the level's gain), plus the strong bonus on a strong level:
  Min the range's least value, Max its greatest, Mean least + (greatest - least) // 2;
  each stat += 2 when its flag is set (or in view Max), else += m;
  spell charges of level j += bit j; level 1 starts at the starting charges, 0 for a base class (c mod 6)
  outside the starting range.
Shown: HP capped by the maximum HP, stats halved (rounded down), charges capped: 0 for a Hold MP class, the
post-hold maximum for a Cap MP class, the charge maximum otherwise.

Engine groups (ROM): a class test is the reference's two bytes (a class) or EA EA ("<ignore>"); anything else is
refused and never written. A save writes only the test and class bytes of the groups it changes, and the class
bytes of the reference."""

NOP2 = [0xEA, 0xEA]
STAT_BITS = {"luc": 0x01, "vit": 0x02, "int": 0x04, "agi": 0x08, "str": 0x10}
PASTE_TARGETS = {"startup": 1, "levels": 2, "spells": 4, "battle": 8, "mapman": 16, "palette": 32}


def _byte_vec(text):
    return [int(w, 16) for w in text.replace("byte[]{", "").replace("}", "").split()]


def references():
    from .values_table import VALUES
    vals = {name: value for _, name, _, value, _ in VALUES}
    return _byte_vec(vals["HoldMPCode"]), _byte_vec(vals["CapMPCode"])


def record(rom, v, c):
    at = v["CLASS_OFFSET"] + v["CLASS_BYTES"] * c
    return list(rom[at:at + 11])


def level_entry(rom, v, c, k):
    at = v["LEVELUP_OFFSET"] + 98 * (c % 6) + 2 * k
    return rom[at], rom[at + 1]


def exp(rom, v, k):
    at = v["EXP_OFFSET"] + 3 * k
    return rom[at] | rom[at + 1] << 8 | rom[at + 2] << 16


def _less_one(n):
    return n - 1 if n else 0


def shared(rom, v):
    hp = rom[v["HPMAX_OFFSET"]] | rom[v["HPMAX_OFFSET"] + 1] << 8
    return {"startmp": rom[v["STARTINGMP_OFFSET"]], "mpmax": _less_one(rom[v["MPCAP_OFFSET"]]),
            "holdmax": _less_one(rom[v["CAPMPLIMIT_OFFSET"]]), "hpmax": _less_one(hp),
            "rangemin": rom[v["HPRANGEMIN_OFFSET"]], "rangemax": rom[v["HPRANGEMAX_OFFSET"]]}


def engine(rom, v):
    """The engine settings as the game's code holds them: per group the class chosen, "ignore", or "refused"."""
    hold, cap = references()
    cc = v["CLASS_COUNT"]

    def test(ref, block, at):
        i = v[at] - v[block]
        found = list(rom[v[at]:v[at] + 2])
        if found == ref[i:i + 2]:
            return "class"
        return "ignore" if found == NOP2 else "refused"

    out = {}
    t = test(hold, "HOLDMPCODE_OFFSET", "HOLDMPCLASS1_OFFSET")
    out["holdmp1"] = 0 if t == "class" else (cc if t == "ignore" else -1)
    t = test(hold, "HOLDMPCODE_OFFSET", "HOLDMPCLASS2_OFFSET")
    out["holdmp2"] = rom[v["HOLDMPCLASSID2_OFFSET"]] if t == "class" else (cc if t == "ignore" else -1)
    for g in (1, 2):
        t = test(cap, "CAPMPCODE_OFFSET", "CAPMPCLASS%d_OFFSET" % g)
        out["capmp%d" % g] = rom[v["CAPMPCLASSID%d_OFFSET" % g]] if t == "class" else (cc if t == "ignore" else -1)
    m = rom[v["MAGICMIN_OFFSET"]]
    start = m if m < cc + 1 else 0
    x = rom[v["MAGICMAX_OFFSET"]] - 1
    out["rangestart"] = start
    out["rangeend"] = x if 0 <= x < cc else m
    for g in (1, 2):
        out["bbma%d" % g] = rom[v["BBMACLASS%dSTATS_OFFSET" % g]]
        out["hits%d" % g] = rom[v["BBMACLASS%dHITS_OFFSET" % g]]
    return out


def simulate(rom, v, c, view, fields=None, eng=None, sh=None):
    """The rows of one class in one view: [level, hp, str, int, vit, agi, luc, charges 1..8], capped as shown."""
    rec = fields or record(rom, v, c)
    sh = sh or shared(rom, v)
    eng = eng or engine(rom, v)
    hp = rec[1]
    half = {"str": 2 * rec[2], "agi": 2 * rec[3], "int": 2 * rec[4], "vit": 2 * rec[5], "luc": 2 * rec[6]}
    lo, hi = sh["rangemin"], sh["rangemax"]
    bonus = lo if view == 0 else hi if view == 2 else lo + ((hi - lo) >> 1)
    charges = [sh["startmp"] & 0xFF] + [0] * 7
    b = c % 6
    if b < eng["rangestart"] or b > eng["rangeend"]:
        charges[0] = 0
    if c in (eng["holdmp1"], eng["holdmp2"]):
        cap = 0
    elif c in (eng["capmp1"], eng["capmp2"]):
        cap = sh["holdmax"]
    else:
        cap = sh["mpmax"]
    rows = []
    for k in range(49):
        flags, spells = level_entry(rom, v, c, k)
        hp += (half["vit"] >> 3) + 1
        if flags & 0x20:
            hp += bonus
        for name, bit in STAT_BITS.items():
            half[name] += 2 if view == 2 or flags & bit else view
        for j in range(8):
            charges[j] += (spells >> j) & 1
        rows.append([k + 2, min(hp, sh["hpmax"]), half["str"] >> 1, half["int"] >> 1, half["vit"] >> 1,
                     half["agi"] >> 1, half["luc"] >> 1] + [min(n, cap) for n in charges])
    return rows


def engine_cases(rom, v):
    """Each group set to "<ignore>" and to a class, saved: the bytes at its places and the references after."""
    hold, cap = references()
    cc = v["CLASS_COUNT"]
    cases = []

    def case(name, group, choice, writes, ref_name=None, ref=None):
        after = {o: b for o, b in writes}
        cases.append({"name": name, "group": group, "choice": choice,
                      "bytes": [[o, rom[o], b] for o, b in sorted(after.items())],
                      "reference": ref_name or "", "refbytes": ref or []})

    def test_bytes(block, ref, at, on):
        i = v[at] - v[block]
        pair = ref[i:i + 2] if on else NOP2
        return [(v[at], pair[0]), (v[at] + 1, pair[1])]

    for choice in (cc, 0):
        case("Hold MP 1 to %s" % ("ignore" if choice == cc else "class 0"), "holdmp1", choice,
             test_bytes("HOLDMPCODE_OFFSET", hold, "HOLDMPCLASS1_OFFSET", choice != cc), "HoldMPCode", hold)
    # "<ignore>" puts the NOPs in place and leaves the class byte (dead code behind them) as it is
    for choice in (cc, 5):
        ref = list(hold)
        klass = [] if choice == cc else [(v["HOLDMPCLASSID2_OFFSET"], choice)]
        if choice != cc:
            ref[v["HOLDMPCLASSID2_OFFSET"] - v["HOLDMPCODE_OFFSET"]] = choice
        case("Hold MP 2 to %s" % ("ignore" if choice == cc else "class %d" % choice), "holdmp2", choice,
             test_bytes("HOLDMPCODE_OFFSET", hold, "HOLDMPCLASS2_OFFSET", choice != cc) + klass, "HoldMPCode", ref)
    for g, choice in ((1, cc), (1, 9), (2, cc), (2, 4)):
        ref = list(cap)
        klass = [] if choice == cc else [(v["CAPMPCLASSID%d_OFFSET" % g], choice)]
        if choice != cc:
            ref[v["CAPMPCLASSID%d_OFFSET" % g] - v["CAPMPCODE_OFFSET"]] = choice
        case("Cap MP %d to %s" % (g, "ignore" if choice == cc else "class %d" % choice), "capmp%d" % g, choice,
             test_bytes("CAPMPCODE_OFFSET", cap, "CAPMPCLASS%d_OFFSET" % g, choice != cc) + klass, "CapMPCode", ref)
    for g, (s, h) in ((1, (4, 7)), (2, (cc, 1))):
        places = ["STATS", "UNADJ", "READJ"]
        case("BB/MA %d to %d and %d" % (g, s, h), "bbma%d" % g, [s, h],
             [(v["BBMACLASS%d%s_OFFSET" % (g, p)], s) for p in places] + [(v["BBMACLASS%dHITS_OFFSET" % g], h)])
    for start, end in ((1, 4), (4, 4), (0, cc - 1)):
        case("MP range %d to %d" % (start, end), "range", [start, end],
             [(v["MAGICMIN_OFFSET"], start), (v["MAGICMAX_OFFSET"], end + 1)])
    return cases


def pastes(rom, v):
    """Class 2 pasted onto class 7 with each target set: every byte that changes."""
    s, t = 2, 7
    sets = [["startup"], ["levels"], ["spells"], ["battle"], ["mapman"], ["palette"], ["mapman", "palette"],
            ["startup", "levels", "spells"], list(PASTE_TARGETS), []]
    out = []
    for chosen in sets:
        after = bytearray(rom)

        def copy(src, dst, n):
            after[dst:dst + n] = rom[src:src + n]

        if "startup" in chosen:
            rs, rt = v["CLASS_OFFSET"] + v["CLASS_BYTES"] * s, v["CLASS_OFFSET"] + v["CLASS_BYTES"] * t
            n = min(11, v["CLASS_BYTES"] - 1)
            copy(rs + 1, rt + 1, n)
            copy(v["HITPCTINCREASE_OFFSET"] + s, v["HITPCTINCREASE_OFFSET"] + t, 1)
            copy(v["MAGDEFINCREASE_OFFSET"] + s, v["MAGDEFINCREASE_OFFSET"] + t, 1)
        for name, byte in (("levels", 0), ("spells", 1)):
            if name in chosen:
                for k in range(49):
                    copy(v["LEVELUP_OFFSET"] + 98 * (s % 6) + 2 * k + byte,
                         v["LEVELUP_OFFSET"] + 98 * (t % 6) + 2 * k + byte, 1)
        if "battle" in chosen:
            for a in ("CHARBATTLEPALETTE_ASSIGNMENT1", "CHARBATTLEPALETTE_ASSIGNMENT2"):
                copy(v[a] + s, v[a] + t, 1)
            n = v["BATTLESPRITETILE_COUNT"] * v["BATTLESPRITETILE_BYTES"]
            copy(v["CHARBATTLEPIC_OFFSET"] + n * s, v["CHARBATTLEPIC_OFFSET"] + n * t, n)
        if "mapman" in chosen:
            n = v["MAPMANSPRITETILE_COUNT"] * v["MAPMANSPRITETILE_BYTES"]
            copy(v["MAPMANGRAPHIC_OFFSET"] + n * s, v["MAPMANGRAPHIC_OFFSET"] + n * t, n)
        if "palette" in chosen:
            copy(v["MAPMANPALETTE_OFFSET"] + 2 * s, v["MAPMANPALETTE_OFFSET"] + 2 * t, 2)
        flags = sum(PASTE_TARGETS[c] for c in chosen)
        out.append({"source": s, "target": t, "targets": flags,
                    "changed": [[o, rom[o], after[o]] for o in range(len(rom)) if rom[o] != after[o]]})
    return out


def decoded(rom, v):
    eng = engine(rom, v)
    sh = shared(rom, v)
    classes = []
    for c in range(v["CLASS_COUNT"]):
        classes.append({"record": record(rom, v, c), "hitup": rom[v["HITPCTINCREASE_OFFSET"] + c],
                        "magdefup": rom[v["MAGDEFINCREASE_OFFSET"] + c],
                        "levels": [list(level_entry(rom, v, c, k)) for k in range(49)],
                        "totals": [simulate(rom, v, c, view, eng=eng, sh=sh) for view in range(3)]})
    return {"shared": sh, "engine": eng, "exp": [exp(rom, v, k) for k in range(49)], "classes": classes,
            "engine_edits": engine_cases(rom, v), "pastes": pastes(rom, v), "session": session(rom, v)}


def _digits(text):
    d = "".join(ch for ch in text if ch.isdigit())
    return int(d) if d else 0


def session(rom, v):
    """The write case of the classes editor: what the user does (in order) and every byte the save changes.

    Actions: ["class", c] picks a class in the list; ["type", field, text] types into a field of the class on show
    (record fields 0-10 by number, or "hpmax", "holdmax", "mpmax", "hitup"); ["box", row, bit] clicks a stat box
    of a level row (bit 0 luck ... 5 strong); ["spell", row, j] a spell-level box; ["exp", row, text]; ["pick",
    group, data] chooses an engine combo's item by its data ("range" by index, "bbma1" and "hits1" in their own
    combos). Fields the user leaves alone keep their bytes."""
    cc = v["CLASS_COUNT"]
    after = bytearray(rom)
    actions = []

    def rec(c, b):
        return v["CLASS_OFFSET"] + v["CLASS_BYTES"] * c + b

    actions.append(["class", 3])
    actions.append(["type", 2, "300"])
    after[rec(3, 2)] = 255
    actions.append(["type", 0, "1G"])
    after[rec(3, 0)] = 0x01
    actions.append(["type", 9, "a1b2"])
    after[rec(3, 9)] = 12
    actions.append(["type", "hitup", "7"])
    after[v["HITPCTINCREASE_OFFSET"] + 3] = 7
    actions.append(["type", "hpmax", "70000"])
    after[v["HPMAX_OFFSET"]:v["HPMAX_OFFSET"] + 2] = bytes([0xFF, 0xFF])
    actions.append(["type", "holdmax", "-5"])
    after[v["CAPMPLIMIT_OFFSET"]] = 1
    # class 6 edits the table of class 0
    actions.append(["class", 6])
    p = v["LEVELUP_OFFSET"] + 2 * 0
    actions.append(["box", 0, 4])
    after[p] = (rom[p] & 0xC0) | ((rom[p] & 0x3F) ^ 0x10)
    actions.append(["spell", 1, 7])
    after[p + 3] = rom[p + 3] ^ 0x80
    actions.append(["exp", 2, "12345"])
    x = v["EXP_OFFSET"] + 3 * 2
    after[x:x + 3] = (12345).to_bytes(3, "little")
    hold, cap = references()
    # Hold MP 2 to "<ignore>", Cap MP 1 to class 9
    actions.append(["pick", "holdmp2", cc])
    a = v["HOLDMPCLASS2_OFFSET"]
    after[a:a + 2] = bytes(NOP2)
    actions.append(["pick", "capmp1", 9])
    after[v["CAPMPCLASSID1_OFFSET"]] = 9
    actions.append(["pick", "bbma1", 4])
    actions.append(["pick", "hits1", 7])
    for place in ("STATS", "UNADJ", "READJ"):
        after[v["BBMACLASS1%s_OFFSET" % place]] = 4
    after[v["BBMACLASS1HITS_OFFSET"]] = 7
    actions.append(["pick", "rangestart", 1])
    actions.append(["pick", "rangeend", 4])
    after[v["MAGICMIN_OFFSET"]] = 1
    after[v["MAGICMAX_OFFSET"]] = 5
    hold_after = list(hold)
    cap_after = list(cap)
    cap_after[v["CAPMPCLASSID1_OFFSET"] - v["CAPMPCODE_OFFSET"]] = 9
    return {"actions": actions, "changed": [[o, rom[o], after[o]] for o in range(len(rom)) if rom[o] != after[o]],
            "HoldMPCode": hold_after, "CapMPCode": cap_after}
