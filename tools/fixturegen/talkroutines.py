"""The game's talk routines of bank 0E as the shipped dialogue template describes them, and an image that holds
synthetic routines laid out the same way.

ROUTINES is our own record of the game's layout: every routine's CPU address and, per element, its marker type and
either the operand's offset from the routine's first byte with the instruction that holds it (hard-coded operands)
or the talk-data byte index (talk-data elements). The tests compare the shipped template with it. The image is the
fixture ROM with bank 0E's routine area, jump table and talk data replaced: seeded filler, and at each operand the
opcode of its instruction followed by a seeded value. No code of the game is copied.
"""

import random

from . import image as img
from .values import numbers

LABEL_JUMP_TABLE = "lut_MapObjTalkJumpTbl"
END_MARKER = "DoClassChange:"
ROUTINES_END = 0x95AE  # first byte after the last routine: the class change code, DoClassChange
# Talk_Bahamut calls the class change code from inside its body, so the source names DoClassChange before the label.
CLASS_CHANGE_CALL = ("Talk_Bahamut", 0x18)

# Instruction kinds: (opcode, operand width). "sfx" is the two-byte instruction that plays the fanfare; its element
# covers the whole instruction, so it has no opcode in front.
KINDS = {"ldy#": (0xA0, 1), "lda#": (0xA9, 1), "lda": (0xAD, 2), "inc": (0xEE, 2), "dec": (0xCE, 2),
         "and": (0x2D, 2), "sta": (0x8D, 2), "sfx": (None, 2)}

# Widths in bits of every marker type of the editor's vocabulary.
TWO_BYTE = ("hcitem", "hcmap", "hcitemormap", "hcitemorcanoe", "hcfanfare")
MARKERS = ("text", "hctext", "obj", "hcobj", "event", "hcevent", "spr", "hcspr", "battle", "hcbattle", "item",
           "hcitem", "hcmap", "weapon", "hcweapon", "hcitemormap", "hcitemorcanoe", "hcfanfare", "nntele", "hcnntele",
           "notele", "hcnotele", "hcuint8", "hcbyte", "gold", "hcgold")


def bits(marker):
    return 16 if marker in TWO_BYTE else 8


def hc(marker, offset, kind):
    return {"type": marker, "offset": offset, "kind": kind}


def data(marker, index):
    return {"type": marker, "index": index}


T1, T2, T3 = data("text", 1), data("text", 2), data("text", 3)
SFX = "sfx"

