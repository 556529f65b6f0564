"""The spell and potion records as the magic editor shows them, the preview frames of their graphics, and the edit
cases of the editor, worked out by the generator's own rules.

Record (the first 8 bytes of MAGIC_BYTES): 0 accuracy, 1 effectivity (a number, or flag bits when byte 4 is 3, 8, 10
or 18), 2 element bits, 3 target (1, 2, 4, 8, 16), 4 effect, 5 graphic (0, or 0x80 + 4g), 6 colour 0x20 + p, 7 a
byte the user names. Per entry i: a price word at MAGICPRICE_OFFSET + 2i, a battle message byte at
BATTLEMESSAGE_OFFSET + i (0 none, n message n), and for each of 12 classes the bit 1 << (7 - (i & 7)) of byte i >> 3
of the class's 8 bytes at MAGICPERMISSIONS_OFFSET + 8c (set: the class cannot learn it). Spells only (i below
MAGIC_COUNT): the 13 out-of-battle slot bytes hold MG_START + i of the spell the game handles there.

An edit case is an entry, the user's edits on it in order, and the bytes it changes. Fields:
  "accuracy" (hex text), "damage", "price" (decimal text), "byte7" (signed decimal, low 8 bits): typed;
  "effect" k, "target" k: a click on radio k; "flag" k, "element" k, "use" c: a click on check k;
  "gfx" n, "message" n, "oob" n: the combo item picked; "colour" p: the strip cell clicked;
  "base", "range": typed into the value control shown for the out-of-battle item; "basepick" n: base combo item n.
Cases marked rom_only touch the out-of-battle bytes, which an assembly project neither reads nor writes."""

MG_NAMES = ["MG_CURE", "MG_CUR2", "MG_CUR3", "MG_CUR4", "MG_HEAL", "MG_HEL3", "MG_HEL2", "MG_PURE", "MG_LIFE",
            "MG_LIF2", "MG_WARP", "MG_SOFT", "MG_EXIT"]
PAIRS = ["CURE", "CUR2", "CUR3", "CUREP", "HEAL", "HEL2", "HEL3"]
# out-of-battle list item -> range pair, by name (items 6 and 7 are MG_HEL3 and MG_HEL2)
ITEM_PAIR = {1: 0, 2: 1, 3: 2, 5: 4, 6: 6, 7: 5}
EFFECTS = [0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18]  # radio k -> value
TARGETS = [1, 2, 4, 8, 16]
FLAG_EFFECTS = (3, 8, 10, 18)
BASE_CHOICES = [0, 1, 2, 4, 8, 16, 32, 64, 128]
GRAPHICS = 28  # WEPMAGLABELS


def record(r, i):
    """Entry i: every effect value (with 6 and 11) in turn, every target and one other value, each colour."""
    effect = i if i < 19 else r.randrange(19)
    flags = (1 << r.randrange(8)) | (r.getrandbits(8) & r.getrandbits(8))
    graphic = {1: 0, 2: 0x84, 3: 0x81}.get(i, 0x80 + 4 * r.randrange(GRAPHICS))
    return [5 if i == 0 else r.randrange(256), flags if effect in FLAG_EFFECTS else r.randrange(256),
            r.getrandbits(8) & r.getrandbits(8), (TARGETS + [0x20])[i % 6], effect, graphic, 0x20 + (i % 16),
            r.randrange(256)]


class Tables:
    def __init__(self, v):
        self.v = v
        self.rec, self.size = v["MAGIC_OFFSET"], v["MAGIC_BYTES"]
        self.spells, self.count = v["MAGIC_COUNT"], v["MAGIC_COUNT"] + v["POTION_COUNT"]
        self.price, self.message = v["MAGICPRICE_OFFSET"], v["BATTLEMESSAGE_OFFSET"]
        self.perm, self.gfx = v["MAGICPERMISSIONS_OFFSET"], v["WEAPONMAGICGRAPHIC_OFFSET"]
        self.start = v["MG_START"]
        self.slots = [v[n] for n in MG_NAMES]
        self.pairs = [(v["MGRANGEMIN_" + p], v["MGRANGEMAX_" + p]) for p in PAIRS]
        self.messages = v["BATTLEMESSAGE_COUNT"]

    def at(self, i):
        return self.rec + i * self.size

    def perm_at(self, i, c):
        return self.perm + 8 * c + (i >> 3), 1 << (7 - (i & 7))

    def oob_item(self, rom, i):
        for j, off in enumerate(self.slots):
            if rom[off] == ((self.start + i) & 0xFF):
                return j + 1
        return 0


def gfx_item(b):
    if b == 0:
        return 0
    if b >= 0x80 and (b - 0x80) % 4 == 0 and (b - 0x80) // 4 < GRAPHICS:
        return (b - 0x80) // 4 + 1
    return -1


