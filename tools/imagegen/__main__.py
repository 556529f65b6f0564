"""Draws the program's images into the folder given: the button images, 24 by 24 RGBA PNGs, each
opaque at its centre pixel (12, 12), the pixel the tests look for; and the map editors' tool strips,
opaque strips of 25 by 25 icons on black (black is their mask colour).

    python3 tools/imagegen OUTDIR
"""
import math
import os
import struct
import sys
import zlib

SIZE = 24


def png(pixels):
    """PNG bytes of an image given as rows of (r, g, b, a), all rows of one length."""
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", len(pixels[0]), len(pixels), 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def blank(width=SIZE, height=SIZE, colour=(0, 0, 0, 0)):
    return [[colour for _ in range(width)] for _ in range(height)]


def disc(img, colour, radius):
    """A filled circle about the image's centre, its edge softened over one pixel."""
    c = (SIZE - 1) / 2
    for y in range(SIZE):
        for x in range(SIZE):
            d = math.hypot(x - c, y - c)
            cover = max(0.0, min(1.0, radius + 0.5 - d))
            if cover > 0:
                img[y][x] = colour + (round(255 * cover),)


def rect(img, x0, y0, x1, y1, colour):
    for y in range(y0, y1):
        for x in range(x0, x1):
            img[y][x] = colour + (255,)


def info():
    img = blank()
    disc(img, (0x1E, 0x5A, 0xC8), 11)
    rect(img, 11, 5, 14, 8, (255, 255, 255))   # the dot
    rect(img, 11, 10, 14, 19, (255, 255, 255))  # the stem, through the centre
    rect(img, 9, 18, 16, 20, (255, 255, 255))   # its foot
    return img


def close():
    img = blank()
    disc(img, (0xC8, 0x28, 0x28), 11)
    for i in range(6, 18):
        for d in (0, 1):
            img[i][min(SIZE - 1, i + d)] = (255, 255, 255, 255)
            img[i][max(0, SIZE - 1 - i - d)] = (255, 255, 255, 255)
    rect(img, 11, 11, 13, 13, (255, 255, 255))
    return img


def helpbook():
    img = blank()
    rect(img, 4, 3, 20, 21, (0x2E, 0x7D, 0x32))          # the cover
    rect(img, 6, 4, 20, 19, (0xF5, 0xF0, 0xE1))          # the pages
    rect(img, 4, 19, 20, 21, (0x1B, 0x5E, 0x20))         # the spine's foot
    for y in (7, 10, 13, 16):                            # lines of text
        rect(img, 9, y, 18, y + 1, (0x60, 0x60, 0x60))
    rect(img, 11, 11, 14, 13, (0x2E, 0x7D, 0x32))        # a mark at the centre
    return img


def folder(body, tab, edge=None):
    img = blank()
    if edge:                                   # an outline, so a light folder shows on a light face
        rect(img, 1, 4, 11, 8, edge)
        rect(img, 1, 6, 23, 21, edge)
    rect(img, 2, 5, 10, 8, tab)                # the tab
    rect(img, 2, 7, 22, 20, body)              # the folder
    return img


def add_file():
    img = blank()
    rect(img, 4, 1, 20, 23, (0x60, 0x60, 0x60))   # the page's edge
    rect(img, 5, 2, 19, 22, (0xF5, 0xF5, 0xF5))
    rect(img, 11, 7, 13, 17, (0x2E, 0x7D, 0x32))  # the plus, through the centre
    rect(img, 7, 11, 17, 13, (0x2E, 0x7D, 0x32))
    return img


def open_folder():
    img = folder((0x30, 0x30, 0x30), (0x30, 0x30, 0x30))
    rect(img, 6, 11, 22, 20, (0xE0, 0xB0, 0x40))  # the open flap
    return img


def unzip():
    img = blank()
    rect(img, 4, 3, 20, 21, (0xE0, 0xB0, 0x40))
    for y in range(4, 20, 3):                  # the zip
        rect(img, 11, y, 13, y + 2, (0x30, 0x30, 0x30))
    return img


def arrow(up):
    """A filled triangle pointing up or down over a round face, for the reorder buttons."""
    img = blank()
    disc(img, (0x3C, 0x64, 0x96), 11)
    for row in range(10):
        y = 7 + row if up else 16 - row
        half = row
        rect(img, 12 - half - 1, y, 12 + half + 1, y + 1, (255, 255, 255))
    return img