# (name, bank address, elements in template order: the operands by offset, then the talk-data bytes)
ROUTINES = [
    ("Talk_None", 0x9296, []),
    ("Talk_KingConeria", 0x9297, [hc("hcobj", 0x01, "ldy#"), hc("hcmap", 0x0B, "lda"), hc("hcmap", 0x15, "inc"),
                                  hc("hcfanfare", 0x17, SFX), T1, T2, T3]),
    ("Talk_Garland", 0x92B1, [hc("hcobj", 0x01, "ldy#"), hc("hcbattle", 0x06, "lda#"), T1]),
    ("Talk_Princess1", 0x92BE, [hc("hcobj", 0x01, "ldy#"), hc("hcobj", 0x06, "ldy#"), hc("hcnntele", 0x0B, "lda#"),
                                T1]),
    ("Talk_Bikke", 0x92D0, [hc("hcevent", 0x01, "ldy#"), hc("hcbattle", 0x0B, "lda#"), hc("hcmap", 0x13, "lda"),
                            hc("hcmap", 0x18, "inc"), hc("hcobj", 0x1B, "ldy#"), hc("hcobj", 0x20, "ldy#"),
                            hc("hcobj", 0x25, "ldy#"), hc("hcfanfare", 0x2B, SFX), T1, T2, T3]),
    ("Talk_ElfDoc", 0x9301, [hc("hcevent", 0x01, "ldy#"), hc("hcitem", 0x0B, "lda"), hc("hcitem", 0x13, "dec"),
                             hc("hcfanfare", 0x18, SFX), T1, T2, T3]),
    ("Talk_ElfPrince", 0x931E, [hc("hcevent", 0x01, "ldy#"), hc("hcitem", 0x0B, "lda"), hc("hcitem", 0x13, "inc"),
                                hc("hcfanfare", 0x15, SFX), T1, T2, T3]),
    ("Talk_Astos", 0x9338, [hc("hcitem", 0x01, "lda"), hc("hcitem", 0x09, "inc"), hc("hcobj", 0x0C, "ldy#"),
                            hc("hcbattle", 0x11, "lda#"), hc("hcfanfare", 0x15, SFX), T1, T2]),
    ("Talk_Nerrick", 0x9352, [hc("hcitem", 0x01, "lda"), hc("hcitem", 0x09, "dec"), hc("hcbyte", 0x0C, "lda#"),
                              hc("hcmap", 0x0E, "sta"), hc("hcobj", 0x11, "ldy#"), hc("hcfanfare", 0x15, SFX), T1, T2]),
    ("Talk_Smith", 0x936C, [hc("hcevent", 0x01, "ldy#"), hc("hcitem", 0x0B, "lda"), hc("hcweapon", 0x18, "lda#"),
                            hc("hcevent", 0x1D, "ldy#"), hc("hcitem", 0x22, "dec"), hc("hcfanfare", 0x24, SFX),
                            hc("hctext", 0x2A, "lda#"), T1, T2, T3]),
    ("Talk_Matoya", 0x9398, [hc("hcitem", 0x01, "lda"), hc("hcitem", 0x09, "lda"), hc("hcevent", 0x0E, "ldy#"),
                             hc("hcitem", 0x18, "inc"), hc("hcitem", 0x1B, "dec"), hc("hcfanfare", 0x1D, SFX),
                             T1, T2, T3]),
    ("Talk_Unne", 0x93BA, [hc("hcevent", 0x01, "ldy#"), hc("hcitem", 0x0B, "lda"), hc("hcitem", 0x13, "dec"),
                           hc("hcfanfare", 0x18, SFX), T1, T2, T3]),
    ("Talk_Vampire", 0x93D7, [hc("hcobj", 0x01, "ldy#"), hc("hcbattle", 0x06, "lda#"), T1]),
    ("Talk_Sarda", 0x93E4, [hc("hcitem", 0x01, "lda"), hc("hcobj", 0x06, "ldy#"), hc("hcitem", 0x0D, "inc"),
                            hc("hcfanfare", 0x0F, SFX), T1, T2]),
    ("Talk_Bahamut", 0x93FB, [hc("hcevent", 0x01, "ldy#"), hc("hcitem", 0x0B, "lda"), hc("hcitem", 0x13, "dec"),
                              hc("hcfanfare", 0x1B, SFX), T1, T2, T3]),
    ("Talk_ifvis", 0x941B, [data("obj", 0), T1, T2]),
    ("Talk_SubEng", 0x9428, [hc("hcitem", 0x01, "lda"), hc("hcobj", 0x09, "ldy#"), T1, T2]),
    ("Talk_CubeBot", 0x9438, [hc("hcitem", 0x01, "lda"), hc("hcitem", 0x09, "inc"), hc("hcfanfare", 0x0D, SFX),
                              T1, T2]),
    ("Talk_Princess2", 0x9448, [hc("hcitem", 0x01, "lda"), hc("hcitem", 0x09, "inc"), hc("hcfanfare", 0x0B, SFX),
                                T1, T2]),
    ("Talk_Fairy", 0x9458, [hc("hcitem", 0x01, "lda"), hc("hcitem", 0x09, "inc"), hc("hcfanfare", 0x0B, SFX),
                            T1, T2]),
    ("Talk_Titan", 0x9468, [hc("hcitem", 0x01, "lda"), hc("hcitem", 0x09, "dec"), hc("hcobj", 0x0C, "ldy#"),
                            hc("hcfanfare", 0x12, SFX), T1, T2]),
    ("Talk_CanoeSage", 0x947D, [hc("hcitemorcanoe", 0x01, "lda"), hc("hcitem", 0x06, "lda"),
                                hc("hcitemorcanoe", 0x0B, "inc"), hc("hcfanfare", 0x0D, SFX), T1, T2]),
    ("Talk_norm", 0x9492, [T1]),
    ("Talk_Replace", 0x9495, [data("obj", 0), T1, data("obj", 3)]),
    ("Talk_CoOGuy", 0x94A2, [data("obj", 0), T1]),
    ("Talk_fight", 0x94AA, [data("obj", 0), T1, data("battle", 3)]),
    ("Talk_Unused", 0x94B7, []),
    ("Talk_ifitem", 0x94B8, [data("item", 0), T1, T2]),
    ("Talk_Invis", 0x94C5, [hc("hcobj", 0x01, "ldy#"), hc("hcitem", 0x08, "lda"), T1, T2]),
    ("Talk_ifbridge", 0x94D7, [hc("hcmap", 0x01, "lda"), T1, T2]),
    ("Talk_ifevent", 0x94E2, [data("event", 0), T1, T2]),
    ("Talk_GoBridge", 0x94F0, [hc("hcobj", 0x01, "ldy#"), hc("hcmap", 0x08, "lda"), T1, T2]),
    ("Talk_BlackOrb", 0x9502, [hc("hcitem", 0x01, "lda"), hc("hcitem", 0x04, "and"), hc("hcitem", 0x07, "and"),
                               hc("hcitem", 0x0A, "and"), hc("hcobj", 0x0F, "ldy#"), hc("hcfanfare", 0x13, SFX),
                               hc("hcfanfare", 0x15, SFX), T1, T2]),
    ("Talk_4Orb", 0x951F, [hc("hcitem", 0x01, "lda"), hc("hcitem", 0x04, "and"), hc("hcitem", 0x07, "and"),
                           hc("hcitem", 0x0A, "and"), T1, T2]),
    ("Talk_ifcanoe", 0x9533, [hc("hcitemorcanoe", 0x01, "lda"), T1, T2]),
    ("Talk_ifcanal", 0x953E, [hc("hcmap", 0x01, "lda"), T1, T2]),
    ("Talk_ifkeytnt", 0x9549, [hc("hcitem", 0x01, "lda"), hc("hcitem", 0x06, "lda"), T1, T2]),
    ("Talk_ifearthvamp", 0x9559, [hc("hcobj", 0x01, "ldy#"), hc("hcitem", 0x08, "lda"), T1, T2]),
    ("Talk_ifairship", 0x956B, [hc("hcmap", 0x01, "lda"), T1, T2]),
    ("Talk_ifearthfire", 0x9576, [hc("hcitem", 0x01, "lda"), hc("hcitem", 0x06, "lda"), T1, T2]),
    ("Talk_CubeBotBad", 0x9586, [hc("hcitem", 0x01, "lda"), hc("hcitem", 0x09, "inc"), T1, T2]),
    ("Talk_Chime", 0x9594, [hc("hcevent", 0x01, "ldy#"), hc("hcitem", 0x0B, "lda"), hc("hcitem", 0x13, "inc"),
                            hc("hcfanfare", 0x15, SFX), T1, T2, T3]),
]


