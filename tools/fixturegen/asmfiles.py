"""Writes the prototype folder: sources, includes, build files, dialogue ini, and the expectations."""

import json
import os

from . import image as img
from . import proto as P
from . import scale
from . import talkedits
from . import texttable
from . import values as V
from .proto import bank_file

FIXED_TIME = 946684800  # 2000-01-01, so archives made from the folder do not depend on the clock


def _write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if isinstance(data, str):
        data = data.encode("latin-1")
    with open(path, "wb") as f:
        f.write(data)
    os.utime(path, (FIXED_TIME, FIXED_TIME))


def bank_pieces(proto, bank):
    """(offset, kind, payload) pieces of a bank's source in address order; gaps are filler slices."""
    start = img.bank_offset(bank)
    end = start + img.BANK_SIZE
    pieces = []
    for name, off, size in P.INCLUDES:
        if start <= off < end:
            pieces.append((off, off + size, "incbin", name))
    for blk in proto.blocks.get(bank, []):
        off = img.rom_offset(bank, blk.addr)
        pieces.append((off, off + len(blk.data()), "block", blk))
    pieces.sort(key=lambda p: p[0])
    out = []
    pos = start
    for a, b, kind, payload in pieces:
        if a < pos:
            raise ValueError("bank %02X: piece at 0x%X overlaps the one before" % (bank, a))
        if a > pos:
            out.append((pos, a, "fill", None))
        out.append((a, b, kind, payload))
        pos = b
    if pos < end:
        out.append((pos, end, "fill", None))
    return out


def bank_source(proto, bank, rom, manifest):
    expanded = bank in scale.expanded_banks(proto.scale)
    starts = scale.record_starts(manifest, bank) if expanded else {}
    lines = ["; bank %02X of the synthetic prototype" % bank, '.include "constants.inc"', '.include "variables.inc"',
             '.include "macros.inc"', '.SEGMENT "BANK_%02X"' % bank, ""]
    fill = "bin/bank_%02X_fill.bin" % bank
    uses_fill = False
    for a, b, kind, payload in bank_pieces(proto, bank):
        if expanded and kind != "block":
            lines += scale.data_lines(rom, bank, a, b, starts, bank_file(bank), proto.scaled_places)
        elif kind == "incbin":
            lines.append('.INCBIN "%s"' % payload)
        elif kind == "fill":
            uses_fill = True
            lines.append('.INCBIN "%s", $%04X, $%04X' % (fill, a - img.bank_offset(bank), b - a))
        else:
            lines.append("")
            lines += payload.source()
            lines.append("")
    return "\n".join(lines) + "\n", uses_fill


def check_markers(text, places):
    """Every place must be found on exactly one line of its file, by plain substring tests, stricter than the
    assembly library's whole-name match; a second match would hand its data to the wrong place."""
    lines = text.split("\n")
    for p in places:
        if p.kind in ("label", "labelval"):
            hits = [l for l in lines if not l.lstrip().startswith(";") and p.name + ":" in l]
        else:
            marker = "|:%s %s" % (p.kind, p.name)
            hits = [l for l in lines if marker in l]
            if p.kind == "table":
                hits += [l for l in lines if not l.lstrip().startswith(";") and p.name + ":" in l]
        if len(hits) != 1:
            raise ValueError("%s: %d lines of %s match it" % (p.name, len(hits), p.file))


def ld65_config():
    lines = ["MEMORY {", "    HEADER: start = $0000, size = $0010, file = %O, fill = yes;"]
    for b in range(16):
        lines.append("    PRG%02X: start = $%04X, size = $4000, file = %%O, fill = yes, fillval = $FF;"
                     % (b, img.bank_base(b)))
    lines += ["}", "SEGMENTS {", "    HEADER: load = HEADER, type = ro;"]
    for b in range(16):
        lines.append("    BANK_%02X: load = PRG%02X, type = ro, optional = yes;" % (b, b))
    lines.append("}")
    return "\n".join(lines) + "\n"


HEADER_ASM = """.SEGMENT "HEADER"
  .BYTE "NES", $1A
  .BYTE 16          ; 16 x 16 KB PRG
  .BYTE 0           ; CHR RAM
  .BYTE $12, $00    ; mapper 1, battery
  .BYTE 0,0,0,0,0,0,0,0
"""

