"""The ROM image of the fixture game: every region that the values name, filled with seeded data."""

import random

from . import enemies
from . import equipment
from . import magic
from . import image as img
from . import names
from . import overworld as ow
from . import stdmaps as sm
from . import texttable
from .values import numbers


def rng_for(seed, region):
    # A string seed is hashed the same way on every run, so each region's data is stable on its own.
    return random.Random("%s:%s" % (seed, region))


def word(v):
    return bytes([v & 0xFF, (v >> 8) & 0xFF])


class RomBuilder:
    def __init__(self, seed):
        self.seed = seed
        self.v = numbers()
        self.image = img.Image()
        self.manifest = {"seed": seed, "rom_size": img.ROM_SIZE, "records": {}, "texts": {}, "bytes": {},
                         "maps": {}, "regions": self.image.regions}

    def rng(self, region):
        return rng_for(self.seed, region)

    # -- building blocks -------------------------------------------------------------------------------------------

    def records(self, name, offset, count, size, make=None):
        """count records of size bytes; make(rng, index) gives one record, random bytes by default."""
        rng = self.rng(name)
        rows = []
        for i in range(count):
            rec = bytes(make(rng, i)) if make else bytes(rng.getrandbits(8) for _ in range(size))
            assert len(rec) == size, name
            rows.append(rec)
        self.image.put(offset, b"".join(rows), name)
        self.manifest["records"][name] = {"offset": offset, "count": count, "bytes": size,
                                          "data": [r.hex().upper() for r in rows]}
        return rows

    @staticmethod
    def draw_table(r, cells, wide):
        """A battle picture's arrangement: tiles 0-127, about one cell in twelve empty (0xFF), and
        cell wide holding a number from 128 up."""
        table = [0xFF if r.random() < 1 / 12 else r.randrange(128) for _ in range(cells)]
        table[wide] = 0x80 + r.randrange(0x7F)
        return bytes(table)

    def byte_at(self, name, offset, value, opcode=None):
        """One operand byte, optionally behind its instruction's opcode."""
        if opcode is not None:
            self.image.put(offset - 1, bytes([opcode]), name + "#op")
        self.image.put(offset, bytes([value]), name)
        self.manifest["bytes"][name] = {"offset": offset, "value": value}

    def text_group(self, name, table_offset, count, ptradd, start, end, texts, dte=False, first_index=0,
                   outside=None):
        """A pointer table of count entries at table_offset and the zero-terminated texts packed from start.

        outside: {index: (offset, encoded bytes)} entries whose text lies outside [start, end)."""
        outside = outside or {}
        ptrs = bytearray()
        pos = start
        entries = []
        body = bytearray()
        for i in range(count):
            if i in outside:
                off, data = outside[i]
            else:
                data = (texttable.encode_dte(texts[i]) if dte else texttable.encode(texts[i])) + b"\x00"
                off = pos
                body += data
                pos += len(data)
            ptr = off - ptradd
            assert 0 <= ptr <= 0xFFFF, (name, i)
            ptrs += word(ptr)
            entries.append({"index": first_index + i, "pointer_offset": table_offset + 2 * i, "pointer": ptr,
                            "offset": off, "text": texttable.decode(data[:-1], dte) if i not in outside
                            else texttable.decode(data.rstrip(b"\x00"), dte), "hex": data.hex().upper()})
        if pos > end:
            raise ValueError("%s: texts need %d bytes, the block has %d" % (name, pos - start, end - start))
        self.image.put(table_offset, bytes(ptrs), name + "#table")
        self.image.put(start, bytes(body), name)
        # The rest of the block is free space: zeros, as the editors leave it.
        if end > pos:
            self.image.put(pos, bytes(end - pos), name + "#free")
        self.manifest["texts"][name] = {"table": table_offset, "count": count, "ptradd": ptradd, "start": start,
                                        "end": end, "dte": dte, "entries": entries}

    # -- the game --------------------------------------------------------------------------------------------------

    def build(self):
        self.header()
        self.bank00()
        self.graphics()
        self.maps()
        self.overworld()
        self.texts()
        self.battle_data()
        self.bank0c()
        self.bank0d()
        self.bank0e()
        self.bank0f()
        self.patch_sites()
        return self

    def header(self):
        h = b"NES\x1a" + bytes([16, 0, 0x12, 0x00]) + bytes(8)
        self.image.put(0, h, "HEADER")

    def bank00(self):
        v = self.v
        self.records("OVERWORLD_TILEDATA", v["OVERWORLD_TILEDATA"], 128, 2, overworld_tile)
        self.records("OVERWORLDPATTERNTABLE_ASSIGNMENT", v["OVERWORLDPATTERNTABLE_ASSIGNMENT"], 4, 128)
        self.records("OVERWORLDPALETTE_ASSIGNMENT", v["OVERWORLDPALETTE_ASSIGNMENT"], 128, 1,
                     lambda r, i: [r.randrange(4)])
        self.records("OVERWORLDPALETTE", v["OVERWORLDPALETTE_OFFSET"], 32, 1, lambda r, i: [r.randrange(0x40)])
        self.records("MAPMANPALETTE", v["MAPMANPALETTE_OFFSET"], 12, 2, lambda r, i: [r.randrange(0x40)] * 2)
        self.records("TILESETPALETTE_ASSIGNMENT", v["TILESETPALETTE_ASSIGNMENT"], 8, 128,
                     lambda r, i: [r.randrange(256) for _ in range(128)])
        self.records("TILESET_TILEDATA", v["TILESET_TILEDATA"], 8, 256)
        past = {(t, q * 128 + i): n for t, i, q, n in TILESET_PATTERNS_PAST_TABLE}
        self.records("TILESETPATTERNTABLE_ASSIGNMENT", v["TILESETPATTERNTABLE_ASSIGNMENT"], 8, 512,
                     lambda r, t: [past.get((t, k), r.randrange(128)) for k in range(512)])
        self.manifest["tileset_patterns_past_table"] = [
            {"tileset": t, "tile": i, "quarter": q, "pattern": n,
             "offset": v["TILESETPATTERNTABLE_ASSIGNMENT"] + 512 * t + 128 * q + i}
            for t, i, q, n in TILESET_PATTERNS_PAST_TABLE]
        self.records("MAPPALETTE", v["MAPPALETTE_OFFSET"], 64, 48, lambda r, i: [r.randrange(0x40) for _ in range(48)])
        self.records("ONTELEPORT", v["ONTELEPORT_OFFSET"], 3, 32,
                     lambda r, i: [r.randrange(64 if i < 2 else 61) for _ in range(32)])
        self.records("NOTELEPORT", v["NOTELEPORT_OFFSET"], 2, 16, lambda r, i: [r.randrange(256) for _ in range(16)])
        self.image.put(v["NOTELEPORT_OFFSET"] + 32, bytes(16), "NOTELEPORT#map")
        self.records("MAPTILESET_ASSIGNMENT", v["MAPTILESET_ASSIGNMENT"], 64, 1, lambda r, i: [r.randrange(8)])
        self.records("NNTELEPORT", v["NNTELEPORT_OFFSET"], 3, 64,
                     lambda r, i: [r.randrange(64 if i < 2 else 61) for _ in range(64)])
        self.records("MAPSPRITE_PICASSIGNMENT", v["MAPSPRITE_PICASSIGNMENT"], 256, 1, lambda r, i: [r.randrange(30)])
        self.startup_page()
        self.records("CLASS", v["CLASS_OFFSET"], 12, 16,
                     lambda r, i: ([i] + [r.randrange(1, 36) for _ in range(10)] + [0] * 5) if i < 6 else [0] * 16)
        self.records("TREASURE", v["TREASURE_OFFSET"], 256, 1, lambda r, i: [r.randrange(0xB0)])
        self.records("BATTLEBACKDROPPALETTE", v["BATTLEBACKDROPPALETTE_OFFSET"], 16, 4,
                     lambda r, i: [r.randrange(0x40) for _ in range(4)])
        # tile 5's byte carries high bits the editor masks off (0x1F shows as backdrop 15)
        self.records("BATTLEBACKDROPASSIGNMENT", v["BATTLEBACKDROPASSIGNMENT_OFFSET"], 128, 1,
                     lambda r, i: [0x1F if i == OW_TILES["river"] else r.randrange(16)])
        self.records("MAPSPRITE", v["MAPSPRITE_OFFSET"], 64 * 16, 3,
                     lambda r, i: [r.randrange(0xD0), r.randrange(64), r.randrange(64)])

    def startup_page(self):
        """The first page of saved RAM copied at a new game: vehicles, coordinates, gold, items."""
        v = self.v
        base = 0x3010
        rng = self.rng("STARTUP")
        page = bytearray(rng.getrandbits(8) for _ in range(0x40))
        fields = {
            "SHIPVIS_OFFSET": 0, "AIRSHIPVIS_OFFSET": 0, "BRIDGEVIS_OFFSET": 1, "CANALVIS_OFFSET": 1,
            "HASCANOE_OFFSET": 0, "BRIDGESCENE_OFFSET": 0,
        }
        for name, val in fields.items():
            page[v[name] - base] = val
            self.manifest["bytes"][name] = {"offset": v[name], "value": val}
        for name in ("COORD_STARTING_OFFSET", "COORD_SHIP_OFFSET", "COORD_AIRSHIP_OFFSET", "COORD_BRIDGE_OFFSET",
                     "COORD_CANAL_OFFSET"):
            xy = [rng.randrange(256), rng.randrange(256)]
            page[v[name] - base:v[name] - base + 2] = bytes(xy)
            self.manifest["bytes"][name] = {"offset": v[name], "value": xy}
        gold = rng.randrange(100, 5000)
        page[v["STARTINGGOLD_OFFSET"] - base:v["STARTINGGOLD_OFFSET"] - base + 3] = gold.to_bytes(3, "little")
        self.manifest["bytes"]["STARTINGGOLD_OFFSET"] = {"offset": v["STARTINGGOLD_OFFSET"], "value": gold}
        items = [rng.randrange(2) for _ in range(17)]
        page[v["STARTINGITEMS_OFFSET"] - base:v["STARTINGITEMS_OFFSET"] - base + 17] = bytes(items)
        self.manifest["bytes"]["STARTINGITEMS_OFFSET"] = {"offset": v["STARTINGITEMS_OFFSET"], "value": items}
        cons = [rng.randrange(10) for _ in range(6)]
        page[v["STARTINGCONSUMABLES_OFFSET"] - base:v["STARTINGCONSUMABLES_OFFSET"] - base + 6] = bytes(cons)
        self.manifest["bytes"]["STARTINGCONSUMABLES_OFFSET"] = {"offset": v["STARTINGCONSUMABLES_OFFSET"],
                                                                "value": cons}
        self.image.put(base, bytes(page), "STARTUP")

    def graphics(self):
        v = self.v
        regions = [("OVERWORLDPATTERNTABLE", "OVERWORLDPATTERNTABLE_OFFSET", 256, 1),
                   ("MAPMANGRAPHIC", "MAPMANGRAPHIC_OFFSET", 12, 16),
                   ("MAPSPRITEPATTERNTABLE", "MAPSPRITEPATTERNTABLE_OFFSET", 30, 16),
                   ("TILESETPATTERNTABLE", "TILESETPATTERNTABLE_OFFSET", 8, 128),
                   ("BATTLEPATTERNTABLE", "BATTLEPATTERNTABLE_OFFSET", 16, 128),
                   ("CHARBATTLEPIC", "CHARBATTLEPIC_OFFSET", 12, 32),
                   ("WEAPONMAGICGRAPHIC", "WEAPONMAGICGRAPHIC_OFFSET", 28, 4)]
        self.manifest["known_tiles"] = [{"name": n, "hex": t.hex().upper(), "pixels": tile_pixels(t)}
                                        for n, t in KNOWN_TILES]
        self.manifest["graphics"] = {}
        for name, value, count, tiles_per_record in regions:
            # The known tiles first in the region, then seeded tiles.
            rng = self.rng(name)
            flat = b"".join(t for _, t in KNOWN_TILES)
            total = count * tiles_per_record * 16
            flat += bytes(rng.getrandbits(8) for _ in range(total - len(flat)))
            size = tiles_per_record * 16
            rows = [flat[i * size:(i + 1) * size] for i in range(count)]
            self.records(name, v[value], count, size, lambda r, i, rows=rows: rows[i])
            self.manifest["graphics"][name] = {
                "offset": v[value], "tiles": count * tiles_per_record,
                "pixels": [tile_pixels(flat[t * 16:t * 16 + 16]) for t in range(count * tiles_per_record)]}
        self.manifest["markers"] = {}
        for name, offset, art in MARKER_GRAPHICS:
            tiles = art_tiles(art)
            self.image.put(offset, tiles, "MARKER_" + name)
            self.manifest["markers"][name] = {"offset": offset, "tiles": 4, "hex": tiles.hex().upper(),
                                              "pixels": [tile_pixels(tiles[t * 16:t * 16 + 16]) for t in range(4)]}
        self.image.put(v["FINGERGRAPHIC_OFFSET"], finger_tiles(), "FINGERGRAPHIC")
        self.manifest["records"]["FINGERGRAPHIC"] = {"offset": v["FINGERGRAPHIC_OFFSET"], "count": 4, "bytes": 16,
                                                     "data": [finger_tiles()[i * 16:i * 16 + 16].hex().upper()
                                                              for i in range(4)]}

    def maps(self):
        """Standard maps in the game's form (stdmaps.py), each inside one bank, free bytes at the area's end."""
        v = self.v
        table, ptradd, start, end, count = v["MAP_OFFSET"], v["MAP_PTRADD"], v["MAP_START"], v["MAP_END"], v["MAP_COUNT"]
        cells_of, forms = [], []
        for m in range(count):
            rng = self.rng("MAP%d" % m)
            cells = rect_map(rng, 64, 64, tiles=0x7F, rects=10)
            forms.append(sm.design(rng, cells))
            cells_of.append(cells)
        ptrs, area, placed, gaps = sm.build([sm.encode(c) for c in cells_of], start, end, ptradd)
        ptrs += bytes(2 * (64 - count))
        self.image.put(table, ptrs, "MAP#table")
        self.image.put(start, area, "MAP")
        for p, cells, f in zip(placed, cells_of, forms):
            p["cells"] = bytes(cells).hex().upper()
            p["forms"] = f
        self.manifest["maps"]["standard"] = placed
        self.manifest["maps"]["standard_gaps"] = gaps
        self.manifest["maps"]["standard_kab"] = (end - start) - sum(p["size"] for p in placed)

    def overworld(self):
        """Every form of the row format at the real offsets (overworld.py), identical rows sharing one encoding."""
        v = self.v
        table, ptradd, start, end = (v["OVERWORLDMAP_OFFSET"], v["OVERWORLDMAP_PTRADD"], v["OVERWORLDMAP_START"],
                                     v["OVERWORLDMAP_END"])
        rng = self.rng("OVERWORLD")
        cells = rect_map(rng, 256, 256, tiles=0x7F, rects=300)
        forms, streams = ow.designed_rows(cells, rng)
        ptrs, body = ow.build(cells, start, end, ptradd, streams)
        self.image.put(table, ptrs, "OVERWORLDMAP#table")
        self.image.put(start, body, "OVERWORLDMAP")
        self.image.put(start + len(body), bytes(end - start - len(body)), "OVERWORLDMAP#free")
        self.manifest["maps"]["overworld"] = {"cells": bytes(cells).hex().upper(), "forms": forms,
                                              "size": len(body), "tiles": OW_TILES}

    def texts(self):
        v = self.v
        r = self.rng("BASICTEXT")
        basic = [""]
        basic += [names.name(r, 3, 5) for _ in range(27)]                       # items 1..0x1B
        basic += [names.name(r, 3, 5) for _ in range(40)]                       # weapons
        basic += [names.name(r, 3, 5) for _ in range(40)]                       # armor
        basic += ["%d G" % (r.randrange(1, 200) * 5) for _ in range(68)]         # gold items
        basic += [names.name(r, 4, 4).upper() for _ in range(64)]               # spells
        basic += [names.name(r, 3, 5) for _ in range(12)]                       # classes
        basic += ["HP ", "   ", "ST ", "PO "]
        assert len(basic) == 256
        self.text_group("BASICTEXT", v["BASICTEXT_OFFSET"] - 2, 256, v["BASICTEXT_PTRADD"], v["BASICTEXT_START"],
                        v["BASICTEXT_END"], basic)
        r = self.rng("ATTACKTEXT")
        self.text_group("ATTACKTEXT", v["ATTACKTEXT_OFFSET"], v["ATTACK_COUNT"], v["ATTACKTEXT_PTRADD"],
                        v["ATTACKTEXT_START"], v["ATTACKTEXT_END"], [names.name(r, 3, 6) for _ in range(26)])
        r = self.rng("ENEMYTEXT")
        self.text_group("ENEMYTEXT", v["ENEMYTEXT_OFFSET"], v["ENEMY_COUNT"], v["ENEMYTEXT_PTRADD"],
                        v["ENEMYTEXT_START"], v["ENEMYTEXT_END"], [names.name(r, 3, 5) for _ in range(128)])
        r = self.rng("BATTLEMESSAGETEXT")
        nothing = texttable.encode("Nothing happens") + b"\x00"
        self.image.put(v["NOTHINGHAPPENS_OFFSET"], nothing + bytes(4), "NOTHINGHAPPENS")
        count = v["BATTLEMESSAGE_COUNT"]
        self.text_group("BATTLEMESSAGETEXT", v["BATTLEMESSAGETEXT_OFFSET"], count, v["BATTLEMESSAGETEXT_PTRADD"],
                        v["BATTLEMESSAGETEXT_START"], v["BATTLEMESSAGETEXT_END"],
                        [names.fit_sentence(r, 9) for _ in range(count)],
                        outside={count - 1: (v["NOTHINGHAPPENS_OFFSET"], nothing)})
        r = self.rng("DIALOGUE")
        self.text_group("DIALOGUE", v["DIALOGUE_OFFSET"], v["DIALOGUE_COUNT"], v["DIALOGUE_PTRADD"],
                        v["DIALOGUE_START"], v["DIALOGUE_END"], [names.sentence(r, 3, 12) for _ in range(256)],
                        dte=True)
        r = self.rng("SHOPTEXT")
        self.text_group("SHOPTEXT", v["SHOPTEXTPTR_OFFSET"], v["SHOPTEXT_COUNT"], v["SHOPTEXT_PTRADD"],
                        v["SHOPTEXT_START"], v["SHOPTEXT_END"], [names.fit_sentence(r, 16) for _ in range(38)],
                        dte=True)
        r = self.rng("STATUSMENUTEXT")
        self.text_group("STATUSMENUTEXT", v["STATUSMENUTEXTPTR_OFFSET"], v["STATUSMENUTEXT_COUNT"],
                        v["STATUSMENUTEXT_PTRADD"], v["STATUSMENUTEXT_START"], v["STATUSMENUTEXT_END"],
                        [names.fit_sentence(r, 28) for _ in range(64)], dte=True)
        r = self.rng("STORYTEXT")
        self.text_group("STORYTEXT", v["STORYTEXTPTR_OFFSET"], v["STORYTEXT_COUNT"], v["STORYTEXT_PTRADD"],
                        v["STORYTEXT_START"], v["STORYTEXT_END"], [names.fit_sentence(r, 56) for _ in range(25)],
                        dte=True)
        self.byte_at("PROLOGUELASTPAGE_OFFSET", v["PROLOGUELASTPAGE_OFFSET"], 4)
        self.byte_at("EPILOGUELASTPAGE_OFFSET", v["EPILOGUELASTPAGE_OFFSET"], 0x19)
        r = self.rng("INTROTEXT")
        size = v["INTROTEXT_END"] - v["INTROTEXT_START"]
        intro = b""
        while len(intro) < size - 1:
            intro += texttable.encode_dte(names.sentence(r, 4, 9) + " ")
        intro = intro[:size - 1].replace(b"\x00", b"\xff") + b"\x00"
        self.image.put(v["INTROTEXT_START"], intro, "INTROTEXT")
        self.manifest["texts"]["INTROTEXT"] = {"offset": v["INTROTEXT_START"], "hex": intro.hex().upper()}

    def battle_data(self):
        v = self.v
        # a quarter of the slots hold a formation-2 value (bit 7)
        self.records("BATTLEDOMAIN", v["BATTLEDOMAIN_OFFSET"], 128, 8,
                     lambda r, i: [r.randrange(0x80) | (0x80 if r.random() < 0.25 else 0) for _ in range(8)])
        self.records("BATTLE", v["BATTLE_OFFSET"], v["BATTLE_COUNT"], v["BATTLE_BYTES"])
        self.records("MAPBATTLERATE", v["MAPBATTLERATE_OFFSET"], 64, 1, lambda r, i: [r.randrange(1, 25)])
        self.records("EXP", v["EXP_OFFSET"], 49, 3, lambda r, i: (40 * (i + 1) ** 3 + r.randrange(100)).to_bytes(3, "little"))
        self.records("LEVELUP", v["LEVELUP_OFFSET"], 6 * 49, 2, levelup_entry)
        # The fiends' and Chaos's draw tables hold tile numbers below 128, a few empty cells (0xFF)
        # and one cell from 128 up (listed as <name>_WIDECELL), which the editors treat as empty;
        # the attribute bytes after each draw table stay random.
        shift = v["FIENDDRAW_SHIFT"]
        self.records("FIENDTSA", v["FIENDDRAW_TABLE"], 4, shift,
                     lambda r, i: self.draw_table(r, 64, 9 + 7 * i) + bytes(r.getrandbits(8) for _ in range(shift - 64)))
        self.records("CHAOSTSA", v["CHAOSDRAW_TABLE"], 1, 192,
                     lambda r, i: self.draw_table(r, 168, 77) + bytes(r.getrandbits(8) for _ in range(192 - 168)))
        for k in range(4):
            self.manifest["bytes"]["FIENDTSA%d_WIDECELL" % (k + 1)] = {
                "offset": v["FIENDDRAW_TABLE"] + k * shift + 9 + 7 * k,
                "value": self.image.data[v["FIENDDRAW_TABLE"] + k * shift + 9 + 7 * k]}
        self.manifest["bytes"]["CHAOSTSA_WIDECELL"] = {"offset": v["CHAOSDRAW_TABLE"] + 77,
                                                       "value": self.image.data[v["CHAOSDRAW_TABLE"] + 77]}
        self.byte_at("HPMAX_OFFSET", v["HPMAX_OFFSET"], 1000 & 0xFF)
        self.image.put(v["HPMAX_OFFSET"] + 1, bytes([1000 >> 8]), "HPMAX_OFFSET")
        self.manifest["bytes"]["HPMAX_OFFSET"] = {"offset": v["HPMAX_OFFSET"], "value": 1000}
        self.records("HITPCTINCREASE", v["HITPCTINCREASE_OFFSET"], 12, 1, lambda r, i: [r.randrange(1, 6)])
        self.records("MAGDEFINCREASE", v["MAGDEFINCREASE_OFFSET"], 12, 1, lambda r, i: [r.randrange(1, 6)])

    def bank0c(self):
        v = self.v
        self.records("WEAPON", v["WEAPON_OFFSET"], v["WEAPON_COUNT"], v["WEAPON_BYTES"],
                     lambda r, i: equipment.weapon(r, v["WEAPON_BYTES"]))
        self.records("ARMOR", v["ARMOR_OFFSET"], v["ARMOR_COUNT"], v["ARMOR_BYTES"],
                     lambda r, i: equipment.armor(r, v["ARMOR_BYTES"]))
        self.records("MAGIC", v["MAGIC_OFFSET"], v["MAGIC_COUNT"] + v["POTION_COUNT"], v["MAGIC_BYTES"],
                     lambda r, i: magic.record(r, i) + [r.getrandbits(8) for _ in range(v["MAGIC_BYTES"] - 8)])
        self.records("ATTACK", v["ATTACK_OFFSET"], v["ATTACK_COUNT"], v["ATTACK_BYTES"],
                     lambda r, i: equipment.attack(r, v["ATTACK_BYTES"]))
        # entry 5's message lies one past the list of messages
        self.records("BATTLEMESSAGE", v["BATTLEMESSAGE_OFFSET"], 64 + 2 + 26, 1,
                     lambda r, i: [(lambda n: 79 if i == 5 else n)(r.randrange(79))])
        self.records("ENEMY", v["ENEMY_OFFSET"], v["ENEMY_COUNT"], v["ENEMY_BYTES"], lambda r, i: enemies.enemy(r, i, v))
        self.records("BATTLEPALETTE", v["BATTLEPALETTE_OFFSET"], 64, 4, lambda r, i: [r.randrange(0x40) for _ in range(4)])
        self.records("AI", v["AI_OFFSET"], v["AI_COUNT"], 16, lambda r, i: enemies.ai(r, i, v))
        self.records("CHARBATTLEPALETTE_ASSIGNMENT1", v["CHARBATTLEPALETTE_ASSIGNMENT1"], 12, 1,
                     lambda r, i: [r.randrange(4)])

    def bank0d(self):
        v = self.v
        r = self.rng("PRICES")
        prices = bytearray()
        for item in range(256):
            prices += word(r.randrange(1, 12000) * 5)
        base = v["ITEMPRICE_OFFSET"] - 2
        self.image.put(base, bytes(prices), "PRICE")
        self.manifest["records"]["PRICE"] = {"offset": base, "count": 256, "bytes": 2,
                                             "data": [prices[i * 2:i * 2 + 2].hex().upper() for i in range(256)]}

    def bank0e(self):
        v = self.v
        self.shops()
        # twelve class bits, as the game holds them (bit 11 - c set: class c may not equip)
        self.records("WEAPONPERMISSIONS", v["WEAPONPERMISSIONS_OFFSET"], 40, 2,
                     lambda r, i: word(r.getrandbits(12)))
        self.records("ARMORPERMISSIONS", v["ARMORPERMISSIONS_OFFSET"], 40, 2,
                     lambda r, i: word(r.getrandbits(12)))
        ptrs = b"".join(word(v["MAGICPERMISSIONS_OFFSET"] + 8 * c - 0x30010) for c in range(12))
        self.image.put(v["MAGICPERMISSIONS_OFFSET"] - 24, ptrs, "MAGICPERMISSIONS#table")
        self.records("MAGICPERMISSIONS", v["MAGICPERMISSIONS_OFFSET"], 12, 8)
        self.records("TALKROUTINEDATA", v["TALKROUTINEDATA_OFFSET"], v["SPRITE_COUNT"], v["TALKROUTINEDATA_BYTES"])
        self.records("PTYGEN", v["PTYGEN_OFFSET"], 4, 16, lambda r, i: [i] + [0] * 15)

    def shops(self):
        """The shops in the game's form (shops.py): the 140-byte pointer table, then the data area."""
        from . import shops
        v = self.v
        treasure = v["ITEM_COUNT"] + v["WEAPON_COUNT"] + v["ARMOR_COUNT"] + v["GOLDITEM_COUNT"] + v["MAGIC_COUNT"]
        table, body, placed = shops.layout(self.rng("SHOP"), v, treasure)
        self.image.put(v["SHOP_OFFSET"] - 2, word(0), "SHOP#unused")
        self.image.put(v["SHOP_OFFSET"], table, "SHOP#table")
        self.image.put(v["SHOP_START"], body, "SHOP")
        pad = v["SHOP_END"] - v["SHOP_START"] - len(body)
        self.image.put(v["SHOP_START"] + len(body), b"\xff" * pad, "SHOP#free")
        entries = []
        for k, s, at, items, price in placed:
            e = v["SHOP_OFFSET"] + 20 * k + 2 * s
            entry = {"kind": k, "shop": s, "index": 10 * k + s, "entry": e, "pointer": at - v["SHOP_PTRADD"],
                     "target": at}
            if items is None:
                entry["price"] = price
            else:
                entry["items"] = items
            entries.append(entry)
        self.manifest["shops"] = {"table": v["SHOP_OFFSET"], "start": v["SHOP_START"], "end": v["SHOP_END"],
                                  "treasure": treasure, "free": pad, "kab": pad, "entries": entries}

    def bank0f(self):
        v = self.v
        # slot 0 sixteen times, the rest spread over slots 1..7, not in slot order
        r = self.rng("BATTLEPROBABILITY#order")
        weights = [0] * 16 + [r.randrange(1, 8) for _ in range(48)]
        r.shuffle(weights)
        self.records("BATTLEPROBABILITY", v["BATTLEPROBABILITY_OFFSET"], 64, 1, lambda _, i: [weights[i]])
        self.records("CHARBATTLEPALETTE", v["CHARBATTLEPALETTE_OFFSET"], 16, 1, lambda r, i: [r.randrange(0x40)])
        self.records("CHARBATTLEPALETTE_ASSIGNMENT2", v["CHARBATTLEPALETTE_ASSIGNMENT2"], 12, 1,
                     lambda r, i: [r.randrange(4)])

    def patch_sites(self):
        """Single operands inside game code, each behind the opcode of its instruction."""
        v = self.v
        LDA, LDX, CMP, ADC, AND, ORA = 0xA9, 0xA2, 0xC9, 0x69, 0x29, 0x09
        self.byte_at("STARTINGMP_OFFSET", v["STARTINGMP_OFFSET"], 2, LDA)
        self.byte_at("HPRANGEMIN_OFFSET", v["HPRANGEMIN_OFFSET"], 20, LDA)
        self.byte_at("HPRANGEMAX_OFFSET", v["HPRANGEMAX_OFFSET"], 25, LDX)
        self.byte_at("OWBATTLERATE_LAND_OFFSET", v["OWBATTLERATE_LAND_OFFSET"], 10, LDA)
        self.byte_at("OWBATTLERATE_SEA_OFFSET", v["OWBATTLERATE_SEA_OFFSET"], 3, LDA)
        self.byte_at("NEWPARTYCLASSCOUNT_OFFSET", v["NEWPARTYCLASSCOUNT_OFFSET"], 6, CMP)
        self.byte_at("NEWPARTYCLASSINC_OFFSET", v["NEWPARTYCLASSINC_OFFSET"], 1, ADC)
        self.byte_at("MAGICMIN_OFFSET", v["MAGICMIN_OFFSET"], 3, CMP)
        self.byte_at("MAGICMAX_OFFSET", v["MAGICMAX_OFFSET"], 6, CMP)
        for cls, site in ((2, "STATS"), (2, "HITS"), (2, "UNADJ"), (2, "READJ")):
            self.byte_at("BBMACLASS1%s_OFFSET" % site, v["BBMACLASS1%s_OFFSET" % site], cls, CMP)
            self.byte_at("BBMACLASS2%s_OFFSET" % site, v["BBMACLASS2%s_OFFSET" % site], 8, CMP)
        # The two class blocks of the level-up code, with the MP cap operands inside.
        hold = bytes([0xAD, 0x8E, 0x68, 0xF0, 0x40, 0xC9, 0x01, 0xF0, 0x3C])
        self.image.put(v["HOLDMPCODE_OFFSET"], hold, "HOLDMPCODE")
        cap = bytes([0xAD, 0x8E, 0x68, 0xC9, 0x06, 0xF0, 0x08, 0xC9, 0x07, 0xF0, 0x04, 0xA9, 0x0A, 0xD0, 0x02, 0xA9, 0x05])
        self.image.put(v["CAPMPCODE_OFFSET"] - 3, cap, "CAPMPCODE")
        for name in ("HOLDMPCLASS1_OFFSET", "HOLDMPCLASSID2_OFFSET", "HOLDMPCLASS2_OFFSET"):
            off = v[name]
            self.manifest["bytes"][name] = {"offset": off, "value": self.image.data[off]}
        for name in ("CAPMPCLASSID1_OFFSET", "CAPMPCLASS1_OFFSET", "CAPMPCLASSID2_OFFSET", "CAPMPCLASS2_OFFSET",
                     "MPCAP_OFFSET", "CAPMPLIMIT_OFFSET"):
            off = v[name]
            self.manifest["bytes"][name] = {"offset": off, "value": self.image.data[off]}
        # Out-of-battle magic: a chain of CMP #spell / BNE / JMP, 7 bytes apart.
        r = self.rng("OOBMAGIC")
        spells = r.sample(range(v["MG_START"], v["MG_START"] + 64), 13)
        chain_names = ["MG_CURE", "MG_CUR2", "MG_CUR3", "MG_CUR4", "MG_HEAL", "MG_HEL3", "MG_HEL2", "MG_PURE",
                       "MG_LIFE", "MG_LIF2", "MG_WARP", "MG_SOFT", "MG_EXIT"]
        for name, spell in zip(chain_names, spells):
            self.byte_at(name, v[name], spell, CMP)
        for spell in ("CURE", "CUR2", "CUR3"):
            self.byte_at("MGRANGEMAX_" + spell, v["MGRANGEMAX_" + spell], r.choice([0x0F, 0x1F, 0x3F]), AND)
            self.byte_at("MGRANGEMIN_" + spell, v["MGRANGEMIN_" + spell], r.randrange(10, 120), ORA)
        for spell in ("HEAL", "HEL2", "HEL3"):
            self.byte_at("MGRANGEMAX_" + spell, v["MGRANGEMAX_" + spell], r.choice([0x07, 0x0F, 0x1F]), AND)
            self.byte_at("MGRANGEMIN_" + spell, v["MGRANGEMIN_" + spell], r.randrange(4, 40), ADC)
        self.byte_at("MGRANGEMIN_CUREP", v["MGRANGEMIN_CUREP"], 30, LDA)
        self.byte_at("MGRANGEMAX_CUREP", v["MGRANGEMAX_CUREP"], 0)

    def fill_background(self):
        """Every byte no region owns gets seeded noise, so a read at a wrong offset shows."""
        rng = self.rng("BACKGROUND")
        data, owner = self.image.data, self.image.owner
        noise = rng.randbytes(len(data)) if hasattr(rng, "randbytes") else bytes(rng.getrandbits(8) for _ in data)
        for i in range(len(data)):
            if owner[i] is None:
                data[i] = noise[i]


