"""The standard maps: 64 by 64 cells each, one run-length stream per map behind a table of 16-bit pointers, the maps
one after the other in a shared map area.

The generator's own writer and reader of the format, independent of the program's:
  - a byte 00..7F is one cell of that tile; a byte 80..FE and a count are a run (count 0 = 256 cells); a byte FF
    ends the map's data;
  - the writer covers exactly 4,096 cells, then writes FF; it puts tile 7F only as single bytes (its run code would
    be FF), writes a run of 255 as a literal and a run of 254 (a count FF would end the data), a run of 256 with the
    count 0, and lets runs go on across row ends;
  - the game reads a map from one 16 KB bank, so no map's data may cross a bank start (0x10 + k x 0x4000): the
    writer leaves the bytes before such a start free and puts the map behind it.
Every generated map holds a 255-run, a 256-run, single 7F cells and a run across row ends."""

SIDE = 64
CELLS = SIDE * SIDE
BANK_BASE, BANK_SIZE = 0x10, 0x4000


def runs(cells):
    i = 0
    while i < len(cells):
        j = i
        while j < len(cells) and cells[j] == cells[i] and j - i < 256:
            j += 1
        yield cells[i], j - i
        i = j


def encode(cells):
    """The writer's form of a map of 4,096 cells, end byte included."""
    assert len(cells) == CELLS
    out = bytearray()
    for tile, n in runs(cells):
        assert 0 <= tile <= 0x7F, tile
        if tile == 0x7F:
            out += bytes([0x7F]) * n
        elif n == 1:
            out.append(tile)
        elif n == 255:
            out += bytes([tile, 0x80 | tile, 0xFE])
        else:
            out += bytes([0x80 | tile, n & 0xFF])
    return bytes(out) + b"\xff"


def crosses(offset, length):
    """True when the bytes [offset, offset + length) lie in two banks."""
    return (offset - BANK_BASE) // BANK_SIZE != (offset + length - 1 - BANK_BASE) // BANK_SIZE


def design(rng, cells):
    """Puts the forms into a map: returns {form: [first cell]}."""
    def other(*avoid):
        while True:
            t = rng.randrange(0x7F)
            if t not in avoid:
                return t

    def run(first, n):
        t = other(cells[first - 1] if first else -1, cells[first + n] if first + n < CELLS else -1)
        cells[first:first + n] = [t] * n
        # the neighbours must not join the run
        if first and cells[first - 1] == t:
            cells[first - 1] = other(t)
        if first + n < CELLS and cells[first + n] == t:
            cells[first + n] = other(t)

    run(0, 255)
    cells[255] = other(cells[0], cells[256])
    run(1000, 256)
    for c in (2000, 2001, 2002, 2070):
        cells[c] = 0x7F
    run(3000, 100)  # rows 46 and 47
    return {"run255": [0], "run256": [1000], "literal7f": [2000, 2070], "acrossRows": [3000]}


def build(maps, start, end, ptradd):
    """(pointer table bytes, area bytes up to end, placed maps) of the streams, each inside one bank."""
    ptrs, body, placed, gaps = bytearray(), bytearray(), [], []
    for m, data in enumerate(maps):
        off = start + len(body)
        if crosses(off, len(data)):
            bank_start = BANK_BASE + ((off + len(data) - 1 - BANK_BASE) // BANK_SIZE) * BANK_SIZE
            gaps.append({"offset": off, "size": bank_start - off})
            body += bytes(bank_start - off)
            off = bank_start
        assert not crosses(off, len(data))
        stored = off - ptradd
        assert 0 <= stored <= 0xFFFF
        ptrs += bytes([stored & 0xFF, stored >> 8])
        body += data
        placed.append({"index": m, "offset": off, "size": len(data)})
    assert start + len(body) <= end, "the standard maps do not fit in the map area"
    return bytes(ptrs), bytes(body) + bytes(end - start - len(body)), placed, gaps


def decode(rom, table, ptradd, start, end, count):
    """The generator's reading of every standard map: per map its pointer, offset, stored size (through the first FF,
    no further than the area's end), the bytes read, the grid (cells not reached are 0) and what breaks the rules."""
    maps, reports = [], []

    def report(m, kind, offset, text):
        reports.append({"map": m, "kind": kind, "offset": offset, "text": text})

    for m in range(count):
        stored = rom[table + 2 * m] | rom[table + 2 * m + 1] << 8
        p0 = stored + ptradd
        info = {"map": m, "pointer": stored, "offset": p0, "size": 0, "length": 0}
        cells = [0] * CELLS
        if not start <= p0 < end:
            report(m, "pointer", p0, "the pointer leads outside the map area")
        else:
            q = p0
            while q < end and rom[q] != 0xFF:
                q += 1
            info["size"] = (q + 1 if q < end else end) - p0
            p, c = p0, 0
            while c < CELLS:
                if p >= end:
                    report(m, "open", p, "the data reach the end of the map area unended")
                    break
                b = rom[p]
                if b == 0xFF:
                    report(m, "endFF", p, "the data end after %d cells" % c)
                    break
                if b < 0x80:
                    cells[c] = b
                    c += 1
                    p += 1
                    continue
                if p + 1 >= end:
                    report(m, "open", p, "a run code without its count at the end of the map area")
                    break
                n = rom[p + 1]
                if n == 0xFF:
                    cells[c] = b - 0x80
                    c += 1
                    p += 2
                    if c < CELLS:
                        report(m, "countFF", p - 2, "a run with the count FF ends the data after %d cells" % c)
                    break
                n = n or 256
                if c + n > CELLS:
                    report(m, "past", p, "a run of %d cells past the map's last cell" % n)
                    break
                cells[c:c + n] = [b - 0x80] * n
                c += n
                p += 2
            else:
                if p < end and rom[p] == 0xFF:
                    p += 1
                else:
                    report(m, "noend", p, "no end byte after the 4,096th cell")
            info["length"] = p - p0
            if not any(r["map"] == m for r in reports):
                if bytes(rom[p0:p]) != encode(cells):
                    report(m, "form", p0, "not the writer's form of its cells")
                # the game reads the cells' bytes from one bank; the end byte it does not read
                if crosses(p0, p - 1 - p0):
                    report(m, "bank", p0, "the data cross the bank start at 0x%X" %
                           (BANK_BASE + ((p - 2 - BANK_BASE) // BANK_SIZE) * BANK_SIZE))
        info["grid"] = bytes(cells).hex().upper()
        if maps and start <= p0 < end and maps[-1]["size"] and p0 < maps[-1]["offset"] + maps[-1]["size"]:
            report(m, "order", p0, "the data do not lie behind map %d's" % (m - 1))
        maps.append(info)
    free = (end - start) - sum(i["size"] for i in maps)
    return {"maps": maps, "reports": reports, "kab": free}
