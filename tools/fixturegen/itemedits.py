"""Edit cases of the starting items and party setup editors, worked out by the generator's own rules.

Each case names the controls the user changes and how, and gives the bytes the image holds afterwards at every
offset the editor shows. A control the user leaves alone keeps its byte as loaded, whatever the byte; a changed one
writes its own form:
  bridge scene list: the picked entry's value (0, 1, 0x80); a byte with no entry shows the first;
  vehicle and key item boxes: 1 checked, 0 cleared (a vehicle shows checked only at 1, a key item at any non-zero);
  consumable fields: the typed text as a signed decimal number (leading blanks and a sign, up to the first other
  character), limited to 0..99;
  class count: an unsigned decimal number (a minus sign wraps it), refused above CLASS_COUNT: then nothing of the
  dialog is stored and the save stops;
  fixed party box: step 0 checked, 1 cleared;
  class lists: the picked index (a byte past the class list shows class 0).

Actions: ["bridge", index], ["vehicle", n] (a click; 0 canoe, 1 ship, 2 airship, 3 bridge, 4 canal),
["keyitem", k] (a click), ["consumable", k, text], ["count", text], ["fixed"] (a click), ["class", k, index].
"setup" bytes are put into the image before the editor opens."""

VEHICLES = ["HASCANOE_OFFSET", "SHIPVIS_OFFSET", "AIRSHIPVIS_OFFSET", "BRIDGEVIS_OFFSET", "CANALVIS_OFFSET"]
BRIDGE_VALUES = [0, 1, 0x80]


def _strtol(text):
    t = text.lstrip(" \t\r\n\v\f")
    sign = 1
    if t[:1] in "+-" and t:
        sign = -1 if t[0] == "-" else 1
        t = t[1:]
    digits = ""
    for c in t:
        if not c.isdigit():
            break
        digits += c
    return sign * int(digits) if digits else 0


def _strtoul(text):
    t = text.lstrip(" \t\r\n\v\f")
    neg = t[:1] == "-"
    if t[:1] in "+-" and t:
        t = t[1:]
    digits = ""
    for c in t:
        if not c.isdigit():
            break
        digits += c
    n = int(digits) if digits else 0
    n = min(n, 2 ** 64 - 1)
    return (2 ** 64 - n) % 2 ** 64 if neg else n


def start_places(v):
    """offset -> name of every byte the starting items editor shows."""
    places = {v["BRIDGESCENE_OFFSET"]: "bridge"}
    for n, name in enumerate(VEHICLES):
        places[v[name]] = "vehicle%d" % n
    for k in range(17):
        places[v["STARTINGITEMS_OFFSET"] + k] = "keyitem%d" % k
    for k in range(6):
        places[v["STARTINGCONSUMABLES_OFFSET"] + k] = "consumable%d" % k
    return places


def party_places(v):
    places = {v["NEWPARTYCLASSCOUNT_OFFSET"]: "count", v["NEWPARTYCLASSINC_OFFSET"]: "step"}
    for k in range(4):
        places[v["PTYGEN_OFFSET"] + 16 * k] = "class%d" % k
    return places


def _start_case(rom, v, name, actions, setup=None):
    img = bytearray(rom)
    for off, b in (setup or {}).items():
        img[off] = b
    loaded = bytes(img)
    checks = {}
    for act in actions:
        kind = act[0]
        if kind == "bridge":
            img[v["BRIDGESCENE_OFFSET"]] = BRIDGE_VALUES[act[1]]
        elif kind == "vehicle":
            off = v[VEHICLES[act[1]]]
            state = checks.get(off, loaded[off] == 1)
            checks[off] = not state
        elif kind == "keyitem":
            off = v["STARTINGITEMS_OFFSET"] + act[1]
            state = checks.get(off, loaded[off] != 0)
            checks[off] = not state
        elif kind == "consumable":
            off = v["STARTINGCONSUMABLES_OFFSET"] + act[1]
            if act[2] != "%d" % loaded[off]:
                img[off] = max(0, min(99, _strtol(act[2])))
    for off, state in checks.items():
        img[off] = 1 if state else 0
    return _case(name, actions, setup, loaded, img, start_places(v))


