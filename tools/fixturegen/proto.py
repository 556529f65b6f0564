"""The annotated assembly prototype: bank sources, includes, build files and the expectations of every place."""

import random

from . import image as img
from .block import Block

CLASSES = ["CLS_FT", "CLS_TH", "CLS_BB", "CLS_RM", "CLS_WM", "CLS_BM", "CLS_KN", "CLS_NJ", "CLS_MA", "CLS_RW",
           "CLS_WW", "CLS_BW"]
# Constants of the talk routines' families: object ids, dialogue ids, two battles of one value, a weapon, teleports.
TALK_CONSTANTS = [("OBJID_KING", "$02", 0x02), ("OBJID_SAGE", "$2A", 0x2A), ("OBJID_SMITH", "$3C", 0x3C),
                  ("OBJID_FAIRY", "$5E", 0x5E), ("DLGID_THANKS", "$20", 0x20), ("DLGID_BYE", "$21", 0x21),
                  ("BTL_PIRATES", "$7E", 0x7E), ("BTL_ROGUES", "$7E", 0x7E), ("BTL_GUARDIAN", "$85", 0x85),
                  ("WPNID_XCALBER", "40", 40), ("NORMTELE_CAVE", "$12", 0x12), ("NOUTTELE_TOWN", "5", 5)]
CONSTANTS = [("ITEM_HERB", "$10", 0x10), ("ITEM_KEY", "$11", 0x11), ("CLASS_COUNT", "6", 6),
             ("HP_START", "35", 35), ("BANK_SIZE", "$4000", 0x4000), ("lut_A", "$9000", 0x9000)] + \
            [(name, str(i), i) for i, name in enumerate(CLASSES)] + TALK_CONSTANTS
# The RAM the talk routines test and change: unsram and the item base, the map-object flags, and one variable per
# item from items+1 on (key items, the canoe, the orbs, the provisions).
ITEM_VARIABLES = ["item_lute", "item_crown", "item_crystal", "item_herb", "item_mystickey", "item_tnt",
                  "item_adamant", "item_slab", "item_ruby", "item_rod", "item_floater", "item_chime", "item_tail",
                  "item_cube", "item_bottle", "item_oxyale", "item_canoe", "orb_fire", "orb_water", "orb_air",
                  "orb_earth", "item_tent", "item_cabin", "item_house", "item_heal", "item_pure", "item_soft"]
ITEM_BASE = 0x6020
MAP_OBJECTS = [("ship_vis", 0x6000), ("airship_vis", 0x6004), ("bridge_vis", 0x6008), ("canal_vis", 0x600C),
               ("has_canoe", 0x6012)]
TALK_VARIABLES = [("unsram", "$6000", 0x6000), ("items", "$%04X" % ITEM_BASE, ITEM_BASE)] + \
                 [(n, "$%04X" % v, v) for n, v in MAP_OBJECTS] + \
                 [(n, "$%04X" % (ITEM_BASE + 1 + i), ITEM_BASE + 1 + i) for i, n in enumerate(ITEM_VARIABLES)]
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

