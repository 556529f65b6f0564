"""Computes the program's NES palette: 64 colours of 3 bytes (R, G, B), 192 bytes in all.

    python3 tools/palettegen OUTFILE

The model follows the console's video signal: each colour is a square wave between a low and a high
level of its brightness row, the wave's phase giving the hue (columns 1 to 12, 30 degrees apart).
Column 0 holds the high level alone and column 13 the low level alone (greys); columns 14 and 15
are black. The levels are decoded as a television would (YIQ), then clipped to the displayable range.
"""
import math
import sys

# Signal levels per brightness row, with black at 0 and white at 1.
LOW = (-0.12, 0.00, 0.31, 0.72)
HIGH = (0.40, 0.68, 1.00, 1.00)
SATURATION = 0.9


def colour(row, column):
    if column >= 14:
        return (0, 0, 0)
    lo, hi = LOW[row], HIGH[row]
    if column == 0:
        y, amp = hi, 0.0
    elif column == 13:
        y, amp = lo, 0.0
    else:
        y, amp = (lo + hi) / 2, (hi - lo) / 2 * SATURATION
    phase = math.radians((column - 1) * 30 + 15)
    i, q = amp * math.cos(phase), amp * math.sin(phase)
    rgb = (y + 0.956 * i + 0.621 * q, y - 0.272 * i - 0.647 * q, y - 1.106 * i + 1.703 * q)
    return tuple(max(0, min(255, round(255 * c))) for c in rgb)


def palette():
    return bytes(c for row in range(4) for column in range(16) for c in colour(row, column))


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: palettegen OUTFILE\n")
        return 2
    data = palette()
    assert len(data) == 192
    try:
        with open(argv[1], "rb") as f:
            if f.read() == data:
                return 0
    except OSError:
        pass
    with open(argv[1], "wb") as f:
        f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
