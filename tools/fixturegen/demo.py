"""Demo projects: the project file and every file it names, around the fixture ROM (and, for the assembly
kind, around the prototype)."""

import os

from . import asmfiles
from . import texttable
from . import values as V
from .asmfiles import _write
from .romfiles import palette

STRINGCOUNTS = [
    ("WEPMAGLABELS", "WEAPONMAGICGRAPHIC_COUNT"), ("AILABELS", "AI_COUNT"), ("SHOPLABELS", "SHOP_COUNT"),
    ("PATTERNTABLELABELS", "BATTLEPATTERNTABLE_COUNT"), ("BACKDROPLABELS", "BATTLEBACKDROP_COUNT"),
    ("ONTELEPORTLABELS", "ONTELEPORT_COUNT"), ("NNTELEPORTLABELS", "NNTELEPORT_COUNT"),
    ("NOTELEPORTLABELS", "NOTELEPORT_COUNT"), ("TREASURELABELS", "TREASURE_COUNT"), ("STDMAPLABELS", "MAP_COUNT"),
    ("TILESETLABELS", "TILESET_COUNT"), ("SPRITELABELS", "SPRITE_COUNT"),
    ("SPRITEGRAPHICLABELS", "MAPSPRITEGRAPHIC_COUNT"), ("BATTLELABELS", "BATTLE_COUNT"),
    ("DIALOGUELABELS", "DIALOGUE_COUNT"), ("SPECIALTILELABELS", "SPECIAL_COUNT"),
    ("MISCCOORDLABELS", "MISCCOORDOFFSET_COUNT"), ("OOBMAGICLABELS", "OOBMAGIC_COUNT"),
    ("AILEFFECTLABELS", "AILEFFECT_COUNT"), ("ELEMENTLABELS", "ELEMENT_COUNT"),
    ("ENEMYCATEGORYLABELS", "ENEMYCATEGORY_COUNT"),
]


BUILTIN_EDITORS = ["armor", "attacks", "battles", "classes", "enemies", "shops", "magic", "weapons", "text",
                   "startitems", "dialogue", "stdmaps", "overworld", "partysetup"]


def editor_settings():
    """The editor-settings file: the fourteen built-in editors, one "EDITOR-" section each, in button order."""
    lines = ["; editor settings of the demo project"]
    for name in BUILTIN_EDITORS:
        lines += ["[EDITOR-%s]" % name, "name=" + name, "modulepath=*builtin"]
    return "\r\n".join(lines) + "\r\n"


def project_file(name, kind="rom"):
    revert = "%s.rom.clean" % name if kind == "rom" else "%s.revert.zip" % name
    lines = ["[PROJECT]", "version=971", "type=" + kind, "name=" + name, "revert=" + revert,
             "workrom=%s.work.nes" % name, "[FILES]"]
    for key, suffix in (("values", "values"), ("revertvals", "revert.values"), ("strings", "strings"),
                        ("editorsettings", "editorsettings"), ("nespal", "pal"), ("stdtable", "std.tbl"),
                        ("dtetable", "dte.tbl"), ("dialogue", "dialogue")):
        lines.append("%s=%s.%s" % (key, name, suffix))
    lines += ["[REF]", "publish=*PRJ*/%s.nes" % name, "addlmodpath="]
    if kind == "asm":
        lines.append("asmdll=*APP*/tidewell.so")
    lines.append("[STRINGCOUNTS]")
    lines += ["%s=%s" % kv for kv in STRINGCOUNTS]
    return "\r\n".join(lines) + "\r\n"


def write_demo(builder, folder, name="Demo"):
    """folder/name.do1rom with its values, revert values, strings, editor settings, palette, tables, dialogue
    ini, clean ROM and working ROM."""
    write_common(builder, folder, name)
    _write(os.path.join(folder, name + ".do1rom"), project_file(name))
    _write(os.path.join(folder, name + ".rom.clean"), bytes(builder.image.data))


def write_asm_demo(builder, folder, name="DemoAsm"):
    """folder/name.do1asm: the same files, the prototype in folder/asm and its zip as the revert archive."""
    from . import archive
    write_common(builder, folder, name)
    _write(os.path.join(folder, name + ".do1asm"), project_file(name, "asm"))
    asmfiles.write_prototype(builder, folder)
    os.remove(os.path.join(folder, "expect.json"))
    archive.zip_folder(os.path.join(folder, "asm"), os.path.join(folder, name + ".revert.zip"))