def decoded(rom, v):
    t = Tables(v)
    out = []
    for i in range(t.count):
        b = rom[t.at(i):t.at(i) + 8]
        flag = b[4] in FLAG_EFFECTS
        msg = rom[t.message + i]
        out.append({"accuracy": "%02X" % b[0], "flags": b[1] if flag else -1, "damage": "" if flag else "%d" % b[1],
                     "elements": b[2], "target": TARGETS.index(b[3]) if b[3] in TARGETS else -1,
                     "effect": EFFECTS.index(b[4]) if b[4] in EFFECTS else -1, "gfx": gfx_item(b[5]),
                     "colour": b[6] - 0x20, "byte7": "%d" % b[7],
                     "price": "%d" % (rom[t.price + 2 * i] | rom[t.price + 2 * i + 1] << 8),
                     "message": msg if msg <= t.messages else -1,
                     "learn": sum(1 << c for c in range(12) if not rom[t.perm_at(i, c)[0]] & t.perm_at(i, c)[1]),
                     "oob": t.oob_item(rom, i) if i < t.spells else 0})
    return out


def tile_pixels(rom, at):
    """The 64 pixel values (0-3) of the 16-byte NES tile at `at`, row by row."""
    return [((rom[at + y] >> (7 - x)) & 1) | (((rom[at + 8 + y] >> (7 - x)) & 1) << 1)
            for y in range(8) for x in range(8)]


