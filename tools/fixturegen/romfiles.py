"""Writes the ROM image, its values, text tables, palette and manifest."""

import json
import os

from . import classes
from . import e2e
from . import enemies
from . import equipment
from . import itemedits
from . import magic
from . import namelists
from . import owedits
from . import stdedits
from . import textedit
from . import tileedits
from . import texttable
from . import values as V
from .asmfiles import _write


def palette():
    """192 bytes: 64 invented colours, 3 bytes each (red, green, blue)."""
    out = bytearray()
    for i in range(64):
        hue, level = i & 0x0F, i >> 4
        out += bytes([(hue * 17 + level * 40) & 0xFF, (hue * 53 + level * 60) & 0xFF, (255 - hue * 15) & 0xFF])
    return bytes(out)


def write_rom(builder, out, stem="game"):
    """stem.nes, stem.values, stem.std.tbl, stem.dte.tbl, stem.pal and stem.json (the manifest) in out."""
    os.makedirs(out, exist_ok=True)
    _write(os.path.join(out, stem + ".nes"), bytes(builder.image.data))
    _write(os.path.join(out, stem + ".values"), V.ini_text())
    _write(os.path.join(out, stem + ".std.tbl"), texttable.standard_file())
    _write(os.path.join(out, stem + ".dte.tbl"), texttable.dte_file())
    _write(os.path.join(out, stem + ".pal"), palette())
    manifest = dict(builder.manifest)
    manifest["values"] = V.numbers()
    manifest["lists"] = namelists.lists(manifest)
    manifest["text_edits"] = textedit.cases(builder.image.data, manifest["values"])
    manifest["text_session"] = textedit.session(builder.image.data, manifest["values"])
    manifest["text_groups"] = textedit.listing(builder.image.data, manifest["values"])
    manifest["overworld_edits"] = owedits.case(builder.image.data, manifest["values"], manifest)
    manifest["standard_edits"] = stdedits.case(builder.image.data, manifest["values"], manifest)
    # the map dump the overworld editor's write case imports
    _write(os.path.join(out, stem + ".owm"), bytes.fromhex(manifest["overworld_edits"]["grid"]))
    manifest["item_edits"] = itemedits.cases(builder.image.data, manifest["values"])
    manifest["equipment"] = equipment.decoded(builder.image.data, manifest["values"])
    manifest["equipment_edits"] = equipment.cases(builder.image.data, manifest["values"])
    manifest["enemies"] = enemies.decoded(builder.image.data, manifest["values"])
    manifest["enemy_edits"] = enemies.cases(builder.image.data, manifest["values"])
    manifest["magic"] = magic.decoded(builder.image.data, manifest["values"])
    manifest["magic_edits"] = magic.cases(builder.image.data, manifest["values"])
    manifest["magic_previews"] = magic.previews(builder.image.data, manifest["values"])
    # the second ROM: one spell in two out-of-battle slots
    second, manifest["magic_two_slots"] = magic.two_slots(builder.image.data, manifest["values"])
    _write(os.path.join(out, stem + "_two_slots.nes"), bytes(second))
    manifest["tile_edits"] = tileedits.cases(builder.image.data, manifest["values"])
    manifest["classes"] = classes.decoded(builder.image.data, manifest["values"])
    from .asmfiles import talk_expectations
    talk = talk_expectations(builder.proto, bytes(builder.image.data))["editor"]
    manifest["e2e"] = e2e.manifest(bytes(builder.image.data), manifest["values"], manifest, talk)
    _write(os.path.join(out, stem + ".json"), json.dumps(manifest, indent=1, sort_keys=True) + "\n")

