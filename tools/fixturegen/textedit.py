"""The text editor's edits worked out by hand: its encoder (line breaks, escapes, the lowest byte whose table
entry equals the next two characters, else the next one) and its store into a text block (the tail moved, the
pointers behind the text corrected, freed bytes written 0), with the slot commands. Each case says what the
editor must make of the generated image: the bytes of the group's block and relocation table afterwards, or the
refusal."""

from . import texttable

GROUPS = ["Items", "Weapons", "Armor", "Gold", "Magic", "Classes", "Enemy Attacks", "Enemies", "Dialogue",
          "Battle Messages", "Intro", "Shop", "Status Menu", "Story"]
# The project's default "View With DTE" flags.
DTE_GROUPS = {5, 8, 10, 11, 12, 13}


def tables():
    std = dict(texttable.STANDARD)
    dte = dict(texttable.STANDARD)
    dte.update(texttable.DTE)
    return std, dte


def groups(v):
    """Per group: table, adder, count, block start and end, relocation start and count."""
    out = []
    at = v["BASICTEXT_OFFSET"]
    for name in ("ITEM_COUNT", "WEAPON_COUNT", "ARMOR_COUNT", "GOLDITEM_COUNT", "MAGIC_COUNT", "CLASS_COUNT"):
        out.append(dict(table=at, add=v["BASICTEXT_PTRADD"], count=v[name], start=v["BASICTEXT_START"],
                        end=v["BASICTEXT_END"], reloc=v["BASICTEXT_OFFSET"], nreloc=v["BASICTEXT_COUNT"]))
        at += 2 * v[name]

    def own(table, add, count, start, end):
        return dict(table=v[table], add=v[add], count=v[count], start=v[start], end=v[end], reloc=v[table],
                    nreloc=v[count])
    out.append(own("ATTACKTEXT_OFFSET", "ATTACKTEXT_PTRADD", "ATTACK_COUNT", "ATTACKTEXT_START", "ATTACKTEXT_END"))
    out.append(own("ENEMYTEXT_OFFSET", "ENEMYTEXT_PTRADD", "ENEMY_COUNT", "ENEMYTEXT_START", "ENEMYTEXT_END"))
    out.append(own("DIALOGUE_OFFSET", "DIALOGUE_PTRADD", "DIALOGUE_COUNT", "DIALOGUE_START", "DIALOGUE_END"))
    out.append(own("BATTLEMESSAGETEXT_OFFSET", "BATTLEMESSAGETEXT_PTRADD", "BATTLEMESSAGE_COUNT",
                   "BATTLEMESSAGETEXT_START", "BATTLEMESSAGETEXT_END"))
    out.append(dict(table=v["INTROTEXT_OFFSET"], add=0, count=1, start=v["INTROTEXT_START"], end=v["INTROTEXT_END"],
                    reloc=0, nreloc=0, intro=True))
    out.append(own("SHOPTEXTPTR_OFFSET", "SHOPTEXT_PTRADD", "SHOPTEXT_COUNT", "SHOPTEXT_START", "SHOPTEXT_END"))
    out.append(own("STATUSMENUTEXTPTR_OFFSET", "STATUSMENUTEXT_PTRADD", "STATUSMENUTEXT_COUNT",
                   "STATUSMENUTEXT_START", "STATUSMENUTEXT_END"))
    out.append(own("STORYTEXTPTR_OFFSET", "STORYTEXT_PTRADD", "STORYTEXT_COUNT", "STORYTEXT_START",
                   "STORYTEXT_END"))
    return out


def encode(box, table):
    """bytes with the final 0, or (character, position) of the first character no entry holds."""
    spelled, where = [], []
    i, pos = 0, 0
    while i < len(box):
        if box[i] == "\n" or box.startswith("\r\n", i):
            run = []
            while i < len(box) and (box[i] == "\n" or box.startswith("\r\n", i)):
                pos += 1
                run.append(pos)
                i += 2 if box[i] == "\r" else 1
            for k in range(0, len(run), 2):
                spelled.append("\\2" if k + 1 < len(run) else "\\n")
                where.append((run[k], True))
            continue
        pos += 1
        spelled.append(box[i])
        where.append((pos, False))
        i += 1
    # one spelled piece may be two characters; flatten with positions
    text, origin = "", []
    for piece, w in zip(spelled, where):
        text += piece
        origin += [w] * len(piece)
    lookup = {}
    for code in range(256):
        t = table.get(code, "")
        if t and t not in lookup:
            lookup[t] = code
    out = bytearray()
    i = 0
    while i < len(text):
        if text[i] == "{":
            close = text.find("}", i + 1)
            stop = len(text) if close < 0 else close
            value = 0
            for ch in text[i + 1:stop]:
                if ch in "0123456789abcdefABCDEF":
                    value = value * 16 + int(ch, 16)
            out.append(value & 0xFF)
            i = len(text) if close < 0 else close + 1
        elif text[i:i + 2] in lookup:
            out.append(lookup[text[i:i + 2]])
            i += min(2, len(text) - i)
        elif text[i] in lookup:
            out.append(lookup[text[i]])
            i += 1
        else:
            p, brk = origin[i]
            return ("line break" if brk else text[i], p)
    return bytes(out) + b"\x00"