def mainframe():
    """The program's icon: a gold T on a dark blue tile."""
    img = blank()
    rect(img, 2, 2, 22, 22, (0x20, 0x30, 0x70))
    rect(img, 3, 3, 21, 4, (0x40, 0x58, 0xA8))   # a lighter top edge
    rect(img, 6, 6, 18, 9, (0xF0, 0xC0, 0x30))   # the bar
    rect(img, 10, 9, 14, 19, (0xF0, 0xC0, 0x30))  # the stem, through the centre
    return img


IMAGES = {
    "infosm.png": info,
    "closesm.png": close,
    "helpbooksm.png": helpbook,
    "arrowup.png": lambda: arrow(True),
    "arrowdown.png": lambda: arrow(False),
    "addfilesm.png": add_file,
    "folderblack.png": lambda: folder((0x20, 0x20, 0x20), (0x40, 0x40, 0x40)),
    "folderwhite.png": lambda: folder((0xF0, 0xF0, 0xF0), (0xC8, 0xC8, 0xC8), (0x40, 0x40, 0x40)),
    "openblackfolder.png": open_folder,
    "unzip24.png": unzip,
    # Embedded under its file name, as the program's icon IDR_MAINFRAME.
    "idr_mainframe.png": mainframe,
}


def tile(colour):
    """The plate of the main dialog's command pictograms: a rounded square in the command's colour."""
    img = blank()
    for y in range(2, 22):
        for x in range(2, 22):
            corner = min(x - 2, 21 - x) + min(y - 2, 21 - y)
            if corner >= 2:
                img[y][x] = colour + (255,)
    return img


def pictogram(colour, marks):
    """A plate with white marks (x0, y0, x1, y1); one mark covers the centre pixel."""
    def draw():
        img = tile(colour)
        for m in marks:
            rect(img, *m, (255, 255, 255))
        return img
    return draw


PICTOGRAMS = {
    "helpsm.png": ((0x1E, 0x5A, 0xC8), [(9, 5, 15, 7), (13, 7, 15, 12), (11, 11, 13, 15), (11, 17, 13, 19)]),
    "minsm.png": ((0x50, 0x50, 0x58), [(6, 11, 18, 14)]),
    "gearsm.png": ((0x60, 0x60, 0x70), [(7, 7, 17, 17), (11, 4, 13, 20), (4, 11, 20, 13)]),
    "gamepad.png": ((0x30, 0x30, 0x90), [(5, 10, 10, 12), (7, 8, 9, 14), (11, 11, 13, 13), (15, 9, 17, 11),
                                        (17, 12, 19, 14)]),
    "editor.png": ((0x2E, 0x7D, 0x32), [(6, 6, 18, 8), (6, 11, 18, 13), (6, 16, 14, 18)]),
    "savedown.png": ((0x1B, 0x6E, 0x9E), [(11, 5, 13, 15), (8, 12, 16, 14), (10, 14, 14, 16), (6, 18, 18, 20)]),
    "label.png": ((0xB0, 0x70, 0x10), [(6, 8, 17, 16), (17, 10, 19, 14)]),
    "revert.png": ((0x8E, 0x24, 0xAA), [(6, 6, 8, 18), (8, 6, 17, 8), (8, 16, 17, 18), (11, 11, 18, 13)]),
    "publish.png": ((0x00, 0x89, 0x7B), [(11, 8, 13, 19), (8, 8, 16, 10), (6, 4, 18, 6)]),
    "import.png": ((0x5D, 0x40, 0x37), [(11, 4, 13, 14), (8, 11, 16, 13), (5, 17, 19, 19)]),
    "controlpanel.png": ((0x45, 0x5A, 0x64), [(6, 6, 8, 18), (11, 6, 13, 18), (16, 6, 18, 18), (5, 14, 9, 16),
                                              (10, 8, 14, 10), (15, 12, 19, 14)]),
    "editvalues.png": ((0x39, 0x49, 0xAB), [(6, 6, 18, 8), (6, 11, 18, 13), (6, 16, 18, 18), (11, 6, 13, 18)]),
    "ramchip.png": ((0x21, 0x21, 0x21), [(7, 7, 17, 17), (4, 8, 6, 10), (4, 14, 6, 16), (18, 8, 20, 10),
                                        (18, 14, 20, 16)]),
    "zip.png": ((0xC6, 0x8A, 0x00), [(11, 3, 13, 21), (9, 5, 11, 7), (13, 8, 15, 10), (9, 11, 11, 13)]),
    "clone.png": ((0x00, 0x79, 0x6B), [(5, 5, 14, 7), (5, 5, 7, 14), (9, 9, 19, 11), (9, 9, 11, 19),
                                      (17, 9, 19, 19), (9, 17, 19, 19), (11, 11, 13, 13)]),
}

