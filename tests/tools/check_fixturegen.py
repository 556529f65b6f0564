"""Checks of the fixture generator, run by CTest.

The generator is the oracle the program's tests compare against, so these checks hold it to what the tests rely on:
the same seed gives the same bytes, the ROM has the game's shape, the values file finds the data the manifest says is
there, and the annotated prototype assembles with the real ca65/ld65 into the very ROM the expectations describe.
"""

import filecmp
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

GEN = os.environ.get("TOLVANE_FIXTUREGEN") or os.path.join(os.path.dirname(__file__), "..", "..", "tools",
                                                           "fixturegen")
TMP_ROOT = os.environ.get("TOLVANE_TEST_TMP") or tempfile.gettempdir()
ROM_SIZE = 262160
# The sprite dialogue editor's marker types, the word-wide ones, and what a talk-data byte of each kind may hold
# (object ids, battles with their second formations, one-based items and weapons, gold items, teleports).
TALK_MARKERS = ("text", "hctext", "obj", "hcobj", "event", "hcevent", "spr", "hcspr", "battle", "hcbattle", "item",
                "hcitem", "hcmap", "weapon", "hcweapon", "hcitemormap", "hcitemorcanoe", "hcfanfare", "nntele",
                "hcnntele", "notele", "hcnotele", "hcuint8", "hcbyte", "gold", "hcgold")
TWO_BYTE_MARKERS = ("hcitem", "hcmap", "hcitemormap", "hcitemorcanoe", "hcfanfare")
TALK_DATA_RANGES = {"text": (0, 256), "obj": (0, 208), "event": (0, 208), "spr": (0, 208), "battle": (0, 256),
                    "item": (1, 28), "weapon": (1, 41), "gold": (0, 68), "nntele": (0, 64), "notele": (0, 16)}


def generate(command, out, seed=1, *extra):
    subprocess.run([sys.executable, GEN, command, "--out", out, "--seed", str(seed)] + list(extra), check=True,
                   stdin=subprocess.DEVNULL)


def read_ini(path):
    """Sections -> {key: value}, names lower-cased, first duplicate wins (the program's rules)."""
    sections = {}
    current = None
    with open(path, "rb") as f:
        for raw in f.read().decode("latin-1").split("\n"):
            line = raw.rstrip("\r").strip()
            if not line or line.startswith(";"):
                continue
            if line.startswith("[") and line.endswith("]"):
                current = sections.setdefault(line[1:-1].strip().lower(), {})
            elif current is not None and "=" in line:
                k, v = line.split("=", 1)
                current.setdefault(k.strip().lower(), v.strip())
    return sections


def read_table(path):
    """A text table file: "HH=text" lines ended by CR LF."""
    table = {}
    with open(path, "rb") as f:
        for line in f.read().decode("latin-1").split("\r\n"):
            if "=" in line:
                k, v = line.split("=", 1)
                table[int(k, 16)] = v
    return table


def hexval(text):
    neg = text.startswith("-")
    n = int(text.lstrip("-"), 16)
    return -n if neg else n