class Rom:
    def __init__(self, data, g):
        self.d, self.g = bytearray(data), g

    def word(self, at):
        return self.d[at] | self.d[at + 1] << 8

    def target(self, index):
        g = self.g
        return g["table"] if g.get("intro") else self.word(g["table"] + 2 * index) + g["add"]

    def length(self, at):
        end = self.g["end"] if self.g["start"] <= at < self.g["end"] else len(self.d)
        n = 0
        while at + n < end and self.d[at + n] != 0:
            n += 1
        return n + 1 if at + n < end else n

    def last(self):
        g, last = self.g, self.g["start"]
        for k in range(g["nreloc"]):
            t = self.word(g["reloc"] + 2 * k) + g["add"]
            if last < t < g["end"]:
                last = t
        return last

    def kab(self):
        g = self.g
        end = g["start"] if g.get("intro") else self.last()
        while end < g["end"] and self.d[end] != 0:
            end += 1
        return g["end"] - end - 1

    def shift(self, after, delta):
        g = self.g
        for k in range(g["nreloc"]):
            at = g["reloc"] + 2 * k
            t = self.word(at) + g["add"]
            if after < t < g["end"]:
                p = t + delta - g["add"]
                self.d[at:at + 2] = bytes([p & 0xFF, p >> 8])

    def store(self, index, data):
        g = self.g
        at = g["start"] if g.get("intro") else self.target(index)
        old = self.length(at)
        diff = len(data) - old
        if self.kab() - diff < 0:
            return {"refused": "space", "over": diff - self.kab()}
        end = g["end"]
        if g.get("intro"):
            self.d[at:at + old] = bytes(old)
        elif diff:
            tail = bytes(self.d[at + old:end - max(diff, 0)])
            self.d[at + len(data):at + len(data) + len(tail)] = tail
            if diff < 0:
                self.d[end + diff:end] = bytes(-diff)
            self.shift(at, diff)
        self.d[at:at + len(data)] = data
        return {}

    def delete(self, index):
        g = self.g
        a = self.target(index)
        if not (g["start"] <= a < g["end"]):
            return {"refused": "outside"}
        if a == self.last():
            return {"refused": "last"}
        n = self.length(a)
        self.shift(a, -n)
        end = g["end"]
        self.d[a:end - n] = self.d[a + n:end]
        self.d[end - n:end] = bytes(n)
        return {}

    def point(self, index, offset):
        at = self.g["table"] + 2 * index
        p = offset - self.g["add"]
        self.d[at:at + 2] = bytes([p & 0xFF, p >> 8])


def decode(data, table):
    return "".join(table.get(b) or "{%02X}" % b for b in data)


def text_of(rom, index, table):
    at = rom.target(index)
    n = rom.length(at)
    return decode(rom.d[at:at + n - (1 if rom.d[at + n - 1] == 0 else 0)], table)


def box_of(text):
    return text.replace("\\n", "\r\n").replace("\\2", "\r\n\r\n")


def result(rom, extra=None):
    g = rom.g
    out = {"block": {"offset": g["start"], "hex": bytes(rom.d[g["start"]:g["end"]]).hex().upper()},
           "kab": rom.kab()}
    if not g.get("intro"):
        a, b = g["reloc"], g["reloc"] + 2 * g["nreloc"]
        out["table"] = {"offset": a, "hex": bytes(rom.d[a:b]).hex().upper()}
    out.update(extra or {})
    return out


