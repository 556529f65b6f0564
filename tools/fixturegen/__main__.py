"""Command line: python3 tools/fixturegen <command> --out DIR [--seed N]

  rom    DIR/game.nes, game.values, game.std.tbl, game.dte.tbl, game.pal, game.json, game_two_slots.nes
  asm    DIR/asm/ (the annotated prototype), DIR/asm.zip (7za), DIR/expect.json
  demo   DIR/Demo/ a ROM project (Demo.do1rom and the files it names), DIR/DemoAsm/ an assembly project
  all    all three into DIR
  maps   --rom FILE --values FILE: the overworld of any image decoded, as JSON on standard output (the grid; per row
         its pointer, offset, length and shared row; corrupt streams and breaks of the writer's rules), and under
         "standard" the standard maps (per map the grid, pointer, offset, stored size; corrupt streams, breaks of
         the writer's rules, a map across a bank start; the free bytes)
  decode-shops --rom FILE
         the shops of any ROM laid out as the fixture's values say, decoded by the generator's own reading
         (shops.py), as tab-separated lines on standard output
  preview --rom FILE --values FILE
         the battle editor's formation preview of the first battle of each type (battlepreview.py), as
         tab-separated lines on standard output
  battle-edits --rom FILE --values FILE
         the battle editor's edit cases and the bytes each leaves (battleedits.py), as tab-separated lines
  talk   DIR/talk.nes (the ROM with bank 0E's talk routines laid out as the shipped dialogue template says),
         DIR/talk.json (what went where), DIR/talk.tsv (the same as lines for the C++ tests)
"""

import argparse
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches when tests run the generator

if __package__ in (None, ""):
    # run as "python3 tools/fixturegen": make the package importable by its name
    sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    __package__ = "fixturegen"

from fixturegen import archive, asmfiles, battleedits, battlepreview, demo, overworld, rom, romfiles, shops, talkroutines  # noqa: E402
from fixturegen import values as V  # noqa: E402


def main(argv=None):
    ap = argparse.ArgumentParser(prog="fixturegen", description=__doc__.splitlines()[0])
    ap.add_argument("command", choices=["rom", "asm", "demo", "all", "talk", "maps", "decode-shops", "preview", "battle-edits"])
    ap.add_argument("--out", help="output folder (created)")
    ap.add_argument("--rom", help="maps, decode-shops, preview, battle-edits: the ROM image to read")
    ap.add_argument("--values", help="maps, preview, battle-edits: its values file")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--scale", type=int, default=0,
                    help="asm: write 2 x K banks out as annotated data rows (K = 5: about 1 MB of source, some 640 places)")
    ap.add_argument("--no-zip", action="store_true", help="asm, demo: make no archive (asm.zip; for demo, no DemoAsm)")
    args = ap.parse_args(argv)
    if args.command == "maps":
        if not args.rom or not args.values:
            ap.error("maps needs --rom and --values")
        overworld.main_maps(args.rom, args.values, sys.stdout)
        return 0
    if args.command in ("preview", "battle-edits"):
        if not args.rom or not args.values:
            ap.error(args.command + " needs --rom and --values")
        run = battlepreview.main_preview if args.command == "preview" else battleedits.main_battle_edits
        run(args.rom, args.values, sys.stdout)
        return 0
    if args.command == "decode-shops":
        if not args.rom:
            ap.error("decode-shops needs --rom FILE")
        with open(args.rom, "rb") as f:
            sys.stdout.write(shops.decode_text(f.read(), V.numbers()))
        return 0
    if not args.out:
        ap.error("the command needs --out DIR")
    os.makedirs(args.out, exist_ok=True)
    builder = rom.build(args.seed, scale=args.scale)
    if args.command in ("rom", "all"):
        romfiles.write_rom(builder, args.out)
    if args.command in ("asm", "all"):
        asmfiles.write_prototype(builder, args.out)
        if not args.no_zip:
            archive.zip_folder(os.path.join(args.out, "asm"), os.path.join(args.out, "asm.zip"))
    if args.command in ("demo", "all"):
        demo.write_demo(builder, os.path.join(args.out, "Demo"))
        if not args.no_zip:
            demo.write_asm_demo(builder, os.path.join(args.out, "DemoAsm"))
    if args.command == "talk":
        talkroutines.write_talk_rom(builder, args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
