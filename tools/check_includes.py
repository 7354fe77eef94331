#!/usr/bin/env python3
"""Holds every quoted project include to the libraries its file's library declares.

The build writes layers.json: for each library its folders and the libraries it declares
(a group stands for its members). A source file belongs to the library owning its deepest
folder; it may include headers of that library and of the libraries it declares, nothing else.
Each offending line is printed as FILE:LINE: ..., and the exit code is 1.
"""
import argparse
import json
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def owner_of(path, owners):
    """The library owning the deepest folder that holds path, or None."""
    best, best_len = None, -1
    for folder, lib in owners:
        if (path == folder or path.startswith(folder + "/")) and len(folder) > best_len:
            best, best_len = lib, len(folder)
    return best


def expand(names, layers, seen=None):
    """Declared libraries with groups replaced by their members (recursively)."""
    seen = set() if seen is None else seen
    out = set()
    for n in names:
        if n in seen or n not in layers:
            continue
        seen.add(n)
        if layers[n]["dirs"]:
            out.add(n)
        else:
            out |= expand(layers[n]["deps"], layers, seen)
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--layers", required=True, help="layers.json written by the build")
    ap.add_argument("--root", required=True, help="the source tree")
    args = ap.parse_args()

    with open(args.layers) as f:
        layers = json.load(f)
    owners = [(d.rstrip("/"), lib) for lib, v in layers.items() for d in v["dirs"]]
    tops = {d.split("/")[0] for d, _ in owners}

    problems, files, includes = [], 0, 0
    for lib, v in sorted(layers.items()):
        allowed = expand(v["deps"], layers) | {lib}
        for folder in v["dirs"]:
            for dirpath, _, names in os.walk(os.path.join(args.root, folder)):
                for name in sorted(names):
                    if not name.endswith((".h", ".cpp")):
                        continue
                    path = os.path.relpath(os.path.join(dirpath, name), args.root).replace(os.sep, "/")
                    if owner_of(path, owners) != lib:
                        continue  # a deeper folder of another library
                    files += 1
                    with open(os.path.join(args.root, path), errors="replace") as src:
                        for number, line in enumerate(src, 1):
                            m = INCLUDE.match(line)
                            if not m or m.group(1).split("/")[0] not in tops:
                                continue
                            includes += 1
                            target = m.group(1)
                            to = owner_of(target, owners)
                            if to is None:
                                problems.append(f"{path}:{number}: includes {target}, which no library owns")
                            elif to not in allowed:
                                problems.append(f"{path}:{number}: includes {target} of {to}, which {lib} does not declare")

    for p in problems:
        print(p)
    print(f"include check: {files} files, {includes} project includes, {len(problems)} undeclared")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
