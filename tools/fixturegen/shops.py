"""The shops in the game's form, and the generator's own decoder of any ROM's shops.

Seventy pointer entries (seven kinds of ten: Weapon, Armor, White, Black, Clinic, Inn, Item) at SHOP_OFFSET into
the data area [SHOP_START, SHOP_END): item shops hold lists of item bytes (treasure value + 1) ended by a 0, clinics
and inns a 2-byte price. The layout written here has lists of 0 to 5 items and one of 7, two shops sharing one
block, and free bytes (0xFF) at the end of the area."""

KINDS = ["Weapon", "Armor", "White", "Black", "Clinic", "Inn", "Item"]
SHOPS_PER_KIND = 10
SHOP_COUNT = 70
PRICE_KINDS = (4, 5)
SEVEN_ITEMS = (6, 0)   # the list longer than the editor's five rows
SHARED = ((6, 9), (6, 8))  # the first shares the second's block
FREE_AT_END = 12       # at least this many free bytes stay after the last block


def word(v):
    return bytes([v & 0xFF, (v >> 8) & 0xFF])


def layout(rng, v, treasure_count):
    """(pointer table bytes, area bytes) and the shops: [(kind, shop, target, items or None, price or None)]."""
    start, end, add = v["SHOP_START"], v["SHOP_END"], v["SHOP_PTRADD"]
    counts = {}
    for k in range(7):
        if k in PRICE_KINDS:
            continue
        for s in range(SHOPS_PER_KIND):
            counts[(k, s)] = 7 if (k, s) == SEVEN_ITEMS else rng.choice([0, 1, 2, 2, 3, 3, 4, 5])
    counts.pop(SHARED[0])
    budget = end - start - FREE_AT_END - 2 * 20
    while sum(n + 1 for n in counts.values()) > budget:
        longest = max((key for key in counts if key != SEVEN_ITEMS), key=lambda key: (counts[key], key))
        counts[longest] -= 1
    body = bytearray()
    placed = {}
    shops = []
    for k in range(7):
        for s in range(SHOPS_PER_KIND):
            if (k, s) == SHARED[0]:
                continue
            at = start + len(body)
            if k in PRICE_KINDS:
                price = rng.randrange(1, 400) * 5 if k == 4 else rng.randrange(1, 60) * 5
                body += word(price)
                placed[(k, s)] = (at, None, price)
            else:
                items = [rng.randrange(1, treasure_count + 1) for _ in range(counts[(k, s)])]
                body += bytes(items) + b"\x00"
                placed[(k, s)] = (at, items, None)
    placed[SHARED[0]] = placed[SHARED[1]]
    assert start + len(body) + FREE_AT_END <= end
    table = bytearray()
    for k in range(7):
        for s in range(SHOPS_PER_KIND):
            at, items, price = placed[(k, s)]
            table += word(at - add)
            shops.append((k, s, at, items, price))
    return bytes(table), bytes(body), shops


def _w(rom, at):
    return rom[at] | (rom[at + 1] << 8)


def kab(rom, v):
    """The free bytes after the block that starts last: targets from SHOP_START on count, the first entry of a
    shared last block decides whether it is a price (entries 80 to 119 bytes into the table), and a list's 0 is
    looked for only up to SHOP_END (none: no free byte)."""
    table, start, end, add = v["SHOP_OFFSET"], v["SHOP_START"], v["SHOP_END"], v["SHOP_PTRADD"]
    best_e, best_d = None, None
    for e in range(table, start, 2):
        d = _w(rom, e) + add
        if start <= d < end and (best_d is None or d > best_d):
            best_e, best_d = e, d
    if best_d is None:
        return end - start
    if 80 <= best_e - table <= 119:
        return max(0, end - best_d - 2)
    for z in range(best_d, end):
        if rom[z] == 0:
            return end - z - 1
    return 0


def decode(rom, v):
    """Every shop as the image holds it: kind, shop, entry, pointer, target and its whole item list or price
    (None where the data lies outside the image)."""
    out = []
    for k in range(7):
        for s in range(SHOPS_PER_KIND):
            e = v["SHOP_OFFSET"] + 20 * k + 2 * s
            p = _w(rom, e)
            t = p + v["SHOP_PTRADD"]
            shop = {"kind": k, "shop": s, "index": 10 * k + s, "entry": e, "pointer": p, "target": t}
            if k in PRICE_KINDS:
                shop["price"] = _w(rom, t) if t + 2 <= len(rom) else None
            else:
                items = []
                at = t
                while at < len(rom) and rom[at] != 0:
                    items.append(rom[at])
                    at += 1
                shop["items"] = items if at < len(rom) else None
            out.append(shop)
    return out


def decode_text(rom, v):
    """The decode as tab-separated lines: "S index kind shop entry pointer target price|items", items as hex
    bytes joined by commas ("-" for none), then "K kab" and "G gold"."""
    lines = []
    for shop in decode(rom, v):
        if shop["kind"] in PRICE_KINDS:
            what = "price", "-" if shop["price"] is None else str(shop["price"])
        else:
            what = "items", "-" if shop["items"] is None else ",".join("%02X" % b for b in shop["items"])
        lines.append("\t".join(["S", str(shop["index"]), str(shop["kind"]), str(shop["shop"]), str(shop["entry"]),
                                str(shop["pointer"]), str(shop["target"]), what[0], what[1]]))
    lines.append("K\t%d" % kab(rom, v))
    g = v["STARTINGGOLD_OFFSET"]
    lines.append("G\t%d" % (rom[g] | rom[g + 1] << 8 | rom[g + 2] << 16))
    return "\n".join(lines) + "\n"