# The talk routines: (name, description, lines). A line is one instruction that is an element of the routine:
# (mnemonic, mode, operand text, marker type, talk-data byte index or -1, comment). Hard-coded operands come in the
# game's forms: one-byte immediates, absolute item and map-object words, the fanfare as "INC dlg_sfx" (play), as
# the two NOPs of SKP (don't play) or as another instruction (ignored); a talk-data element reads its byte of the
# object's record from tmp+index.
TALK_HANDLERS = [
    ("Talk_None", "Nobody", []),
    ("Talk_Guard", "Guard gives a herb", [
        ("LDA", "abs", "item_herb", "hcitem", -1, "item given ;"),
        ("LDX", "zp", "tmp+1", "text", 1, "text shown"),
        ("INC", "zp", "dlg_sfx", "hcfanfare", -1, "fanfare")]),
    ("Talk_Sage", "Sage", [
        ("LDY", "imm", "#OBJID_SAGE", "hcobj", -1, "the sage"),
        ("LDA", "imm", "#DLGID_THANKS", "hctext", -1, "thanks"),
        ("INC", "abs", "item_crown", "hcitem", -1, "crown given"),
        ("SKP", "macro", "dlg_sfx", "hcfanfare", -1, "no fanfare"),
        ("LDA", "zp", "tmp+0", "obj", 0, "object shown"),
        ("LDX", "zp", "tmp+1", "text", 1, "text")]),
    ("Talk_Smith", "Smith", [
        ("LDY", "imm", "#OBJID_SMITH", "hcevent", -1, "event"),
        ("LDA", "imm", "#WPNID_XCALBER", "hcweapon", -1, "weapon made"),
        ("LDY", "imm", "#%00001100", "hcbyte", -1, "count"),
        ("LDX", "imm", "#200", "hcuint8", -1, "price"),
        ("LDA", "zp", "dlg_sfx", "hcfanfare", -1, "fanfare left alone"),
        ("LDA", "zp", "tmp+2", "weapon", 2, "weapon shown"),
        ("LDX", "zp", "tmp+1", "text", 1, "text")]),
    ("Talk_Keeper", "Keeper gives a key", [
        ("LDA", "abs", "has_canoe", "hcitemorcanoe", -1, "canoe flag"),
        ("INC", "abs", "item_canoe", "hcitemorcanoe", -1, "canoe given"),
        ("LDA", "abs", "bridge_vis", "hcitemormap", -1, "bridge"),
        ("LDA", "abs", "orb_fire", "hcitemormap", -1, "orb"),
        ("LDA", "zp", "tmp+0", "item", 0, "item needed"),
        ("LDX", "zp", "tmp+1", "text", 1, "text"),
        ("LDA", "zp", "tmp+2", "gold", 2, "gold"),
        ("INC", "zp", "dlg_sfx", "hcfanfare", -1, "fanfare")]),
    ("Talk_Captain", "Captain fights pirates", [
        ("LDA", "abs", "ship_vis", "hcmap", -1, "ship"),
        ("STA", "abs", "canal_vis", "hcmap", -1, "canal"),
        ("LDA", "imm", "#BTL_ROGUES", "hcbattle", -1, "pirates"),
        ("LDA", "imm", "#BTL_GUARDIAN", "hcbattle", -1, "second formation"),
        ("LDY", "imm", "#OBJID_KING", "hcspr", -1, "king"),
        ("LDA", "zp", "tmp+3", "battle", 3, "battle"),
        ("LDX", "zp", "tmp+0", "spr", 0, "sprite"),
        ("LDY", "zp", "tmp+1", "text", 1, "text")]),
    ("Talk_Porter", "Porter sends you away", [
        ("LDA", "imm", "#NORMTELE_CAVE", "hcnntele", -1, "teleport"),
        ("LDX", "imm", "#NOUTTELE_TOWN", "hcnotele", -1, "exit"),
        ("LDA", "imm", "#$10", "hcgold", -1, "gold"),
        ("LDA", "zp", "tmp+0", "nntele", 0, "teleport shown"),
        ("LDX", "zp", "tmp+2", "notele", 2, "exit shown"),
        ("LDY", "zp", "tmp+3", "event", 3, "event"),
        ("LDA", "zp", "tmp+1", "text", 1, "text")]),
]
HANDLERS = [name for name, _, _ in TALK_HANDLERS]
FANFARE_CONDITION = ' ?"INC":"SKP"'

# Value widths of every marker type, as the editor's vocabulary has them: the word operands are 16 bits.
TWO_BYTE_MARKERS = ("hcitem", "hcmap", "hcitemormap", "hcitemorcanoe", "hcfanfare")
MARKER_NAMES = [("text", "Text"), ("hctext", "Text"), ("obj", "Object"), ("hcobj", "Object"), ("event", "Event"),
                ("hcevent", "Event"), ("spr", "Sprite"), ("hcspr", "Sprite"), ("battle", "Battle"),
                ("hcbattle", "Battle"), ("item", "Item"), ("hcitem", "Item"), ("hcmap", "Map object"),
                ("weapon", "Weapon"), ("hcweapon", "Weapon"), ("hcitemormap", "Item or map object"),
                ("hcitemorcanoe", "Item or canoe"), ("hcfanfare", "Fanfare"), ("nntele", "Teleport"),
                ("hcnntele", "Teleport"), ("notele", "Exit teleport"), ("hcnotele", "Exit teleport"),
                ("hcuint8", "Number"), ("hcbyte", "Byte"), ("gold", "Gold"), ("hcgold", "Gold")]
