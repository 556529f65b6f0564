"""The generator's own drawing of the battle editor's formation preview: for the first battle of each type 0 to 4
and the first of a type above 4, the 144 x 96 preview of the record as loaded (formation 1, maximum view) as NES
colour bytes, "--" where nothing is drawn. One tab-separated line per battle: index, type, then the pixels row by
row as two hexadecimal digits each."""

from .overworld import read_values

WIDTH, HEIGHT = 144, 96
PICTURES = [(0x120, 4), (0x220, 4), (0x320, 6), (0x560, 6)]  # start in the table, tiles per side
BACKDROP = [0x0F, 0x0A, 0x1A, 0x2A]
BORDER = [0x0F, 0x00, 0x0F, 0x30]


def byte(rom, offset):
    return rom[offset] if 0 <= offset < len(rom) else 0


def tile_pixel(rom, tile, x, y):
    bit = 7 - x
    return ((byte(rom, tile + y) >> bit) & 1) + 2 * ((byte(rom, tile + y + 8) >> bit) & 1)


def reverse(b):
    return int("{:08b}".format(b)[::-1], 2)


def decode(rec):
    e = reverse(rec[1])
    return {
        "type": rec[0] >> 4, "table": rec[0] & 15,
        "pics": [(e >> 6) & 3, (e >> 4) & 3, (e >> 2) & 3, e & 3],
        "qty": [(rec[6 + s] >> 4, rec[6 + s] & 15) for s in range(4)],
        "pal": [rec[10], rec[11]],
        "choice": [(rec[13] >> (7 - s)) & 1 for s in range(4)],
    }


def palette(rom, v, p):
    return [byte(rom, v["BATTLEPALETTE_OFFSET"] + 4 * p + c) for c in range(4)]


def slot_picture(rom, v, b, s):
    start, n = PICTURES[b["pics"][s]]
    pal = palette(rom, v, b["pal"][b["choice"][s]])
    base = v["BATTLEPATTERNTABLE_OFFSET"] + 2048 * b["table"] + start
    pic = [[0] * (8 * n) for _ in range(8 * n)]
    for k in range(n * n):
        tile = base + 16 * k
        for y in range(8):
            for x in range(8):
                pic[(k // n) * 8 + y][(k % n) * 8 + x] = pal[tile_pixel(rom, tile, x, y)]
    return pic


def boss_picture(rom, v, b):
    chaos = b["type"] == 4
    cols, rows, off = (14, 12, 1) if chaos else (8, 8, 2)
    if chaos:
        draw, attrs = v["CHAOSDRAW_TABLE"], v["CHAOSPALETTE_TABLE"]
    else:
        k = [0, 2, 1, 3][b["pics"][0]]
        draw = v["FIENDDRAW_TABLE"] + k * v["FIENDDRAW_SHIFT"]
        attrs = v["FIENDPALETTE_TABLE"] + k * v["FIENDDRAW_SHIFT"]
    pals = [BACKDROP, palette(rom, v, b["pal"][0]), palette(rom, v, b["pal"][1]), BORDER]
    grid = [[0] * 8 for _ in range(8)]
    for i in range(16):
        a = byte(rom, attrs + i)
        r, c = (i // 4) * 2, (i % 4) * 2
        grid[r][c], grid[r][c + 1], grid[r + 1][c], grid[r + 1][c + 1] = a & 3, (a >> 2) & 3, (a >> 4) & 3, a >> 6
    pic = [[None] * (8 * cols) for _ in range(8 * rows)]
    table = v["BATTLEPATTERNTABLE_OFFSET"] + 2048 * b["table"]
    for y in range(rows):
        for x in range(cols):
            t = byte(rom, draw + y * cols + x)
            if t >= 128:
                continue
            pal = pals[grid[(y >> 1) + off][(x >> 1) + off]]
            for py in range(8):
                for px in range(8):
                    pic[y * 8 + py][x * 8 + px] = pal[tile_pixel(rom, table + 16 * t, px, py)]
    return pic


def placements(b):
    """(slot, x, y) in drawing order, by the battle type; maximum view."""
    out = []
    large = [p in (2, 3) for p in b["pics"]]

    def small(count):
        remaining, col, x = count, 0, 48 if count == 6 else 0
        for s in range(4):
            if remaining <= 0:
                break
            if large[s]:
                continue
            for _ in range(min(b["qty"][s][1], remaining)):
                if col == 3:
                    x, col = x + 32, 0
                out.append((s, x, [32, 64, 0][remaining % 3]))
                remaining -= 1
                col += 1

    def big(count):
        remaining, col, x, y = count, 0, 0, 0
        for s in range(4):
            if remaining <= 0:
                break
            if not large[s]:
                continue
            q = min(b["qty"][s][1], remaining)
            remaining -= q
            for _ in range(q):
                if col == 2:
                    x, y, col = x + 48, y - 96, 0
                out.append((s, x, y))
                y += 48
                col += 1

    t = b["type"]
    if t == 0:
        small(9)
    elif t == 1:
        big(4)
    elif t == 2:
        big(2)
        small(6)
    elif t == 3:
        out.append((0, 24, 16))
    elif t == 4:
        out.append((0, 0, 0))
    return out


def render(rom, v, rec):
    b = decode(rec)
    out = [[None] * WIDTH for _ in range(HEIGHT)]
    places = placements(b)
    if b["type"] in (3, 4):
        pics = [boss_picture(rom, v, b)]
    else:
        pics = [slot_picture(rom, v, b, s) for s in range(4)]
    for s, px, py in places:
        pic = pics[s]
        for y, row in enumerate(pic):
            for x, c in enumerate(row):
                if c is not None and 0 <= px + x < WIDTH and 0 <= py + y < HEIGHT:
                    out[py + y][px + x] = c
    return out


def main_preview(rom_path, values_path, out):
    v = read_values(values_path)
    with open(rom_path, "rb") as f:
        rom = f.read()
    chosen = {}
    for i in range(v["BATTLE_COUNT"]):
        off = v["BATTLE_OFFSET"] + i * v["BATTLE_BYTES"]
        rec = rom[off:off + 16]
        kind = min(rec[0] >> 4, 5)
        chosen.setdefault(kind, (i, rec))
    for kind in sorted(chosen):
        i, rec = chosen[kind]
        pixels = render(rom, v, rec)
        text = "".join("--" if c is None else "%02X" % c for row in pixels for c in row)
        out.write("%d\t%d\t%s\n" % (i, rec[0] >> 4, text))
