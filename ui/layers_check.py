#!/usr/bin/env python3
"""Checks that the includes between ui/ folders follow the layer table.

The table is read from ui/LAYERS.md: its rows, from the bottom layer up,
name one folder each. A file may include headers of its own folder and of
folders listed before it; an include of a folder listed after it runs up the
table and fails the check, unless an exception of LAYERS.md allows it.

    layers_check.py UI_DIR            check; exit 1 with one line per fault
    layers_check.py UI_DIR --stats    the figures, and the upward includes
                                      grouped by folder arrow
"""
import fnmatch
import os
import re
import sys

TABLE_FILE = "LAYERS.md"
SOURCE_ENDINGS = (".cpp", ".hpp", ".h")
INCLUDE = re.compile(r'^\s*#\s*include\s+"ui/([^"]+)"')
FOLDER_ROW = re.compile(r"^\|\s*[^|]*\|\s*`([a-z0-9_]+)`\s*\|")
EXCEPTION_ROW = re.compile(r"^\|\s*`([^`]+)`\s*\|\s*`([^`]+)`\s*\|([^|]*)\|")
APP_NAMER_ROW = re.compile(r"^\|\s*`([^`]+)`\s*\|([^|]*)\|")
APP_NAME = re.compile(r"\bstruct\s+App\s*;|\bApp\s*[&*]")
APP_NAMERS_SECTION = "files outside ui/app that still name the app"


def read_table(ui_dir):
    """The folders from the bottom up, the exceptions (from, to, why) and the
    files outside ui/app allowed to name the App."""
    folders, exceptions, app_namers, faults = [], [], [], []
    section = None
    with open(os.path.join(ui_dir, TABLE_FILE), encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            if line.startswith("## "):
                section = line[3:].strip().lower()
                continue
            if section == "the table":
                row = FOLDER_ROW.match(line)
                if row:
                    if row.group(1) in folders:
                        faults.append(f"{TABLE_FILE}:{number}: {row.group(1)} is listed twice")
                    folders.append(row.group(1))
            elif section == "exceptions":
                row = EXCEPTION_ROW.match(line)
                if row:
                    why = row.group(3).strip()
                    if not why:
                        faults.append(f"{TABLE_FILE}:{number}: the exception has no reason")
                    exceptions.append((row.group(1), row.group(2), why))
            elif section == APP_NAMERS_SECTION:
                row = APP_NAMER_ROW.match(line)
                if row:
                    if not row.group(2).strip():
                        faults.append(f"{TABLE_FILE}:{number}: {row.group(1)} has no reason")
                    app_namers.append(row.group(1))
    return folders, exceptions, app_namers, faults


def ui_sources(ui_dir):
    """Every (file, its lines) of ui/, paths under ui/."""
    for directory, subdirectories, files in os.walk(ui_dir):
        subdirectories.sort()
        for name in sorted(files):
            if not name.endswith(SOURCE_ENDINGS):
                continue
            path = os.path.join(directory, name)
            source = os.path.relpath(path, ui_dir).replace(os.sep, "/")
            with open(path, encoding="utf-8", errors="replace") as text:
                yield source, text.readlines()


def ui_includes(ui_dir):
    """Every (file, header) include of ui/ headers, paths under ui/."""
    found = []
    for source, lines in ui_sources(ui_dir):
        for line in lines:
            match = INCLUDE.match(line)
            if match:
                found.append((source, match.group(1)))
    return found


def is_test_source(source):
    return fnmatch.fnmatch(source, "*_test.cpp") or fnmatch.fnmatch("/" + source, "*/testing/*")


def app_name_faults(ui_dir, allowed):
    """The production files outside ui/app that name the App unlisted, and
    the listed ones that no longer do."""
    namers = []
    for source, lines in ui_sources(ui_dir):
        if folder_of(source) == "app" or is_test_source(source):
            continue
        code = (line.split("//", 1)[0] for line in lines)
        if any(APP_NAME.search(line) for line in code):
            namers.append(source)
    faults = [f"{source} names the App: an area takes the scope of "
              f"ui/requests/area_scope.hpp" for source in namers if source not in allowed]
    faults += [f"{source} no longer names the App: take it off the list of {TABLE_FILE}"
               for source in allowed if source not in namers]
    return faults


def folder_of(path):
    return path.split("/", 1)[0]


def check(ui_dir):
    """(faults, upward includes not excepted)."""
    folders, exceptions, app_namers, faults = read_table(ui_dir)
    faults += app_name_faults(ui_dir, app_namers)
    rank = {folder: index for index, folder in enumerate(folders)}
    for entry in sorted(os.listdir(ui_dir)):
        if os.path.isdir(os.path.join(ui_dir, entry)) and entry not in rank:
            faults.append(f"{entry}/ is not in the table of {TABLE_FILE}")
    upward = []
    for source, header in ui_includes(ui_dir):
        source_folder, header_folder = folder_of(source), folder_of(header)
        if source_folder == header_folder:
            continue
        if source_folder not in rank or header_folder not in rank:
            continue  # reported above as a folder missing from the table
        if rank[header_folder] < rank[source_folder]:
            continue
        if any(fnmatch.fnmatch(source, allowed_from) and fnmatch.fnmatch(header, allowed_to)
               for allowed_from, allowed_to, _ in exceptions):
            continue
        upward.append((source, header))
    for source, header in upward:
        faults.append(f"{source} includes ui/{header}: {folder_of(header)}/ is above "
                      f"{folder_of(source)}/ in {TABLE_FILE}")
    return faults, upward


def stats(ui_dir, upward):
    includers = {source for source, header in ui_includes(ui_dir) if header == "app/app.hpp"}
    arrows = {}
    for source, header in upward:
        key = (folder_of(source), folder_of(header))
        arrows[key] = arrows.get(key, 0) + 1
    print(f"files including ui/app/app.hpp: {len(includers)}")
    print(f"upward includes not on the exception list: {len(upward)}")
    print(f"upward folder arrows not on the exception list: {len(arrows)}")
    for (source, header), count in sorted(arrows.items()):
        print(f"  {source} -> {header}: {count}")


def main(arguments):
    if len(arguments) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    ui_dir = arguments[1]
    faults, upward = check(ui_dir)
    if "--stats" in arguments:
        stats(ui_dir, upward)
        return 0
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
