"""The layer check over small trees: each row a file and whether the check lets it pass."""
import os
import tempfile
import unittest

import check_layers

ROWS = [
    # name, file, its text, passes
    ("core_includes_os", "core/a.cpp", '#include "platform/os/IniFile.h"\n', True),
    ("core_includes_std", "core/a.cpp", "#include <string>\n#include <QtCore>\n", False),
    ("project_includes_ui", "project/a.h", '#include "ui/AppSettings.h"\n', False),
    ("asmio_includes_project", "asmio/a.cpp", '#include "project/GameSerializer.h"\n', False),
    ("platform_ui_includes_core", "platform/ui/a.cpp", '#include "core/error_lines.h"\n#include <QWidget>\n', True),
    ("platform_ui_includes_ui", "platform/ui/a.cpp", '#include "ui/FFBaseDlg.h"\n', False),
    ("gfx_includes_qt", "platform/gfx/a.cpp", "#include <QImage>\n", False),
    ("ui_includes_shell", "ui/a.cpp", '  #  include "shell/ActionLoop.h"\n', False),
    ("labels_includes_ui", "labels/a.cpp", '#include "ui/ui_helpers.h"\n', True),
    ("editors_includes_shell", "editors/text_items/a.cpp", '#include "shell/Editors2.h"\n', False),
    ("shell_includes_all", "shell/a.cpp", '#include "editors/maps/x.h"\n#include "ui/y.h"\n', True),
    ("local_include_passes", "core/a.cpp", '#include "a.h"\n', True),
]


class CheckLayers(unittest.TestCase):
    def test_rows(self):
        for name, rel, text, passes in ROWS:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                path = os.path.join(root, rel)
                os.makedirs(os.path.dirname(path))
                with open(path, "w") as out:
                    out.write(text)
                faults = check_layers.check(root)
                self.assertEqual(passes, not faults, faults)
                if faults:
                    self.assertIn(rel, faults[0])


if __name__ == "__main__":
    unittest.main()
