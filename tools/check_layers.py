#!/usr/bin/env python3
"""Checks every project include against the layer graph of docs/architecture.md.

The graph is the fenced block tagged `layers` in docs/architecture.md: one line per folder,
`FOLDER -> DEP DEP ...` (the folders it may include, directly; what they may include follows).
"platform" stands for every platform module but render. There are no exceptions for single
files: code that must call up the layers declares a hook (frame/Hook.h) that the top installs.

Checks, printing FILE:LINE: and the offending line for each fault:
  - an `#include "a/b.h"` of a project folder that the including file's folder may not reach;
  - a source folder with no line in the graph;
  - a line of the graph that names a file rather than a folder;
  - a platform module whose DEPS in platform/CMakeLists.txt differ from its line in the graph.
Exit status 1 on any fault. Usage: tools/check_layers.py [REPO_ROOT]
"""
import os
import re
import sys

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
FREE_TOPS = ["tests", "bench"]  # test and benchmark code sees what its target links (the build checks it)
NOT_SOURCE = set(FREE_TOPS) | {"build", "resources", "docs", "tools", "cmake"}


def source_tops():
    """Every top folder holding C++ sources, but tests, benchmarks and the build trees: a new
    folder is checked (and must have its line in the graph) from its first file on."""
    tops = []
    for name in sorted(os.listdir(ROOT)):
        path = os.path.join(ROOT, name)
        if name.startswith(".") or name.startswith("build") or name in NOT_SOURCE or not os.path.isdir(path):
            continue
        for _, _, names in os.walk(path):
            if any(n.endswith((".h", ".cpp", ".hpp")) for n in names):
                tops.append(name)
                break
    return tops
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def read_graph():
    path = os.path.join(ROOT, "docs", "architecture.md")
    text = open(path, encoding="utf-8").read()
    m = re.search(r"```layers\n(.*?)```", text, re.S)
    if not m:
        sys.exit("check_layers: docs/architecture.md has no ```layers block")
    folders, files = {}, []
    for n, raw in enumerate(m.group(1).splitlines(), 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        if "->" not in line:
            sys.exit(f"check_layers: docs/architecture.md layers line {n}: expected 'NAME -> DEPS': {raw}")
        name, deps = line.split("->", 1)
        name, deps = name.strip(), deps.split()
        if "." in os.path.basename(name):
            files.append(f"docs/architecture.md: layers line {n} lets one file reach further ({name}); "
                         "call up through a hook (frame/Hook.h) installed from app/ instead")
        else:
            folders[name] = deps
    return folders, files


def expand(folders, deps):
    # "platform" means every platform module but render.
    out = []
    for d in deps:
        if d == "platform":
            out += [f for f in folders if f.startswith("platform/") and f != "platform/render"]
        else:
            out.append(d)
    return out


def reach(folders, start):
    seen, todo = set(), [start]
    while todo:
        f = todo.pop()
        for d in expand(folders, folders.get(f, [])):
            if d not in seen:
                seen.add(d)
                todo.append(d)
    return seen


def folder_of(rel, folders):
    """The graph folder of a repository path: the longest graph name that prefixes it."""
    best = None
    for f in folders:
        if rel == f or rel.startswith(f + "/"):
            if best is None or len(f) > len(best):
                best = f
    return best


def cmake_deps():
    """{folder: set of platform folders} from the ll_module lines of platform/CMakeLists.txt."""
    path = os.path.join(ROOT, "platform", "CMakeLists.txt")
    text = re.sub(r"#.*", "", open(path, encoding="utf-8").read())
    out = {}
    for m in re.finditer(r"ll_module\(\s*(\S+)\s+\"([^\"]+)\"(.*?)\)", text, re.S):
        words = m.group(3).split()
        deps = words[words.index("DEPS") + 1:] if "DEPS" in words else []
        stop = next((i for i, w in enumerate(deps) if w == "INCLUDES"), len(deps))
        mods = set()
        for d in deps[:stop]:
            if d.startswith("pf_"):
                mods.add("platform/" + d[3:])
            elif d == "platform":
                mods.add("platform")
        out[m.group(2)] = mods
    return out


def main():
    folders, files = read_graph()
    faults = list(files)
    reach_of = {f: reach(folders, f) for f in folders}
    tops = source_tops()
    for top in tops:
        base = os.path.join(ROOT, top)
        if not os.path.isdir(base):
            continue
        for dirpath, _, names in os.walk(base):
            for name in sorted(names):
                if not name.endswith((".h", ".cpp", ".hpp", ".inl")):
                    continue
                rel = os.path.relpath(os.path.join(dirpath, name), ROOT)
                own = folder_of(rel, folders)
                if own is None:
                    faults.append(f"{rel}:1: its folder has no line in the layers block of docs/architecture.md")
                    continue
                allowed = {own} | reach_of[own]
                with open(os.path.join(ROOT, rel), encoding="utf-8", errors="replace") as fh:
                    for n, line in enumerate(fh, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = m.group(1)
                        if target.split("/", 1)[0] not in tops + FREE_TOPS:
                            continue  # a file beside this one, or a third-party header
                        to = folder_of(target, folders)
                        if to is None or to not in allowed:
                            faults.append(f"{rel}:{n}: {own} may not include {target}: {line.strip()}")
    for folder, mods in cmake_deps().items():
        if folder not in folders:
            faults.append(f"platform/CMakeLists.txt: {folder} has no line in the layers block")
            continue
        want = set(folders[folder])
        if mods != want:
            faults.append(f"platform/CMakeLists.txt: {folder} links {' '.join(sorted(mods)) or 'nothing'}, "
                          f"docs/architecture.md says {' '.join(sorted(want)) or 'nothing'}")
    for f in faults:
        print(f)
    if faults:
        print(f"check_layers: {len(faults)} fault(s); the layer graph is in docs/architecture.md")
        return 1
    print("check_layers: every include follows the layer graph")
    return 0


if __name__ == "__main__":
    sys.exit(main())