def build_prototype(asm_folder):
    subprocess.run(["/bin/sh", "build.sh", "ca65", "ld65", "do1.nes", str(ROM_SIZE)], cwd=asm_folder, check=True,
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
    with open(os.path.join(asm_folder, "do1.nes"), "rb") as f:
        return f.read()


class Fixture:
    """One generated set (seed 1), shared by the test cases."""
    dir = None

    @classmethod
    def get(cls):
        if cls.dir is None:
            cls.dir = tempfile.mkdtemp(prefix="fixturegen-", dir=TMP_ROOT)
            generate("all", cls.dir, 1)
        return cls.dir


def tearDownModule():
    if Fixture.dir:
        shutil.rmtree(Fixture.dir, ignore_errors=True)


class Determinism(unittest.TestCase):
    def test_same_seed_same_bytes_other_seed_other_rom(self):
        a = Fixture.get()
        with tempfile.TemporaryDirectory(dir=TMP_ROOT) as b, tempfile.TemporaryDirectory(dir=TMP_ROOT) as c:
            generate("all", b, 1, "--no-zip")
            generate("rom", c, 2)
            differ = []
            for root, _, files in os.walk(b):
                for name in files:
                    rel = os.path.relpath(os.path.join(root, name), b)
                    if not filecmp.cmp(os.path.join(a, rel), os.path.join(b, rel), shallow=False):
                        differ.append(rel)
            self.assertEqual(differ, [])
            with open(os.path.join(a, "game.nes"), "rb") as f1, open(os.path.join(c, "game.nes"), "rb") as f2:
                one, two = f1.read(), f2.read()
            self.assertEqual(len(two), ROM_SIZE)
            self.assertNotEqual(one, two)
            self.assertEqual(one[:16], two[:16])


class RomImage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        d = Fixture.get()
        with open(os.path.join(d, "game.nes"), "rb") as f:
            cls.rom = f.read()
        cls.values = read_ini(os.path.join(d, "game.values"))
        with open(os.path.join(d, "game.json")) as f:
            cls.manifest = json.load(f)
        cls.table = read_table(os.path.join(d, "game.std.tbl"))
        dte = read_table(os.path.join(d, "game.dte.tbl"))
        cls.dte = dte

    def value(self, name):
        sec = self.values[name.lower()]
        if sec["type"].startswith("hex") or sec["type"] in ("byte", "word", "bword", "dword"):
            return hexval(sec["value"])
        return int(sec["value"])

    def test_size_and_header(self):
        rom = self.rom
        self.assertEqual(len(rom), ROM_SIZE)
        self.assertEqual(rom[:4], b"NES\x1a")
        self.assertEqual(rom[4], 16)                          # 16 x 16 KB PRG
        self.assertEqual(rom[5], 0)                           # CHR RAM
        self.assertEqual((rom[6] >> 4) | (rom[7] & 0xF0), 1)  # mapper 1
        self.assertEqual(self.value("ROM_SIZE"), ROM_SIZE)
        self.assertEqual(self.value("BANK_SIZE"), 0x4000)
        for bank in (0, 2, 3, 4, 5, 6, 7, 8, 0x0A):
            self.assertEqual(self.value("BANK%02X_OFFSET" % bank), 0x10 + bank * 0x4000)

    def test_every_value_has_a_type_and_a_group(self):
        self.assertGreater(len(self.values), 250)
        for name, sec in self.values.items():
            self.assertIn("value", sec, name)
            self.assertTrue(sec.get("type"), name)
            self.assertIn("group", sec, name)

    def test_records_sit_where_the_values_say(self):
        for region, (offset, count, size) in {
            "WEAPON": ("WEAPON_OFFSET", "WEAPON_COUNT", "WEAPON_BYTES"),
            "ARMOR": ("ARMOR_OFFSET", "ARMOR_COUNT", "ARMOR_BYTES"),
            "ENEMY": ("ENEMY_OFFSET", "ENEMY_COUNT", "ENEMY_BYTES"),
            "ATTACK": ("ATTACK_OFFSET", "ATTACK_COUNT", "ATTACK_BYTES"),
            "BATTLE": ("BATTLE_OFFSET", "BATTLE_COUNT", "BATTLE_BYTES"),
            "CLASS": ("CLASS_OFFSET", "CLASS_COUNT", "CLASS_BYTES"),
        }.items():
            rec = self.manifest["records"][region]
            off, n, w = self.value(offset), self.value(count), self.value(size)
            self.assertEqual((rec["offset"], rec["count"], rec["bytes"]), (off, n, w), region)
            for i, data in enumerate(rec["data"]):
                self.assertEqual(self.rom[off + i * w:off + (i + 1) * w].hex().upper(), data, (region, i))
        self.assertEqual(int.from_bytes(self.rom[self.value("HPMAX_OFFSET"):][:2], "little"), 1000)

    def test_graphics_regions_start_with_the_known_tiles_and_list_their_pixels(self):
        known = self.manifest["known_tiles"]
        self.assertEqual(known[2]["pixels"][:8], "33112200")
        self.assertEqual(known[4]["pixels"][:16], "1212121221212121")
        for name, region in self.manifest["graphics"].items():
            off = region["offset"]
            for i, k in enumerate(known):
                self.assertEqual(self.rom[off + 16 * i:off + 16 * i + 16].hex().upper(), k["hex"], (name, i))
            self.assertEqual(len(region["pixels"]), region["tiles"], name)
            for t, pixels in enumerate(region["pixels"]):
                tile = self.rom[off + 16 * t:off + 16 * t + 16]
                # Read bit by bit here, not with the generator's helper.
                want = "".join(str((tile[y] >> (7 - x) & 1) + 2 * (tile[8 + y] >> (7 - x) & 1))
                               for y in range(8) for x in range(8))
                self.assertEqual(pixels, want, (name, t))

    def test_the_marker_graphics_lie_at_their_fixed_places_inside_bank_02(self):
        markers = self.manifest["markers"]
        self.assertEqual({n: m["offset"] for n, m in markers.items()},
                         {"SHIP": 0x9E50, "AIRSHIP": 0x9F90, "BRIDGE": 0x9C50, "CANAL": 0x9C90})
        for name, m in markers.items():
            off = m["offset"]
            self.assertTrue(0x8010 <= off and off + 64 <= 0xC010, name)
            self.assertEqual(self.rom[off:off + 64].hex().upper(), m["hex"], name)
            self.assertTrue(any(p != "0" * 64 for p in m["pixels"]), name)

    def test_tileset_patterns_stay_in_their_table_but_the_listed_ones(self):
        base = self.value("TILESETPATTERNTABLE_ASSIGNMENT")
        listed = {e["offset"]: e["pattern"] for e in self.manifest["tileset_patterns_past_table"]}
        self.assertTrue(listed)
        for o in range(base, base + 8 * 512):
            if o in listed:
                self.assertEqual(self.rom[o], listed[o])
                self.assertGreaterEqual(self.rom[o], 128)
            else:
                self.assertLess(self.rom[o], 128, hex(o))

    def decode(self, offset, dte):
        table = self.dte if dte else self.table
        end = self.rom.index(0, offset)
        return "".join(table[b] for b in self.rom[offset:end])

    def test_texts_decode_through_pointers_and_tables(self):
        groups = [("BASICTEXT_OFFSET", "BASICTEXT_PTRADD", "BASICTEXT", 1, False, 255),
                  ("ENEMYTEXT_OFFSET", "ENEMYTEXT_PTRADD", "ENEMYTEXT", 0, False, 128),
                  ("ATTACKTEXT_OFFSET", "ATTACKTEXT_PTRADD", "ATTACKTEXT", 0, False, 26),
                  ("DIALOGUE_OFFSET", "DIALOGUE_PTRADD", "DIALOGUE", 0, True, 256),
                  ("BATTLEMESSAGETEXT_OFFSET", "BATTLEMESSAGETEXT_PTRADD", "BATTLEMESSAGETEXT", 0, False, 78),
                  ("SHOPTEXTPTR_OFFSET", "SHOPTEXT_PTRADD", "SHOPTEXT", 0, True, 38),
                  ("STATUSMENUTEXTPTR_OFFSET", "STATUSMENUTEXT_PTRADD", "STATUSMENUTEXT", 0, True, 64),
                  ("STORYTEXTPTR_OFFSET", "STORYTEXT_PTRADD", "STORYTEXT", 0, True, 25)]
        for offset, ptradd, group, first, dte, count in groups:
            table, add = self.value(offset), self.value(ptradd)
            entries = self.manifest["texts"][group]["entries"][first:]
            self.assertEqual(len(entries), count, group)
            for i, entry in enumerate(entries):
                ptr = int.from_bytes(self.rom[table + 2 * i:table + 2 * i + 2], "little")
                self.assertEqual(ptr + add, entry["offset"], (group, i))
                self.assertEqual(self.decode(ptr + add, dte), entry["text"], (group, i))
        weapon1 = self.value("WEAPONTEXT_OFFSET")
        ptr = int.from_bytes(self.rom[weapon1:weapon1 + 2], "little") + self.value("BASICTEXT_PTRADD")
        self.assertTrue(self.value("BASICTEXT_START") <= ptr < self.value("BASICTEXT_END"))
        self.assertEqual(self.decode(self.value("NOTHINGHAPPENS_OFFSET"), False), "Nothing happens")

    def test_dialogue_uses_dte_pairs(self):
        dte_codes = sum(1 for e in self.manifest["texts"]["DIALOGUE"]["entries"]
                        for b in bytes.fromhex(e["hex"]) if 0x1A <= b <= 0x69)
        self.assertGreater(dte_codes, 1000)

    def test_standard_maps_decode_to_their_cells(self):
        table, add = self.value("MAP_OFFSET"), self.value("MAP_PTRADD")
        for m in self.manifest["maps"]["standard"]:
            pos = int.from_bytes(self.rom[table + 2 * m["index"]:][:2], "little") + add
            cells = bytearray()
            while self.rom[pos] != 0xFF:
                b = self.rom[pos]
                if b < 0x80:
                    cells.append(b)
                    pos += 1
                else:
                    cells += bytes([b - 0x80]) * (self.rom[pos + 1] or 256)
                    pos += 2
            self.assertEqual(cells.hex().upper(), m["cells"], m["index"])
            self.assertTrue(self.value("MAP_START") <= pos < self.value("MAP_END"))

    def test_standard_maps_are_in_the_writers_form_inside_one_bank_each(self):
        import importlib
        sys.path.insert(0, os.path.dirname(os.path.abspath(GEN)))
        sm = importlib.import_module("fixturegen.stdmaps")
        reading = sm.decode(self.rom, self.value("MAP_OFFSET"), self.value("MAP_PTRADD"), self.value("MAP_START"),
                            self.value("MAP_END"), self.value("MAP_COUNT"))
        self.assertEqual(reading["reports"], [])
        self.assertEqual(reading["kab"], self.manifest["maps"]["standard_kab"])
        for m, info in zip(self.manifest["maps"]["standard"], reading["maps"]):
            self.assertEqual(info["grid"], m["cells"], m["index"])
            data = self.rom[info["offset"]:info["offset"] + info["size"]]
            cells = bytes.fromhex(m["cells"])
            t = cells[0]
            self.assertEqual(data[:3], bytes([t, t | 0x80, 0xFE]), "255-run, literal first")
            self.assertIn(bytes([cells[1000] | 0x80, 0x00]), data, "256-run")
            self.assertEqual(cells[2000:2003], b"\x7f" * 3)
            self.assertEqual(cells[3000:3100], bytes([cells[3000]]) * 100, "a run across rows 46 and 47")
        # one map at least is moved behind a bank start, the bytes before it free
        gaps = self.manifest["maps"]["standard_gaps"]
        self.assertTrue(gaps)
        for g in gaps:
            self.assertEqual((g["offset"] + g["size"] - 0x10) % 0x4000, 0)
            self.assertEqual(self.rom[g["offset"]:g["offset"] + g["size"]], bytes(g["size"]))

    def test_operands_sit_behind_their_opcodes(self):
        for name, opcode, value in (("STARTINGMP_OFFSET", 0xA9, 2), ("MPCAP_OFFSET", 0xA9, 10),
                                    ("HPRANGEMIN_OFFSET", 0xA9, 20), ("HPRANGEMAX_OFFSET", 0xA2, 25),
                                    ("OWBATTLERATE_LAND_OFFSET", 0xA9, 10), ("CAPMPLIMIT_OFFSET", 0xA9, 5),
                                    ("NEWPARTYCLASSCOUNT_OFFSET", 0xC9, 6), ("MAGICMIN_OFFSET", 0xC9, 3)):
            off = self.value(name)
            self.assertEqual((self.rom[off - 1], self.rom[off]), (opcode, value), name)
        oob = self.values["oobmagic_symnames"]["value"].split()[1:-1]
        self.assertEqual(len(oob), 13)
        for name in oob:
            off = self.value(name)
            self.assertEqual(self.rom[off - 1], 0xC9, name)
            self.assertEqual(self.rom[off], self.manifest["bytes"][name]["value"], name)


    def test_shops_have_the_games_form_and_decode_as_the_manifest_says(self):
        shops = self.manifest["shops"]
        start, end = self.value("SHOP_START"), self.value("SHOP_END")
        entries = shops["entries"]
        self.assertEqual(len(entries), 70)
        lengths = sorted(len(e["items"]) for e in entries if "items" in e)
        self.assertEqual(lengths[-1], 7, "one list longer than the editor's five rows")
        self.assertLessEqual(lengths[-2], 5)
        self.assertEqual(set(lengths[:-1]), set(range(6)), "lists of 0 to 5 items")
        self.assertEqual(sum(1 for e in entries if "price" in e), 20)
        targets = [e["target"] for e in entries]
        self.assertEqual(len(targets) - len(set(targets)), 1, "two shops share a block")
        self.assertTrue(all(start <= t < end for t in targets))
        self.assertTrue(all(0 < b <= shops["treasure"] for e in entries for b in e.get("items", [])))
        self.assertGreater(shops["kab"], 0)
        self.assertTrue(all(b == 0xFF for b in self.rom[end - shops["free"]:end]))
        out = subprocess.run([sys.executable, GEN, "decode-shops", "--rom", os.path.join(Fixture.get(), "game.nes")],
                             check=True, stdin=subprocess.DEVNULL, capture_output=True, text=True).stdout
        lines = [line.split("\t") for line in out.splitlines()]
        decoded = [l for l in lines if l[0] == "S"]
        for e, l in zip(entries, decoded):
            self.assertEqual([int(x) for x in l[1:7]],
                             [e["index"], e["kind"], e["shop"], e["entry"], e["pointer"], e["target"]])
            if "price" in e:
                self.assertEqual(l[7:], ["price", str(e["price"])])
                self.assertEqual(self.rom[e["target"]] | self.rom[e["target"] + 1] << 8, e["price"])
            else:
                self.assertEqual(l[7:], ["items", ",".join("%02X" % b for b in e["items"])])
        self.assertIn(["K", str(shops["kab"])], lines)

    def test_item_edit_cases_change_only_what_they_name(self):
        edits = self.manifest["item_edits"]
        for editor in ("startitems", "partysetup"):
            for c in edits[editor]:
                changed = [b for b in c["bytes"] if b[2] != b[3]]
                if c.get("refused"):
                    self.assertEqual(changed, [], c["name"])
                elif "kept" not in c["name"]:
                    self.assertTrue(changed or c["setup"], c["name"])
                setup = dict((o, b) for o, b in c["setup"])
                for off, _, before, _ in c["bytes"]:
                    self.assertEqual(before, setup.get(off, self.rom[off]), c["name"])

    def test_the_editor_round_has_one_case_per_editor_none_sharing_a_byte(self):
        e2e = self.manifest["e2e"]
        editors = [c["editor"] for c in e2e["cases"]]
        self.assertEqual(sorted(editors + e2e["pending"]),
                         sorted(["armor", "attacks", "battles", "classes", "enemies", "shops", "magic", "weapons",
                                 "text", "startitems", "dialogue", "stdmaps", "overworld", "partysetup"]))
        owner = {}
        for c in e2e["cases"]:
            self.assertTrue(c["steps"] and c["bytes"], c["editor"])
            for off, before, after in c["bytes"]:
                self.assertEqual(before, self.rom[off], c["editor"])
                self.assertNotEqual(before, after, c["editor"])
                self.assertNotIn(off, owner, "0x%X: %s and %s" % (off, owner.get(off), c["editor"]))
                owner[off] = c["editor"]


class Prototype(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = Fixture.get()
        with open(os.path.join(cls.dir, "expect.json")) as f:
            cls.exp = json.load(f)
        with open(os.path.join(cls.dir, "game.nes"), "rb") as f:
            cls.rom = f.read()
        cls.work = tempfile.mkdtemp(prefix="proto-", dir=TMP_ROOT)
        shutil.copytree(os.path.join(cls.dir, "asm"), os.path.join(cls.work, "asm"))
        cls.built = build_prototype(os.path.join(cls.work, "asm"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def test_build_gives_the_rom_image(self):
        self.assertEqual(len(self.built), ROM_SIZE)
        self.assertTrue(self.built == self.rom, "do1.nes differs from game.nes")

    def test_every_place_holds_the_generators_values(self):
        for p in self.exp["places"]:
            if p["kind"] == "dlg":
                self.assertEqual(p["offsets"], [], p["name"])
                continue
            off = p["offsets"][0]
            rom = bytes.fromhex(p["rom_bytes"])
            self.assertEqual(self.built[off:off + len(rom)], rom, p["name"])
            read = bytes.fromhex(p["read_bytes"])
            widths = p["widths"]
            self.assertEqual(len(read), sum(widths), p["name"])
            if p["kind"] in ("opval", "label", "labelval"):
                self.assertEqual(read, rom, p["name"])
            if p["kind"] == "opval":
                self.assertEqual(self.built[off], p["values"][0] & 0xFF, p["name"])

    def test_every_source_kind_is_present_once_at_least(self):
        kinds = {p["kind"] for p in self.exp["places"]}
        self.assertEqual(kinds, {"opval", "cond", "table", "label", "labelval", "dlg"})
        asm = os.path.join(self.work, "asm")
        texts = {}
        for name in os.listdir(asm):
            if name.endswith(".asm"):
                with open(os.path.join(asm, name), encoding="latin-1") as f:
                    texts[name] = f.read()
        everything = "".join(texts.values())
        for marker in ("|:opval ", "|:cond ", "|:table ", "|:dlg ", "|:ignore", "|:endtable", "|:elem0"):
            self.assertIn(marker, everything)
        for p in self.exp["places"]:
            text = texts[p["file"]]
            if p["kind"] in ("label", "labelval"):
                self.assertIn("\n" + p["name"] + ":", text, p["name"])
            else:
                self.assertIn("|:%s %s" % (p["kind"], p["name"]), text, p["name"])
        dlg = self.exp["dialogue"]
        self.assertIn("\n%s:" % dlg["label"], texts[dlg["file"]])
        self.assertIn(dlg["end_marker"], texts[dlg["file"]])

    def test_talk_table_and_handlers_in_the_built_rom(self):
        dlg = self.exp["dialogue"]
        ini = read_ini(os.path.join(self.work, "asm", dlg["ini"]))
        table = dlg["jump_table"]["offset"]
        for i, name in enumerate(dlg["jump_table"]["entries"]):
            ptr = int.from_bytes(self.built[table + 2 * i:table + 2 * i + 2], "little")
            self.assertEqual(ptr, dlg["handlers"][name]["bankaddr"], i)
            self.assertEqual(hexval(ini[name.lower()]["bankaddr"]), ptr, name)
        for name, h in dlg["handlers"].items():
            for e in h["elements"]:
                entry = ini[name.lower()][e["tag"]].split("|")
                self.assertEqual(hexval(entry[1]), e["ini_offset"])
                off = h["bankaddr"] + hexval(entry[1]) + dlg["jump_table"]["ptradd"]
                self.assertEqual(off, e["rom_offset"])
                self.assertEqual(self.built[off], e["rom_byte"], (name, e["tag"]))
        self.assertEqual(ini["label_talkjumptable"]["value"], dlg["label"])
        self.assertEqual(ini["label_endparsingmarker"]["value"], dlg["end_marker"])
        self.assertTrue(dlg["readdialogue_response"].startswith("vec<208>[Talk_None, "))

    def test_talk_routines_cover_every_marker_kind_and_their_data_stays_in_range(self):
        dlg = self.exp["dialogue"]
        ini = read_ini(os.path.join(self.work, "asm", dlg["ini"]))
        kinds = {e["type"] for h in dlg["handlers"].values() for e in h["elements"]}
        self.assertEqual(kinds, set(TALK_MARKERS))
        for marker in TALK_MARKERS:
            width = int(ini["valuetypes"][marker].split("|")[0])
            self.assertEqual(width, 16 if marker in TWO_BYTE_MARKERS else 8, marker)
        # every fanfare form: played, not played (the two NOPs), left alone
        fanfares = {e["number"] for h in dlg["handlers"].values() for e in h["elements"] if e["type"] == "hcfanfare"}
        self.assertEqual(fanfares, {0x7DE6, 0xEAEA, 0x7DA5})
        offset, size = 0x395E5, 4   # TALKROUTINEDATA_OFFSET, TALKROUTINEDATA_BYTES
        for sprite, name in enumerate(dlg["jump_table"]["entries"]):
            for e in dlg["handlers"][name]["elements"]:
                if not e["type"].startswith("hc"):
                    lo, hi = TALK_DATA_RANGES[e["type"]]
                    byte = self.built[offset + size * sprite + e["param"]]
                    self.assertTrue(lo <= byte < hi, (sprite, name, e["tag"], byte))

    def test_zip_made_by_7za_extracts_to_a_buildable_folder(self):
        zip_path = os.path.join(self.dir, "asm.zip")
        listing = subprocess.run(["7za", "l", "-slt", zip_path], check=True, capture_output=True,
                                 stdin=subprocess.DEVNULL).stdout.decode("latin-1")
        paths = {line[7:] for line in listing.splitlines() if line.startswith("Path = ")}
        for name in ("build.sh", "build.bat", "nes.cfg", "constants.inc", "variables.inc", "dialogue.ini",
                     "quarn-annotated.asmtype", "bank_0B.asm", "bin/bank_09_gfxdata.bin"):
            self.assertIn(name, paths)
        with tempfile.TemporaryDirectory(dir=TMP_ROOT) as t:
            subprocess.run(["7za", "x", "-y", "-o" + t, zip_path], check=True, stdout=subprocess.DEVNULL,
                           stdin=subprocess.DEVNULL)
            self.assertTrue(build_prototype(t) == self.rom)


LABEL = re.compile(r"(?<![@A-Za-z0-9_])[A-Za-z_][0-9A-Za-z_]+:")
VALUE = re.compile(r"\$[0-9A-Fa-f]+|%[01]+|\d+|[A-Za-z_][0-9A-Za-z_]+")
DIRECTIVE = re.compile(r"\.(BYTE|WORD|FARADDR)\b")


def code_of(line):
    return line.split("|:")[0].split(";")[0]


def is_label_line(line):
    return LABEL.search(code_of(line)) is not None


def rewrite(lines, place):
    """Puts a place's write-case values into its source lines, in the plainest way: "$" numbers, symbols kept.
    A small stand-in for the library's writer, enough to prove what the rebuilt ROM must hold."""
    new = bytes.fromhex(place["write"]["image_bytes"])
    name, kind = place["name"], place["kind"]
    if kind in ("opval", "cond"):
        i = next(i for i, l in enumerate(lines) if "|:%s %s" % (kind, name) in l)
        line = lines[i]
        if kind == "opval":
            m = re.search(r"[A-Z]+\s+#?(" + VALUE.pattern + ")", code_of(line))
            if not m.group(1)[0].isalpha():
                lines[i] = line[:m.start(1)] + "$%02X" % new[0] + line[m.end(1):]
        else:
            true_text, false_text = re.search(r'\?"(.*)":"(.*)"', line).groups()
            old, repl = (false_text, true_text) if new[0] == 1 else (true_text, false_text)
            lines[i] = line.replace(old, repl, 1)
        return
    if kind == "table":
        i = next(i for i, l in enumerate(lines) if "|:table " + name in l)
    else:
        i = next(i for i, l in enumerate(lines) if not l.lstrip().startswith(";") and name + ":" in l)
    pos, first = 0, True
    while i < len(lines):
        line = lines[i]
        if "|:endtable" in line or (not first and is_label_line(line)):
            break
        first = False
        code = code_of(line)
        d = DIRECTIVE.search(code)
        if d and "|:ignore" not in line:
            width = {"BYTE": 1, "WORD": 2, "FARADDR": 3}[d.group(1)]
            out, last = [], d.end()
            for m in VALUE.finditer(code, d.end()):
                out.append(code[last:m.start()])
                if m.group(0)[0].isalpha():
                    out.append(m.group(0))
                else:
                    out.append("$%0*X" % (2 * width, int.from_bytes(new[pos:pos + width], "little")))
                pos += width
                last = m.end()
                if kind == "labelval":
                    break
            lines[i] = code[:d.end()] + "".join(out) + code[last:] + line[len(code):]
            if kind == "labelval":
                break
        i += 1


class WriteCases(unittest.TestCase):
    def test_rewritten_source_builds_the_bytes_the_write_cases_promise(self):
        d = Fixture.get()
        with open(os.path.join(d, "expect.json")) as f:
            exp = json.load(f)
        with open(os.path.join(d, "game.nes"), "rb") as f:
            want = bytearray(f.read())
        with tempfile.TemporaryDirectory(dir=TMP_ROOT) as t:
            asm = os.path.join(t, "asm")
            shutil.copytree(os.path.join(d, "asm"), asm)
            by_file = {}
            for p in exp["places"]:
                if "write" in p:
                    by_file.setdefault(p["file"], []).append(p)
            for name, places in by_file.items():
                path = os.path.join(asm, name)
                with open(path, encoding="latin-1") as f:
                    lines = f.read().split("\n")
                for p in places:
                    self.assertEqual(len(p["write"]["image_bytes"]), len(p["read_bytes"]), p["name"])
                    self.assertEqual(len(p["write"]["rebuilt_bytes"]), len(p["rom_bytes"]) +
                                     (2 if p["kind"] == "cond" else 0), p["name"])
                    rewrite(lines, p)
                    rebuilt = bytes.fromhex(p["write"]["rebuilt_bytes"])
                    off = p["offsets"][0]
                    want[off:off + len(rebuilt)] = rebuilt
                with open(path, "w", encoding="latin-1") as f:
                    f.write("\n".join(lines))
            built = build_prototype(asm)
            bad = [p["name"] for p in exp["places"] if "write" in p and
                   built[p["offsets"][0]:][:len(p["write"]["rebuilt_bytes"]) // 2]
                   != bytes.fromhex(p["write"]["rebuilt_bytes"])]
            self.assertEqual(bad, [])
            self.assertTrue(built == bytes(want), "bytes outside the places changed")


    def test_dialogue_write_case_rebuilds_to_its_bytes(self):
        d = Fixture.get()
        with open(os.path.join(d, "expect.json")) as f:
            dlg = json.load(f)["dialogue"]
        w = dlg["write"]
        self.assertTrue(w["payload"].startswith(dlg["label"] + "\nvec<208>["))
        with tempfile.TemporaryDirectory(dir=TMP_ROOT) as t:
            asm = os.path.join(t, "asm")
            shutil.copytree(os.path.join(d, "asm"), asm)
            path = os.path.join(asm, dlg["file"])
            with open(path, encoding="latin-1") as f:
                lines = f.read().split("\n")
            names = iter(w["entries"])
            handler, in_table = None, False
            for i, line in enumerate(lines):
                if dlg["end_marker"] in line:
                    break
                if is_label_line(line):
                    label = LABEL.search(code_of(line)).group(0)[:-1]
                    in_table = label == dlg["label"]
                    handler = label if "Talk_" in label else None
                if in_table and DIRECTIVE.search(code_of(line)):
                    lines[i] = re.sub(r"Talk_[A-Za-z0-9_]+", lambda m: next(names), line)
                if handler and "|:elem" in line:
                    tag = line.split("|:")[1].split(" ")[0]
                    elem = next(e for e in dlg["handlers"][handler]["elements"] if e["tag"] == tag)
                    new = next(e["value"] for e in w["elements"][handler] if e["tag"] == tag)
                    if elem["type"] == "hcfanfare":
                        if new not in ("0", "1"):
                            continue  # an ignored fanfare keeps its instruction
                        true_text, false_text = re.search(r'\?"(.*)":"(.*)"', line).groups()
                        old, repl = (true_text, false_text) if new == "0" else (false_text, true_text)
                        lines[i] = line.replace(old, repl, 1)
                    elif elem["type"].startswith("hc"):
                        lines[i] = line.replace(elem["value"], new, 1)
            with open(path, "w", encoding="latin-1") as f:
                f.write("\n".join(lines))
            built = build_prototype(asm)
        table = bytes.fromhex(w["rebuilt_table"]["bytes"])
        off = w["rebuilt_table"]["offset"]
        self.assertEqual(built[off:off + len(table)], table)
        for b in w["rebuilt_bytes"]:
            self.assertEqual(built[b["offset"]], b["byte"], b)


class ScaledPrototype(unittest.TestCase):
    def test_scaled_source_builds_the_same_rom_with_hundreds_of_places(self):
        with open(os.path.join(Fixture.get(), "game.nes"), "rb") as f:
            rom = f.read()
        with tempfile.TemporaryDirectory(dir=TMP_ROOT) as t:
            generate("asm", t, 1, "--scale", "5", "--no-zip")
            asm = os.path.join(t, "asm")
            size = sum(os.path.getsize(os.path.join(asm, n)) for n in os.listdir(asm) if n.endswith(".asm"))
            self.assertGreater(size, 900 * 1024)
            with open(os.path.join(t, "expect.json")) as f:
                exp = json.load(f)
            self.assertGreater(len(exp["places"]), 300)
            self.assertEqual(exp["scale"], 5)
            built = build_prototype(asm)
            self.assertTrue(built == rom, "the scaled build differs from game.nes")
            for p in exp["places"]:
                if p["offsets"]:
                    rom_bytes = bytes.fromhex(p["rom_bytes"])
                    self.assertEqual(built[p["offsets"][0]:][:len(rom_bytes)], rom_bytes, p["name"])
            for inc in exp["includes"]:
                self.assertTrue(os.path.isfile(os.path.join(asm, inc["file"])), inc["file"])


class DemoProject(unittest.TestCase):
    def test_project_files_name_files_that_exist(self):
        for folder, project, kind in (("Demo", "Demo.do1rom", "rom"), ("DemoAsm", "DemoAsm.do1asm", "asm")):
            demo = os.path.join(Fixture.get(), folder)
            ini = read_ini(os.path.join(demo, project))
            self.assertEqual(ini["project"]["type"], kind)
            self.assertEqual(ini["project"]["version"], "971")
            for key in ("revert", "workrom"):
                self.assertTrue(os.path.isfile(os.path.join(demo, ini["project"][key])), (folder, key))
            for key in ("values", "revertvals", "strings", "editorsettings", "nespal", "stdtable", "dtetable",
                        "dialogue"):
                self.assertTrue(os.path.isfile(os.path.join(demo, ini["files"][key])), (folder, key))
            self.assertEqual(len(ini["stringcounts"]), 21)
            self.assertEqual("asmdll" in ini["ref"], kind == "asm")
            with open(os.path.join(demo, ini["project"]["workrom"]), "rb") as f:
                self.assertEqual(len(f.read()), ROM_SIZE)
        asm_demo = os.path.join(Fixture.get(), "DemoAsm")
        self.assertEqual(read_ini(os.path.join(asm_demo, "DemoAsm.do1asm"))["ref"]["asmdll"], "*APP*/tidewell.so")
        self.assertTrue(os.path.isfile(os.path.join(asm_demo, "asm", "build.sh")))
        listing = subprocess.run(["7za", "l", "-slt", os.path.join(asm_demo, "DemoAsm.revert.zip")], check=True,
                                 capture_output=True, stdin=subprocess.DEVNULL).stdout.decode("latin-1")
        self.assertIn("Path = quarn-annotated.asmtype", listing)


if __name__ == "__main__":
    unittest.main()
