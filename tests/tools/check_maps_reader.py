"""Checks of the generator's map reader ("maps": the overworld and the standard maps), run by CTest.

The editor's tests take "no reports" from this reader as proof that the program wrote the format as the game's writer
does, so the reader must name every corrupt stream and every break of the writer's rules. Each case is a small image
(pointer table at 0x10, rows from 0x210, adder -0x100; standard maps as the game places them) given to the command
line as the tests give it."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

GEN = os.environ.get("TOLVANE_FIXTUREGEN") or os.path.join(os.path.dirname(__file__), "..", "..", "tools",
                                                           "fixturegen")
TMP_ROOT = os.environ.get("TOLVANE_TEST_TMP") or tempfile.gettempdir()
TABLE, START, END, ADD = 0x10, 0x210, 0x1210, -0x100


def image(rows, pointers=None):
    """rows: the row area's bytes; pointers: offset per row (all rows at START by default)."""
    rom = bytearray(0x1300)
    rom[START:START + len(rows)] = rows
    for r in range(256):
        stored = (pointers[r] if pointers else START) - ADD
        rom[TABLE + 2 * r] = stored & 0xFF
        rom[TABLE + 2 * r + 1] = (stored >> 8) & 0xFF
    return bytes(rom)


def open_at_end():
    """Every row starts two literals before the area's end."""
    rom = bytearray(image(b"", [END - 2] * 256))
    rom[END - 2:END] = bytes([1, 2])
    return bytes(rom)


def read(rom):
    with tempfile.TemporaryDirectory(dir=TMP_ROOT) as d:
        with open(os.path.join(d, "x.nes"), "wb") as f:
            f.write(rom)
        values = ["[OVERWORLDMAP_OFFSET]", "value=0x10", "type=hex32", "[OVERWORLDMAP_PTRADD]", "value=-0x100",
                  "type=hex32", "[OVERWORLDMAP_START]", "value=0x210", "type=hex32", "[OVERWORLDMAP_END]",
                  "value=0x1210", "type=hex32"]
        with open(os.path.join(d, "x.values"), "w", newline="\r\n") as f:
            f.write("\n".join(values) + "\n")
        out = subprocess.run([sys.executable, GEN, "maps", "--rom", os.path.join(d, "x.nes"), "--values",
                              os.path.join(d, "x.values")], check=True, capture_output=True, stdin=subprocess.DEVNULL)
        return json.loads(out.stdout)


def kinds(reading):
    return sorted({r["kind"] for r in reading["reports"]})


class MapsReader(unittest.TestCase):
    def test_the_writers_form_gives_no_report_and_the_grid(self):
        d = read(image(bytes([0x81, 0x00, 0xFF])))
        self.assertEqual(d["reports"], [])
        self.assertEqual(d["grid"], "01" * 65536)
        self.assertEqual(d["rows"][0]["length"], 3)
        self.assertEqual(d["rows"][5]["shared"], 0)
        self.assertEqual(d["rows"][5]["identical"], 0)

    def test_breaks_of_the_writers_rules_are_named(self):
        cases = [
            ("a count FF", bytes([0x81, 0x10, 0x82, 0xFF]), "countFF"),
            ("an early end", bytes([0x01, 0x02, 0xFF]), "endFF"),
            ("a 255-run as 253 and 2", bytes([0x83, 0xFD, 0x83, 0x02, 0x04, 0xFF]), "form"),
            ("a 255-run as 254 and a run of 1", bytes([0x83, 0xFE, 0x83, 0x01, 0x04, 0xFF]), "form"),
            ("a run split in two", bytes([0x81, 0x80, 0x81, 0x80, 0xFF]), "form"),
            ("no end byte after 256 cells", bytes([0x81, 0x00, 0x00]), "noend"),
        ]
        for name, rows, kind in cases:
            with self.subTest(name):
                d = read(image(rows))
                self.assertIn(kind, kinds(d))

    def test_corrupt_streams_are_reported_not_repaired(self):
        cases = [
            ("a pointer below the area", image(b"", [START - 1] * 256), "pointer"),
            ("a pointer at the end", image(b"", [END] * 256), "pointer"),
            ("a run past the row's end", image(bytes([0x01, 0x82, 0x00, 0xFF])), "past"),
            ("a row open at the end", open_at_end(), "open"),
        ]
        for name, rom, kind in cases:
            with self.subTest(name):
                self.assertIn(kind, kinds(read(rom)))

    def test_a_row_not_sharing_the_first_identical_row_is_named(self):
        rows = bytes([0x81, 0x00, 0xFF, 0x81, 0x00, 0xFF])
        d = read(image(rows, [START] * 100 + [START + 3] * 156))
        self.assertEqual(kinds(d), ["sharing"])
        self.assertEqual(d["reports"][0]["row"], 100)
        self.assertEqual(d["rows"][100]["identical"], 0)


# Standard maps: table at 0x10010, pointers from 0x10010, area [0x10090, 0x1C010), three maps.
S_TABLE, S_ADD, S_START, S_END, S_COUNT = 0x10010, 0x10010, 0x10090, 0x1C010, 3
ALL5 = bytes([0x85, 0x00]) * 16 + b"\xff"


