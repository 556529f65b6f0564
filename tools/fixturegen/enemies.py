"""Enemy and AI records as the game forms them, their fields as the enemy editor shows them, and the edit cases of
the enemy editor, worked out by the generator's own rules.

Enemy (20 bytes used): 0-1 experience, 2-3 gold, 4-5 hit points (words), 6 morale, 7 AI record (0xFF none),
8 agility, 9 defence, 10 hits, 11 hit rate, 12 strength, 13 critical rate, 14 "Byte 15" (attack elements or a byte
the user names), 15 ailments, 16 category, 17 magic defence, 18 weakness, 19 resistance.
AI (16 bytes): 0 chance of magic, 1 chance of an ability, 2-9 spells (id below MAGIC_COUNT, 0xFF none), 10 end of the
spells (0xFF), 11-14 abilities (id below ATTACK_COUNT, 0xFF none), 15 end of the abilities (0xFF).

Known indexes: enemy 0 has no AI (0xFF), enemy 1 AI 5, enemy 2 an AI index past AI_COUNT (0x50); AI record 3 holds
a spell id past the spells (0x70) in slot 1 and an ability id past the attacks (0x30) in slot 4.

An edit case is (record, edits); a control the user leaves alone keeps its bytes, and so does a combo that shows no
row for its byte (an AI index past AI_COUNT reads and writes no AI record). Edits:
  word fields "exp", "gold", "hp" and byte fields "morale", "agility", "defense", "hits", "hitpct", "strength",
  "critical", "magdef", "magicrate", "abilityrate": the typed text, decimal digits only (others skipped), clamped to
  65535 or 255;
  "byte15": the typed text in the hexadecimal form, hexadecimal digits only, clamped to 0xFF;
  "atkelem", "ailment", "category", "weak", "resist": a click on check k (the "atkelem" checks show in the flag
  form only, which the case's "flags" asks for);
  "ai": the AI row picked (0 none, n record n - 1); the AI on show is stored first;
  "spell" [k, row], "ability" [k, row]: the row picked in spell combo k or ability combo k (0 none, n id n - 1).
"setup" bytes are put into the image before the editor opens."""

SPELL_ID_PAST = 0x70
ABILITY_ID_PAST = 0x30
AI_PAST = 0x50

WORDS = {"exp": 0, "gold": 2, "hp": 4}
BYTES = {"morale": 6, "agility": 8, "defense": 9, "hits": 10, "hitpct": 11, "strength": 12, "critical": 13,
         "magdef": 17}
CHECKS = {"atkelem": 14, "ailment": 15, "category": 16, "weak": 18, "resist": 19}


def _sparse(r):
    return r.getrandbits(8) & r.getrandbits(8) & r.getrandbits(8)


def enemy(r, i, v):
    if i == 0:
        ai = 0xFF
    elif i == 1:
        ai = 5
    elif i == 2:
        ai = AI_PAST
    else:
        ai = 0xFF if r.random() < 0.3 else r.randrange(v["AI_COUNT"])
    exp, gold, hp = r.randrange(1, 5000), r.randrange(0, 3000), r.randrange(1, 2000)
    rec = [exp & 0xFF, exp >> 8, gold & 0xFF, gold >> 8, hp & 0xFF, hp >> 8, r.randrange(256), ai,
           r.randrange(1, 100), r.randrange(0, 100), r.randrange(1, 4), r.randrange(1, 150), r.randrange(1, 120),
           r.randrange(0, 10), _sparse(r), _sparse(r), _sparse(r), r.randrange(0, 200), _sparse(r), _sparse(r)]
    return rec + [r.getrandbits(8) for _ in range(v["ENEMY_BYTES"] - 20)]


def ai(r, i, v):
    spells = [0xFF if r.random() < 0.4 else r.randrange(v["MAGIC_COUNT"]) for _ in range(8)]
    abilities = [0xFF if r.random() < 0.5 else r.randrange(v["ATTACK_COUNT"]) for _ in range(4)]
    if i == 3:
        spells[0], abilities[3] = SPELL_ID_PAST, ABILITY_ID_PAST
    return [r.randrange(0, 0x80), r.randrange(0, 0x80)] + spells + [0xFF] + abilities + [0xFF]


def _row(byte, rows):
    """The row of a combo whose row 0 is "--none--" (0xFF): byte + 1, or -1 when the combo has no such row."""
    row = (byte + 1) & 0xFF
    return row if row < rows else -1


