"""The battle editor's edit cases and the bytes they leave, worked out by the generator's own model of the editor
(load a battle into its controls, the user's actions, store on leaving it and on Done). Tab-separated lines:
  C  name  battle           a case, shown first
  P  offset  value          a byte put into the image before the editor starts
  A  action  slot  text     one action: type N, pic S P, pal S C, min S TEXT, max S TEXT, enemy S ROW, pattern ROW,
                            surprise TEXT, norun, form N, battle N ("-" for an unused field)
  D  offset  before  after  a byte of the image the save changes (every other byte stays)
Rules modelled: a combo without a row for its byte keeps the byte; quantities above 15 store 15; the surprise rate
skips non-digits and stores at most 255; bits 3-1 of byte 13 stay; formation 2 stores only bytes 14 and 15 and shows
slots 3 and 4 empty."""

from .overworld import read_values


def reverse(b):
    return int("{:08b}".format(b & 0xFF)[::-1], 2)


def digits(text, limit):
    d = "".join(c for c in text if c.isdigit())
    return min(int(d), limit) if d else 0


class Editor:
    def __init__(self, image, v):
        self.image, self.v = image, v
        self.battle, self.formation = -1, 0

    def rec(self, i):
        return self.v["BATTLE_OFFSET"] + i * self.v["BATTLE_BYTES"]

    def load(self):
        r = self.image[self.rec(self.battle):self.rec(self.battle) + 16]
        f = self.formation
        self.type, self.pattern = r[0] >> 4, r[0] & 15
        self.pattern_row = self.pattern if self.pattern < self.v["BATTLEPATTERNTABLE_COUNT"] else -1
        e = reverse(r[1])
        self.pics = [(e >> 6) & 3, (e >> 4) & 3, (e >> 2) & 3, e & 3]
        self.enemies = [b if b < self.v["ENEMY_COUNT"] else -1 for b in r[2:6]]
        base = 6 if f == 0 else 14
        for s in range(4 if f == 0 else 2):
            self.qty[s] = [r[base + s] >> 4, r[base + s] & 15]
        self.pal = [r[10], r[11]]
        self.surprise = str(r[12])
        self.choice = [(r[13] >> (7 - s)) & 1 for s in range(4)]
        self.norun = r[13] & 1

    def store(self):
        if self.battle < 0:
            return
        p = self.rec(self.battle)
        img = self.image
        pattern = self.pattern_row if self.pattern_row >= 0 else img[p] & 15
        img[p] = ((self.type & 15) << 4) | pattern
        e = 0
        for pic in self.pics:
            e = e * 4 + pic
        img[p + 1] = reverse(e)
        for s in range(4):
            if self.enemies[s] >= 0:
                img[p + 2 + s] = self.enemies[s]
        base = 6 if self.formation == 0 else 14
        for s in range(4 if self.formation == 0 else 2):
            lo, hi = (min(max(x, 0), 15) for x in self.qty[s])
            img[p + base + s] = (lo << 4) | hi
        img[p + 10], img[p + 11] = self.pal
        img[p + 12] = digits(self.surprise, 255)
        c = 0
        for x in self.choice:
            c = c * 2 + x
        img[p + 13] = (c << 4) | (img[p + 13] & 0x0E) | self.norun

    def select(self, i):
        self.store()
        self.battle = i
        self.load()

    def act(self, action, a, b):
        if action == "type":
            if int(a) != self.type:
                self.type = int(a)
        elif action == "pic":
            self.pics[int(a)] = int(b)
        elif action == "pal":
            self.choice[int(a)] = int(b)
        elif action in ("min", "max"):
            self.qty[int(a)][0 if action == "min" else 1] = digits(b, 255)
        elif action == "enemy":
            self.enemies[int(a)] = int(b)
        elif action == "pattern":
            self.pattern_row = int(a)
        elif action == "surprise":
            self.surprise = b
        elif action == "norun":
            self.norun ^= 1
        elif action == "form":
            n = int(a)
            if n != self.formation:
                self.store()
                self.formation = n
                if n == 1:
                    self.qty[2] = [0, 0]
                    self.qty[3] = [0, 0]
                self.load()
        elif action == "battle":
            self.select(int(a))
        else:
            raise ValueError(action)


# name, battle, setup {record byte: value}, actions (action, slot or value, text)
CASES = [
    ("type Fiend with slot 1 on Pic 3", 2, {0: 0x05}, [("type", 3, "-"), ("pic", 0, 2)]),
    ("byte 1 0x02 kept, surprise 300 stores 255", 3, {1: 0x02}, [("surprise", "-", "300")]),
    ("surprise 1x2 stores 12", 4, {}, [("surprise", "-", "1x2")]),
    ("quantities above 15 store 15, an empty one 0", 5, {0: 0x21},
     [("min", 0, "3"), ("max", 0, "300"), ("min", 3, ""), ("max", 3, "7")]),
    ("formation 2 stores bytes 14 and 15, bytes 8 and 9 stay", 6, {0: 0x00},
     [("form", 1, "-"), ("max", 0, "4"), ("min", 1, "2"), ("form", 0, "-"), ("max", 2, "9")]),
    ("byte 13 0x8F: Can't Run off keeps bits 3-1", 7, {13: 0x8F}, [("norun", "-", "-")]),
    ("palette choices and pictures", 8, {0: 0x10, 13: 0x0A},
     [("pal", 1, 1), ("pal", 0, 1), ("pic", 3, 3), ("pic", 1, 1)]),
    ("enemies, pattern table; an enemy byte past the list stays", 9, {3: 0xF0},
     [("enemy", 0, 5), ("enemy", 2, 127), ("pattern", 9, "-")]),
    ("a type above 4 stays with other edits", 10, {0: 0x9A, 13: 0x00}, [("pal", 1, 1), ("surprise", "-", "17")]),
    ("two battles edited one after the other", 11, {},
     [("surprise", "-", "7"), ("battle", 12, "-"), ("type", 1, "-"), ("max", 1, "2")]),
    ("Chaos type", 13, {0: 0x23}, [("type", 4, "-")]),
]


def cases(image, v):
    out = []
    for name, battle, setup, actions in CASES:
        before = bytearray(image)
        rec = v["BATTLE_OFFSET"] + battle * v["BATTLE_BYTES"]
        places = {rec + k: b for k, b in setup.items()}
        for at, b in places.items():
            before[at] = b
        ed = Editor(bytearray(before), v)
        ed.qty = [[0, 0] for _ in range(4)]
        ed.select(battle)
        for action, a, b in actions:
            ed.act(action, a, b)
        ed.store()
        changed = [(i, before[i], ed.image[i]) for i in range(len(before)) if before[i] != ed.image[i]]
        out.append((name, battle, places, actions, changed))
    return out


def main_battle_edits(rom_path, values_path, out):
    v = read_values(values_path)
    with open(rom_path, "rb") as f:
        image = f.read()
    for name, battle, places, actions, changed in cases(image, v):
        out.write("C\t%s\t%d\n" % (name, battle))
        for at, b in sorted(places.items()):
            out.write("P\t%d\t%d\n" % (at, b))
        for action, a, b in actions:
            out.write("A\t%s\t%s\t%s\n" % (action, a, b))
        for at, b0, b1 in changed:
            out.write("D\t%d\t%d\t%d\n" % (at, b0, b1))
