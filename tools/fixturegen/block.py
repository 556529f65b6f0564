"""A run of annotated source lines at a known address, each line with the bytes ca65 will make of it."""

from . import asm6502
from .image import rom_offset

WIDTHS = {".BYTE": 1, ".WORD": 2, ".FARADDR": 3}
CODE_COLUMN = 20


def with_comment(code, comment="", tag=""):
    """code, then "; comment |:tag" at a fixed column (the tag always sits inside the comment)."""
    if not comment and not tag:
        return code
    text = (code.ljust(CODE_COLUMN) if len(code) < CODE_COLUMN else code + " ") + ";"
    if comment:
        text += " " + comment
    if tag:
        # a comment that ends in ';' takes the tag straight after it, as in "; item given ;|:elem0"
        text += (" " if comment and not comment.endswith(";") else "") + "|:" + tag
    return text


class Place:
    """One mapped place: what a caller sends for it and what the generator put there."""
    KINDS = {"opval": 1, "cond": 2, "table": 3, "label": 4, "dlg": 5, "labelval": 6}

    def __init__(self, kind, name, file):
        self.kind, self.name, self.file = kind, name, file
        self.offset = None
        self.values = []        # (value, width) read by the library, in order
        self.symbols = []       # symbol text per value index ("" for none)
        self.rom = bytearray()  # bytes the built ROM holds from offset on
        self.segments = []      # (value, width, symbol, ignored) in ROM order
        self.cond_forms = None  # cond: {value: bytes the built ROM holds at the offset for it}
        self.extra = {}

    def add_value(self, value, width, symbol="", ignored=False):
        self.segments.append((value, width, symbol, ignored))
        if not ignored:
            self.values.append((value, width))
            self.symbols.append(symbol)

    def write_case(self):
        """A write test: the bytes to put into the image at the offset, and what the ROM built from the
        rewritten source then holds there. Values the source writes as a symbol keep their value (a new one
        that no symbol of the place stands for is refused); every other value changes."""
        if self.kind == "dlg":
            return None
        if self.kind == "cond":
            new = 0 if self.values[0][0] == 1 else 1
            return {"image_bytes": "%02X" % new, "rebuilt_bytes": self.cond_forms[new].hex().upper()}
        image, rebuilt = bytearray(), bytearray()
        for value, width, symbol, ignored in self.segments:
            mask = (1 << (8 * width)) - 1
            keep = ignored or bool(symbol)
            new = value if keep else value ^ (0xA5A5A5 & mask)
            data = new.to_bytes(width, "little")
            rebuilt += data
            if not ignored:
                image += data
        return {"image_bytes": image.hex().upper(), "rebuilt_bytes": rebuilt.hex().upper()}

    def read_bytes(self):
        out = bytearray()
        for value, width in self.values:
            out += (value & ((1 << (8 * width)) - 1)).to_bytes(width, "little")
        return bytes(out)

    def mapping_symbols(self):
        last = max((i for i, s in enumerate(self.symbols) if s), default=-1)
        return self.symbols[:last + 1]

    def mapping_text(self):
        offs = "vec<%d>[%s]" % (1 if self.offset is not None else 0, "" if self.offset is None else self.offset)
        syms = self.mapping_symbols()
        return "%d %s %s vec<%d>[%s]" % (self.KINDS[self.kind], self.name, offs, len(syms), ", ".join(syms))

    def to_json(self):
        out = {"kind": self.kind, "type": self.KINDS[self.kind], "name": self.name, "file": self.file,
               "offsets": [] if self.offset is None else [self.offset], "symbols": self.mapping_symbols(),
               "mapping": self.mapping_text(), "values": [v for v, _ in self.values],
               "widths": [w for _, w in self.values], "read_bytes": self.read_bytes().hex().upper(),
               "rom_bytes": bytes(self.rom).hex().upper()}
        write = self.write_case()
        if write:
            out["write"] = write
        out.update(self.extra)
        return out


