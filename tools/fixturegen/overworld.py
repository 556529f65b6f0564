"""The overworld: 256 rows of 256 cells, each row a run-length stream behind a table of 256 row pointers.

The generator's own writer and reader of the format, independent of the program's:
  - a byte 00..7F is one cell of that tile; a byte 80..FE and a count 00..FE are a run (count 0 = 256 cells);
  - a count FF, or the byte FF, ends the row; the cells not yet produced are tile 0;
  - the writer puts tile 7F only as single bytes (its run code would be FF), writes a run of 255 as 254 and a
    literal (the count FF ends a row), writes each run whole (runs stop at the row's end) and shares the encoding of
    the first identical earlier row.
The generated map holds every form: one-tile rows (count 0), 255-runs, runs of 7F as literals, rows ended early by
FF and by a count FF (forms the program's writer does not make), and shared rows."""

import json

SIDE = 256


def runs(cells):
    i = 0
    while i < len(cells):
        j = i
        while j < len(cells) and cells[j] == cells[i]:
            j += 1
        yield cells[i], j - i
        i = j


def encode_row(cells):
    """The writer's form of one row of 256 cells, end byte included."""
    assert len(cells) == SIDE
    return encode_cells(cells) + b"\xff"


def encode_cells(cells):
    """The codes of the cells, without the end byte."""
    out = bytearray()
    for tile, n in runs(cells):
        assert 0 <= tile <= 0x7F, tile
        if tile == 0x7F:
            out += bytes([0x7F]) * n
        elif n == 1:
            out.append(tile)
        elif n == 255:
            out += bytes([0x80 | tile, 0xFE, tile])
        else:
            out += bytes([0x80 | tile, n & 0xFF])
    return bytes(out)


def encode_map(cells, start, ptradd):
    """(pointer table bytes, row bytes) of the whole map in the writer's form."""
    ptrs, body, first = bytearray(), bytearray(), {}
    for y in range(SIDE):
        row = bytes(cells[y * SIDE:(y + 1) * SIDE])
        if row not in first:
            first[row] = start + len(body)
            body += encode_row(row)
        stored = first[row] - ptradd
        ptrs += bytes([stored & 0xFF, (stored >> 8) & 0xFF])
    return bytes(ptrs), bytes(body)


def designed_rows(cells, rng):
    """Puts the rows of each form into the map; returns {form: rows} and the streams of the rows that the writer
    would encode otherwise."""
    row = lambda y: cells[y * SIDE:(y + 1) * SIDE]

    def put(y, values):
        cells[y * SIDE:(y + 1) * SIDE] = values

    streams = {}
    # one tile all along: count 0
    put(3, [0x11] * SIDE)
    # a run of exactly 255 and one more cell
    put(20, [0x23] * 255 + [0x05])
    # runs of tile 7F, written as literals
    r = row(30)
    r[40:100] = [0x7F] * 60
    r[200:202] = [0x7F] * 2
    put(30, r)
    # ended early by the end byte: the rest of the row reads as tile 0
    head = [rng.randrange(1, 0x7F) for _ in range(30)]
    put(40, head + [0] * (SIDE - 30))
    streams[40] = encode_cells(head) + b"\xff"
    # ended by a run code with the count FF
    head = [0x0C] * 6 + [0x0D] * 14
    put(50, head + [0] * (SIDE - 20))
    streams[50] = bytes([0x8C, 6, 0x8D, 14, 0x8E, 0xFF])
    # shared rows: 61..63 repeat 60, 90 repeats 12
    for y in (61, 62, 63):
        put(y, row(60))
    put(90, row(12))
    forms = {"count0": [3], "run255": [20], "literal7f": [30], "endFF": [40], "countFF": [50],
             "shared": [[61, 60], [62, 60], [63, 60], [90, 12]]}
    return forms, streams


def build(cells, start, end, ptradd, streams):
    """Pointer table and rows: the writer's form, except rows with a stream of their own; identical rows share."""
    ptrs, body, first = bytearray(), bytearray(), {}
    for y in range(SIDE):
        row = bytes(cells[y * SIDE:(y + 1) * SIDE])
        if row not in first:
            first[row] = start + len(body)
            body += streams.get(y, encode_row(row))
        stored = first[row] - ptradd
        assert 0 <= stored <= 0xFFFF
        ptrs += bytes([stored & 0xFF, stored >> 8])
    assert start + len(body) <= end, "overworld rows need %d bytes" % len(body)
    return bytes(ptrs), bytes(body)