OBJECTS = ["header"] + ["bank_%02X" % b for b in range(16)]

BUILD_SH = """#!/bin/sh
# Builds the ROM image from the sources in this folder.
# usage: /bin/sh build.sh <ca65> <ld65> <output> <size>
set -e
CA65=${1:-ca65}
LD65=${2:-ld65}
OUT=${3:-do1.nes}
SIZE=${4:-262160}
cd "$(dirname "$0")"
for f in %(objects)s; do
    "$CA65" "$f.asm" -o "$f.o"
done
"$LD65" -C nes.cfg -o "$OUT" %(objfiles)s
ACTUAL=$(wc -c < "$OUT")
if [ "$ACTUAL" -ne "$SIZE" ]; then
    echo "build.sh: $OUT is $ACTUAL bytes, expected $SIZE" >&2
    exit 1
fi
""" % {"objects": " ".join(OBJECTS), "objfiles": " ".join(o + ".o" for o in OBJECTS)}

BUILD_BAT = """@echo off
rem Builds the ROM image: build.bat "ca65.exe" "ld65.exe" do1.nes 262160
%s
%%~2 -C nes.cfg -o %%3 %s
""" % ("\n".join('%%~1 %s.asm -o %s.o' % (o, o) for o in OBJECTS), " ".join(o + ".o" for o in OBJECTS))


def dialogue_ini(proto):
    blk = proto.talk["block"]
    lines = ["[Label_EndParsingMarker]", "value=" + P.END_MARKER, "[Label_TalkJumpTable]", "value=" + P.JUMP_TABLE,
             "[VALUETYPES]"]
    lines += ["%s=%s" % kv for kv in P.VALUETYPES]
    descs = {name: desc for name, desc, _ in P.TALK_HANDLERS}
    for h in P.HANDLERS:
        lines += ["[%s]" % h, "bankaddr=0x%04x" % blk.labels[h], "desc=" + descs[h]]
        for key, etype, off, param, comment in proto.talk["elements"].get(h, []):
            lines.append("%s=%s|0x%02x|%d|%s" % (key, etype, off, param, comment))
    return "\r\n".join(lines) + "\r\n"


def varmap_text():
    items = sorted(P.VARMAP.items(), key=lambda kv: kv[0].encode())
    return "map<%d>{%s}" % (len(items), ", ".join("%s=%d" % kv for kv in items))


def talk_expectations(proto, rom):
    """The handlers as the library reads them, the ROM bytes a talk-data load touches, and the write cases."""
    blk = proto.talk["block"]
    ptradd = 0x30010
    table_offset = img.rom_offset(0x0E, 0x90D3)
    valuetype = {k: int(v.split("|")[0]) for k, v in P.VALUETYPES}
    handlers = {}
    # element lines in source order, to find each line's code and comment
    lines = {}
    current = None
    for text in blk.source():
        if text.endswith(":") and not text.startswith("@") and text[:-1] in P.HANDLERS:
            current = text[:-1]
        if "|:elem" in text and current:
            lines.setdefault(current, []).append(text)
    for h in P.HANDLERS:
        addr = blk.labels[h]
        elems = []
        for (key, etype, off, param, comment), text in zip(proto.talk["elements"].get(h, []), lines.get(h, [])):
            tag_at = text.index("|:")
            before = text[:tag_at]
            semi = before.index(";")
            code, line_comment = before[:semi], before[semi:]
            c = line_comment[1:] if line_comment.startswith(";") else line_comment
            c = c[:-1] if c.endswith(";") else c
            tag_rest = text[tag_at + 2:]
            tag_name, _, rest = tag_rest.partition(" ")
            rom_off = addr + off + ptradd
            width = 2 if etype in P.TWO_BYTE_MARKERS else 1
            number = -1
            if etype == "hcfanfare":
                true_text, false_text = rest.split('"')[1], rest.split('"')[3]
                tokens = code.replace(",", " ").split()
                value = "0" if false_text in tokens else "1" if true_text in tokens else "2"
            elif etype.startswith("hc"):
                value = code.split()[1].lstrip("#")
            else:
                value = str(param)
            if etype.startswith("hc"):
                number = int.from_bytes(rom[rom_off:rom_off + width], "little")
            elems.append({"tag": tag_name, "type": etype, "valuetype": valuetype[etype], "value": value,
                          "comment": c, "ini_offset": off, "param": param, "rom_offset": rom_off,
                          "rom_byte": rom[rom_off], "width": width, "number": number,
                          "written_by_talk_load": etype.startswith("hc")})
        handlers[h] = {"bankaddr": addr, "rom_offset": addr + ptradd, "elements": elems}
    names = proto.talk["entries"]
    vec = "vec<%d>[%s]" % (len(names), ", ".join(names))
    response = vec + "\n" + handler_map(handlers)
    editor = talkedits.editor_case(handlers, names, rom, V.numbers())
    return {"file": "bank_0E.asm", "ini": "dialogue.ini", "label": P.JUMP_TABLE, "end_marker": P.END_MARKER,
            "jump_table": {"offset": table_offset, "ptradd": ptradd, "entries": names},
            "handlers": handlers, "readdialogue_response": response, "not_returned": ["Talk_After"],
            "write": dialogue_write_case(handlers, names, table_offset, editor["texts"]),
            "editor": editor}


