"""The round of every built-in editor on both kinds of project: one edit case per editor, taken from the write case
its own generator works out (equipment.py, battleedits.py, classes.py, enemies.py, magic.py, itemedits.py,
textedit.py, talkedits.py, owedits.py, the shop layout), chosen so that no two cases write the same byte, and the
bytes the ROM holds after each. The cases are made one after another in button order in one project; since their bytes
do not overlap, the ROM after the round is the generated ROM with every case's bytes put in.

Each case: "editor", "name", "steps" (what the user does, one list per step: a verb and its arguments, read by the
test's driver of that editor) and "bytes" ([offset, before, after] for every byte it changes). Editors without a
case here are listed in "pending"."""

from . import battleedits, owedits



def _changes(before, after):
    return [[i, before[i], after[i]] for i in range(min(len(before), len(after))) if before[i] != after[i]]


def _equipment(game, editor, name):
    """An edit case of the weapon, armor or special attack editor, as equipment.py has it."""
    case = next(c for c in game["equipment_edits"][editor] if c["name"] == name)
    assert not case["setup"], name
    steps = [["record", case["record"]]] + [[field, value] for field, value in case["edits"]]
    return {"name": name, "steps": steps, "bytes": case["changes"]}


def _items(game, editor, name):
    case = next(c for c in game["item_edits"][editor] if c["name"] == name)
    assert not case["setup"] and not case.get("refused"), name
    return {"name": name, "steps": [list(a) for a in case["actions"]],
            "bytes": [[off, before, after] for off, _, before, after in case["bytes"] if before != after]}


def _shop(rom, manifest):
    """The first clinic's price typed as 1500: its two bytes at the shop's target, low byte first."""
    clinic = next(s for s in manifest["shops"]["entries"] if s["kind"] == 4 and s["shop"] == 0)
    price = 1500
    after = bytearray(rom)
    after[clinic["target"]] = price & 0xFF
    after[clinic["target"] + 1] = price >> 8
    return {"name": "clinic price typed", "steps": [["kind", 4], ["shop", 0], ["price", str(price)]],
            "bytes": _changes(rom, after)}


def _battle(rom, v, name):
    """A battle editor case (battleedits.py) that sets no byte up first: its battle picked, then its actions."""
    found = next(c for c in battleedits.cases(rom, v) if c[0] == name)
    _, battle, setup, actions, changed = found
    assert not setup, name
    steps = [["battle", battle]] + [[action, a, b] for action, a, b in actions]
    return {"name": name, "steps": steps, "bytes": [list(c) for c in changed]}


def _classes(game, v):
    """The classes editor's write case (classes.py's session) without its Cap MP pick, whose reference code the ROM
    project keeps in its values file (which the round holds unchanged), and with the settings confirmed unchanged
    after the first class's edits: the editor saves, closes and is shown again by its launcher."""
    session = game["classes"]["session"]
    pick = ["pick", "capmp1"]
    steps = [a for a in session["actions"] if a[:2] != pick]
    assert len(steps) == len(session["actions"]) - 1
    at = v["CAPMPCLASSID1_OFFSET"]
    changed = [c for c in session["changed"] if c[0] != at]
    assert len(changed) == len(session["changed"]) - 1
    second = next(i for i, a in enumerate(steps) if a[0] == "class" and i > 0)
    steps.insert(second, ["settings"])
    return {"name": "the write case, shown again after the settings", "steps": steps, "bytes": changed}


def _enemy(game, name):
    """An enemy editor case (enemies.py) that sets no byte up and keeps Byte 15's hexadecimal form: its enemy picked,
    then its edits (a pick in spell or ability combo k as k and the row)."""
    case = next(c for c in game["enemy_edits"] if c["name"] == name)
    assert not case["setup"] and not case["flags"], name
    steps = [["record", case["record"]]]
    for field, value in case["edits"]:
        steps.append([field] + (value if isinstance(value, list) else [value]))
    return {"name": name, "steps": steps, "bytes": case["changes"]}


def _magic(game, name):
    """A magic editor case (magic.py) that both kinds of project keep: its entry picked, then its edits."""
    case = next(c for c in game["magic_edits"] if c["name"] == name)
    assert not case["rom_only"], name
    return {"name": name, "steps": [["entry", case["entry"]]] + case["edits"], "bytes": case["changes"]}


