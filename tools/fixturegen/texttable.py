"""Text tables of the fixture game and the encoders that use them."""

# Standard table: tile values of the font.
STANDARD = {}
for i, ch in enumerate("0123456789"):
    STANDARD[0x80 + i] = ch
for i, ch in enumerate("ABCDEFGHIJKLMNOPQRSTUVWXYZ"):
    STANDARD[0x8A + i] = ch
for i, ch in enumerate("abcdefghijklmnopqrstuvwxyz"):
    STANDARD[0xA4 + i] = ch
STANDARD.update({0xBE: "'", 0xBF: ",", 0xC0: ".", 0xC1: " ", 0xC2: "-", 0xC3: "..", 0xC4: "!", 0xC5: "?",
                 0xFF: " ", 0xE0: "%"})
ICONS = ["sword", "hammer", "knife", "axe", "staff", "nunchuck", "armor", "shield", "helmet", "gauntlet",
         "bracelet", "shirt"]
for i, name in enumerate(ICONS):
    STANDARD[0xD4 + i] = "<" + name + ">"
STANDARD[0xE1] = "<potion>"
# Line breaks, as the text editor's information box names them: one ("\n") and two ("\2").
STANDARD.update({0x01: "\\2", 0x05: "\\n"})

# DTE pairs, codes 0x1A-0x69.
DTE_PAIRS = [
    "e ", " t", "th", "he", "s ", "in", " a", "t ", "an", "re", " s", "er", "ou", "d ", "to", "n ",
    "ng", "ea", "es", " i", "o ", "ar", "is", " b", "ve", " w", "me", "or", " o", "st", " c", "at",
    "en", "nd", "on", "hi", "se", "as", "ed", "ha", " m", " f", "r ", "le", "ow", "g ", "ce", "om",
    "GI", "y ", "of", "ro", "ll", " p", " y", "ca", "MA", "te", "f ", "ur", "yo", "ti", "l ", " h",
    "ne", "it", "ri", "wa", "ac", "al", "we", "il", "be", "rs", "u ", " l", "ge", " d", "li", "....",
]
DTE = {0x1A + i: pair for i, pair in enumerate(DTE_PAIRS)}

# Encoding: one character to one tile; the space is 0xFF, the blank tile 0xC1 is never produced.
_ENCODE = {}
for code, text in STANDARD.items():
    if len(text) == 1 and code not in (0xC1, 0x01, 0x05):
        _ENCODE[text] = code


def encode(text):
    """Encodes plain text with the standard table (no terminator)."""
    out = bytearray()
    for ch in text:
        if ch not in _ENCODE:
            raise ValueError("character %r has no tile" % ch)
        out.append(_ENCODE[ch])
    return bytes(out)


def encode_dte(text):
    """Encodes text with the DTE pairs where a pair fits, else with single tiles (greedy from the left)."""
    pair_code = {pair: code for code, pair in DTE.items() if len(pair) == 2}
    out = bytearray()
    i = 0
    while i < len(text):
        pair = text[i:i + 2]
        if len(pair) == 2 and pair in pair_code:
            out.append(pair_code[pair])
            i += 2
        else:
            out += encode(text[i])
            i += 1
    return bytes(out)


def decode(data, dte=False):
    """Decodes bytes back to text (for the manifests; the program has its own decoder)."""
    table = dict(STANDARD)
    if dte:
        table.update(DTE)
    return "".join(table.get(b, "{%02X}" % b) for b in data)


def table_file(entries):
    """The table file text: "HH=text" lines ended by CR LF, keys in upper-case hex."""
    return "".join("%02X=%s\r\n" % (code, entries[code]) for code in sorted(entries)).encode("latin-1")


def standard_file():
    return table_file(STANDARD)


def dte_file():
    entries = dict(STANDARD)
    entries.update(DTE)
    return table_file(entries)