def handler_map(handlers):
    parts = []
    for h in sorted(handlers, key=lambda n: n.encode()):
        el = handlers[h]["elements"]
        parts.append("%s=vec<%d>[%s]" % (h, len(el), ", ".join(
            "%s %d `%s` `%s` `%s`" % (e["type"], e["valuetype"], e["tag"], e["value"], e["comment"]) for e in el)))
    return "map<%d>{%s}" % (len(parts), ", ".join(parts))


def operand_bytes(element, text):
    """What ca65 makes at an element's ROM offset of the operand text written there."""
    if element["type"] == "hcfanfare":
        return {"0": b"\xEA\xEA", "1": b"\xE6\x7D"}.get(text, bytes([element["rom_byte"], 0x7D]))
    return (P.operand_number(text) & ((1 << (8 * element["width"])) - 1)).to_bytes(element["width"], "little")


def dialogue_write_case(handlers, names, table_offset, texts):
    """A writedialogue request (the jump table reversed, every hard-coded element given the text the editor's
    write case saves) and the bytes that the ROM built from the rewritten source holds afterwards: the table's
    words and every hard-coded element's bytes."""
    new_names = list(reversed(names))
    new_handlers = {}
    rebuilt = {}
    for h, info in handlers.items():
        saved = {t["tag"]: t["text"] for t in texts.get(h, [])}
        elems = []
        for e in info["elements"]:
            e = dict(e)
            if e["type"].startswith("hc"):
                e["value"] = saved[e["tag"]]
                for i, b in enumerate(operand_bytes(e, e["value"])):
                    rebuilt[e["rom_offset"] + i] = b
            elems.append(e)
        new_handlers[h] = {"elements": elems}
    table = bytearray()
    for n in new_names:
        table += handlers[n]["bankaddr"].to_bytes(2, "little")
    payload = P.JUMP_TABLE + "\n" + "vec<%d>[%s]" % (len(new_names), ", ".join(new_names)) + "\n" + \
        handler_map(new_handlers)
    return {"payload": payload, "entries": new_names,
            "elements": {h: [{"tag": e["tag"], "value": e["value"]} for e in v["elements"]]
                         for h, v in new_handlers.items()},
            "rebuilt_table": {"offset": table_offset, "bytes": table.hex().upper()},
            "rebuilt_bytes": [{"offset": o, "byte": b} for o, b in sorted(rebuilt.items())]}


