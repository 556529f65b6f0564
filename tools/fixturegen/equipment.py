"""Weapon, armor and special attack records as the game forms them, their decoded fields, and the edit cases of
their editors, worked out by the generator's own rules.

Weapon: 0 hit, 1 damage, 2 crit, 3 spell, 4 element bits, 5 enemy-category bits, 6 graphic (0, or 0x80 + 4n),
7 colour (0x20 + column). Armor: 0 evade, 1 defense, 2 resistance bits, 3 spell. Spell byte: 0 none, 1-64 the
spells, from 67 the attacks (row = byte below 67, else byte - 2). Attack: 0 accuracy, 1 damage (type 1) or ailment
bits (type 3), 2 element bits, 3 target (1 the whole party, 2 one), 4 type. Price and permission words (bit 11 - c
set: class c may not equip; bits 12-15 as loaded).

An edit case is (editor, record, field, value); a control the user leaves alone keeps its bytes. Fields:
  text fields "hit", "damage", "crit", "evade", "defense", "price", "accuracy": the typed text (decimal digits, or
  hexadecimal for the accuracy, other characters skipped; clamped to 255 or 0xFFFF);
  "spell" and "graphic": the combo row picked; "colour": the strip column clicked;
  "element", "category", "resist", "ailment": a click on box k; "use": a click on class box c;
  "mode": the radio "damage" or "ailment" clicked; "target": a click on the target check.
"setup" bytes (inside the records only) are put into the image before the editor opens."""

ATTACK_ROWS = 1 + 64 + 26


def weapon(r, size):
    spell = r.choice([0] * 6 + [r.randrange(1, 65), r.randrange(67, 93)])
    graphic = 0 if r.random() < 0.15 else 0x80 + 4 * r.randrange(11)
    rec = [r.randrange(0, 50), r.randrange(1, 60), r.randrange(1, 50), spell, r.getrandbits(8) & r.getrandbits(8),
           r.getrandbits(8) & r.getrandbits(8), graphic, 0x20 + r.randrange(16)]
    return rec + [r.getrandbits(8) for _ in range(size - 8)]


def armor(r, size):
    spell = r.choice([0] * 6 + [r.randrange(1, 65), r.randrange(67, 93)])
    rec = [r.randrange(0, 30), r.randrange(1, 40), r.getrandbits(8) & r.getrandbits(8), spell]
    return rec + [r.getrandbits(8) for _ in range(size - 4)]


def attack(r, size):
    kind = r.choice([1, 3])
    effect = r.randrange(1, 200) if kind == 1 else (1 << r.randrange(8)) | (r.getrandbits(8) & r.getrandbits(8))
    rec = [r.randrange(0, 0x80), effect, r.getrandbits(8) & r.getrandbits(8), r.choice([1, 2]), kind]
    return rec + [r.getrandbits(8) for _ in range(size - 5)]


def spell_row(byte):
    return byte if byte < 67 else byte - 2


def spell_byte(row):
    return row if row < 65 else row + 2


def classes(word):
    """The classes that may equip."""
    return [c for c in range(12) if not word & (1 << (11 - c))]


def _digits(text, base):
    n = 0
    for ch in text:
        d = "0123456789ABCDEF".find(ch.upper()) if base == 16 else "0123456789".find(ch)
        if 0 <= d < base:
            n = (n * base + d) & 0xFFFFFFFF
    return n - (1 << 32) if n & 0x80000000 else n


def _clamp(n, top):
    return top if n < 0 or n > top else n


class Tables:
    def __init__(self, v, kind):
        self.v = v
        self.kind = kind
        if kind == "weapons":
            self.rec, self.size, self.count = v["WEAPON_OFFSET"], v["WEAPON_BYTES"], v["WEAPON_COUNT"]
            self.price, self.perm = v["WEAPONPRICE_OFFSET"], v["WEAPONPERMISSIONS_OFFSET"]
        elif kind == "armor":
            self.rec, self.size, self.count = v["ARMOR_OFFSET"], v["ARMOR_BYTES"], v["ARMOR_COUNT"]
            self.price, self.perm = v["ARMORPRICE_OFFSET"], v["ARMORPERMISSIONS_OFFSET"]
        else:
            self.rec, self.size, self.count = v["ATTACK_OFFSET"], v["ATTACK_BYTES"], v["ATTACK_COUNT"]

    def at(self, i):
        return self.rec + i * self.size


