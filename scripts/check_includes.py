#!/usr/bin/env python3
"""Checks the include structure of the sources: every project include is
rooted at a layer ("core/base/status.h"), layers include only downward
(core <- app <- ui, cli), and inside a layer each folder includes only its own
headers and those of the folders listed before it. A folder missing from the
lists below fails too, so a new folder takes a deliberate place.

Usage: check_includes.py [PROJECT_ROOT]; prints every offending include as
FILE:LINE and exits 1, or exits 0 when all is in order."""
import os
import re
import sys

# Layers from the bottom up; ui and cli stand side by side on top.
LAYER_RANK = {"core": 0, "app": 1, "ui": 2, "cli": 2}

# Folders of each layer from the bottom up.
FOLDER_ORDER = {
    "core": ["base", "xbase", "store"],
    "app": ["program", "messages", "tables", "saved", "reference", "tax", "parties", "acquisition",
            "sale", "fees", "reports", "forms", "update", "startup"],
    "ui": ["forms", "kit", "reports", "preview", "interaction", "reference", "tax", "fees",
           "acquisition", "sale", "update", "runner", "shell", "."],
    "cli": ["."],
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path):
    parts = path.split("/")
    return parts[1] if len(parts) > 2 else "."


def check(root):
    problems = []
    for layer in LAYER_RANK:
        for dirpath, _, names in os.walk(os.path.join(root, layer)):
            for name in sorted(names):
                if not name.endswith((".h", ".cpp")):
                    continue
                full = os.path.join(dirpath, name)
                rel = os.path.relpath(full, root).replace(os.sep, "/")
                own_folder = folder_of(rel)
                order = FOLDER_ORDER[layer]
                if own_folder not in order:
                    problems.append(f"{rel}:1: folder '{layer}/{own_folder}' has no place in the include order")
                    continue
                with open(full, encoding="utf-8") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = m.group(1)
                        where = f"{rel}:{number}"
                        if re.fullmatch(r"ui_\w+\.h", target) and layer == "ui":
                            continue  # generated from a form
                        target_layer = target.split("/")[0]
                        if target_layer not in LAYER_RANK:
                            problems.append(f"{where}: include \"{target}\" is not rooted at a layer")
                            continue
                        if not os.path.exists(os.path.join(root, target)):
                            problems.append(f"{where}: include \"{target}\" names no file")
                            continue
                        if target_layer != layer:
                            if LAYER_RANK[target_layer] >= LAYER_RANK[layer]:
                                problems.append(f"{where}: {layer}/ may not include \"{target}\" (layer {target_layer}/ is not below it)")
                            continue
                        target_folder = folder_of(target)
                        if target_folder not in order:
                            problems.append(f"{where}: folder '{layer}/{target_folder}' has no place in the include order")
                        elif order.index(target_folder) > order.index(own_folder):
                            problems.append(f"{where}: {layer}/{own_folder} may not include \"{target}\" ({layer}/{target_folder} is above it)")
    return problems


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    problems = check(root)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) out of order")
        return 1
    print("includes in order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