def _text(rom, game, name):
    case = next(c for c in game["text_edits"] if c["name"] == name)
    assert not case.get("refused"), name
    after = bytearray(rom)
    for part in ("block", "table"):
        if part in case:
            data = bytes.fromhex(case[part]["hex"])
            after[case[part]["offset"]:case[part]["offset"] + len(data)] = data
    steps = [["show", case["group"], case["entry"]], ["type", case["text"]], ["update"]]
    return {"name": name, "steps": steps, "bytes": _changes(rom, after)}


def _dialogue(rom, talk):
    """The sprite dialogue editor's write case (talkedits.py): every element of every routine on its first object,
    then one object given another routine."""
    steps = []
    for e in talk["edits"]:
        steps.append(["element", e["sprite"], e["row"], e["how"], e["value"], e["text"]])
    change = talk["routine_change"]
    steps.append(["routine", change["sprite"], change["to"]])
    after = bytearray(rom)
    for b in talk["bytes"]:
        data = bytes.fromhex(b["hex"])
        after[b["offset"]:b["offset"] + len(data)] = data
    return {"name": "every element and a routine change", "steps": steps, "bytes": _changes(rom, after)}


def _standard_maps(rom, v):
    """Map 1's weight counts typed (they fill the 64 slots, written in slot order) and its encounter rate."""
    counts = [12, 10, 9, 8, 8, 7, 6, 4]
    table = []
    for slot, n in enumerate(counts):
        table += [slot] * n
    assert len(table) == 64
    after = bytearray(rom)
    after[v["BATTLEPROBABILITY_OFFSET"]:v["BATTLEPROBABILITY_OFFSET"] + 64] = bytes(table)
    after[v["MAPBATTLERATE_OFFSET"] + 1 + 1] = 77
    steps = [["map", 1]] + [["weight", slot, str(n)] for slot, n in enumerate(counts)] + [["rate", "77"]]
    return {"name": "weights and rate of map 1", "steps": steps, "bytes": _changes(rom, after)}


def _overworld(rom, v, manifest):
    """The overworld editor's write case (owedits.py) without its weight counts, which the standard maps' case
    types into the same table."""
    case = owedits.case(rom, v, manifest, leave_out=("weights",))
    after = bytearray(rom)
    for r in case["regions"]:
        data = bytes.fromhex(r["hex"])
        after[r["offset"]:r["offset"] + len(data)] = data
    steps = []
    for s in case["steps"]:
        do = s["do"]
        if do in ("fight", "caravan"):
            steps.append([do, s["tile"]])
        elif do == "backdrop":
            steps.append([do, s["tile"], s["backdrop"]])
        elif do == "domain":
            steps.append([do, s["dx"], s["dy"], s["slot"], s["formation"]])
        elif do == "landrate":
            steps.append([do, s["text"]])
        elif do == "coord":
            steps.append([do, s["entry"], s["axis"], s["text"]])
        elif do == "import":
            steps.append([do, "game.owm"])
        else:
            raise ValueError(do)
    return {"name": "tiles, domain, rate, coordinates and the map imported", "steps": steps,
            "bytes": _changes(rom, after)}


def manifest(rom, v, game, talk):
    """rom: the generated image; v: the values; game: the manifest with the editors' own cases; talk: the dialogue
    editor's case."""
    from .demo import BUILTIN_EDITORS  # the button order
    cases = {
        "armor": _equipment(game, "armor", "evade and defense typed"),
        "attacks": _equipment(game, "attacks", "elements"),
        "battles": _battle(rom, v, "two battles edited one after the other"),
        "classes": _classes(game, v),
        "enemies": _enemy(game, "AI rates and spells"),
        "shops": _shop(rom, game),
        "magic": _magic(game, "potion record"),
        "weapons": _equipment(game, "weapons", "hit, damage and crit typed"),
        "text": _text(rom, game, "weapon grown"),
        "startitems": _items(game, "startitems", "every vehicle clicked"),
        "dialogue": _dialogue(rom, talk),
        "stdmaps": _standard_maps(rom, v),
        "overworld": _overworld(rom, v, game),
        "partysetup": _items(game, "partysetup", "classes picked"),
    }
    owner = {}
    for editor, case in cases.items():
        case["editor"] = editor
        assert case["bytes"], editor
        for off, _, _ in case["bytes"]:
            assert off not in owner, "0x%X: %s and %s" % (off, owner[off], editor)
            owner[off] = editor
    ordered = [cases[e] for e in BUILTIN_EDITORS if e in cases]
    return {"cases": ordered, "pending": [e for e in BUILTIN_EDITORS if e not in cases]}
