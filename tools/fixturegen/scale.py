"""Growing the prototype for benchmarks: whole banks written out as annotated data rows.

With scale K, the first 2 x K banks of EXPANDED_ORDER lose their binary includes and filler slices; their bytes
become .BYTE rows, and every record of a named table in them becomes a label place of its own. The built ROM stays
the same; K = 5 gives about 1 MB of source and some 640 places.
"""

from . import image as img
from .block import Place

EXPANDED_ORDER = [0x0C, 0x0D, 0x0B, 0x0E, 0x0F, 0x00, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x0A, 0x09, 0x01]
ROW = 8          # bytes per data row
MAX_RECORDS = 256
MIN_BYTES = 4     # smaller records stay plain rows
MAX_PLACES = 40   # records of a table after these stay plain rows, so the place count stays in the hundreds


def expanded_banks(scale):
    return set(EXPANDED_ORDER[:2 * scale])


def record_starts(manifest, bank):
    """ROM offset -> (place name, size) for the records of named tables inside the bank."""
    start, end = img.bank_offset(bank), img.bank_offset(bank) + img.BANK_SIZE
    out = {}
    for region, rec in sorted(manifest["records"].items()):
        if ("bytes" not in rec or rec["bytes"] < MIN_BYTES or rec["count"] > MAX_RECORDS
                or not start <= rec["offset"] < end):
            continue
        for i in range(min(rec["count"], MAX_PLACES)):
            off = rec["offset"] + i * rec["bytes"]
            if off + rec["bytes"] <= end:
                out.setdefault(off, ("rec_%s_%03d" % (region, i), rec["bytes"]))
    return out


def data_lines(rom, bank, a, b, starts, file, places):
    """Source lines for the bytes [a, b): plain rows, and a label place per record that lies wholly inside."""
    lines = []
    pos = a

    def rows(lo, hi):
        for r in range(lo, hi, ROW):
            chunk = rom[r:min(hi, r + ROW)]
            lines.append("    .BYTE " + ", ".join("$%02X" % x for x in chunk))

    while pos < b:
        rec = starts.get(pos)
        if rec and pos + rec[1] <= b:
            name, size = rec
            p = Place("label", name, file)
            p.offset = pos
            for x in rom[pos:pos + size]:
                p.add_value(x, 1)
                p.rom.append(x)
            places.append(p)
            lines.append(name + ":")
            rows(pos, pos + size)
            lines.append("; |:endtable")
            pos += size
            continue
        nxt = min([o for o in starts if pos < o < b] + [b, pos + ROW])
        rows(pos, nxt)
        pos = nxt
    return lines
