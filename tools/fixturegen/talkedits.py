"""The sprite dialogue editor's write case over the prototype's talk routines: for every element a new value (or
none), how the editor is given it (a choice of its popup list or a typed text), the bytes both kinds of project
hold afterwards, and the operand texts bank_0E.asm holds after the save: an unchanged value keeps the source's own
text, a changed one gets the text of the editor's value-to-text rules (ours here)."""

from . import proto as P
from .values_table import VALUES

# New values of the hard-coded elements by routine and tag; an element not listed keeps its value and its operand
# text as the source has it (the editor writes the text of its value-to-text rules for a changed value only).
NEW_OPERANDS = {
    ("Talk_Guard", "elem0"): P.ITEM_BASE + 0x10,   # the herb becomes the oxyale
    ("Talk_Guard", "elem2"): 0xEAEA,                # play -> don't play
    ("Talk_Sage", "elem0"): 0x3C,                   # OBJID_SMITH
    ("Talk_Sage", "elem1"): 0x21,                   # DLGID_BYE
    ("Talk_Sage", "elem2"): P.ITEM_BASE + 0x11,     # item_canoe: no symbol of the hcitem family
    ("Talk_Sage", "elem3"): 0x7DE6,                 # don't play -> play
    ("Talk_Smith", "elem0"): 0x77,                  # no object id symbol
    ("Talk_Smith", "elem1"): 7,                     # no weapon symbol
    ("Talk_Smith", "elem2"): 0x2B,                  # typed
    ("Talk_Smith", "elem3"): 77,                    # typed
    ("Talk_Keeper", "elem0"): P.ITEM_BASE + 0x11,   # has_canoe -> item_canoe
    ("Talk_Keeper", "elem1"): 0x6012,               # item_canoe -> has_canoe, outside the item families
    ("Talk_Keeper", "elem2"): P.ITEM_BASE + 0x16,   # bridge_vis -> item_tent
    ("Talk_Keeper", "elem3"): 0x6004,               # orb_fire -> airship_vis
    ("Talk_Keeper", "elem7"): 0xEAEA,
    ("Talk_Captain", "elem0"): 0x6008,              # ship_vis -> bridge_vis
    ("Talk_Captain", "elem1"): 0x6012,              # canal_vis -> has_canoe: no MAPOBJ_NAMES symbol
    ("Talk_Captain", "elem3"): 0x7E,                # BTL_GUARDIAN -> the first of two BTL_ names of $7E
    ("Talk_Captain", "elem4"): 0x5E,                # OBJID_FAIRY
    ("Talk_Porter", "elem0"): 0x13,
    ("Talk_Porter", "elem1"): 6,
    ("Talk_Porter", "elem2"): 0x11,
}
TYPED = {"hcuint8": lambda v: "%d" % v, "hcbyte": lambda v: "$%02x" % v}
# A talk-data byte changes to its next value inside the marker's label range; the teleport bytes offer no choices.
UNEDITABLE = ("nntele", "notele")
ROUTINE_CHANGE = ("Talk_Guard", "Talk_Sage")   # the last object of the first routine gets the second
NAME_LOOKUPS = {"hcmap": "MAPOBJ_NAMES", "hcitem": "KEYITEM_NAMES PROVISION_NAMES ORB_NAMES",
                "hcitemorcanoe": "KEYITEM_NAMES PROVISION_NAMES ORB_NAMES CANOE_NAMES",
                "hcitemormap": "KEYITEM_NAMES PROVISION_NAMES ORB_NAMES CANOE_NAMES MAPOBJ_NAMES"}
PREFIX_LOOKUPS = {"hcspr": "OBJID_", "hcobj": "OBJID_", "hcevent": "OBJID_", "hctext": "DLGID_", "hcbattle": "BTL_",
                  "hcweapon": "WPNID_", "hcnntele": "NORMTELE_", "hcnotele": "NOUTTELE_"}
FANFARE_FLAGS = {0x7DE6: 1, 0xEAEA: 0}


def name_list(section):
    value = next(v for _, n, _, v, _ in VALUES if n == section)
    return [w for w in value.split() if w not in ("str[]{", "}")]


def value_to_text(marker, value):
    """The operand text the editor writes for a hard-coded element's value."""
    symbols = sorted(P.VARMAP.items(), key=lambda kv: kv[0].encode())
    if marker in PREFIX_LOOKUPS:
        prefixes = PREFIX_LOOKUPS[marker].split()
        hits = [n for n, v in symbols if v == value and n.startswith(tuple(prefixes))]
    elif marker in NAME_LOOKUPS:
        names = [n for section in NAME_LOOKUPS[marker].split() for n in name_list(section)]
        hits = [n for n, v in symbols if v == value and n in names]
    elif marker == "hcfanfare":
        return str(value)
    elif marker == "hcuint8":
        return "%d" % (value & 0xFF)
    else:
        return "$%02x" % (value & 0xFF)
    return hits[0] if hits else "$%02X" % value


def next_in_range(marker, value):
    lo, hi = P.TALK_DATA_RANGES[marker]
    return lo + (value - lo + 1) % (hi - lo)


def editor_case(handlers, entries, rom, v):
    """handlers: the dialogue expectations' handlers (elements with their ROM bytes)."""
    first = {name: entries.index(name) for name in P.HANDLERS}
    moved_from, moved_to = ROUTINE_CHANGE
    moved = max(i for i, n in enumerate(entries) if n == moved_from)
    assert moved != first[moved_from]
    table, stride = v["TALKROUTINEPTRTABLE_OFFSET"], v["TALKROUTINEPTRTABLE_BYTES"]
    tdata, tsize = v["TALKROUTINEDATA_OFFSET"], v["TALKROUTINEDATA_BYTES"]
    edits, changed, texts = [], {}, {}
    for name in P.HANDLERS:
        sprite = first[name]
        saved = []
        for row, e in enumerate(handlers[name]["elements"]):
            marker, width = e["type"], e["width"]
            if marker.startswith("hc"):
                old = e["number"]
                new = NEW_OPERANDS.get((name, e["tag"]))
                if new is None or new == old:
                    text = e["value"]
                elif marker == "hcfanfare":
                    text = str(FANFARE_FLAGS[new]) if new in FANFARE_FLAGS else e["value"]
                else:
                    text = value_to_text(marker, new)
                saved.append({"tag": e["tag"], "text": text})
                at = e["rom_offset"]
            else:
                at = tdata + tsize * sprite + e["param"]
                new = None if marker in UNEDITABLE else next_in_range(marker, rom[at])
            if new is None:
                fixed = marker in UNEDITABLE or (marker == "hcfanfare" and e["number"] not in FANFARE_FLAGS)
                edits.append({"handler": name, "sprite": sprite, "row": row, "type": marker,
                              "how": "fixed" if fixed else "keep", "value": -1, "text": ""})
                continue
            how = "text" if marker in TYPED else "choice"
            edits.append({"handler": name, "sprite": sprite, "row": row, "type": marker, "how": how, "value": new,
                          "text": TYPED[marker](new) if how == "text" else ""})
            changed[at] = new.to_bytes(width, "little")
        texts[name] = saved
    changed[table + stride * moved] = handlers[moved_to]["bankaddr"].to_bytes(2, "little")
    return {"first_sprites": first,
            "routine_change": {"sprite": moved, "from": moved_from, "to": moved_to,
                               "address": handlers[moved_to]["bankaddr"]},
            "edits": edits,
            "bytes": [{"offset": o, "hex": b.hex().upper()} for o, b in sorted(changed.items())],
            "texts": texts}