def _party_case(rom, v, name, actions, setup=None):
    img = bytearray(rom)
    for off, b in (setup or {}).items():
        img[off] = b
    loaded = bytes(img)
    refused = None
    count_text = None
    fixed = None
    picks = {}
    for act in actions:
        if act[0] == "count":
            count_text = act[1]
        elif act[0] == "fixed":
            fixed = (not (loaded[v["NEWPARTYCLASSINC_OFFSET"]] == 0)) if fixed is None else not fixed
        elif act[0] == "class":
            picks[act[1]] = act[2]
    count = None
    if count_text is not None and count_text != "%d" % loaded[v["NEWPARTYCLASSCOUNT_OFFSET"]]:
        count = _strtoul(count_text)
        if count > v["CLASS_COUNT"]:
            refused = "The class count cannot exceed %d." % v["CLASS_COUNT"]
    if refused is None:
        if fixed is not None:
            img[v["NEWPARTYCLASSINC_OFFSET"]] = 0 if fixed else 1
        if count is not None:
            img[v["NEWPARTYCLASSCOUNT_OFFSET"]] = count & 0xFF
        for k, index in picks.items():
            img[v["PTYGEN_OFFSET"] + 16 * k] = index
    else:
        img = bytearray(loaded)
    case = _case(name, actions, setup, loaded, img, party_places(v))
    if refused:
        case["refused"] = refused
    return case


def _case(name, actions, setup, loaded, img, places):
    return {"name": name, "actions": actions,
            "setup": [[off, b] for off, b in sorted((setup or {}).items())],
            "bytes": [[off, places[off], loaded[off], img[off]] for off in sorted(places)]}


def cases(rom, v):
    bridge, ship = v["BRIDGESCENE_OFFSET"], v["SHIPVIS_OFFSET"]
    key = v["STARTINGITEMS_OFFSET"]
    cons = v["STARTINGCONSUMABLES_OFFSET"]
    start = [
        _start_case(rom, v, "bridge scene never", [["bridge", 2]]),
        _start_case(rom, v, "a bridge byte of 2 kept", [["vehicle", 1], ["vehicle", 1]], {bridge: 2}),
        _start_case(rom, v, "a bridge byte of 2 picked", [["bridge", 0]], {bridge: 2}),
        _start_case(rom, v, "a vehicle byte of 2 kept", [["keyitem", 0]], {ship: 2}),
        _start_case(rom, v, "a vehicle byte of 2 clicked", [["vehicle", 1]], {ship: 2}),
        _start_case(rom, v, "every vehicle clicked", [["vehicle", n] for n in range(5)]),
        _start_case(rom, v, "a key item byte of 5 kept", [["keyitem", 1]], {key + 4: 5}),
        _start_case(rom, v, "a key item byte of 5 cleared", [["keyitem", 4]], {key + 4: 5}),
        _start_case(rom, v, "consumable 150", [["consumable", 0, "150"]]),
        _start_case(rom, v, "consumable minus 3", [["consumable", 1, "-3"]]),
        _start_case(rom, v, "consumable 7 apples", [["consumable", 2, "7 apples"]]),
        _start_case(rom, v, "consumable empty", [["consumable", 3, ""]]),
        _start_case(rom, v, "a consumable above 99 kept", [["consumable", 4, "12"]], {cons + 5: 120}),
    ]
    count, step, gen = v["NEWPARTYCLASSCOUNT_OFFSET"], v["NEWPARTYCLASSINC_OFFSET"], v["PTYGEN_OFFSET"]
    cc = v["CLASS_COUNT"]
    party = [
        _party_case(rom, v, "the class count at its limit", [["count", "%d" % cc]]),
        _party_case(rom, v, "one class more is refused", [["count", "%d" % (cc + 1)], ["fixed"]]),
        _party_case(rom, v, "a minus sign is refused", [["count", "-1"], ["class", 0, 3]]),
        _party_case(rom, v, "fixed party", [["fixed"]]),
        _party_case(rom, v, "fixed party cleared", [["fixed"]], {step: 0}),
        _party_case(rom, v, "a step byte of 2 kept", [["class", 1, 2]], {step: 2}),
        _party_case(rom, v, "classes picked", [["class", k, (3 * k + 2) % cc] for k in range(4)]),
        _party_case(rom, v, "a class byte 0xFF kept", [["count", "4"]], {gen + 16: 0xFF}),
        _party_case(rom, v, "a class byte 0xFF picked as class 0", [["class", 1, 0]], {gen + 16: 0xFF}),
    ]
    return {"startitems": start, "partysetup": party}
