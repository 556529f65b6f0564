"""The few 6502 instructions the prototype uses, with their encodings, so the generator knows every byte."""

# mnemonic -> {mode: opcode}; modes: imm, zp, abs, rel, imp
OPCODES = {
    "LDA": {"imm": 0xA9, "zp": 0xA5, "abs": 0xAD},
    "LDX": {"imm": 0xA2, "zp": 0xA6, "abs": 0xAE},
    "LDY": {"imm": 0xA0, "zp": 0xA4},
    "STA": {"zp": 0x85, "abs": 0x8D},
    "CMP": {"imm": 0xC9, "zp": 0xC5},
    "ADC": {"imm": 0x69},
    "AND": {"imm": 0x29},
    "ORA": {"imm": 0x09},
    "INC": {"zp": 0xE6, "abs": 0xEE},
    "JSR": {"abs": 0x20},
    "JMP": {"abs": 0x4C},
    "BNE": {"rel": 0xD0},
    "BEQ": {"rel": 0xF0},
    "BCC": {"rel": 0x90},
    "BCS": {"rel": 0xB0},
    "RTS": {"imp": 0x60},
    "RTI": {"imp": 0x40},
    "SEI": {"imp": 0x78},
    "NOP": {"imp": 0xEA},
}
SIZES = {"imm": 2, "zp": 2, "abs": 3, "rel": 2, "imp": 1}
# Macros of the prototype's macros.inc, by the bytes they make whatever their argument.
MACROS = {"SKP": bytes([0xEA, 0xEA])}


def encode(mnemonic, mode, value=0, pc=0, target=None):
    """Bytes of one instruction at address pc; a branch takes its target address."""
    if mode == "macro":
        return MACROS[mnemonic]
    op = OPCODES[mnemonic][mode]
    if mode == "imp":
        return bytes([op])
    if mode in ("imm", "zp"):
        return bytes([op, value & 0xFF])
    if mode == "abs":
        return bytes([op, value & 0xFF, (value >> 8) & 0xFF])
    rel = target - (pc + 2)
    if not -128 <= rel <= 127:
        raise ValueError("branch out of range")
    return bytes([op, rel & 0xFF])