def levelup_entry(r, i):
    """One level-up entry: the stat flags in bits 0-5 (every table's first step raises all stats and is strong,
    its second raises none; about one step in four is strong), then the spell-charge bits."""
    k = i % 49
    flags = 0x3F if k == 0 else 0x00 if k == 1 else r.getrandbits(5) | (0x20 if r.random() < 0.25 else 0)
    return [flags, r.getrandbits(8)]


# Overworld tiles whose records show the editor's rules: a battle byte 0x43 (river), 0x3F (no fight),
# special action 0xC0 (raise airship), a teleport; the river tile's backdrop byte is 0x1F.
OW_TILES = {"river": 5, "nofight": 6, "raise": 7, "teleport": 8}


def overworld_tile(r, i):
    byte0 = r.getrandbits(6) | (r.randrange(4) << 6)
    byte1 = r.choice([0x00, 0x40, 0x41, 0x42, 0x43, 0x3F, 0x80 + r.randrange(32)])
    if i == OW_TILES["river"]:
        byte1 = 0x43
    elif i == OW_TILES["nofight"]:
        byte1 = 0x3F
    elif i == OW_TILES["raise"]:
        byte0, byte1 = 0xC0 | (byte0 & 0x3F), 0x40
    elif i == OW_TILES["teleport"]:
        byte1 = 0x80 + 0x13
    return [byte0, byte1]