# -- the reader: any image, reported, never repaired ---------------------------------------------------------------

def decode(rom, table, ptradd, start, end):
    """{grid, rows, reports}: the grid as the game reads it; per row its pointer, offset, length (bytes up to and
    including the one that ends it), the first earlier row with the same pointer and the first earlier row with the
    same cells; reports of corrupt streams and of breaks of the writer's rules."""
    grid = bytearray(SIDE * SIDE)
    rows, reports = [], []

    def report(y, kind, offset, text):
        reports.append({"row": y, "kind": kind, "offset": offset, "text": text})

    by_pointer, by_cells = {}, {}
    for y in range(SIDE):
        stored = rom[table + 2 * y] | (rom[table + 2 * y + 1] << 8)
        p0 = stored + ptradd
        info = {"row": y, "pointer": stored, "offset": p0, "length": 0, "shared": by_pointer.get(stored, -1)}
        by_pointer.setdefault(stored, y)
        cells = [0] * SIDE
        if not start <= p0 < end:
            report(y, "pointer", p0, "the row pointer leads outside the map area")
        else:
            p, x = p0, 0
            while x < SIDE:
                if p >= end:
                    report(y, "open", p, "the row is still open at the end of the map area")
                    break
                b = rom[p]
                if b < 0x80:
                    cells[x] = b
                    x += 1
                    p += 1
                    continue
                if b == 0xFF:
                    report(y, "endFF", p, "the row ends early at cell %d" % x)
                    p += 1
                    break
                if p + 1 >= end:
                    report(y, "open", p, "a run code without its count at the end of the map area")
                    break
                n = rom[p + 1]
                if n == 0xFF:
                    report(y, "countFF", p, "a run with the count FF ends the row at cell %d" % x)
                    p += 2
                    break
                n = n or 256
                if x + n > SIDE:
                    report(y, "past", p, "a run of %d cells past the row's end" % n)
                    break
                cells[x:x + n] = [b - 0x80] * n
                x += n
                p += 2
            else:
                if p < end and rom[p] == 0xFF:
                    p += 1
                else:
                    report(y, "noend", p, "no end byte after the 256th cell")
            info["length"] = p - p0
            if not any(r["row"] == y for r in reports) and bytes(rom[p0:p]) != encode_row(cells):
                report(y, "form", p0, "not the writer's form of its cells")
        key = bytes(cells)
        info["identical"] = by_cells.get(key, -1)
        first = by_cells.setdefault(key, y)
        if first != y and stored != rows[first]["pointer"]:
            report(y, "sharing", p0, "not shared with row %d, the first with the same cells" % first)
        grid[y * SIDE:(y + 1) * SIDE] = bytes(cells)
        rows.append(info)
    return {"grid": bytes(grid).hex().upper(), "rows": rows, "reports": reports}


def read_values(path):
    """name -> integer of every value of a values file whose text is a number."""
    from .values import number
    values, section = {}, None
    with open(path, "rb") as f:
        for raw in f.read().decode("latin-1").splitlines():
            line = raw.strip()
            if line.startswith("[") and line.endswith("]"):
                section = line[1:-1]
            elif section and line.lower().startswith("value="):
                n = number(line[6:])
                if n is not None and section not in values:
                    values[section] = n
    return values


def decode_files(rom_path, values_path):
    """The overworld's reading (grid, rows, reports) and, under "standard", the standard maps' (stdmaps.py), each
    when the values file places it."""
    from . import stdmaps
    v = read_values(values_path)
    with open(rom_path, "rb") as f:
        rom = f.read()
    out = {}
    if "OVERWORLDMAP_OFFSET" in v:
        out = decode(rom, v["OVERWORLDMAP_OFFSET"], v["OVERWORLDMAP_PTRADD"], v["OVERWORLDMAP_START"],
                     v["OVERWORLDMAP_END"])
    if "MAP_OFFSET" in v:
        out["standard"] = stdmaps.decode(rom, v["MAP_OFFSET"], v["MAP_PTRADD"], v["MAP_START"], v["MAP_END"],
                                         v["MAP_COUNT"])
    return out


def main_maps(rom_path, values_path, out):
    out.write(json.dumps(decode_files(rom_path, values_path)))
    out.write("\n")