def decoded(rom, v):
    """Each enemy's and AI record's fields as the editor shows them."""
    out = {"enemies": [], "ai": []}
    for i in range(v["ENEMY_COUNT"]):
        b = rom[v["ENEMY_OFFSET"] + i * v["ENEMY_BYTES"]:][:20]
        out["enemies"].append({
            "words": ["%d" % (b[2 * w] | b[2 * w + 1] << 8) for w in range(3)],
            "bytes": ["%d" % b[k] for k in (6, 8, 9, 10, 11, 12, 13, 17)],
            "ai_row": 0 if b[7] == 0xFF else (b[7] + 1 if b[7] < v["AI_COUNT"] else -1),
            "byte15": b[14], "ailments": b[15], "category": b[16], "weakness": b[18], "resistance": b[19]})
    for n in range(v["AI_COUNT"]):
        b = rom[v["AI_OFFSET"] + 16 * n:][:16]
        out["ai"].append({"rates": ["%d" % b[0], "%d" % b[1]],
                          "spells": [_row(b[2 + k], 1 + v["MAGIC_COUNT"]) for k in range(8)],
                          "abilities": [_row(b[11 + k], 1 + v["ATTACK_COUNT"]) for k in range(4)]})
    return out


def _digits(text, base):
    n = 0
    for ch in text:
        d = "0123456789ABCDEF".find(ch.upper()) if base == 16 else "0123456789".find(ch)
        if 0 <= d < base:
            n = (n * base + d) & 0xFFFFFFFF
    return n


def _apply(img, v, i, state, field, value):
    e = v["ENEMY_OFFSET"] + i * v["ENEMY_BYTES"]
    a = v["AI_OFFSET"] + 16 * state["ai"] if 0 <= state["ai"] < v["AI_COUNT"] else None
    if field in WORDS:
        n = min(_digits(value, 10), 0xFFFF)
        img[e + WORDS[field]], img[e + WORDS[field] + 1] = n & 0xFF, n >> 8
    elif field in BYTES:
        img[e + BYTES[field]] = min(_digits(value, 10), 0xFF)
    elif field == "byte15":
        img[e + 14] = min(_digits(value, 16), 0xFF)
    elif field in CHECKS:
        img[e + CHECKS[field]] ^= 1 << value
    elif field == "ai":
        state["ai"] = 0xFF if value == 0 else value - 1
        img[e + 7] = state["ai"]
    elif field in ("magicrate", "abilityrate"):
        img[a + (0 if field == "magicrate" else 1)] = min(_digits(value, 10), 0xFF)
    elif field == "spell":
        img[a + 2 + value[0]] = 0xFF if value[1] == 0 else value[1] - 1
    elif field == "ability":
        img[a + 11 + value[0]] = 0xFF if value[1] == 0 else value[1] - 1
    else:
        raise ValueError(field)


def _case(rom, v, name, record, edits, setup=None, flags=False):
    img = bytearray(rom)
    for off, b in (setup or {}).items():
        img[off] = b
    loaded = bytes(img)
    state = {"ai": loaded[v["ENEMY_OFFSET"] + record * v["ENEMY_BYTES"] + 7]}
    for field, value in edits:
        _apply(img, v, record, state, field, value)
    changes = [[off, loaded[off], img[off]] for off in range(len(img)) if img[off] != loaded[off]]
    return {"name": name, "record": record, "flags": flags, "edits": [list(e) for e in edits],
            "setup": [[off, b] for off, b in sorted((setup or {}).items())], "changes": changes}


def cases(rom, v):
    e = lambda i: v["ENEMY_OFFSET"] + i * v["ENEMY_BYTES"]
    # an enemy with an AI record other than 1's, and that record's neighbour
    other = next(i for i in range(3, v["ENEMY_COUNT"]) if rom[e(i) + 7] not in (0xFF, 5, 3))
    return [
        _case(rom, v, "words typed", 4, [("exp", "70000"), ("gold", "-5"), ("hp", "")]),
        _case(rom, v, "bytes typed", 5, [("morale", "300"), ("agility", "12"), ("defense", "4x2"), ("hits", "3"),
                                         ("hitpct", "99"), ("strength", "255"), ("critical", "0"),
                                         ("magdef", "1000")]),
        _case(rom, v, "byte 15 as hexadecimal 1FF", 6, [("byte15", "1FF")]),
        _case(rom, v, "byte 15 as hexadecimal ZZ", 7, [("byte15", "ZZ")]),
        _case(rom, v, "byte 15 as flags", 8, [("atkelem", 0), ("atkelem", 7)], flags=True),
        _case(rom, v, "check groups", 9, [("ailment", 0), ("ailment", 5), ("category", 7), ("weak", 2),
                                          ("resist", 6)]),
        _case(rom, v, "no AI kept", 0, [("morale", "7")]),
        _case(rom, v, "an AI past the table kept", 2, [("magdef", "201")]),
        _case(rom, v, "AI rates and spells", 1, [("magicrate", "64"), ("abilityrate", "300"), ("spell", [2, 4]),
                                                 ("spell", [7, 0]), ("ability", [0, 26])]),
        _case(rom, v, "AI switched after an edit", other, [("magicrate", "9"), ("ai", 4), ("spell", [0, 1])]),
        _case(rom, v, "AI switched off", 3, [("ai", 0)], {e(3) + 7: 7}),
        _case(rom, v, "spell and ability ids past their lists kept", 10,
              [("abilityrate", "33"), ("spell", [1, 0])], {e(10) + 7: 3}),
    ]
