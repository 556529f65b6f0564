"""The overworld editor's write case worked out by hand: a set of edits made one after another in the editor and the
bytes the ROM image holds after its save (the same in both kinds of project). Its rules, ours here: a tile's record
is written only when one of its controls changed (then byte 1 is 0x00, 0x40, 0x41, 0x42 or 0x80 + teleport), the
backdrop byte only when the backdrop changed, the weight table (in slot order) only after a count was typed, the
party start as (x - 7, y - 7) never below 0, a rate as its low byte, and the map, once imported, in the writer's form
from the start of the row area (what lies behind the new rows stays)."""

from . import overworld as ow
from .image import changed_regions

# The map dump the editor imports: the generated grid with a block of tile 7F, a row of one tile and a changed cell.
def edited_grid(cells):
    grid = bytearray(cells)
    for y in range(5, 10):
        for x in range(10, 41):
            grid[y * 256 + x] = 0x7F
    grid[200 * 256:201 * 256] = bytes([0x33]) * 256
    grid[255 * 256 + 255] = 0x01
    return bytes(grid)


def case(rom, v, manifest, leave_out=()):
    """{steps, regions}: what the test does, and the bytes of each region written, afterwards; the steps named in
    leave_out are not made."""
    tiles = manifest["maps"]["overworld"]["tiles"]
    data = bytearray(rom)
    steps = []

    def record(tile):
        return v["OVERWORLD_TILEDATA"] + 2 * tile

    # the river tile (byte 1 0x43) gets "Fight": byte 1 0x40; its backdrop byte 0x1F is not touched
    steps.append({"do": "fight", "tile": tiles["river"]})
    data[record(tiles["river"]) + 1] = 0x40
    # the raise-airship tile gets "Caravan": bits 7-6 become 10
    steps.append({"do": "caravan", "tile": tiles["raise"]})
    at = record(tiles["raise"])
    data[at] = 0x80 | (data[at] & 0x3F)
    # the no-fight tile (byte 1 0x3F) gets backdrop 3; its record stays
    steps.append({"do": "backdrop", "tile": tiles["nofight"], "backdrop": 3})
    data[v["BATTLEBACKDROPASSIGNMENT_OFFSET"] + tiles["nofight"]] = 3
    # domain (1, 0): slot 2 gets formation 5 and its F-2 box is clicked
    base = v["BATTLEDOMAIN_OFFSET"] + 0 * 64 + 1 * 8
    f2 = data[base + 1] & 0x80
    steps.append({"do": "domain", "dx": 1, "dy": 0, "slot": 1, "formation": 5})
    data[base + 1] = 5 | (0x80 ^ f2)
    # every weight count typed as 10: slots 0..5 ten each, slot 6 four
    if "weights" not in leave_out:
        steps.append({"do": "weights", "counts": [10] * 8})
        table = []
        for slot, n in enumerate([10] * 8):
            table += [slot] * n
        table = (table + [0] * 64)[:64]
        data[v["BATTLEPROBABILITY_OFFSET"]:v["BATTLEPROBABILITY_OFFSET"] + 64] = bytes(table)
    # land rate typed as 300: the low byte
    steps.append({"do": "landrate", "text": "300"})
    data[v["OWBATTLERATE_LAND_OFFSET"]] = 300 & 0xFF
    # the party start's x typed as 3: stored 0; the ship's y typed as 4A
    steps.append({"do": "coord", "entry": 0, "axis": "x", "text": "3"})
    data[v["COORD_STARTING_OFFSET"]] = 0
    steps.append({"do": "coord", "entry": 1, "axis": "y", "text": "4A"})
    data[v["COORD_SHIP_OFFSET"] + 1] = 0x4A
    # the dump imported: the whole map written again in the writer's form
    grid = edited_grid(bytes.fromhex(manifest["maps"]["overworld"]["cells"]))
    steps.append({"do": "import"})
    ptrs, body = ow.encode_map(grid, v["OVERWORLDMAP_START"], v["OVERWORLDMAP_PTRADD"])
    data[v["OVERWORLDMAP_OFFSET"]:v["OVERWORLDMAP_OFFSET"] + 512] = ptrs
    data[v["OVERWORLDMAP_START"]:v["OVERWORLDMAP_START"] + len(body)] = body
    free = v["OVERWORLDMAP_END"] - v["OVERWORLDMAP_START"] - len(body)
    regions = changed_regions(rom, data)
    return {"steps": steps, "regions": regions, "kab": free, "grid": grid.hex().upper()}