def tile_bytes(rows):
    """The 16 bytes of a tile drawn as 8 texts of 8 pixel values."""
    lo, hi = bytearray(8), bytearray(8)
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            val = int(ch)
            lo[y] |= (val & 1) << (7 - x)
            hi[y] |= (val >> 1) << (7 - x)
    return bytes(lo + hi)


def tile_pixels(tile):
    """The 64 pixel values of a 16-byte tile, row by row, as a text of digits."""
    return "".join(str(((tile[y] >> (7 - x)) & 1) | (((tile[y + 8] >> (7 - x)) & 1) << 1))
                   for y in range(8) for x in range(8))


# Tiles whose pixels are known by heart, first in every graphics region.
KNOWN_TILES = [
    ("zeros", bytes(16)),
    ("threes", bytes([0xFF] * 16)),
    ("planes F0 CC", bytes([0xF0] * 8 + [0xCC] * 8)),
    ("stripes", tile_bytes(["01230123"] * 8)),
    ("checkers", tile_bytes(["12121212", "21212121"] * 4)),
]

# Tileset pattern numbers past the tileset's 128 patterns: (tileset, tile, quarter, number).
TILESET_PATTERNS_PAST_TABLE = [(0, 5, 1, 0x80), (2, 127, 3, 0xC3), (7, 0, 0, 0xFF)]


