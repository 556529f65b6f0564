"""The generator's own reading of where each battle and each enemy is used in a demo project, one tab-separated line
per use:
  B  battle  type  id  battle  slot  formation  chance  x  y
  E  enemy   type  id  battle  slot  formation  chance  x  y
each in the usage index's order (overworld domains, standard-map domains, spiked squares, sprites).
Arguments: the generator's folder (tools/fixturegen), the project's values file, its ROM image, its dialogue ini."""
import configparser
import sys

sys.path.insert(0, sys.argv[1])
import stdmaps  # noqa: E402

values_path, rom_path, dialogue_path = sys.argv[2:5]
ini = configparser.ConfigParser(interpolation=None, strict=False)
ini.optionxform = str
ini.read(values_path)
v = {}
for s in ini.sections():
    kind = ini[s].get("type", "")
    if kind.startswith("hex"):
        v[s] = int(ini[s]["value"], 16)
    elif ini[s].get("value", "").isdigit():
        v[s] = int(ini[s]["value"], 10)
rom = open(rom_path, "rb").read()
talk = configparser.ConfigParser(interpolation=None, strict=False)
talk.optionxform = str
talk.read(dialogue_path)

weights = [0] * 8
for i in range(64):
    s = rom[v["BATTLEPROBABILITY_OFFSET"] + i]
    if s < 8:
        weights[s] += 1

routines = {}
for section in talk.sections():
    if not section.lower().startswith("talk"):
        continue
    address = int(talk[section].get("bankaddr", "0x0") or "0", 16)
    if address in routines:
        continue
    elements, e = [], 0
    while talk[section].get("elem%d" % e, ""):
        name, offset, value, _ = talk[section]["elem%d" % e].split("|")
        if name == "battle" and 0 <= int(value) < v["TALKROUTINEDATA_BYTES"]:
            elements.append(("battle", int(value)))
        elif name == "hcbattle":
            elements.append(("hc", rom[address + int(offset, 16) + v["TALKROUTINEPTRTABLE_PTRADD"]]))
        e += 1
    routines[address] = elements

tiles = {}
for t in range(v["TILESET_COUNT"]):
    base = v["TILESET_TILEDATA"] + 256 * t
    tiles[t] = {k: rom[base + 2 * k + 1] for k in range(128) if rom[base + 2 * k] == 0x0A and rom[base + 2 * k + 1] < 0x80}
maps = stdmaps.decode(rom, v["MAP_OFFSET"], v["MAP_PTRADD"], v["MAP_START"], v["MAP_END"], v["MAP_COUNT"])["maps"]
squares = []
for m in range(v["MAP_COUNT"]):
    battle_tiles = tiles.get(rom[v["MAPTILESET_ASSIGNMENT"] + m], {})
    if not battle_tiles:
        continue
    cells = bytes.fromhex(maps[m]["grid"])
    for i, tile in enumerate(cells):
        if tile in battle_tiles:
            squares.append((m, i % 64, i // 64, battle_tiles[tile]))

uses = []  # (value, type, id, slot, chance, x, y)
dom = v["BATTLEDOMAIN_OFFSET"]
for i in range(64):
    for k in range(8):
        uses.append((rom[dom + 8 * i + k], 0, i, k, weights[k], i % 8, i // 8))
for m in range(v["MAP_COUNT"]):
    for k in range(8):
        uses.append((rom[dom + 0x200 + 8 * m + k], 1, m, k, weights[k], 0, 0))
for m, x, y, value in squares:
    uses.append((value, 2, m, -1, 0, x, y))
for b in range(v["SPRITE_COUNT"]):
    p = v["TALKROUTINEPTRTABLE_OFFSET"] + b * v["TALKROUTINEPTRTABLE_BYTES"]
    for kind, x in routines.get(rom[p] | rom[p + 1] << 8, []):
        value = rom[v["TALKROUTINEDATA_OFFSET"] + b * v["TALKROUTINEDATA_BYTES"] + x] if kind == "battle" else x
        uses.append((value, 3, b, -1, 0, 0, 0))



def line(tag, who, value, kind, ident, slot, chance, x, y):
    print("\t".join(str(n) for n in (tag, who, kind, ident, value & 0x7F, slot, 2 if value & 0x80 else 1, chance, x, y)))


for battle in range(128):
    for use in uses:
        if use[0] & 0x7F == battle:
            line("B", battle, *use)


def holds(value, enemy):
    record = v["BATTLE_OFFSET"] + (value & 0x7F) * v["BATTLE_BYTES"]
    pairs = ((2, 14), (3, 15)) if value & 0x80 else ((2, 6), (3, 7), (4, 8), (5, 9))
    return any(rom[record + e] == enemy and rom[record + q] & 0x0F for e, q in pairs)


for enemy in range(v["ENEMY_COUNT"]):
    for use in uses:
        if holds(use[0], enemy):
            line("E", enemy, *use)