# Operands that belong together (element numbers): what one tests and the other gives or takes, the smith's check
# and set, the canal flag and the value stored into it, the black orb's two sound halves.
PAIRS = [
    ("Talk_KingConeria", 1, 2), ("Talk_Bikke", 2, 3), ("Talk_ElfDoc", 1, 2), ("Talk_ElfPrince", 1, 2),
    ("Talk_Nerrick", 0, 1), ("Talk_Nerrick", 2, 3), ("Talk_Smith", 0, 3), ("Talk_Smith", 1, 4),
    ("Talk_Matoya", 0, 3), ("Talk_Matoya", 1, 4), ("Talk_Unne", 1, 2), ("Talk_Sarda", 0, 2), ("Talk_Bahamut", 1, 2),
    ("Talk_CubeBot", 0, 1), ("Talk_Princess2", 0, 1), ("Talk_Fairy", 0, 1), ("Talk_Titan", 0, 1),
    ("Talk_CanoeSage", 0, 2), ("Talk_BlackOrb", 5, 6), ("Talk_CubeBotBad", 0, 1), ("Talk_Chime", 1, 2),
]


def routine_size(index):
    end = ROUTINES[index + 1][1] if index + 1 < len(ROUTINES) else ROUTINES_END
    return end - ROUTINES[index][1]