class Block:
    def __init__(self, bank, addr, name, file):
        self.bank, self.addr, self.name, self.file = bank, addr, name, file
        self.pc = addr
        self.lines = []   # [text, bytes or None, fixup]
        self.labels = {}
        self.places = []
        self.open = None  # the table/label place whose rows are being written

    # -- lines -----------------------------------------------------------------------------------------------------

    def text(self, text):
        self.lines.append([text, b"", None])

    def comment(self, text):
        self.text("; " + text)

    def label(self, name, local=False):
        self.labels[name] = self.pc
        self.text(("@" if local else "") + name + ":")

    def ins(self, mnem, mode="imp", operand="", value=0, comment="", tag="", target=None):
        """One instruction; operand is its text as written, value its number (target: a branch label)."""
        code = "    " + mnem + ((" " + operand) if operand else "")
        text = with_comment(code, comment, tag)
        if mode == "rel":
            self.lines.append([text, None, (mnem, self.pc, target)])
            self.pc += 2
        else:
            data = asm6502.encode(mnem, mode, value)
            self.lines.append([text, data, None])
            self.pc += len(data)

    def row(self, directive, items, comment="", tag="", label=None, ignore=False):
        """A data row; items are (text, value) or (text, label name) for addresses known later."""
        width = WIDTHS[directive]
        code = ("%s: " % label if label else "    ") + directive + " " + ", ".join(t for t, _ in items)
        if label:
            self.labels[label] = self.pc
        if ignore:
            tag = "ignore"
        text = with_comment(code, comment, tag)
        start = self.pc
        self.lines.append([text, None, ("row", width, [v for _, v in items])])
        self.pc += width * len(items)
        if self.open is not None:
            p = self.open
            if p.offset is None:
                p.offset = rom_offset(self.bank, start)
            p.extra.setdefault("_rows", []).append((width, items, ignore))
        return start

    # -- places ----------------------------------------------------------------------------------------------------

    def opval(self, name, mnem, operand, value, symbol="", comment="", mode="imm"):
        p = Place("opval", name, self.file)
        p.offset = rom_offset(self.bank, self.pc + 1)
        p.add_value(value & 0xFF, 1, symbol)
        p.rom += bytes([value & 0xFF])
        self.ins(mnem, mode, operand, value, comment, "opval " + name)
        self.places.append(p)
        return p

    def cond(self, name, mnem, true_text, false_text, target, comment="", operand=None):
        """A conditional branch whose mnemonic is the flag: 0 when the false text is written, 1 when the true."""
        p = Place("cond", name, self.file)
        p.offset = rom_offset(self.bank, self.pc)
        value = 0 if mnem == false_text else 1 if mnem == true_text else 255
        p.add_value(value, 1)
        p.rom += bytes([asm6502.OPCODES[mnem]["rel"]])
        p.extra["_cond"] = (len(self.lines), true_text, false_text)
        p.extra["note"] = "rom_bytes holds the branch opcode; the value is what the library reads"
        self.ins(mnem, "rel", operand or "@" + target, comment=comment,
                 tag='cond %s ?"%s":"%s"' % (name, true_text, false_text), target=target)
        self.places.append(p)
        return p

    def dlg(self, name, mnem, operand, value, mode="abs", comment=""):
        p = Place("dlg", name, self.file)
        p.at = rom_offset(self.bank, self.pc)  # no offset is sent for it; this only orders it among the others
        p.extra["refused"] = "mapping %s has unsupported type 5" % name
        self.ins(mnem, mode, operand, value, comment, "dlg " + name)
        self.places.append(p)
        return p

    def begin(self, kind, name, label_line=True):
        """Starts a table (marker comment line) or a label/labelval place (its label line)."""
        p = Place(kind, name, self.file)
        if kind == "table":
            self.text("; |:table " + name)
        elif label_line:
            self.label(name)
        self.open = p
        self.places.append(p)
        return p

    def end(self):
        """Closes the place with an end-of-table line, so no later line falls into its region."""
        self.text("; |:endtable")
        self.open = None

    # -- resolution ------------------------------------------------------------------------------------------------

    def resolve(self, labels):
        """Fills in branch offsets and label values; then the places' values and ROM bytes."""
        for line in self.lines:
            fix = line[2]
            if fix is None:
                continue
            if fix[0] == "row":
                _, width, values = fix
                data = bytearray()
                for v in values:
                    n = labels[v] if isinstance(v, str) else v
                    data += (n & ((1 << (8 * width)) - 1)).to_bytes(width, "little")
                line[1] = bytes(data)
            else:
                mnem, pc, target = fix
                line[1] = asm6502.encode(mnem, "rel", pc=pc, target=labels[target])
        for p in self.places:
            cond = p.extra.pop("_cond", None)
            if cond:
                index, true_text, false_text = cond
                rel = self.lines[index][1][1]
                form = lambda t: b"\xea\xea" if t == "SKP" else bytes([asm6502.OPCODES[t]["rel"], rel])
                p.cond_forms = {0: form(false_text), 1: form(true_text)}
            rows = p.extra.pop("_rows", None)
            if rows is None:
                continue
            first = True
            for width, items, ignore in rows:
                for text, v in items:
                    n = labels[v] if isinstance(v, str) else v
                    n &= (1 << (8 * width)) - 1
                    p.rom += n.to_bytes(width, "little")
                    if p.kind == "labelval" and not first:
                        continue
                    sym = text if text[:1].isalpha() else ""
                    p.add_value(n, width, sym, ignored=ignore)
                    if p.kind == "labelval":
                        first = False
                if p.kind == "labelval":
                    # only the first value of the first row is read; the built ROM holds that value
                    p.rom = p.rom[:width]
                    break

    def data(self):
        return b"".join(line[1] for line in self.lines)

    def source(self):
        return [line[0] for line in self.lines]
