#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer above its own.

The layers, lowest first, and what each may include (besides the standard library and the
system's own headers). The Qt-free layers never include a Qt header.

    platform/os   platform/os
    platform/gfx  platform/gfx
    core          core, platform/os
    project       core, project, platform/os, platform/gfx
    asmio         core, asmio, platform/os
    platform/ui   platform/ui, platform/gfx, platform/os, core
    ui            everything below, ui
    labels        everything below, ui, labels
    editors       everything below, ui, labels, editors
    shell         everything

Usage: check_layers.py [ROOT]   (ROOT defaults to the source tree holding this script)
"""
import os
import re
import sys

QT_FREE = {"platform/os", "platform/gfx", "core", "project", "asmio"}
LOW = ["platform/os", "platform/gfx", "core", "project", "asmio", "platform/ui"]
ALLOWED = {
    "platform/os": {"platform/os"},
    "platform/gfx": {"platform/gfx"},
    "core": {"core", "platform/os"},
    "project": {"core", "project", "platform/os", "platform/gfx"},
    "asmio": {"core", "asmio", "platform/os"},
    "platform/ui": {"platform/ui", "platform/gfx", "platform/os", "core"},
    "ui": set(LOW) | {"ui", "res"},
    "labels": set(LOW) | {"ui", "labels", "res"},
    "editors": set(LOW) | {"ui", "labels", "editors", "res"},
}
# Every folder a quoted include can name, longest first so "platform/ui" wins over "platform".
KNOWN = sorted({"platform/os", "platform/gfx", "platform/ui", "core", "project", "asmio", "ui", "labels",
                "editors", "shell", "res"}, key=len, reverse=True)
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
QT_HEADER = re.compile(r"^(Q[A-Za-z]|Qt[A-Za-z]*/|qt)")
SOURCES = (".h", ".hpp", ".cpp", ".cc", ".c")


def layer_of(rel):
    for top in KNOWN:
        if rel == top or rel.startswith(top + "/"):
            return top
    return None


def check(root):
    faults = []
    for layer in ALLOWED:
        folder = os.path.join(root, layer)
        for base, dirs, files in os.walk(folder):
            dirs.sort()
            for name in sorted(files):
                if not name.endswith(SOURCES):
                    continue
                path = os.path.join(base, name)
                rel_file = os.path.relpath(path, root)
                with open(path, encoding="utf-8", errors="replace") as src:
                    for number, line in enumerate(src, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        bracket, header = match.groups()
                        if bracket == "<":
                            if layer in QT_FREE and QT_HEADER.match(header):
                                faults.append(f"{rel_file}:{number}: {layer} is Qt-free but includes <{header}>")
                            continue
                        target = layer_of(header)
                        if target is not None and target not in ALLOWED[layer]:
                            faults.append(f"{rel_file}:{number}: {layer} may not include \"{header}\" ({target} lies above it)")
    return faults


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    faults = check(root)
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print(f"{len(faults)} include(s) cross the layers the wrong way", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