# -- seeded values that every label source of the editor accepts ---------------------------------------------------

def seeded_value(rng, marker, v):
    items = v["items"]
    if marker in ("hcobj", "hcevent", "obj", "event"):
        return rng.randrange(v["SPRITE_COUNT"])
    if marker in ("hcbattle", "battle"):
        return rng.randrange(v["BATTLE_COUNT"])
    if marker == "hcnntele":
        return rng.randrange(v["NNTELEPORT_COUNT"])
    if marker in ("hctext", "text"):
        return rng.randrange(v["DIALOGUE_COUNT"])
    if marker == "hcweapon":
        return rng.randrange(v["WEAPON_COUNT"])
    if marker == "hcbyte":
        return rng.randrange(256)
    if marker == "hcitem":
        return items + rng.randrange(1, 0x16)   # key items and orbs
    if marker == "item":
        return rng.randrange(1, 0x16)
    if marker == "hcmap":
        return rng.choice([v["ship_vis"], v["airship_vis"], v["bridge_vis"], v["canal_vis"]])
    if marker == "hcitemorcanoe":
        return rng.choice([v["has_canoe"], items + rng.randrange(1, 0x16)])
    if marker == "hcfanfare":
        return rng.choice([v["talkfanfare"], v["notalksnd"]])
    raise ValueError("no seeded value for marker " + marker)


def jump_entries(rng, count):
    """Object 0 talks through Talk_None; every routine serves at least one object."""
    names = [r[0] for r in ROUTINES]
    rest = names[1:]
    rng.shuffle(rest)
    entries = ["Talk_None"] + rest
    entries += [rng.choice(names) for _ in range(count - len(entries))]
    return entries


def talk_image(base, seed):
    """(image bytes, manifest) for the fixture ROM `base` (bytes) with the talk routines of the template."""
    v = numbers()
    rng = random.Random("%s:TALKROUTINES" % seed)
    rom = bytearray(base)
    ptradd = v["TALKROUTINEPTRTABLE_PTRADD"]
    bank_lo, bank_hi = img.bank_offset(0x0E), img.bank_offset(0x0E) + img.BANK_SIZE
    start, end = ROUTINES[0][1] + ptradd, ROUTINES_END + ptradd
    rom[start:end] = bytes(rng.getrandbits(8) for _ in range(end - start))

    routines = []
    for i, (name, addr, elements) in enumerate(ROUTINES):
        size = routine_size(i)
        owned = set()
        out = []
        if name == CLASS_CHANGE_CALL[0]:
            at = CLASS_CHANGE_CALL[1]
            owned.update(range(at, at + 3))
            rom[addr + at + ptradd:addr + at + 3 + ptradd] = bytes([0x20]) + ROUTINES_END.to_bytes(2, "little")
        for n, el in enumerate(elements):
            row = {"key": "elem%d" % n, "type": el["type"], "bits": bits(el["type"])}
            if "offset" in el:
                opcode, width = KINDS[el["kind"]]
                assert width * 8 == row["bits"], (name, n)
                first = el["offset"] - (1 if opcode is not None else 0)
                span = range(first, el["offset"] + width)
                assert 0 <= first and el["offset"] + width <= size and owned.isdisjoint(span), (name, n)
                owned.update(span)
                value = seeded_value(rng, el["type"], v)
                pos = addr + el["offset"] + ptradd
                assert bank_lo <= pos and pos + width <= bank_hi
                if opcode is not None:
                    rom[pos - 1] = opcode
                rom[pos:pos + width] = value.to_bytes(width, "little")
                row.update(offset=el["offset"], index=-1, opcode=-1 if opcode is None else opcode, value=value,
                           rom_offset=pos)
            else:
                row.update(offset=0, index=el["index"], opcode=-1, value=-1, rom_offset=-1)
            out.append(row)
        routines.append({"name": name, "bankaddr": addr, "size": size, "elements": out})

    count = v["SPRITE_COUNT"]
    entries = jump_entries(rng, count)
    by_name = {r["name"]: r for r in routines}
    table = v["TALKROUTINEPTRTABLE_OFFSET"]
    stride = v["TALKROUTINEPTRTABLE_BYTES"]
    for i, name in enumerate(entries):
        rom[table + i * stride:table + i * stride + 2] = by_name[name]["bankaddr"].to_bytes(2, "little")

    # Talk data: the bytes a sprite's routine reads hold values its label source knows; the others are seeded.
    tdata, tsize = v["TALKROUTINEDATA_OFFSET"], v["TALKROUTINEDATA_BYTES"]
    records = []
    for i, name in enumerate(entries):
        rec = bytearray(rng.getrandbits(8) for _ in range(tsize))
        for el in by_name[name]["elements"]:
            if el["index"] >= 0:
                rec[el["index"]] = seeded_value(rng, el["type"], v)
        rom[tdata + i * tsize:tdata + (i + 1) * tsize] = rec
        records.append(bytes(rec).hex().upper())

    source, response = annotated_source(rom, routines, entries, ptradd)
    manifest = {"source": source, "readdialogue_response": response, "label_jump_table": LABEL_JUMP_TABLE, "end_marker": END_MARKER, "ptradd": ptradd,
                "bank": {"offset": bank_lo, "size": img.BANK_SIZE},
                "valuetypes": {m: bits(m) for m in MARKERS},
                "jump_table": {"offset": table, "bytes": stride, "entries": entries},
                "talk_data": {"offset": tdata, "bytes": tsize, "records": records},
                "routines": routines, "pairs": [list(p) for p in PAIRS]}
    return bytes(rom), manifest