def decoded(rom, v):
    """Per editor, each record's fields as its dialog shows them."""
    out = {}
    w = Tables(v, "weapons")
    out["weapons"] = []
    for i in range(w.count):
        b = rom[w.at(i):w.at(i) + 8]
        word = rom[w.perm + 2 * i] | rom[w.perm + 2 * i + 1] << 8
        out["weapons"].append({"hit": b[0], "damage": b[1], "crit": b[2], "spell_row": spell_row(b[3]),
                               "elements": b[4], "categories": b[5],
                               "graphic_row": 0 if b[6] == 0 else (b[6] - 0x80) // 4 + 1, "colour_column": b[7] - 0x20,
                               "price": rom[w.price + 2 * i] | rom[w.price + 2 * i + 1] << 8, "permission": word,
                               "classes": classes(word)})
    a = Tables(v, "armor")
    out["armor"] = []
    for i in range(a.count):
        b = rom[a.at(i):a.at(i) + 4]
        word = rom[a.perm + 2 * i] | rom[a.perm + 2 * i + 1] << 8
        out["armor"].append({"evade": b[0], "defense": b[1], "resist": b[2], "spell_row": spell_row(b[3]),
                             "price": rom[a.price + 2 * i] | rom[a.price + 2 * i + 1] << 8, "permission": word,
                             "classes": classes(word)})
    t = Tables(v, "attacks")
    out["attacks"] = []
    for i in range(t.count):
        b = rom[t.at(i):t.at(i) + 5]
        out["attacks"].append({"accuracy": "%02X" % b[0], "effect": b[1], "elements": b[2], "party": b[3] == 1,
                               "type": b[4]})
    return out


def _apply(img, t, i, field, value, state):
    """One edit into the image; state holds the controls' states of the record on show."""
    r = t.at(i)
    bytes_of = {"hit": 0, "damage": 1, "crit": 2, "evade": 0, "defense": 1}
    if field in bytes_of and t.kind != "attacks":
        img[r + bytes_of[field]] = _clamp(_digits(value, 10), 255)
    elif field == "price":
        p = _clamp(_digits(value, 10), 0xFFFF)
        img[t.price + 2 * i], img[t.price + 2 * i + 1] = p & 0xFF, p >> 8
    elif field == "spell":
        img[r + 3] = spell_byte(value)
    elif field == "graphic":
        img[r + 6] = 0 if value == 0 else 0x80 + 4 * (value - 1)
    elif field == "colour":
        img[r + 7] = 0x20 + value
    elif field in ("element", "category", "resist"):
        img[r + {"element": 4 if t.kind == "weapons" else 2, "category": 5, "resist": 2}[field]] ^= 1 << value
    elif field == "use":
        img[t.perm + 2 * i + (1 if value < 4 else 0)] ^= 1 << ((11 - value) & 7)
    elif field == "accuracy":
        img[r] = _clamp(_digits(value, 16), 255)
    elif field == "damage" and t.kind == "attacks":
        if img[r + 4] == 1:
            img[r + 1] = _clamp(_digits(value, 10), 255)
    elif field == "mode":
        # the radio picks the type; the record's byte 1 takes the shown form of the other group
        if value == "ailment":
            img[r + 4], img[r + 1] = 3, state["ailments"]
        else:
            img[r + 4], img[r + 1] = 1, _clamp(_digits(state["damage"], 10), 255)
    elif field == "ailment":
        if img[r + 4] == 3:
            img[r + 1] ^= 1 << value
    elif field == "target":
        img[r + 3] = 2 if img[r + 3] == 1 else 1
    else:
        raise ValueError(field)


def _case(rom, v, kind, name, record, edits, setup=None):
    t = Tables(v, kind)
    img = bytearray(rom)
    for off, b in (setup or {}).items():
        img[off] = b
    loaded = bytes(img)
    r = t.at(record)
    state = {"ailments": loaded[r + 1] if loaded[r + 4] == 3 else 0,
             "damage": "%d" % loaded[r + 1] if loaded[r + 4] == 1 else ""} if kind == "attacks" else {}
    for field, value in edits:
        _apply(img, t, record, field, value, state)
    changes = [[off, loaded[off], img[off]] for off in range(len(img)) if img[off] != loaded[off]]
    return {"name": name, "record": record, "edits": [list(e) for e in edits],
            "setup": [[off, b] for off, b in sorted((setup or {}).items())], "changes": changes}


