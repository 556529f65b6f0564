"""The prototype as a zip made with the real 7za."""

import os
import shutil
import subprocess


def find_7za():
    return shutil.which("7za")


def zip_folder(folder, zip_path):
    """Zips the folder's contents (entries relative to the folder) with 7za; argv only, no shell."""
    tool = find_7za()
    if tool is None:
        raise RuntimeError("7za not found on PATH (Debian package p7zip-full)")
    if os.path.exists(zip_path):
        os.remove(zip_path)
    entries = sorted(os.listdir(folder))
    subprocess.run([tool, "a", "-tzip", "-bd", "-y", os.path.abspath(zip_path), "--"] + entries,
                   cwd=folder, check=True, stdout=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