MNEMONICS = {"ldy#": "LDY #$%02X", "lda#": "LDA #$%02X", "lda": "LDA $%04X", "inc": "INC $%04X", "dec": "DEC $%04X",
             "and": "AND $%04X", "sta": "STA $%04X"}
FANFARE_TAG = ' ?"INC":"NOFANFARE"'


def annotated_source(rom, routines, entries, ptradd):
    """talk.asm: the jump table and the routines as annotated source that ca65 builds into the image's bytes from
    $90D3 to the class change code, each element on a line tagged "|:elemN" (a talk-data element on a line that
    makes no bytes); and the library's reading of it with the template, as its response text."""
    from .asmfiles import handler_map
    lines = ["; The talk routines of the fixture image, bank 0E $90D3-$95AD.",
             "; The fanfare's other form, two NOPs:", ".macro NOFANFARE", "    NOP", "    NOP", ".endmacro", "",
             ".segment \"CODE\"", LABEL_JUMP_TABLE + ":"]
    for i in range(0, len(entries), 8):
        lines.append("    .WORD " + ", ".join(entries[i:i + 8]))

    def filler(start, end):
        for at in range(start, end, 8):
            lines.append("    .BYTE " + ", ".join("$%02X" % b for b in rom[at:min(at + 8, end)]))

    table_end = 0x90D3 + ptradd + 2 * len(entries)
    lines.append("HideMapObject:")
    filler(table_end, ROUTINES[0][1] + ptradd)
    handlers = {}
    by_name = {r[0]: r for r in ROUTINES}
    for r in routines:
        kinds = {e["offset"]: el["kind"] for e, el in zip(r["elements"], by_name[r["name"]][2]) if "kind" in el}
        lines.append(r["name"] + ":")
        base = r["bankaddr"] + ptradd
        starts = {}
        for e in r["elements"]:
            if e["rom_offset"] >= 0:
                starts[e["offset"] - (1 if e["opcode"] >= 0 else 0)] = e
        pos, run = 0, 0
        read = []
        while pos < r["size"]:
            e = starts.get(pos)
            call = r["name"] == CLASS_CHANGE_CALL[0] and pos == CLASS_CHANGE_CALL[1]
            if e is None and not call:
                run_end = pos + 1
                while run_end < r["size"] and run_end not in starts and not (
                        r["name"] == CLASS_CHANGE_CALL[0] and run_end == CLASS_CHANGE_CALL[1]):
                    run_end += 1
                filler(base + pos, base + run_end)
                pos = run_end
                continue
            if call:
                lines.append("    JSR DoClassChange")
                pos += 3
                continue
            kind = kinds[e["offset"]]
            comment = " %s " % e["type"]
            if kind == "sfx":
                code, value = ("INC $7D", "1") if e["value"] == 0x7DE6 else ("NOFANFARE", "0")
                tag = e["key"] + FANFARE_TAG
            else:
                code = MNEMONICS[kind] % e["value"]
                value = code.split()[1].lstrip("#")
                tag = e["key"]
            lines.append(("    " + code).ljust(24) + ";" + comment + "|:" + tag)
            read.append({"type": e["type"], "valuetype": e["bits"], "tag": e["key"], "value": value, "comment": comment})
            pos += e["bits"] // 8 + (1 if e["opcode"] >= 0 else 0)
        for e in r["elements"]:
            if e["index"] >= 0:
                comment = " %s, talk data byte %d " % (e["type"], e["index"])
                lines.append("    .RES 0".ljust(24) + ";" + comment + "|:" + e["key"])
                read.append({"type": e["type"], "valuetype": e["bits"], "tag": e["key"], "value": str(e["index"]),
                             "comment": comment})
        handlers[r["name"]] = {"elements": read}
    lines += ["DoClassChange:", ""]
    response = "vec<%d>[%s]" % (len(entries), ", ".join(entries)) + "\n" + handler_map(handlers)
    return "\r\n".join(lines), response