def _only_first_class(rom, at):
    """The clicks that leave only the first class allowed (permission word 0x07FF)."""
    allowed = classes(rom[at] | rom[at + 1] << 8)
    return [("use", c) for c in range(12) if (c in allowed) != (c == 0)]


def cases(rom, v):
    w = Tables(v, "weapons")
    a = Tables(v, "armor")
    t = Tables(v, "attacks")
    # a record of each attack type, from the generated ones
    dmg = next(i for i in range(t.count) if rom[t.at(i) + 4] == 1)
    ail = next(i for i in range(t.count) if rom[t.at(i) + 4] == 3)
    weapons = [
        _case(rom, v, "weapons", "hit, damage and crit typed", 3, [("hit", "25"), ("damage", "300"), ("crit", "7x")]),
        _case(rom, v, "weapons", "spell row 1", 4, [("spell", 1)], {w.at(4) + 3: 0}),
        _case(rom, v, "weapons", "first attack", 5, [("spell", 65)], {w.at(5) + 3: 0}),
        _case(rom, v, "weapons", "spell byte 65 kept", 6, [("hit", "9")], {w.at(6) + 3: 65}),
        _case(rom, v, "weapons", "spell byte 200 kept", 7, [("damage", "11")], {w.at(7) + 3: 200}),
        _case(rom, v, "weapons", "spell none", 8, [("spell", 0)], {w.at(8) + 3: 10}),
        _case(rom, v, "weapons", "element and category boxes", 9, [("element", 0), ("element", 7), ("category", 3)]),
        _case(rom, v, "weapons", "graphic 3", 10, [("graphic", 4)], {w.at(10) + 6: 0}),
        _case(rom, v, "weapons", "graphic none", 11, [("graphic", 0)], {w.at(11) + 6: 0x84}),
        _case(rom, v, "weapons", "graphic byte 0x81 kept", 12, [("hit", "1")], {w.at(12) + 6: 0x81}),
        _case(rom, v, "weapons", "colour column 2", 13, [("colour", 2)], {w.at(13) + 7: 0x2A}),
        _case(rom, v, "weapons", "colour byte 0x05 kept", 14, [("hit", "2")], {w.at(14) + 7: 0x05}),
        _case(rom, v, "weapons", "price 70000", 15, [("price", "70000")]),
        _case(rom, v, "weapons", "price -5", 16, [("price", "-5")]),
        _case(rom, v, "weapons", "first class allowed alone", 17, _only_first_class(rom, w.perm + 34)),
        _case(rom, v, "weapons", "the last class box", 18, [("use", 11)]),
    ]
    armors = [
        _case(rom, v, "armor", "evade and defense typed", 2, [("evade", "12"), ("defense", "999")]),
        _case(rom, v, "armor", "resistances", 3, [("resist", 1), ("resist", 6)]),
        _case(rom, v, "armor", "spell row 64", 4, [("spell", 64)], {a.at(4) + 3: 0}),
        _case(rom, v, "armor", "last attack", 5, [("spell", ATTACK_ROWS - 1)], {a.at(5) + 3: 0}),
        _case(rom, v, "armor", "spell byte 66 kept", 6, [("evade", "3")], {a.at(6) + 3: 66}),
        _case(rom, v, "armor", "price 1234", 7, [("price", "1234")]),
        _case(rom, v, "armor", "every class box", 8, [("use", c) for c in range(12)]),
    ]
    attacks = [
        _case(rom, v, "attacks", "accuracy 1G0", 0, [("accuracy", "1G0")]),
        _case(rom, v, "attacks", "accuracy 1FF", 1, [("accuracy", "1FF")]),
        _case(rom, v, "attacks", "damage 300", dmg, [("damage", "300")]),
        _case(rom, v, "attacks", "damage to ailments", dmg, [("mode", "ailment"), ("ailment", 2)]),
        _case(rom, v, "attacks", "ailments to damage", ail, [("mode", "damage")]),
        _case(rom, v, "attacks", "elements", 2, [("element", 0), ("element", 5)]),
        _case(rom, v, "attacks", "target clicked", 3, [("target", 1)]),
        _case(rom, v, "attacks", "type 2 kept", 4, [("element", 1)], {t.at(4) + 4: 2}),
        _case(rom, v, "attacks", "target 0 kept", 5, [("accuracy", "20")], {t.at(5) + 3: 0}),
    ]
    return {"weapons": weapons, "armor": armors, "attacks": attacks}