def std_image(maps):
    """maps: (offset, bytes) per map; the area's other bytes 0."""
    rom = bytearray(0x1C100)
    for m, (off, data) in enumerate(maps):
        stored = off - S_ADD
        rom[S_TABLE + 2 * m:S_TABLE + 2 * m + 2] = bytes([stored & 0xFF, stored >> 8])
        rom[off:off + len(data)] = data
    return bytes(rom)


def read_std(rom):
    with tempfile.TemporaryDirectory(dir=TMP_ROOT) as d:
        with open(os.path.join(d, "x.nes"), "wb") as f:
            f.write(rom)
        values = []
        for name, value, kind in (("MAP_OFFSET", "0x10010", "hex32"), ("MAP_PTRADD", "0x10010", "hex32"),
                                  ("MAP_START", "0x10090", "hex32"), ("MAP_END", "0x1C010", "hex32"),
                                  ("MAP_COUNT", "3", "uint8")):
            values += ["[%s]" % name, "value=" + value, "type=" + kind]
        with open(os.path.join(d, "x.values"), "w", newline="\r\n") as f:
            f.write("\n".join(values) + "\n")
        out = subprocess.run([sys.executable, GEN, "maps", "--rom", os.path.join(d, "x.nes"), "--values",
                              os.path.join(d, "x.values")], check=True, capture_output=True, stdin=subprocess.DEVNULL)
        return json.loads(out.stdout)["standard"]


def std_kinds(reading, m=None):
    return sorted({r["kind"] for r in reading["reports"] if m is None or r["map"] == m})


class StandardMapsReader(unittest.TestCase):
    def test_the_writers_form_gives_no_report_the_grids_and_the_free_bytes(self):
        run255 = bytes([0x03, 0x83, 0xFE]) + bytes([0x84, 0x00]) * 15 + bytes([0x04]) + b"\xff"
        d = read_std(std_image([(S_START, ALL5), (S_START + 33, run255), (S_START + 33 + len(run255), ALL5)]))
        self.assertEqual(d["reports"], [])
        self.assertEqual(d["maps"][0]["grid"], "05" * 4096)
        self.assertEqual(d["maps"][1]["grid"], "03" * 255 + "04" * 3841)
        self.assertEqual([m["size"] for m in d["maps"]], [33, len(run255), 33])
        self.assertEqual(d["maps"][1]["pointer"], S_START + 33 - S_ADD)
        self.assertEqual(d["kab"], (S_END - S_START) - 66 - len(run255))

    def test_corrupt_streams_and_breaks_of_the_writers_rules_are_named(self):
        cases = [
            ("a pointer below the area", [(S_START, ALL5), (S_START - 1, b""), (S_START + 33, ALL5)], "pointer"),
            ("an early end", [(S_START, ALL5), (S_START + 33, bytes([0x85, 0x00, 0xFF])), (S_START + 66, ALL5)],
             "endFF"),
            ("a count FF", [(S_START, ALL5), (S_START + 33, bytes([0x01, 0x85, 0xFF])), (S_START + 66, ALL5)],
             "countFF"),
            ("a run past the last cell",
             [(S_START, ALL5), (S_START + 33, bytes([0x85, 0x00]) * 15 + bytes([0x85, 0xF0, 0x86, 0x20, 0xFF])),
              (S_START + 100, ALL5)], "past"),
            ("no end byte", [(S_START, ALL5), (S_START + 33, bytes([0x85, 0x00]) * 16 + b"\x05"),
                             (S_START + 100, ALL5)], "noend"),
            ("open at the area's end", [(S_START, ALL5), (S_START + 33, ALL5), (S_END - 3, bytes([1, 2, 3]))], "open"),
            ("a 255-run written run first", [(S_START, ALL5), (S_START + 33, bytes([0x83, 0xFE, 0x03]) +
                                                                bytes([0x84, 0x00]) * 15 + bytes([0x04, 0xFF])),
                                             (S_START + 100, ALL5)], "form"),
            ("a 256-run split", [(S_START, ALL5), (S_START + 33, bytes([0x85, 0x80]) * 32 + b"\xff"),
                                 (S_START + 100, ALL5)], "form"),
            ("across a bank start", [(S_START, ALL5), (0x14000, ALL5), (0x14030, ALL5)], "bank"),
            ("out of table order", [(S_START, ALL5), (S_START + 66, ALL5), (S_START + 33, ALL5)], "order"),
            ("shared data", [(S_START, ALL5), (S_START, ALL5), (S_START + 33, ALL5)], "order"),
        ]
        for name, maps, kind in cases:
            with self.subTest(name):
                self.assertIn(kind, std_kinds(read_std(std_image(maps))))

    def test_the_end_byte_may_lie_at_a_bank_start(self):
        d = read_std(std_image([(S_START, ALL5), (0x14010 - 32, ALL5), (0x14011, ALL5)]))
        self.assertEqual(d["reports"], [])


if __name__ == "__main__":
    unittest.main()
