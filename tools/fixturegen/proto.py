"""The annotated assembly prototype: bank sources, includes, build files and the expectations of every place."""

import random

from . import image as img
from .block import Block

CLASSES = ["CLS_FT", "CLS_TH", "CLS_BB", "CLS_RM", "CLS_WM", "CLS_BM", "CLS_KN", "CLS_NJ", "CLS_MA", "CLS_RW",
           "CLS_WW", "CLS_BW"]
CONSTANTS = [("ITEM_HERB", "$10", 0x10), ("ITEM_KEY", "$11", 0x11), ("CLASS_COUNT", "6", 6),
             ("HP_START", "35", 35), ("BANK_SIZE", "$4000", 0x4000), ("lut_A", "$9000", 0x9000)] + \
            [(name, str(i), i) for i, name in enumerate(CLASSES)]
# The item variables and unsram, which the sprite dialogue editor takes its item base from.
TALK_VARIABLES = [("unsram", "$6000", 0x6000), ("items", "$6020", 0x6020)]
VARIABLES = [("dlg_sfx", "$7D", 0x7D), ("tmp", "$10", 0x10)] + TALK_VARIABLES
CLS = {name: i for i, name in enumerate(CLASSES)}

# The class tests' "ignore" form: two NOPs where the branch was, the same two bytes a ROM project writes.
MACROS = """; macros of the synthetic prototype
.macro SKP target
    NOP
    NOP
.endmacro
"""


def accepted_names():
    """Names the values file lets into the symbol map: RAM_NAMES, the names listed by the sections that
    EDITOR_NAME_FILTER names, and every name with a prefix of PREFIX_FILTER."""
    from .values_table import VALUES
    vals = {name: value for _, name, _, value, _ in VALUES}
    words = lambda text: [w for w in text.split(" ") if w and w not in ("str[]{", "}")]
    names = set(words(vals["RAM_NAMES"]))
    for section in words(vals["EDITOR_NAME_FILTER"]):
        names.update(words(vals.get(section, "")))
    return names, tuple(words(vals["PREFIX_FILTER"]))


def varmap():
    names, prefixes = accepted_names()
    return {n: v for n, _, v in CONSTANTS + VARIABLES if n in names or n.startswith(prefixes)}


VARMAP = varmap()

END_MARKER = "END_OF_TALK_ROUTINES"
JUMP_TABLE = "lut_MapObjTalkJumpTbl"

# Binary includes: (file, ROM offset, size). Banks without a source of their own are one .dat file each.
INCLUDES = [
    ("bin/bank_01_data.bin", 0x4010, 0x7F50 - 0x4010),
    ("bin/bank_09_data.bin", 0x24010, 0x2000),
    ("bin/bank_09_gfxdata.bin", 0x26010, 0x1000),
    ("bin/0B_8000_battledomaindata.bin", 0x2C010, 1024),
    ("bin/0B_8400_battleformations.bin", 0x2C410, 2048),
    ("bin/0B_8C00_mapencounterrates.bin", 0x2CC10, 64),
    ("bin/0B_8C40_battlemessages.bin", 0x2CC50, 0x2CFFC - 0x2CC50),
    ("bin/0B_8FEC_nothinghappens.bin", 0x2CFFC, 20),
    ("bin/0B_9094_levelupdata.bin", 0x2D0A4, 588),
    ("bin/0B_92E0_fiendtsa.bin", 0x2D2F0, 320),
    ("bin/0B_9420_chaostsa.bin", 0x2D430, 192),
    ("bin/0B_94E0_enemynames.bin", 0x2D4F0, 1136),
    ("bin/0C_8000_weapondata.bin", 0x30010, 320),
    ("bin/0C_8140_armordata.bin", 0x30150, 160),
    ("bin/0C_81E0_magicdata.bin", 0x301F0, 736),
    ("bin/0C_8520_enemydata.bin", 0x30530, 2560),
    ("bin/0C_8F20_battlepalettes.bin", 0x30F30, 256),
    ("bin/0C_9020_aidata.bin", 0x31030, 704),
    ("bin/0D_A800_storytext.bin", 0x36810, 1536),
    ("bin/0D_BB00_credittext.bin", 0x37B10, 142),
    ("bin/0D_BB8E_pricedata.bin", 0x37B9E, 626),
    ("bin/0D_BF20_introtext.bin", 0x37F30, 224),
    ("bin/0E_8000_shopstrings.bin", 0x38010, 768),
    ("bin/0E_8300_shopdata.bin", 0x38310, 384),
    ("bin/0E_8500_menutext.bin", 0x38510, 0x38D80 - 0x38510),
    ("bin/0E_95D5_objectdata.bin", 0x395E5, 832),
]
WHOLE_BANKS = [0x00, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x0A]