def art_tiles(art):
    """2 x 2 tiles (top-left, top-right, bottom-left, bottom-right) of a 16 x 16 picture drawn as
    texts of pixel values, "." for 0."""
    out = bytearray()
    for ty in range(2):
        for tx in range(2):
            lo, hi = bytearray(8), bytearray(8)
            for y in range(8):
                for x in range(8):
                    ch = art[ty * 8 + y][tx * 8 + x]
                    val = 0 if ch == "." else int(ch)
                    lo[y] |= (val & 1) << (7 - x)
                    hi[y] |= (val >> 1) << (7 - x)
            out += lo + hi
    return bytes(out)


def finger_tiles():
    """A pointing hand, 2 x 2 tiles of 2 bit planes, drawn by hand."""
    return art_tiles([
        "................",
        "................",
        "......1111......",
        ".....122221.....",
        "11111122221.....",
        "13333332221.....",
        "11111133331111..",
        ".....1333333331.",
        ".....1222222221.",
        ".....1333333331.",
        ".....1222222221.",
        ".....1333333331.",
        "......11111111..",
        "................",
        "................",
        "................",
    ])


# The overworld editor's markers of the vehicles and structures: four tiles each at fixed places of
# bank 02 (the values name no offset for them), drawn by hand with every pixel value.
MARKER_GRAPHICS = [
    ("SHIP", 0x9E50, [
        "................",
        ".......1........",
        ".......13.......",
        ".......133......",
        ".......1333.....",
        ".......13333....",
        ".......1........",
        "..1111111111111.",
        "..2222222222222.",
        "...22222222222..",
        "....222222222...",
        ".....3333333....",
        "................",
        "...3..3...3..3..",
        "..3.33.3.3.33.3.",
        "................"]),
    ("AIRSHIP", 0x9F90, [
        "................",
        "....11111111....",
        "..111222222111..",
        ".11222222222211.",
        ".12222222222221.",
        ".11222222222211.",
        "..111222222111..",
        "....11111111....",
        ".....3....3.....",
        "......3..3......",
        "...3333333333...",
        "...3111111113...",
        "....33333333....",
        ".....1....1.....",
        "................",
        "................"]),
    ("BRIDGE", 0x9C50, [
        "................",
        "................",
        "1..............1",
        "13............31",
        "1333333333333331",
        "1222222222222221",
        "1212121212121211",
        "1222222222222221",
        "1212121212121211",
        "1222222222222221",
        "1333333333333331",
        "13............31",
        "1..............1",
        "................",
        "................",
        "................"]),
    ("CANAL", 0x9C90, [
        "11............11",
        "121..........121",
        "1221........1221",
        "12221......12221",
        "1222133333312221",
        "1222133333312221",
        "1222133333312221",
        "1222133333312221",
        "1222133333312221",
        "1222133333312221",
        "1222133333312221",
        "1222133333312221",
        "12221......12221",
        "1221........1221",
        "121..........121",
        "11............11"]),
]


def rect_map(rng, width, height, tiles=128, rects=40):
    """A map of filled rectangles: long runs, as real maps have."""
    cells = [rng.randrange(tiles)] * (width * height)
    for _ in range(rects):
        w, h = rng.randint(2, width // 3), rng.randint(2, height // 3)
        x0, y0 = rng.randrange(width - w), rng.randrange(height - h)
        t = rng.randrange(tiles)
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                cells[y * width + x] = t
    return cells


def build(seed, scale=0):
    from . import proto  # the annotated source places its code into the same image
    b = RomBuilder(seed).build()
    proto.place_code(b, scale)
    b.fill_background()
    return b