def dialogue_labels(count):
    return ["Dialogue %02X" % i for i in range(count)]


# Label groups the sprite dialogue editor shows besides the dialogue labels: (group, count value, label form).
TALK_LABEL_GROUPS = [("SPRITELABELS", "SPRITE_COUNT", "Object %02X"), ("BATTLELABELS", "BATTLE_COUNT", "Battle %02X"),
                     ("NNTELEPORTLABELS", "NNTELEPORT_COUNT", "Teleport %02X"),
                     ("NOTELEPORTLABELS", "NOTELEPORT_COUNT", "Exit %02X")]
# Label groups of the editors, each "<Group> %02X"; every editor adds its own here.
EDITOR_LABEL_GROUPS = [("BACKDROPLABELS", "BATTLEBACKDROP_COUNT", "Backdrop %02X"),
                       ("ONTELEPORTLABELS", "ONTELEPORT_COUNT", "Entrance %02X"),
                       ("MISCCOORDLABELS", "MISCCOORDOFFSET_COUNT", "Coordinate %02X"),
                       ("STDMAPLABELS", "MAP_COUNT", "Map %02X"), ("TILESETLABELS", "TILESET_COUNT", "Tileset %02X"),
                       ("TREASURELABELS", "TREASURE_COUNT", "Chest %02X"),
                       ("SPECIALTILELABELS", "SPECIAL_COUNT", "Special %02X"),
                       ("SPRITEGRAPHICLABELS", "MAPSPRITEGRAPHIC_COUNT", "Graphic %02X"),
                       ("WEPMAGLABELS", "WEAPONMAGICGRAPHIC_COUNT", "Graphic %02X"),
                       ("ELEMENTLABELS", "ELEMENT_COUNT", "Element %d"),
                       ("ENEMYCATEGORYLABELS", "ENEMYCATEGORY_COUNT", "Category %d"),
                       ("AILEFFECTLABELS", "AILEFFECT_COUNT", "Ailment %d"),
                       ("PATTERNTABLELABELS", "BATTLEPATTERNTABLE_COUNT", "Pattern Table %02X"),
                       ("AILABELS", "AI_COUNT", "AI %02X")]


def shop_labels():
    """The shop editor's labels, kind x 10 + shop: "Weapon 1" .. "Item 10"."""
    from .shops import KINDS, SHOPS_PER_KIND
    return ["%s %d" % (KINDS[i // SHOPS_PER_KIND], i % SHOPS_PER_KIND + 1) for i in range(len(KINDS) * SHOPS_PER_KIND)]


def strings_text(builder):
    """The demo's label groups: the dialogue labels, one per dialogue text, the groups of the talk elements,
    those of the other editors and the shop labels."""
    v = V.numbers()
    lines = ["; label groups of the demo project", "[DIALOGUELABELS]"]
    lines += ["%d=%s" % kv for kv in enumerate(dialogue_labels(v["DIALOGUE_COUNT"]))]
    for group, count, form in TALK_LABEL_GROUPS + EDITOR_LABEL_GROUPS:
        lines.append("[%s]" % group)
        lines += ["%d=%s" % (i, form % i) for i in range(v[count])]
    lines.append("[SHOPLABELS]")
    lines += ["%d=%s" % kv for kv in enumerate(shop_labels())]
    return "\r\n".join(lines) + "\r\n"


def write_common(builder, folder, name):
    os.makedirs(folder, exist_ok=True)
    rom = bytes(builder.image.data)
    p = lambda suffix: os.path.join(folder, "%s.%s" % (name, suffix))
    _write(p("values"), V.ini_text())
    _write(p("revert.values"), V.ini_text())
    _write(p("strings"), strings_text(builder))
    _write(p("editorsettings"), editor_settings())
    _write(p("pal"), palette())
    _write(p("std.tbl"), texttable.standard_file())
    _write(p("dte.tbl"), texttable.dte_file())
    _write(p("dialogue"), asmfiles.dialogue_ini(builder.proto))
    _write(p("work.nes"), rom)
