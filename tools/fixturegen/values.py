"""The values file: one ini section per named value, with value, type, group and desc."""

from .values_table import VALUES


def number(text):
    """Integer of a value text in the "0x", "$" or decimal form; None for other forms."""
    t = text.strip()
    sign = -1 if t.startswith("-") else 1
    t = t.lstrip("-")
    try:
        if t.startswith("0x"):
            return sign * int(t[2:], 16)
        if t.startswith("$"):
            return sign * int(t[1:], 16)
        return sign * int(t, 10)
    except ValueError:
        return None


def table():
    """name -> (group, type, value text, desc), in file order."""
    return {name: (group, vtype, value, desc) for group, name, vtype, value, desc in VALUES}


def numbers():
    """name -> integer for every numeric value."""
    out = {}
    for _, name, vtype, value, _ in VALUES:
        if vtype not in ("str", "str[]", "byte[]"):
            n = number(value)
            if n is not None:
                out[name] = n
    return out


def ini_text(extra=None):
    """The values file as text with CR LF line ends; extra = list of (group, name, type, value, desc)."""
    lines = ["; values of the synthetic fixture game"]
    for group, name, vtype, value, desc in list(VALUES) + list(extra or []):
        lines += ["[%s]" % name, "value=%s" % value, "type=%s" % vtype, "group=%s" % group, "desc=%s" % desc]
    return ("\r\n".join(lines) + "\r\n").encode("latin-1")
