"""A ROM image under construction that knows which region owns every byte, so overlaps are caught."""

HEADER_SIZE = 0x10
BANK_SIZE = 0x4000
BANK_COUNT = 16
ROM_SIZE = HEADER_SIZE + BANK_COUNT * BANK_SIZE  # 262,160


def bank_offset(bank):
    return HEADER_SIZE + bank * BANK_SIZE


def bank_base(bank):
    """CPU address at which a bank runs: 0x00-0x0E at $8000, the fixed bank 0x0F at $C000."""
    return 0xC000 if bank == 0x0F else 0x8000


def rom_offset(bank, addr):
    return bank_offset(bank) + addr - bank_base(bank)


def cpu_address(offset):
    """(bank, CPU address) of a ROM offset."""
    bank = (offset - HEADER_SIZE) // BANK_SIZE
    return bank, bank_base(bank) + (offset - bank_offset(bank))


class Image:
    def __init__(self, size=ROM_SIZE):
        self.data = bytearray(size)
        self.owner = [None] * size
        self.regions = []

    def put(self, offset, data, owner, shared=False):
        """Writes bytes for a named region; a byte owned by another region is an error unless shared."""
        end = offset + len(data)
        if offset < 0 or end > len(self.data):
            raise ValueError("%s: %d bytes at 0x%X leave the image" % (owner, len(data), offset))
        for i in range(offset, end):
            other = self.owner[i]
            if other is not None and other != owner and not shared:
                raise ValueError("%s at 0x%X overlaps %s" % (owner, i, other))
            self.owner[i] = owner
        self.data[offset:end] = data
        self.regions.append({"name": owner, "offset": offset, "size": len(data)})

    def free(self, offset, size):
        return all(o is None for o in self.owner[offset:offset + size])


def changed_regions(before, after):
    """The runs of bytes where after differs from before: [{offset, hex}], as the write cases give them."""
    out, i = [], 0
    while i < len(after):
        if after[i] != before[i]:
            j = i
            while j < len(after) and after[j] != before[j]:
                j += 1
            out.append({"offset": i, "hex": bytes(after[i:j]).hex().upper()})
            i = j
        else:
            i += 1
    return out


def put_consistent(image, offset, data, owner):
    """Writes code bytes; where a region already owns a byte, the byte must be the same."""
    for i, b in enumerate(data):
        o = offset + i
        if image.owner[o] is not None and image.data[o] != b:
            raise ValueError("%s at 0x%X writes %02X over %02X of %s" % (owner, o, b, image.data[o], image.owner[o]))
    for i, b in enumerate(data):
        o = offset + i
        if image.owner[o] is None:
            image.owner[o] = owner
            image.data[o] = b
    image.regions.append({"name": owner, "offset": offset, "size": len(data)})