def expectations(proto, rom):
    places = []
    files = {}
    every = [p for blocks in proto.blocks.values() for blk in blocks for p in blk.places] + proto.scaled_places
    # in the order of the source files' lines
    every.sort(key=lambda p: (p.file, p.offset if p.offset is not None else p.at))
    for p in every:
        places.append(p.to_json())
        f = files.setdefault(p.file, {"places": [], "mappings": []})
        f["places"].append(p.name)
        if p.kind != "dlg":
            f["mappings"].append(p.mapping_text())
    for f in files.values():
        f["payload"] = "vec<%d>[%s]" % (len(f["mappings"]), ", ".join(f["mappings"]))
    return {
        "seed": proto.seed,
        "rom_size": img.ROM_SIZE,
        "build": {"folder": "asm", "script": "build.sh", "args": ["ca65", "ld65", "do1.nes", str(img.ROM_SIZE)],
                  "output": "do1.nes",
                  "note": "the built ROM equals the rom command's image for the same seed, byte for byte"},
        "varmap": P.VARMAP,
        "varmap_text": varmap_text(),
        "files": files,
        "places": places,
        "scale": proto.scale,
        "includes": [{"file": n, "offset": o, "size": s} for n, o, s in P.INCLUDES
                     if img.cpu_address(o)[0] not in scale.expanded_banks(proto.scale)]
                    + [{"file": "bank_%02X.dat" % b, "offset": img.bank_offset(b), "size": img.BANK_SIZE}
                       for b in P.WHOLE_BANKS if b not in scale.expanded_banks(proto.scale)],
        "dialogue": talk_expectations(proto, rom),
    }


def write_prototype(builder, out):
    """Writes out/asm/... and out/expect.json; returns the expectations."""
    proto = builder.proto
    rom = builder.image.data
    asm = os.path.join(out, "asm")
    _write(os.path.join(asm, "header.asm"), HEADER_ASM)
    proto.scaled_places = []
    expanded = scale.expanded_banks(proto.scale)
    for bank in range(16):
        if bank in P.WHOLE_BANKS and bank not in expanded:
            _write(os.path.join(asm, "bank_%02X.asm" % bank),
                   '; bank %02X of the synthetic prototype\n.SEGMENT "BANK_%02X"\n.INCBIN "bank_%02X.dat"\n'
                   % (bank, bank, bank))
            start = img.bank_offset(bank)
            _write(os.path.join(asm, "bank_%02X.dat" % bank), bytes(rom[start:start + img.BANK_SIZE]))
            continue
        text, uses_fill = bank_source(proto, bank, rom, builder.manifest)
        check_markers(text, [p for blk in proto.blocks.get(bank, []) for p in blk.places]
                      + [p for p in proto.scaled_places if p.file == bank_file(bank)])
        _write(os.path.join(asm, "bank_%02X.asm" % bank), text)
        if uses_fill:
            start = img.bank_offset(bank)
            _write(os.path.join(asm, "bin", "bank_%02X_fill.bin" % bank), bytes(rom[start:start + img.BANK_SIZE]))
    for name, off, size in P.INCLUDES:
        if img.cpu_address(off)[0] not in expanded:
            _write(os.path.join(asm, name), bytes(rom[off:off + size]))
    _write(os.path.join(asm, "constants.inc"),
           "; constants of the synthetic prototype\n" + "".join("%s = %s\n" % (n, t) for n, t, _ in P.CONSTANTS))
    _write(os.path.join(asm, "variables.inc"),
           "; RAM variables\n" + "".join("%s = %s\n" % (n, t) for n, t, _ in P.VARIABLES))
    _write(os.path.join(asm, "macros.inc"), P.MACROS)
    _write(os.path.join(asm, "nes.cfg"), ld65_config())
    _write(os.path.join(asm, "build.sh"), BUILD_SH)
    os.chmod(os.path.join(asm, "build.sh"), 0o755)
    _write(os.path.join(asm, "build.bat"), BUILD_BAT.replace("\n", "\r\n"))
    _write(os.path.join(asm, "quarn-annotated.asmtype"), "[ASMTYPE]\r\nver=1.0.6.0\r\n")
    _write(os.path.join(asm, "dialogue.ini"), dialogue_ini(proto))
    _write(os.path.join(asm, "table_standard.tbl"), texttable.standard_file())
    _write(os.path.join(asm, "table_dte.tbl"), texttable.dte_file())
    exp = expectations(proto, rom)
    _write(os.path.join(out, "expect.json"), json.dumps(exp, indent=1, sort_keys=True) + "\n")
    return exp
