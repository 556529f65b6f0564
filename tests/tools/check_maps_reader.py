"""Checks of the generator's overworld reader ("maps"), run by CTest.

The editor's tests take "no reports" from this reader as proof that the program wrote the format as the game's writer
does, so the reader must name every corrupt stream and every break of the writer's rules. Each case is a small image
(pointer table at 0x10, rows from 0x210, adder -0x100) given to the command line as the tests give it."""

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


if __name__ == "__main__":
    unittest.main()