def frames(rom, v, item, p):
    """The two 32 x 32 preview frames of graphic item `item` in colour p, as NES colour indexes in hex: graphic g's
    four tiles, then the next graphic's, each pixel doubled; item 0 gives plain 0x0F."""
    if item == 0:
        return ["0F" * 1024, "0F" * 1024]
    colours = [0x0F, 0x20 + p, 0x10 + p, 0x30]
    base = v["WEAPONMAGICGRAPHIC_OFFSET"] + 64 * (item - 1)
    out = []
    for frame in range(2):
        grid = [[0] * 32 for _ in range(32)]
        for q in range(4):
            px = tile_pixels(rom, base + 64 * frame + 16 * q)
            for y in range(16):
                for x in range(16):
                    grid[16 * (q // 2) + y][16 * (q % 2) + x] = colours[px[(y // 2) * 8 + x // 2]]
        out.append("".join("%02X" % c for row in grid for c in row))
    return out


def previews(rom, v):
    return [{"item": item, "colour": p, "frames": frames(rom, v, item, p)}
            for item, p in ((0, 3), (1, 0), (2, 9), (13, 5), (28, 15))]


def _digits(text, base, signed=False):
    """The value of the digits of `text`, other characters skipped (decimal or hex)."""
    n = 0
    for ch in text:
        d = "0123456789ABCDEF".find(ch.upper()) if base == 16 else "0123456789".find(ch)
        if 0 <= d < base:
            n = n * base + d
    return n


def _atoi(text):
    """Leading spaces, a sign, then digits up to the first other character."""
    s = text.lstrip(" ")
    sign = 1
    if s[:1] in "+-" and s:
        sign = -1 if s[0] == "-" else 1
        s = s[1:]
    n = 0
    for ch in s:
        if not ch.isdigit():
            break
        n = n * 10 + int(ch)
    return sign * n


class Editor:
    """The editor's state over one image: the controls as the user left them, and the image."""

    def __init__(self, img, t):
        self.img, self.t = img, t
        self.flags, self.damage = 0, ""

    def load(self, i):
        b = self.img[self.t.at(i):self.t.at(i) + 8]
        self.i = i
        self.effect, self.target = b[4], b[3]
        if b[4] in FLAG_EFFECTS:
            self.flags = b[1]
        else:
            self.damage = "%d" % b[1]
        self.acc, self.elem, self.gfx, self.col, self.b7 = "%02X" % b[0], b[2], gfx_item(b[5]), b[6] - 0x20, "%d" % b[7]
        self.loaded = bytes(b)
        self.price = "%d" % (self.img[self.t.price + 2 * i] | self.img[self.t.price + 2 * i + 1] << 8)
        msg = self.img[self.t.message + i]
        self.msg = msg if msg <= self.t.messages else -1
        self.learn = [not self.img[self.t.perm_at(i, c)[0]] & self.t.perm_at(i, c)[1] for c in range(12)]
        self.oob = self.t.oob_item(self.img, i) if i < self.t.spells else 0
        self.oob_picked = False

    def shown_pair(self):
        if self.i == self.t.spells:
            return 3
        return ITEM_PAIR.get(self.oob)

    def edit(self, field, value):
        t, img = self.t, self.img
        if field == "accuracy":
            self.acc = value
        elif field == "damage":
            self.damage = value
        elif field == "price":
            self.price = value
        elif field == "byte7":
            self.b7 = value
        elif field == "effect":
            self.effect = EFFECTS[value]
        elif field == "target":
            self.target = TARGETS[value]
        elif field == "flag":
            self.flags ^= 1 << value
        elif field == "element":
            self.elem ^= 1 << value
        elif field == "use":
            self.learn[value] = not self.learn[value]
        elif field == "gfx":
            self.gfx = value
        elif field == "colour":
            self.col = value
        elif field == "message":
            self.msg = value
        elif field == "oob":
            self.oob, self.oob_picked = value, True
        elif field in ("base", "range", "basepick"):
            k = self.shown_pair()
            n = BASE_CHOICES[value] if field == "basepick" else min(_digits(value, 10), 255)
            img[t.pairs[k][0 if field != "range" else 1]] = n
        else:
            raise ValueError(field)

    def store(self):
        t, img, i = self.t, self.img, self.i
        r = t.at(i)
        img[r] = min(_digits(self.acc, 16), 0xFF)
        img[r + 1] = self.flags if self.effect in FLAG_EFFECTS else min(_digits(self.damage, 10), 255)
        img[r + 2], img[r + 3], img[r + 4] = self.elem, self.target, self.effect
        img[r + 5] = self.loaded[5] if self.gfx < 0 else (0 if self.gfx == 0 else 0x80 + 4 * (self.gfx - 1))
        img[r + 6] = (self.col + 0x20) & 0xFF
        img[r + 7] = _atoi(self.b7) & 0xFF
        if i >= t.spells:
            return
        p = min(_digits(self.price, 10), 0xFFFF)
        img[t.price + 2 * i], img[t.price + 2 * i + 1] = p & 0xFF, p >> 8
        for c in range(12):
            at, bit = t.perm_at(i, c)
            img[at] = img[at] & ~bit & 0xFF if self.learn[c] else img[at] | bit
        if self.msg >= 0:
            img[t.message + i] = self.msg
        if self.oob_picked:
            v = (t.start + i) & 0xFF
            for j, off in enumerate(t.slots):
                if self.oob == j + 1:
                    img[off] = v
                elif img[off] == v:
                    img[off] = 0xFF


def _case(rom, v, name, entry, edits, rom_only=False):
    t = Tables(v)
    img = bytearray(rom)
    ed = Editor(img, t)
    ed.load(0)  # the editor opens on entry 0
    if entry != 0:
        ed.store()
        ed.load(entry)
    for field, value in edits:
        ed.edit(field, value)
    ed.store()
    changes = [[off, rom[off], img[off]] for off in range(len(img)) if img[off] != rom[off]]
    return {"name": name, "entry": entry, "edits": [list(e) for e in edits], "rom_only": rom_only,
            "changes": changes}


def slot_holder(rom, t, j):
    """The entry whose id is in slot j."""
    return (rom[t.slots[j]] - t.start) & 0xFF


def cases(rom, v):
    t = Tables(v)
    number_entry = next(i for i in range(20, t.spells) if rom[t.at(i) + 4] == 1)
    flag_entry = next(i for i in range(20, t.spells) if rom[t.at(i) + 4] in FLAG_EFFECTS)
    cure, hel3, hel2, other = slot_holder(rom, t, 0), slot_holder(rom, t, 5), slot_holder(rom, t, 6), \
        slot_holder(rom, t, 8)
    return [
        _case(rom, v, "accuracy 1FF", 4, [("accuracy", "1FF")]),
        _case(rom, v, "byte 7 -1", 5, [("byte7", "-1")]),
        _case(rom, v, "byte 7 300", 7, [("byte7", "300")]),
        _case(rom, v, "damage to neg. effect 1", number_entry, [("effect", 3), ("flag", 2), ("flag", 6)]),
        _case(rom, v, "flags and elements", flag_entry, [("flag", 0), ("element", 1), ("element", 7)]),
        _case(rom, v, "damage 300", number_entry, [("damage", "300")]),
        _case(rom, v, "target and effect radios", 8, [("target", 4), ("effect", 12)]),
        _case(rom, v, "graphic none", 9, [("gfx", 0)]),
        _case(rom, v, "graphic item 2", 1, [("gfx", 2)]),
        _case(rom, v, "unlisted graphic kept", 3, [("accuracy", "10")]),
        _case(rom, v, "colour cell 10", 10, [("colour", 9)]),
        _case(rom, v, "price 70000", 11, [("price", "70000")]),
        _case(rom, v, "battle message 3", 12, [("message", 3)]),
        _case(rom, v, "message past the list kept", 5, [("accuracy", "33")]),
        _case(rom, v, "class 2 of entry 10", 10, [("use", 2)]),
        _case(rom, v, "every class of entry 13", 13, [("use", c) for c in range(12)]),
        _case(rom, v, "potion record", t.spells + 1, [("accuracy", "7"), ("gfx", 5), ("byte7", "12")]),
        _case(rom, v, "oob slot CURE", other, [("oob", 1)], True),
        _case(rom, v, "oob none", cure, [("oob", 0)], True),
        _case(rom, v, "cure base 300", cure, [("base", "300")], True),
        _case(rom, v, "cure base 16 chosen", cure, [("basepick", 5), ("range", "31")], True),
        _case(rom, v, "HEL3 on its own pair", hel3, [("base", "9"), ("range", "7")], True),
        _case(rom, v, "HEL2 on its own pair", hel2, [("base", "11")], True),
        _case(rom, v, "first potion heals 40", t.spells, [("base", "40")], True),
    ]


def two_slots(rom, v):
    """The second ROM: the spell in slot CURE also stands in slot MG_PURE."""
    t = Tables(v)
    img = bytearray(rom)
    img[t.slots[7]] = img[t.slots[0]]
    return img, {"entry": slot_holder(rom, t, 0), "slots": [0, 7]}
