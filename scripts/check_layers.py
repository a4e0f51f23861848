#!/usr/bin/env python3
"""Names every #include in src/ that crosses the layering of cmake/layers.txt.

A library may include its own headers and those of the libraries its line in the table names (and
what those build on); a game library also any public platform header. A platform folder's detail/
headers are its own. SDL and Box2D are included only inside src/platform, and never from a public
platform header.

    check_layers.py [--src DIR] [--table FILE] [--known FILE]

Exits 1 and prints one line per forbidden include, as file:line: message.
"""
import argparse
import fnmatch
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
THIRD_PARTY = ("SDL", "box2d/")
# Types of SDL and its image, font and mixer libraries, and of Box2D.
SDL_TYPE = re.compile(r"\b(?:(?:SDL|TTF|IMG|Mix)_[A-Z]\w*|b2[A-Z]\w*)")


class Library:
    def __init__(self, name, kind, files, deps):
        self.name, self.kind, self.files, self.deps = name, kind, files, deps
        self.folder = ("platform/" + name) if kind == "platform" else name


def read_table(path):
    libs = {}
    kind = None
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            m = re.fullmatch(r"\[(platform|game)\]", line)
            if m:
                kind = m.group(1)
                continue
            m = re.fullmatch(r"([a-z_]+)( \[([^]]*)\])?:(.*)", line)
            if not m or not kind:
                sys.exit(f"{path}:{n}: cannot read '{line}'")
            name = m.group(1)
            libs[name] = Library(name, kind, (m.group(3) or "").split(), m.group(4).split())
    for lib in libs.values():
        for d in lib.deps:
            if d not in libs:
                sys.exit(f"{path}: {lib.name} builds on '{d}', which has no line")
    return libs


def owner(libs, rel):
    """The library a path below src/ belongs to, or None."""
    for lib in libs.values():
        if any(fnmatch.fnmatchcase(rel, p) for p in lib.files):
            return lib
    best = None
    for lib in libs.values():
        if not lib.files and rel.startswith(lib.folder + "/"):
            if best is None or len(lib.folder) > len(best.folder):
                best = lib
    return best


def reachable(libs, lib):
    seen = set()
    todo = [lib.name]
    while todo:
        n = todo.pop()
        if n in seen:
            continue
        seen.add(n)
        todo.extend(libs[n].deps)
        if libs[n].kind == "game":
            todo.extend(l.name for l in libs.values() if l.kind == "platform")
    return seen


def is_detail(rel):
    return rel.startswith("platform/") and "/detail/" in rel


def read_known(path):
    """Lines of `file: include` that are known to break the rules and left to other work."""
    known = set()
    if path and os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            for raw in f:
                line = raw.split("#", 1)[0].strip()
                if line:
                    file, _, inc = line.partition(":")
                    known.add((file.strip(), inc.strip()))
    return known


def check(src, libs, known=frozenset()):
    """Returns (problems, notes): lists of strings."""
    problems, notes, used = [], [], set()
    shown = os.path.relpath(src, os.getcwd()) if os.path.isabs(src) else src
    for dirpath, dirs, files in os.walk(src):
        dirs.sort()
        for fname in sorted(files):
            if not fname.endswith((".h", ".cpp")):
                continue
            path = os.path.join(dirpath, fname)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            lib = owner(libs, rel)
            in_platform = rel.startswith("platform/")
            public_platform_header = in_platform and fname.endswith(".h") and not is_detail(rel)
            allowed = reachable(libs, lib) if lib else set()
            with open(path, encoding="utf-8", errors="replace") as f:
                lines = f.readlines()
            for n, line in enumerate(lines, 1):
                where = f"{shown}/{rel}:{n}"
                m = INCLUDE.match(line)
                if not m:
                    if public_platform_header:
                        code = line.split("//", 1)[0]
                        t = SDL_TYPE.search(code)
                        if t:
                            problems.append(f"{where}: a public platform header may not name {t.group(0)}"
                                            " (move it to a detail/ header)")
                    continue
                bracket, inc = m.groups()
                problem = None
                if inc.startswith(THIRD_PARTY):
                    if not in_platform:
                        problem = f"only src/platform may include <{inc}>"
                    elif public_platform_header:
                        problem = f"a public platform header may not include <{inc}> (move it to a detail/ header)"
                elif bracket == '"' and lib:
                    target = owner(libs, inc)
                    if target is None:
                        continue
                    if is_detail(inc) and target is not lib:
                        problem = f"{lib.name} may not include {inc} (private to {target.name})"
                    elif target.name not in allowed:
                        deps = ", ".join(lib.deps) if lib.deps else "no other library"
                        problem = f"{lib.name} may not include {inc} ({lib.name} builds on: {deps})"
                if problem:
                    if (rel, inc) in known:
                        used.add((rel, inc))
                        notes.append(f"{where}: known, left for now: {problem}")
                    else:
                        problems.append(f"{where}: {problem}")
    for rel, inc in sorted(known - used):
        notes.append(f"{rel}: the known exception for {inc} no longer occurs; remove it from the list")
    return problems, notes


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--src", default=os.path.join(ROOT, "src"))
    ap.add_argument("--table", default=os.path.join(ROOT, "cmake", "layers.txt"))
    ap.add_argument("--known", default=os.path.join(ROOT, "cmake", "layers-known.txt"))
    args = ap.parse_args()
    libs = read_table(args.table)
    problems, notes = check(args.src, libs, read_known(args.known))
    for n in notes:
        print("note: " + n)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} problem(s) with the layering of {os.path.relpath(args.table)}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
