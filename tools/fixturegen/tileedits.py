"""The graphic sub-editors' edits worked out by hand, for their write cases: each edit is what a user does in the
tile or backdrop editor (which swatch, which quarter, which pattern, which squares of the edit grid), and the case
gives the bytes every changed region of the generated image holds afterwards. The tiles are read and written here
bit by bit, row r's low plane in byte r and its high plane in byte r + 8, bit 7 the leftmost pixel."""


def decode(tile):
    return [[((tile[r] >> (7 - c)) & 1) | (((tile[r + 8] >> (7 - c)) & 1) << 1) for c in range(8)] for r in range(8)]


def encode(pixels):
    out = bytearray(16)
    for r in range(8):
        for c in range(8):
            if pixels[r][c] & 1:
                out[r] |= 0x80 >> c
            if pixels[r][c] & 2:
                out[r + 8] |= 0x80 >> c
    return bytes(out)


def paint(image, offset, squares, value):
    """The 16-byte tile at offset with the (row, column) squares set to value."""
    pixels = decode(image[offset:offset + 16])
    for r, c in squares:
        pixels[r][c] = value
    image[offset:offset + 16] = encode(pixels)


def cases(data, v):
    """The backdrop editor's case, the tile editor's overworld and tileset cases, the battle sprite's and the map man's."""
    out = []

    # Backdrop 1: colour 3 becomes 0x2D through the colour picker; squares (0, 0) and (0, 1) of its third
    # pattern (table pattern 3, shown in columns 2 and 4 of row 0) painted with colour 2.
    image = bytearray(data)
    b = 1
    image[v["BATTLEBACKDROPPALETTE_OFFSET"] + 4 * b + 3] = 0x2D
    paint(image, v["BATTLEPATTERNTABLE_OFFSET"] + 2048 * b + 16 * 3, [(0, 0), (0, 1)], 2)
    out.append(dict(name="backdrop", backdrop=b, colour=3, picked=0x2D, cell_column=2, paint_colour=2,
                    squares=[[0, 0], [0, 1]], regions=regions(data, image)))

    # Overworld tile 7: the swatch of colour 3 in group 2 (palette byte 0xAA), quarter 1 given pattern 4 from
    # the table, square (0, 0) of pattern 4 painted with colour 3, square (7, 7) with the right button (0).
    image = bytearray(data)
    t = 7
    image[v["OVERWORLDPALETTE_ASSIGNMENT"] + t] = 2 * 0x55
    image[v["OVERWORLDPATTERNTABLE_ASSIGNMENT"] + 128 + t] = 4
    paint(image, v["OVERWORLDPATTERNTABLE_OFFSET"] + 16 * 4, [(0, 0)], 3)
    paint(image, v["OVERWORLDPATTERNTABLE_OFFSET"] + 16 * 4, [(7, 7)], 0)
    out.append(dict(name="overworld", invoker=1, tileset=0, tile=t, group=2, colour=3, quarter=1, pattern=4,
                    squares=[[0, 0]], erased=[[7, 7]], regions=regions(data, image)))

    # Tileset 2 (tileset byte 3), tile 9: group 1 colour 2, quarter 3 given pattern 17, squares (2, 3) and
    # (2, 4) of pattern 17 painted with colour 2.
    image = bytearray(data)
    ts, t = 2, 9
    image[v["TILESETPALETTE_ASSIGNMENT"] + 128 * ts + t] = 1 * 0x55
    image[v["TILESETPATTERNTABLE_ASSIGNMENT"] + 512 * ts + 3 * 128 + t] = 17
    paint(image, v["TILESETPATTERNTABLE_OFFSET"] + 2048 * ts + 16 * 17, [(2, 3), (2, 4)], 2)
    out.append(dict(name="tileset", invoker=2, tileset=ts + 1, tile=t, group=1, colour=2, quarter=3, pattern=17,
                    squares=[[2, 3], [2, 4]], erased=[], regions=regions(data, image)))

    # Class 2's battle sprite, opened without the classes editor (so it writes its own files): the palette
    # after the class's own chosen by its radio, its colour 2 becomes 0x2D through the colour picker, and
    # squares (4, 4) and (4, 5) of tile 0x1B (cell (1, 11)) painted with colour 3. Both assignment tables
    # get the palette's number.
    image = bytearray(data)
    c = 2
    p = ((data[v["CHARBATTLEPALETTE_ASSIGNMENT1"] + c] & 3) + 1) & 3
    image[v["CHARBATTLEPALETTE_ASSIGNMENT1"] + c] = p
    image[v["CHARBATTLEPALETTE_ASSIGNMENT2"] + c] = p
    image[v["CHARBATTLEPALETTE_OFFSET"] + 4 * p + 2] = 0x2D
    paint(image, v["CHARBATTLEPIC_OFFSET"] + 512 * c + 16 * 0x1B, [(4, 4), (4, 5)], 3)
    out.append(dict(name="battlepic", class_index=c, palette=p, colour=2, picked=0x2D, cell_row=1, cell_column=11,
                    paint_colour=3, squares=[[4, 4], [4, 5]], regions=regions(data, image)))

    # Map man 5 with the sprite palettes of map 3, opened by the standard maps editor: colour 3 of the lower
    # palette becomes 0x2D through the colour picker, squares (2, 2) and (2, 3) of tile 0x0F (cell (1, 7))
    # painted with colour 2. Save writes bank_00.dat, which holds the palettes; the graphic in bank 2 waits
    # for the caller's save ("mapman_files" is what the rebuilt game holds).
    image = bytearray(data)
    source = v["MAPPALETTE_OFFSET"] + 48 * 3 + 24
    image[source + 7] = 0x2D
    files = regions(data, image)
    paint(image, v["MAPMANGRAPHIC_OFFSET"] + 256 * 5 + 16 * 0x0F, [(2, 2), (2, 3)], 2)
    out.append(dict(name="mapman", sprite=5, source=source, colour=3, picked=0x2D, cell_row=1, cell_column=7,
                    paint_colour=2, squares=[[2, 2], [2, 3]], regions=regions(data, image)))
    out.append(dict(name="mapman_files", regions=files))
    return out


def regions(before, after):
    """The changed bytes as runs: offset and bytes in hex."""
    runs = []
    i = 0
    while i < len(after):
        if before[i] == after[i]:
            i += 1
            continue
        j = i
        while j < len(after) and before[j] != after[j]:
            j += 1
        runs.append({"offset": i, "hex": bytes(after[i:j]).hex().upper()})
        i = j
    return runs