VALUETYPES = [(m, "%d|%s" % (16 if m in TWO_BYTE_MARKERS else 8, label)) for m, label in MARKER_NAMES]

# The label ranges of the talk-data markers: what a record byte read by the marker may hold.
TALK_DATA_RANGES = {"text": (0, 256), "obj": (0, 208), "event": (0, 208), "spr": (0, 208), "battle": (0, 256),
                    "item": (1, 28), "weapon": (1, 41), "gold": (0, 68), "nntele": (0, 64), "notele": (0, 16)}


def symbol_values():
    return {n: v for n, _, v in CONSTANTS + VARIABLES}


def operand_number(text):
    """The number ca65 makes of an operand text: symbols, "$" hexadecimal, "%" binary, decimal, joined by "+"."""
    total = 0
    symbols = symbol_values()
    for term in text.lstrip("#").split("+"):
        if not term:
            continue
        if term in symbols:
            total += symbols[term]
        elif term.startswith("$"):
            total += int(term[1:], 16)
        elif term.startswith("%"):
            total += int(term[1:], 2)
        else:
            total += int(term)
    return total


def describe(comment):
    text = comment.strip().rstrip(";").strip()
    return text[:1].upper() + text[1:]


def talk_entries(rng, count=208):
    """Object 0 talks through Talk_None; every routine serves at least one object."""
    rest = HANDLERS[1:]
    rng.shuffle(rest)
    entries = ["Talk_None"] + rest
    return entries + [rng.choice(HANDLERS) for _ in range(count - len(entries))]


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
        entries = talk_entries(rng)
        for i in range(0, len(entries), 4):
            b.row(".WORD", [(n, n) for n in entries[i:i + 4]])
        h = self.block(0x0E, 0x9296, "TalkHandlers")
        elements = {}
        for name, _, lines in TALK_HANDLERS:
            h.label(name)
            start = h.pc
            for n, (mnem, mode, operand, marker, index, comment) in enumerate(lines):
                tag = "elem%d" % n + (FANFARE_CONDITION if marker == "hcfanfare" else "")
                at = h.pc
                value = operand_number(operand)
                h.ins(mnem, mode, operand, value, comment=comment, tag=tag)
                # A fanfare covers its whole instruction; any other operand follows its opcode.
                offset = at - start + (0 if marker == "hcfanfare" else 1)
                elements.setdefault(name, []).append(("elem%d" % n, marker, offset, index, describe(comment)))
            h.ins("RTS")
            h.text("")
        h.text("; " + END_MARKER)
        h.label("Talk_After")
        h.ins("RTS")
        self.talk = {"entries": entries, "elements": elements, "block": h}

        self.data_label(0x0E, 0xA0AE, "lut_PtyGenBuf", ".BYTE", 64, 16, "$%02X")
        b = self.block(0x0E, 0xAD18, "MagicPermissions")
        b.begin("table", "lut_MagicPermissions")
        off = img.rom_offset(0x0E, 0xAD18)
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
    talk_data_in_range(builder, proto)
    builder.proto = proto
    return proto


def talk_data_in_range(builder, proto):
    """Every record byte that an object's routine reads as a talk-data element gets a value its label source
    knows (the other bytes stay as the ROM's records made them)."""
    v = builder.v
    rng = random.Random("%s:TALKDATA" % proto.seed)
    records = builder.manifest["records"]["TALKROUTINEDATA"]
    offset, size = v["TALKROUTINEDATA_OFFSET"], v["TALKROUTINEDATA_BYTES"]
    for i, name in enumerate(proto.talk["entries"]):
        rec = bytearray(builder.image.data[offset + i * size:offset + (i + 1) * size])
        for _, marker, _, index, _ in proto.talk["elements"].get(name, []):
            if index >= 0:
                rec[index] = rng.randrange(*TALK_DATA_RANGES[marker])
        builder.image.data[offset + i * size:offset + (i + 1) * size] = rec
        records["data"][i] = bytes(rec).hex().upper()