IMAGES.update({name: pictogram(*spec) for name, spec in PICTOGRAMS.items()})


TOOL = 25
BLACK = (0, 0, 0, 255)


def tool_icons():
    """The overworld editor's five tools as 25 by 25 pictures of (x, y, colour) marks on black:
    pencil, rectangle and the three smart tools (a 3 by 3 pattern in the tool's colour)."""
    def pencil():
        marks = []
        for i in range(14):
            for w in range(-1, 2):
                marks.append((5 + i + w, 19 - i, (0xE8, 0xC0, 0x30)))
        for i in range(3):
            marks += [(3 + i, 21 - i, (0xF0, 0xD8, 0xB0)), (4 + i, 21 - i, (0xF0, 0xD8, 0xB0))]
        marks += [(20, 4, (0xE0, 0x60, 0x70)), (19, 5, (0xE0, 0x60, 0x70)), (21, 5, (0xE0, 0x60, 0x70))]
        return marks

    def rectangle():
        marks = []
        for x in range(4, 21):
            marks += [(x, 5, (0xF0, 0xF0, 0xF0)), (x, 19, (0xF0, 0xF0, 0xF0))]
        for y in range(5, 20):
            marks += [(4, y, (0xF0, 0xF0, 0xF0)), (20, y, (0xF0, 0xF0, 0xF0))]
        for y in range(7, 18):
            for x in range(6, 19):
                marks.append((x, y, (0x40, 0x80, 0xFF)))
        return marks

    def smart(edge, inside):
        marks = []
        for cy in range(3):
            for cx in range(3):
                colour = inside if (cx, cy) == (1, 1) else edge
                for y in range(4 + 6 * cy, 9 + 6 * cy):
                    for x in range(4 + 6 * cx, 9 + 6 * cx):
                        marks.append((x, y, colour))
        return marks

    return [pencil(), rectangle(), smart((0x30, 0xA0, 0x30), (0x90, 0xE0, 0x70)),
            smart((0x20, 0x60, 0xD0), (0x70, 0xB0, 0xF0)), smart((0xA0, 0x70, 0x30), (0xE0, 0xC0, 0x80))]


def tool_strip(icons):
    """The icons in a row, then the same icons selected: on a grey plate with a white frame, which
    keeps no pixel black inside the frame."""
    img = blank(TOOL * 2 * len(icons), TOOL, BLACK)
    for i, marks in enumerate(icons):
        for x, y, colour in marks:
            img[y][TOOL * i + x] = colour + (255,)
        left = TOOL * (len(icons) + i)
        for y in range(1, TOOL - 1):
            for x in range(1, TOOL - 1):
                edge = x in (1, TOOL - 2) or y in (1, TOOL - 2)
                img[y][left + x] = (255, 255, 255, 255) if edge else (0x50, 0x50, 0x60, 255)
        for x, y, colour in marks:
            img[y][left + x] = colour + (255,)
    return img


STRIPS = {
    "advdrawingtools.png": lambda: tool_strip(tool_icons()),
    # the standard maps editor: pencil, rectangle and its two smart tools
    "drawingtools.png": lambda: tool_strip(tool_icons()[:4]),
}


def write(folder, name, img):
    data = png(img)
    path = os.path.join(folder, name)
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    with open(path, "wb") as f:
        f.write(data)


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: imagegen OUTDIR\n")
        return 2
    os.makedirs(argv[1], exist_ok=True)
    for name, draw in IMAGES.items():
        img = draw()
        assert img[12][12][3] == 255, name
        write(argv[1], name, img)
    for name, draw in STRIPS.items():
        write(argv[1], name, draw())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
