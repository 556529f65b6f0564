"""The standard maps editor's write case worked out by hand: a set of edits made one after another in the editor on
one map, and the bytes the ROM image holds after its save (the same in both kinds of project). Its rules, ours here:
a painted map is written again in the writer's form where it lay, the bytes behind its old end byte move by the size
difference up to the area's end (freed bytes there become 0) and the later maps' pointers follow; a tile's two bytes
are written only when its Tile Data controls changed, then in the group's form; a chest's byte is its item + 1 and the
item's price a little-endian word; a sprite record is (id, x | 0x80 in room | 0x40 still, y); the weight table is
written in slot order only after a count was typed; a rate is its low byte; a palette byte where it was picked."""

from . import stdmaps as sm
from .image import changed_regions

SPECIAL_CODES = (2, 3, 6, 5, 14, 16, 19, 24, 26, 28, 30, 12, 20, 22)


def plain(p, flag):
    """True when property p shows no flag but the one asked for (and the Move it forces)."""
    if p == 0x0A or (p & 0x3F) in SPECIAL_CODES or (p & 0x3E) == 2:
        return False
    if flag == "teleport":
        return 0x80 <= p <= 0xBF and (p & 0x3E) != 8
    return p in (0x08, 0x09)


def case(rom, v, manifest):
    """{steps, regions}: the parameters of what the test does, and the bytes of each region written, afterwards."""
    placed = manifest["maps"]["standard"]
    gap_end = max((g["offset"] + g["size"] for g in manifest["maps"]["standard_gaps"]), default=v["MAP_START"])
    # the first map behind the bank's gap: it and the maps behind it move inside one bank
    m = next(p["index"] for p in placed if p["offset"] >= gap_end)
    data = bytearray(rom)
    steps = {"map": m}

    # the tileset: the first holding a plain teleport tile and a plain treasure tile
    def tile_of(t, flag):
        for i in range(128):
            p, q = rom[v["TILESET_TILEDATA"] + 256 * t + 2 * i], rom[v["TILESET_TILEDATA"] + 256 * t + 2 * i + 1]
            if plain(p, flag) and (flag != "teleport" or q < v["NNTELEPORT_COUNT"]):
                return i
        return -1
    t = next(t for t in range(8) if tile_of(t, "teleport") >= 0 and tile_of(t, "treasure") >= 0)
    steps["tileset"] = t
    data[v["MAPTILESET_ASSIGNMENT"] + m] = t
    # the teleport tile: its box clicked twice, written as 0x80 with its parameter (Move forced)
    teleport = tile_of(t, "teleport")
    steps["teleport_tile"] = teleport
    data[v["TILESET_TILEDATA"] + 256 * t + 2 * teleport] = 0x80
    # the treasure tile: chest 5 chosen, item 3 given it at the price 777
    treasure = tile_of(t, "treasure")
    at = v["TILESET_TILEDATA"] + 256 * t + 2 * treasure
    steps.update({"treasure_tile": treasure, "chest": 5, "item": 3, "price": 777})
    data[at + 1] = 5
    data[v["TREASURE_OFFSET"] + 5] = 3 + 1
    data[v["ITEMPRICE_OFFSET"] + 2 * 3:v["ITEMPRICE_OFFSET"] + 2 * 3 + 2] = (777).to_bytes(2, "little")
    # sprite slot 1: x typed as 2A, "Room" clicked
    rec = v["MAPSPRITE_OFFSET"] + 48 * m + 3
    steps.update({"sprite": 1, "sprite_x": 0x2A})
    data[rec + 1] = 0x2A | (0x80 ^ (rom[rec + 1] & 0x80)) | (rom[rec + 1] & 0x40)
    # battle 3 becomes battle 9 with its F-2 box clicked
    dom = v["BATTLEDOMAIN_OFFSET"] + 512 + 8 * m + 2
    steps.update({"battle_slot": 2, "battle": 9})
    data[dom] = 9 | (0x80 ^ (rom[dom] & 0x80))
    # every count typed as 8
    data[v["BATTLEPROBABILITY_OFFSET"]:v["BATTLEPROBABILITY_OFFSET"] + 64] = bytes(s for s in range(8) for _ in range(8))
    # the rate typed as 300
    data[v["MAPBATTLERATE_OFFSET"] + 1 + m] = 300 & 0xFF
    # "Standard" colour 5 picked as 0x21
    steps.update({"colour_column": 5, "colour": 0x21})
    data[v["MAPPALETTE_OFFSET"] + 48 * m + 5] = 0x21

    # the map: a pencil drag along row 2 from column 2 to 6 with tile 0x11, a rectangle (8, 8)-(12, 10) of 0x22
    p = next(p for p in placed if p["index"] == m)
    cells = bytearray(bytes.fromhex(p["cells"]))
    steps.update({"pencil_tile": 0x11, "pencil_y": 2, "pencil_x0": 2, "pencil_x1": 6,
                  "rect_tile": 0x22, "rect_x0": 8, "rect_y0": 8, "rect_x1": 12, "rect_y1": 10})
    for x in range(2, 7):
        cells[2 * 64 + x] = 0x11
    for y in range(8, 11):
        for x in range(8, 13):
            cells[y * 64 + x] = 0x22
    new = sm.encode(bytes(cells))
    start, end = p["offset"], v["MAP_END"]
    d = len(new) - p["size"]
    assert not sm.crosses(start, len(new))
    area = bytearray(data[start:end])
    area = new + area[p["size"]:]
    area = (area + bytes(max(0, -d)))[:end - start]
    assert not any(data[end - d:end]) if d > 0 else True
    data[start:end] = area
    for q in placed:
        if q["index"] > m:
            assert not sm.crosses(q["offset"] + d, q["size"])
            ptr = v["MAP_OFFSET"] + 2 * q["index"]
            stored = (data[ptr] | data[ptr + 1] << 8) + d
            data[ptr:ptr + 2] = bytes([stored & 0xFF, stored >> 8])
    steps["grid"] = bytes(cells).hex().upper()
    return {"steps": steps, "regions": changed_regions(rom, data)}
