"""The name lists the program's entry loader gives for the generated ROM, worked out from what the generator
wrote (the texts' pointer tables and the values), for the manifest's "lists"."""

from . import values as V


def _prefix(value):
    return "%02X: " % value


def _short(text):
    return text[:17] + "..." if len(text) >= 20 else text


def _truncated(limit):
    def cut(text):
        if len(text) < limit:
            return text
        keep = limit - 3
        return (text[:keep] if keep >= 1 else "") + "..."
    return cut


def lists(manifest):
    """list name -> {"plain": [[text, value], ...], "indexed": [...]} (indexed: with the "%02X: " prefix)."""
    v = V.numbers()
    texts = manifest["texts"]

    def text_at(group, slot):
        g = texts[group]
        k, rest = divmod(slot - g["table"], 2)
        assert rest == 0 and 0 <= k < g["count"], (group, slot)
        return g["entries"][k]["text"]

    def table_list(group, offset, count, one_based=False, transform=None, indexed=False):
        out = []
        for k in range(count):
            value = k + 1 if one_based else k
            text = (_prefix(value) if indexed else "") + text_at(group, offset + 2 * k)
            out.append([transform(text) if transform else text, value])
        return out

    basic = "BASICTEXT"
    categories = {
        "items": (basic, v["BASICTEXT_OFFSET"], v["ITEM_COUNT"], True),
        "weapons": (basic, v["WEAPONTEXT_OFFSET"], v["WEAPON_COUNT"], True),
        "armor": (basic, v["ARMORTEXT_OFFSET"], v["ARMOR_COUNT"], True),
        "golditems": (basic, v["GOLDITEMTEXT_OFFSET"], v["GOLDITEM_COUNT"], False),
        "magic": (basic, v["MAGICTEXT_OFFSET"], v["MAGIC_COUNT"], False),
        "classes": (basic, v["CLASSTEXT_OFFSET"], v["CLASS_COUNT"], False),
        "potions": (basic, v["BASICTEXT_OFFSET"] + 2 * v["POTIONSTART_INDEX"], v["POTION_COUNT"], False),
        "attacks": ("ATTACKTEXT", v["ATTACKTEXT_OFFSET"], v["ATTACK_COUNT"], False),
        "enemies": ("ENEMYTEXT", v["ENEMYTEXT_OFFSET"], v["ENEMY_COUNT"], False),
        "battlemessages": ("BATTLEMESSAGETEXT", v["BATTLEMESSAGETEXT_OFFSET"], v["BATTLEMESSAGE_COUNT"], False),
        "dialogue": ("DIALOGUE", v["DIALOGUE_OFFSET"], v["DIALOGUE_COUNT"], False),
    }
    out = {}
    for name, (group, offset, count, one_based) in categories.items():
        out[name] = {mode: table_list(group, offset, count, one_based, indexed=(mode == "indexed"))
                     for mode in ("plain", "indexed")}
    dialogue = categories["dialogue"]
    out["shortdialogue"] = {mode: table_list(*dialogue, transform=_short, indexed=(mode == "indexed"))
                            for mode in ("plain", "indexed")}
    # Truncated to 30 characters; with the prefix the limit is 35.
    out["truncateddialogue30"] = {
        "plain": table_list(*dialogue, transform=_truncated(30)),
        "indexed": table_list(*dialogue, transform=_truncated(35), indexed=True)}

    # Out-of-battle spells of a ROM project: each name is the ROM offset of the byte holding the spell's number.
    names = V.table()["OOBMAGIC_SYMNAMES"][2]
    names = names[len("str[]{"):-1].split()
    oob = {"plain": [], "indexed": []}
    for name in names:
        spell = manifest["bytes"][name]["value"]
        number = spell - v["MG_START"]
        assert 0 <= number < v["MAGIC_COUNT"], name
        for mode in oob:
            entry = out["magic"][mode][number]
            oob[mode].append([entry[0], v[name]])
    out["oobmagic"] = oob

    # Treasure: items, weapons, armor, gold items and magic numbered 0 .. n-1; texts keep their own prefixes.
    treasure = {}
    for mode in ("plain", "indexed"):
        joined = [e for part in ("items", "weapons", "armor", "golditems", "magic") for e in out[part][mode]]
        treasure[mode] = [[text, i] for i, (text, _) in enumerate(joined)]
    out["treasure"] = treasure
    return out
