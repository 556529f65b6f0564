"""Checks of the generator's talk-routine image (`fixturegen talk`), run by CTest.

The image is the fixture ROM with bank 0E's talk routines laid out as the shipped dialogue template says: these
checks hold it to that layout (each operand behind the opcode of its instruction, inside its routine, seeded with a
value the editor's label sources accept), and to leaving every other byte of the fixture ROM as it was.
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

GEN = os.environ.get("TOLVANE_FIXTUREGEN") or os.path.join(os.path.dirname(__file__), "..", "..", "tools",
                                                           "fixturegen")
TMP_ROOT = os.environ.get("TOLVANE_TEST_TMP") or tempfile.gettempdir()

PTRADD = 0x30010
ROUTINES_START, ROUTINES_END = 0x9296 + PTRADD, 0x95AE + PTRADD
JUMP_TABLE, JUMP_BYTES = 0x390E3, 208 * 2
TALK_DATA, TALK_DATA_BYTES = 0x395E5, 208 * 4
BANK_0E = range(0x38010, 0x3C010)


MADE = []


def generate(command, seed):
    out = tempfile.mkdtemp(prefix="talkroutines-", dir=TMP_ROOT)
    MADE.append(out)
    subprocess.run([sys.executable, GEN, command, "--out", out, "--seed", str(seed)], check=True,
                   stdin=subprocess.DEVNULL)
    return out


def read(path):
    with open(path, "rb") as f:
        return f.read()


class TalkImage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = generate("talk", 1)
        cls.rom = read(os.path.join(cls.dir, "talk.nes"))
        with open(os.path.join(cls.dir, "talk.json")) as f:
            cls.m = json.load(f)
        cls.base = read(os.path.join(generate("rom", 1), "game.nes"))

    @classmethod
    def tearDownClass(cls):
        for folder in MADE:
            shutil.rmtree(folder, ignore_errors=True)

    def test_same_seed_same_bytes_other_seed_other_values(self):
        again = generate("talk", 1)
        self.assertEqual(read(os.path.join(again, "talk.nes")), self.rom)
        self.assertEqual(read(os.path.join(again, "talk.tsv")), read(os.path.join(self.dir, "talk.tsv")))
        other = read(os.path.join(generate("talk", 2), "talk.nes"))
        self.assertNotEqual(other[ROUTINES_START:ROUTINES_END], self.rom[ROUTINES_START:ROUTINES_END])

    def test_only_the_routines_jump_table_and_talk_data_differ_from_the_fixture_rom(self):
        self.assertEqual(len(self.rom), len(self.base))
        changed = [i for i in range(len(self.rom)) if self.rom[i] != self.base[i]]
        areas = [(ROUTINES_START, ROUTINES_END), (JUMP_TABLE, JUMP_TABLE + JUMP_BYTES),
                 (TALK_DATA, TALK_DATA + TALK_DATA_BYTES)]
        outside = [i for i in changed if not any(lo <= i < hi for lo, hi in areas)]
        self.assertEqual(outside, [])
        for lo, hi in areas:
            self.assertTrue(any(lo <= i < hi for i in changed), hex(lo))

    def test_every_operand_sits_behind_its_opcode_inside_its_routine(self):
        v = self.m
        kinds = {}
        for r in v["routines"]:
            taken = set()
            for e in r["elements"]:
                if e["rom_offset"] < 0:
                    self.assertGreaterEqual(e["index"], 0)
                    continue
                with self.subTest(routine=r["name"], key=e["key"]):
                    width = e["bits"] // 8
                    at = r["bankaddr"] + e["offset"] + v["ptradd"]
                    self.assertEqual(at, e["rom_offset"])
                    self.assertIn(at, BANK_0E)
                    self.assertIn(at + width - 1, BANK_0E)
                    self.assertEqual(int.from_bytes(self.rom[at:at + width], "little"), e["value"])
                    first = e["offset"] - (1 if e["opcode"] >= 0 else 0)
                    self.assertGreaterEqual(first, 0)
                    self.assertLessEqual(e["offset"] + width, r["size"])
                    span = set(range(first, e["offset"] + width))
                    self.assertFalse(span & taken, "instructions overlap")
                    taken |= span
                    if e["opcode"] >= 0:
                        self.assertEqual(self.rom[at - 1], e["opcode"])
                        kinds.setdefault(e["type"], set()).add(e["opcode"])
                    else:
                        self.assertEqual(e["type"], "hcfanfare")
        # one-byte operands are immediates (LDY #, LDA #), two-byte ones absolute (LDA, INC, DEC, AND, STA)
        for marker in ("hcobj", "hcevent", "hcbattle", "hcnntele", "hcweapon", "hctext", "hcbyte"):
            self.assertTrue(kinds[marker] <= {0xA0, 0xA9}, marker)
        for marker in ("hcitem", "hcmap", "hcitemorcanoe"):
            self.assertTrue(kinds[marker] <= {0xAD, 0xEE, 0xCE, 0x2D, 0x8D}, marker)

    def test_seeded_values_are_ones_the_label_sources_know(self):
        flags = {0x6000, 0x6004, 0x6008, 0x600C}
        ok = {
            "hcobj": lambda x: x < 208, "hcevent": lambda x: x < 208, "hcbattle": lambda x: x < 128,
            "hcnntele": lambda x: x < 64, "hcweapon": lambda x: x < 40, "hctext": lambda x: x < 256,
            "hcbyte": lambda x: x < 256, "hcitem": lambda x: 0x6021 <= x <= 0x6035, "hcmap": lambda x: x in flags,
            "hcitemorcanoe": lambda x: x == 0x6012 or 0x6021 <= x <= 0x6035,
            "hcfanfare": lambda x: x in (0x7DE6, 0xEAEA),
            "text": lambda x: x < 256, "obj": lambda x: x < 208, "event": lambda x: x < 208,
            "battle": lambda x: x < 128, "item": lambda x: 1 <= x <= 0x15,
        }
        fanfares = set()
        for r in self.m["routines"]:
            for e in r["elements"]:
                if e["rom_offset"] >= 0:
                    self.assertTrue(ok[e["type"]](e["value"]), (r["name"], e))
                    if e["type"] == "hcfanfare":
                        fanfares.add(e["value"])
        self.assertEqual(fanfares, {0x7DE6, 0xEAEA}, "both fanfare forms occur")
        by_name = {r["name"]: r for r in self.m["routines"]}
        for i, name in enumerate(self.m["jump_table"]["entries"]):
            rec = self.rom[TALK_DATA + 4 * i:TALK_DATA + 4 * i + 4]
            self.assertEqual(rec.hex().upper(), self.m["talk_data"]["records"][i])
            for e in by_name[name]["elements"]:
                if e["index"] >= 0:
                    self.assertTrue(ok[e["type"]](rec[e["index"]]), (i, name, e))

    def test_jump_table_points_every_object_at_a_routine_and_uses_them_all(self):
        entries = self.m["jump_table"]["entries"]
        self.assertEqual(len(entries), 208)
        self.assertEqual(entries[0], "Talk_None")
        addrs = {r["name"]: r["bankaddr"] for r in self.m["routines"]}
        self.assertEqual(set(entries), set(addrs))
        for i, name in enumerate(entries):
            self.assertEqual(int.from_bytes(self.rom[JUMP_TABLE + 2 * i:JUMP_TABLE + 2 * i + 2], "little"),
                             addrs[name])

    def test_annotated_source_builds_into_the_image_from_the_jump_table_to_the_class_change_code(self):
        cfg = os.path.join(self.dir, "talk.cfg")
        with open(cfg, "w") as f:
            f.write("MEMORY { TALK: start = $90D3, size = $%X, file = %%O, fill = yes; }\n"
                    "SEGMENTS { CODE: load = TALK, type = ro; }\n" % (0x95AE - 0x90D3))
        run = lambda *args: subprocess.run(list(args), cwd=self.dir, check=True, stdin=subprocess.DEVNULL,
                                           stdout=subprocess.DEVNULL)
        run("ca65", "talk.asm", "-o", "talk.o")
        run("ld65", "-C", "talk.cfg", "-o", "talk.bin", "talk.o")
        self.assertEqual(read(os.path.join(self.dir, "talk.bin")), self.rom[JUMP_TABLE:ROUTINES_END])
        source = read(os.path.join(self.dir, "talk.asm")).decode("latin-1")
        self.assertEqual(source.count("|:elem"), sum(len(r["elements"]) for r in self.m["routines"]))
        # Talk_Bahamut names the class change code before its label, which ends the routines
        self.assertLess(source.index("JSR DoClassChange"), source.index("Talk_ifvis:"))
        self.assertEqual(source.count("DoClassChange:"), 1)
        self.assertGreater(source.index("DoClassChange:"), source.index("Talk_Chime:"))

    def test_routines_follow_each_other_up_to_the_class_change_code(self):
        rs = self.m["routines"]
        self.assertEqual(len(rs), 42)
        for a, b in zip(rs, rs[1:]):
            self.assertEqual(a["bankaddr"] + a["size"], b["bankaddr"], a["name"])
        self.assertEqual(rs[-1]["bankaddr"] + rs[-1]["size"] + PTRADD, ROUTINES_END)
        self.assertEqual(self.m["end_marker"], "DoClassChange:")
        self.assertEqual(self.m["label_jump_table"], "lut_MapObjTalkJumpTbl")


if __name__ == "__main__":
    unittest.main()