def cases(data, v):
    std, dte = tables()
    gs = groups(v)
    table = lambda group: dte if group in DTE_GROUPS else std
    out = []

    def edit(name, group, entry, box, session=None):
        rom = Rom(session.d if session else data, gs[group])
        enc = encode(box, table(group))
        case = {"name": name, "group": group, "entry": entry, "action": "type", "text": box}
        if isinstance(enc, tuple):
            case.update({"refused": "character", "character": enc[0], "position": enc[1]})
        else:
            r = rom.store(entry, enc)
            case.update(r)
        case.update(result(rom))
        if session is not None:
            session.d = rom.d
        return case

    base = Rom(data, gs[1])
    weapon = text_of(base, 3, std)
    out.append(edit("weapon grown", 1, 3, weapon + "ka"))
    enemy = text_of(Rom(data, gs[7]), 10, std)
    out.append(edit("enemy shrunk", 7, 10, enemy[:2]))
    attacks = Rom(data, gs[6])
    attack = text_of(attacks, 0, std)
    out.append(edit("attack grown by the free space", 6, 0, attack + "a" * attacks.kab()))
    out.append(edit("attack grown by one more", 6, 0, attack + "a" * (attacks.kab() + 1)))
    out.append(edit("a character without entry", 0, 2, "Ab~c"))
    out.append(edit("a typed blank", 0, 1, "Big key"))
    out.append(edit("line breaks in dialogue", 8, 4, "One\r\nTwo\r\n\r\nThree\r\n\r\n\r\nFour"))
    out.append(edit("an escape", 9, 2, "Hit{0A}{4}x"))

    # slot commands
    rom = Rom(data, gs[9])
    case = {"name": "delete slot", "group": 9, "entry": 5, "action": "deleteslot"}
    case.update(rom.delete(5))
    case.update(result(rom))
    out.append(case)
    rom = Rom(data, gs[9])
    last = max(range(v["BATTLEMESSAGE_COUNT"]), key=lambda k: rom.target(k) if rom.target(k) < gs[9]["end"] else -1)
    case = {"name": "delete the last slot", "group": 9, "entry": last, "action": "deleteslot"}
    case.update(rom.delete(last))
    case.update(result(rom))
    out.append(case)
    rom = Rom(data, gs[11])
    free = gs[11]["end"] - rom.kab()
    rom.point(2, free)
    out.append(dict({"name": "new slot", "group": 11, "entry": 2, "action": "newslot", "pointer": "%X" % free},
                    **result(rom)))
    rom = Rom(data, gs[12])
    to = rom.target(7)
    rom.point(4, to)
    out.append(dict({"name": "change pointer", "group": 12, "entry": 4, "action": "changeptr", "pointer": "%X" % to},
                    **result(rom)))
    return out


def session(data, v):
    """One edit in every group, one after another in one editor session (the story's prologue page set to 3),
    and the bytes of every block and table afterwards."""
    std, dte = tables()
    gs = groups(v)
    d = bytearray(data)
    edits = []
    for group, g in enumerate(gs):
        rom = Rom(d, g)
        table = dte if group in DTE_GROUPS else std
        entry = 0 if g.get("intro") else min(1, g["count"] - 1)
        old = text_of(rom, entry, table)
        words = old.replace("\\n", " ").replace("\\2", " ").split(" ")
        box = " ".join(reversed(words))[: max(1, len(old) - 1)]
        if group in (8, 11, 12, 13):
            box = box + "\r\nNew line"
        enc = encode(box, table)
        assert not isinstance(enc, tuple), (group, box)
        assert not rom.store(entry, enc), group
        d = rom.d
        edits.append({"group": group, "entry": entry, "text": box})
    d[v["PROLOGUELASTPAGE_OFFSET"]] = 3
    regions = []
    for g in gs:
        regions.append({"offset": g["start"], "hex": bytes(d[g["start"]:g["end"]]).hex().upper()})
        if not g.get("intro"):
            a, b = g["reloc"], g["reloc"] + 2 * g["nreloc"]
            regions.append({"offset": a, "hex": bytes(d[a:b]).hex().upper()})
    regions.append({"offset": v["PROLOGUELASTPAGE_OFFSET"], "hex": "03"})
    return {"edits": edits, "regions": regions}


def listing(data, v):
    """Per group the texts the editor lists, decoded with the group's default table."""
    std, dte = tables()
    out = []
    for group, g in enumerate(groups(v)):
        rom = Rom(data, g)
        table = dte if group in DTE_GROUPS else std
        out.append([text_of(rom, k, table) for k in range(g["count"])])
    return out