def manifest_lines(manifest):
    """The manifest as tab-separated lines for the C++ tests:
    M <jump-table label> <end marker> <pointer adder> <bank offset> <bank size>
    V <marker> <bits>
    R <name> <bank address> <size>
    E <key> <type> <offset> <talk-data index> <bits> <opcode or -1> <value or -1> <rom offset or -1>
    P <routine> <element number> <element number>      operands that belong together
    J <object id> <routine>
    D <object id> <talk-data record in hex>"""
    m = manifest
    out = ["M\t%s\t%s\t%d\t%d\t%d" % (m["label_jump_table"], m["end_marker"], m["ptradd"], m["bank"]["offset"],
                                      m["bank"]["size"])]
    out += ["V\t%s\t%d" % kv for kv in sorted(m["valuetypes"].items())]
    for r in m["routines"]:
        out.append("R\t%s\t%d\t%d" % (r["name"], r["bankaddr"], r["size"]))
        for e in r["elements"]:
            out.append("E\t%s\t%s\t%d\t%d\t%d\t%d\t%d\t%d" % (e["key"], e["type"], e["offset"], e["index"], e["bits"],
                                                          e["opcode"], e["value"], e["rom_offset"]))
    out += ["P\t%s\t%d\t%d" % tuple(p) for p in m["pairs"]]
    out += ["J\t%d\t%s" % ie for ie in enumerate(m["jump_table"]["entries"])]
    out += ["D\t%d\t%s" % ir for ir in enumerate(m["talk_data"]["records"])]
    return "\n".join(out) + "\n"


def write_talk_rom(builder, out):
    import json
    import os
    from .asmfiles import _write
    rom, manifest = talk_image(bytes(builder.image.data), builder.seed)
    _write(os.path.join(out, "talk.nes"), rom)
    facts = {k: v for k, v in manifest.items() if k not in ("source", "readdialogue_response")}
    _write(os.path.join(out, "talk.json"), json.dumps(facts, indent=1, sort_keys=True) + "\n")
    _write(os.path.join(out, "talk.tsv"), manifest_lines(manifest))
    _write(os.path.join(out, "talk.asm"), manifest["source"])
    _write(os.path.join(out, "talk.response"), manifest["readdialogue_response"])
