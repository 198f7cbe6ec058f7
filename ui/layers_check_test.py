#!/usr/bin/env python3
"""Tests of layers_check.py on scratch trees: a small one written here, and a
copy of the real ui/ tree with an upward include added."""
import os
import shutil
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import layers_check  # noqa: E402

UI_DIR = os.path.dirname(os.path.abspath(__file__))

SMALL_TABLE = """# Layers

## The table

| Layer | Folder | What it holds |
|---|---|---|
| bottom | `low` | the lower folder |
| top | `high` | the higher folder |

## Exceptions

| Files | May include | Why |
|---|---|---|
{exceptions}
"""


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


class SmallTree(unittest.TestCase):
    def setUp(self):
        self.ui = tempfile.mkdtemp(prefix="layers_check_")
        self.addCleanup(shutil.rmtree, self.ui)
        self.table("")
        write(os.path.join(self.ui, "low", "a.hpp"), "#pragma once\n")
        write(os.path.join(self.ui, "low", "a.cpp"), '#include "ui/low/a.hpp"\n')
        write(os.path.join(self.ui, "high", "b.cpp"), '#include "ui/low/a.hpp"\n')

    def table(self, exceptions):
        write(os.path.join(self.ui, "LAYERS.md"), SMALL_TABLE.format(exceptions=exceptions))

    def faults(self):
        return layers_check.check(self.ui)[0]

    def test_downward_and_own_folder_includes_pass(self):
        self.assertEqual(self.faults(), [])

    def test_upward_include_fails(self):
        write(os.path.join(self.ui, "low", "c.cpp"), '  #  include "ui/high/b.hpp"\n')
        self.assertEqual(self.faults(),
                         ["low/c.cpp includes ui/high/b.hpp: high/ is above low/ in LAYERS.md"])

    def test_exception_with_reason_allows_the_include(self):
        write(os.path.join(self.ui, "low", "c_test.cpp"), '#include "ui/high/b.hpp"\n')
        self.table("| `*_test.cpp` | `high/*` | tests run the higher folder |")
        self.assertEqual(self.faults(), [])
        write(os.path.join(self.ui, "low", "d.cpp"), '#include "ui/high/b.hpp"\n')
        self.assertEqual(len(self.faults()), 1)

    def test_exception_without_reason_fails(self):
        self.table("| `*_test.cpp` | `high/*` |  |")
        self.assertEqual(self.faults(), ["LAYERS.md:14: the exception has no reason"])

    def test_a_name_of_the_app_outside_app_fails_unless_listed(self):
        names = {
            "forward declaration": "struct App;\n",
            "parameter": "void run(App& app);\n",
            "callback": "using Done = std::function<void(const App &)>;\n",
            "pointer": "void run(App* app);\n",
        }
        for form, text in names.items():
            with self.subTest(form):
                write(os.path.join(self.ui, "low", "c.hpp"), text)
                self.assertEqual(self.faults(), [
                    "low/c.hpp names the App: an area takes the scope of "
                    "ui/requests/area_scope.hpp"])
        write(os.path.join(self.ui, "low", "c_test.cpp"), "App& app = frames.app;\n")
        write(os.path.join(self.ui, "low", "testing", "d.hpp"), "struct App;\n")
        write(os.path.join(self.ui, "high", "e.hpp"), "// the App& of the frame\nShellApp& s;\n")
        self.assertEqual(len(self.faults()), 1, "tests, their helpers, comments, other names")
        self.list_app_namers("| `low/c.hpp` | the callers still pass the whole program |")
        self.assertEqual(self.faults(), [])

    def test_a_listed_file_that_no_longer_names_the_app_fails(self):
        self.list_app_namers("| `low/a.hpp` | the callers still pass the whole program |")
        self.assertEqual(self.faults(), [
            "low/a.hpp no longer names the App: take it off the list of LAYERS.md"])

    def test_a_listed_file_without_reason_fails(self):
        write(os.path.join(self.ui, "low", "a.hpp"), "struct App;\n")
        self.list_app_namers("| `low/a.hpp` |  |")
        self.assertEqual(self.faults(), ["LAYERS.md:20: low/a.hpp has no reason"])

    def list_app_namers(self, rows):
        with open(os.path.join(self.ui, "LAYERS.md"), "a", encoding="utf-8") as out:
            out.write("\n## Files outside ui/app that still name the App\n\n"
                      "| File | Why |\n|---|---|\n" + rows + "\n")

    def test_folder_missing_from_the_table_fails(self):
        write(os.path.join(self.ui, "other", "e.cpp"), '#include "ui/low/a.hpp"\n')
        self.assertEqual(self.faults(), ["other/ is not in the table of LAYERS.md"])


class CopyOfTheRealTree(unittest.TestCase):
    def setUp(self):
        scratch = tempfile.mkdtemp(prefix="layers_check_ui_")
        self.addCleanup(shutil.rmtree, scratch)
        self.ui = os.path.join(scratch, "ui")
        shutil.copytree(UI_DIR, self.ui, ignore=shutil.ignore_patterns(
            "*.tsv", "*.png", "*.py", "__pycache__", "CMakeLists.txt"))

    def test_the_copy_passes(self):
        self.assertEqual(layers_check.check(self.ui)[0], [])

    def test_an_upward_include_added_to_the_bottom_layer_fails(self):
        bottom = layers_check.read_table(self.ui)[0][0]
        folder = os.path.join(self.ui, bottom)
        source = sorted(name for name in os.listdir(folder) if name.endswith(".cpp")
                        and not name.endswith("_test.cpp"))[0]
        with open(os.path.join(folder, source), "a", encoding="utf-8") as out:
            out.write('#include "ui/app/app.hpp"\n')
        self.assertEqual(layers_check.check(self.ui)[0],
                         [f"{bottom}/{source} includes ui/app/app.hpp: app/ is above "
                          f"{bottom}/ in LAYERS.md"])


if __name__ == "__main__":
    unittest.main()