HANDLERS = ["Talk_None", "Talk_Guard", "Talk_Sage", "Talk_Smith", "Talk_Keeper"]
VALUETYPES = [("hcitem", "8|Item"), ("hcbyte", "8|Byte"), ("hcfanfare", "8|Fanfare"), ("text", "8|Text")]


def bank_file(bank):
    return "bank_%02X.asm" % bank


class Prototype:
    def __init__(self, builder, scale=0):
        self.scale = scale
        self.seed = builder.seed
        self.rom = builder.image
        self.blocks = {}   # bank -> [Block]
        self.talk = {}

    def block(self, bank, addr, name):
        blk = Block(bank, addr, name, bank_file(bank))
        self.blocks.setdefault(bank, []).append(blk)
        return blk

    def rom_bytes(self, offset, size):
        return bytes(self.rom.data[offset:offset + size])

    def data_label(self, bank, addr, name, directive, count, per_row, fmt):
        """A block holding one label place over game data that the ROM already holds."""
        self.label_rows(self.block(bank, addr, name), name, directive, count, per_row, fmt)

    def label_rows(self, blk, name, directive, count, per_row, fmt):
        """A label place whose rows repeat the ROM's bytes from the block's address on."""
        blk.begin("label", name)
        self.rows_from_rom(blk, directive, count, per_row, fmt)
        blk.end()

    def rows_from_rom(self, blk, directive, count, per_row, fmt):
        width = {".BYTE": 1, ".WORD": 2, ".FARADDR": 3}[directive]
        off = img.rom_offset(blk.bank, blk.pc)
        vals = [int.from_bytes(self.rom_bytes(off + i * width, width), "little") for i in range(count)]
        for i in range(0, count, per_row):
            blk.row(directive, [(fmt % v, v) for v in vals[i:i + per_row]])

    # -- bank 0B: the worked example of every kind, and the level-up code ------------------------------------------

    def bank0b(self):
        b = self.block(0x0B, 0xA000, "StartStats")
        b.label("StartStats")
        b.opval("HP_GAIN", "LDA", "#$0A", 0x0A)
        b.ins("STA", "zp", "tmp", VARMAP["tmp"])
        b.opval("HP_CMP", "CMP", "#HP_START", 35, symbol="HP_START")
        b.cond("FAST_FLAG", "BNE", "BEQ", "BNE", "skip")
        b.opval("BIN_VAL", "LDA", "#%00000101", 5, comment="binary operand")
        b.label("skip", local=True)
        b.dlg("DLG_PLACE", "JSR", "StartStats", 0xA000)
        b.ins("RTS")
        b.text("")
        b.begin("table", "CLASS_STATS")
        b.row(".BYTE", [("$01", 1), ("$02", 2)], comment="row 1")
        b.text("    ; a comment inside the table")
        b.row(".BYTE", [("$03", 3), ("$04", 4)], comment="row 2")
        b.row(".BYTE", [("$FF", 0xFF)], ignore=True)
        b.row(".BYTE", [("5", 5), ("%00000110", 6)])
        b.end()
        b.row(".BYTE", [("$EE", 0xEE)])
        b.text("")
        b.begin("label", "lut_Words")
        b.row(".WORD", [("$1234", 0x1234), ("lut_A", 0x9000)])
        b.row(".WORD", [("ITEM_HERB", 0x10)])
        b.end()
        b.begin("label", "lut_Far", label_line=False)
        b.row(".FARADDR", [("$0A8000", 0x0A8000)], label="lut_Far")
        b.end()
        b.begin("labelval", "lut_Single")
        b.text("    ; value follows")
        b.row(".BYTE", [("$05", 5), ("$06", 6)])
        b.end()
        b.begin("labelval", "lut_Inline", label_line=False)
        b.row(".BYTE", [("$07", 7)], label="lut_Inline")
        b.end()
        b.begin("label", "NextLabel")
        b.row(".BYTE", [("1", 1)])
        b.end()

        # Level-up data and code at the game's own addresses.
        self.data_label(0x0B, 0x9000, "lut_ExpToAdvance", ".FARADDR", 49, 4, "$%06X")
        b = self.block(0x0B, 0x996A, "AdjustBBSubStats")
        self.class_pair(b, "op_BBMAClass1Stats", "CLS_BB", "op_BBMAClass2Stats", "CLS_MA")
        b = self.block(0x0B, 0x99A6, "data_MaxHPPlusOne")
        b.begin("label", "data_MaxHPPlusOne")
        b.row(".WORD", [("1000", 1000)])
        b.end()
        b = self.block(0x0B, 0x9C6A, "HoldMp")
        b.ins("LDA", "abs", "$688E", 0x688E, comment="class id")
        b.cond("nop_HoldMpClass1", "BEQ", "BEQ", "SKP", "nomp_far", operand="*+66")
        b.opval("op_HoldMpClass2", "CMP", "#CLS_TH", CLS["CLS_TH"], symbol="CLS_TH")
        b.cond("nop_HoldMpClass2", "BEQ", "BEQ", "SKP", "nomp_far", operand="*+62")
        b = self.block(0x0B, 0x9C8A, "CapMp")
        b.ins("LDA", "abs", "$688E", 0x688E, comment="class id")
        b.opval("op_HoldMpClassMpIncrement1", "CMP", "#CLS_KN", CLS["CLS_KN"], symbol="CLS_KN")
        b.cond("nop_HoldMpClassMpIncrement1", "BEQ", "BEQ", "SKP", "low")
        b.opval("op_HoldMpClassMpIncrement2", "CMP", "#CLS_NJ", CLS["CLS_NJ"], symbol="CLS_NJ")
        b.cond("nop_HoldMpClassMpIncrement2", "BEQ", "BEQ", "SKP", "low")
        b.opval("op_MpCap", "LDA", "#10", 10, comment="cap + 1")
        b.ins("BNE", "rel", "@done", target="done")
        b.label("low", local=True)
        b.opval("op_HoldMpMpCap", "LDA", "#5", 5, comment="cap + 1")
        b.label("done", local=True)
        b = self.block(0x0B, 0x9CC7, "HpRange")
        b.opval("op_HpStrongRangeMin", "LDA", "#20", 20)
        b.opval("op_HpStrongRangeMax", "LDX", "#25", 25)
        b = self.block(0x0B, 0x9DDC, "LvlUpBonus")
        self.label_rows(b, "lut_LvlUpHitRateBonus", ".BYTE", 12, 6, "%d")
        self.label_rows(b, "lut_LvlUpMagDefBonus", ".BYTE", 12, 6, "%d")

    def class_pair(self, b, first, first_class, second, second_class):
        """CMP #class / BEQ / CMP #class: the two class tests of the BB/MA code, four bytes apart."""
        self.hits = getattr(self, "hits", 0) + 1
        local = "hit%d" % self.hits  # cheap local labels must differ within one scope
        b.opval(first, "CMP", "#" + first_class, CLS[first_class], symbol=first_class)
        b.ins("BEQ", "rel", "@" + local, target=local)
        b.opval(second, "CMP", "#%d" % CLS[second_class], CLS[second_class])
        b.label(local, local=True)
        b.ins("RTS")

    # -- banks 0C and 0D: battle messages of the spells, palettes, story pages ------------------------------------

    def bank0c(self):
        self.data_label(0x0C, 0x84C0, "lut_MagicBattleMessages", ".BYTE", 64 + 2 + 26, 8, "%d")
        self.data_label(0x0C, 0xA03C, "lut_InBattleCharPaletteAssign", ".BYTE", 12, 6, "$%02X")
        b = self.block(0x0C, 0xADBF, "DoubleHits")
        self.class_pair(b, "op_BBMAClass1Hits", "CLS_BB", "op_BBMAClass2Hits", "CLS_MA")

    def bank0d(self):
        b = self.block(0x0D, 0xAE00, "LastPages")
        b.begin("labelval", "lut_Bridge_LastPage", label_line=False)
        b.row(".BYTE", [("4", 4)], label="lut_Bridge_LastPage")
        b.end()
        b.begin("labelval", "lut_Ending_LastPage", label_line=False)
        b.row(".BYTE", [("$19", 0x19)], label="lut_Ending_LastPage")
        b.end()

    # -- bank 0E: talk jump table and handlers, party generation, permissions ------------------------------------

    def bank0e(self):
        rng = random.Random("%s:TALK" % self.seed)
        b = self.block(0x0E, 0x90D3, JUMP_TABLE)
        b.label(JUMP_TABLE)
        entries = ["Talk_None"] + [rng.choice(HANDLERS) for _ in range(207)]
        for i in range(0, len(entries), 4):
            b.row(".WORD", [(n, n) for n in entries[i:i + 4]])
        h = self.block(0x0E, 0x9296, "TalkHandlers")
        elements = {}

        def elem(handler, key, etype, off, param, comment):
            elements.setdefault(handler, []).append((key, etype, off, param, comment))

        h.label("Talk_None")
        h.ins("RTS")
        h.text("")
        h.label("Talk_Guard")
        h.ins("LDA", "imm", "#ITEM_HERB", 0x10, comment="item given ;", tag="elem0")
        elem("Talk_Guard", "elem0", "hcitem", 0x01, -1, "Item given")
        h.ins("LDX", "zp", "tmp+1", 0x11, comment="text shown", tag="elem1")
        elem("Talk_Guard", "elem1", "text", 0x03, 1, "Text shown")
        h.ins("INC", "zp", "dlg_sfx", 0x7D, comment="fanfare", tag='elem2 ?"INC":"LDA"')
        elem("Talk_Guard", "elem2", "hcfanfare", 0x04, -1, "Fanfare")
        h.label("done", local=True)
        h.ins("RTS")
        h.text("")
        h.label("Talk_Sage")
        h.ins("LDA", "imm", "#$0A", 0x0A, tag="elem0")
        elem("Talk_Sage", "elem0", "hcitem", 0x01, -1, "Item")
        h.ins("RTS")
        h.text("")
        h.label("Talk_Smith")
        h.ins("LDA", "imm", "#%00000011", 3, comment="item", tag="elem0")
        elem("Talk_Smith", "elem0", "hcitem", 0x01, -1, "Item")
        h.ins("LDY", "imm", "#12", 12, comment="count", tag="elem1")
        elem("Talk_Smith", "elem1", "hcbyte", 0x03, -1, "Count")
        h.ins("LDA", "zp", "dlg_sfx", 0x7D, comment="no fanfare", tag='elem2 ?"INC":"LDA"')
        elem("Talk_Smith", "elem2", "hcfanfare", 0x04, -1, "Fanfare")
        h.ins("RTS")
        h.text("")
        h.label("Talk_Keeper")
        h.ins("LDA", "imm", "#ITEM_KEY", 0x11, comment="key", tag="elem0")
        elem("Talk_Keeper", "elem0", "hcitem", 0x01, -1, "Key")
        h.ins("LDX", "imm", "#2", 2, comment="second text", tag="elem1")
        elem("Talk_Keeper", "elem1", "text", 0x03, 2, "Text")
        h.ins("RTS")
        h.text("")
        h.text("; " + END_MARKER)
        h.label("Talk_After")
        h.ins("RTS")
        self.talk = {"entries": entries, "elements": elements, "block": h}

        self.data_label(0x0E, 0xA0AE, "lut_PtyGenBuf", ".BYTE", 64, 16, "$%02X")
        b = self.block(0x0E, 0xAD28, "MagicPermissions")
        b.begin("table", "lut_MagicPermissions")
        off = img.rom_offset(0x0E, 0xAD28)
        for c in range(12):
            row = self.rom_bytes(off + 8 * c, 8)
            b.row(".BYTE", [("%" + format(x, "08b"), x) for x in row], comment=CLASSES[c])
        b.end()
        b = self.block(0x0E, 0x9D39, "PartyGen")
        b.opval("op_NewPartyClassInc", "ADC", "#1", 1)
        b.opval("op_NewPartyClassCount", "CMP", "#6", 6)
        b = self.block(0x0E, 0xBF50, "Permissions")
        self.label_rows(b, "lut_WeaponPermissions", ".WORD", 40, 8, "$%04X")
        self.label_rows(b, "lut_ArmorPermissions", ".WORD", 40, 8, "$%04X")

    # -- bank 0F: encounter rates, starting MP, battle palettes, vectors ------------------------------------------

    def bank0f(self):
        b = self.block(0x0F, 0xC4FD, "OwRateLand")
        b.opval("op_OwBattleRateLand", "LDA", "#10", 10)
        b = self.block(0x0F, 0xC505, "OwRateSea")
        b.opval("op_OwBattleRateSea", "LDA", "#3", 3)
        self.data_label(0x0F, 0xC58C, "lut_FormationWeight", ".BYTE", 64, 16, "%d")
        b = self.block(0x0F, 0xC7CD, "StartingMp")
        b.opval("op_MagicRangeMin", "CMP", "#CLS_RM", CLS["CLS_RM"], symbol="CLS_RM")
        b.ins("BCC", "rel", "@nomp", target="nomp")
        b.opval("op_MagicRangeMax", "CMP", "#6", 6)
        b.ins("BCS", "rel", "@nomp", target="nomp")
        b.opval("op_StartingMp", "LDA", "#$02", 2)
        b.label("nomp", local=True)
        self.data_label(0x0F, 0xEBA5, "lut_BattleSpritePalettes", ".BYTE", 16, 4, "$%02X")
        self.data_label(0x0F, 0xECA4, "lutClassBatSprPalette", ".BYTE", 12, 12, "%d")
        b = self.block(0x0F, 0xEEC2, "UnadjustBBEquipStats")
        self.class_pair(b, "op_BBMAClass1Unadjust", "CLS_BB", "op_BBMAClass2Unadjust", "CLS_MA")
        b = self.block(0x0F, 0xEEE0, "ReadjustBBEquipStats")
        self.class_pair(b, "op_BBMAClass1Readjust", "CLS_BB", "op_BBMAClass2Readjust", "CLS_MA")
        b = self.block(0x0F, 0xFFF0, "Reset")
        b.label("Reset")
        b.ins("SEI")
        b.ins("JMP", "abs", "Reset", 0xFFF0)
        b.label("Nmi")
        b.label("Irq")
        b.ins("RTI")
        b = self.block(0x0F, 0xFFFA, "Vectors")
        b.row(".WORD", [("Nmi", "Nmi"), ("Reset", "Reset"), ("Irq", "Irq")])

    def build(self):
        self.bank0b()
        self.bank0c()
        self.bank0d()
        self.bank0e()
        self.bank0f()
        for bank, blocks in self.blocks.items():
            labels = {}
            for blk in blocks:
                for k, v in blk.labels.items():
                    labels[k] = v
            # branches that leave their block land on fixed addresses of the game's code
            labels.setdefault("nomp_far", 0x9CAF)
            for blk in blocks:
                blk.resolve(labels)
        return self


def place_code(builder, scale=0):
    """Builds the prototype's code blocks and writes their bytes into the ROM image."""
    proto = Prototype(builder, scale).build()
    for bank, blocks in sorted(proto.blocks.items()):
        for blk in blocks:
            img.put_consistent(builder.image, img.rom_offset(bank, blk.addr), blk.data(), "asm:" + blk.name)
    builder.proto = proto
    return proto
