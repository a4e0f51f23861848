#!/usr/bin/env python3
"""Writes sw.js into a built page's folder: the service worker of web/sw.in.js with the files it
caches and a version made of their contents, so that any change to any of them is a new cache.

Usage: make_sw.py BUILD_DIR
"""

import hashlib
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
# The page and what it loads; sw.js itself is never cached by its own worker.
KINDS = (".html", ".js", ".wasm", ".data", ".webmanifest", ".png", ".svg", ".css", ".ico")
SKIP = {"sw.js"}


def files_of(root):
    out = []
    for base, dirs, names in os.walk(root):
        dirs[:] = sorted(d for d in dirs if not d.startswith(".") and d != "deps" and d != "CMakeFiles")
        for n in sorted(names):
            rel = os.path.relpath(os.path.join(base, n), root).replace(os.sep, "/")
            if n in SKIP or not n.endswith(KINDS):
                continue
            out.append(rel)
    return out


def main():
    if len(sys.argv) != 2 or not os.path.isdir(sys.argv[1]):
        sys.exit("usage: make_sw.py BUILD_DIR (a folder holding index.html)")
    root = sys.argv[1]
    if not os.path.isfile(os.path.join(root, "index.html")):
        sys.exit(f"make_sw.py: no index.html in '{root}'")
    files = files_of(root)
    digest = hashlib.sha256()
    for rel in files:
        digest.update(rel.encode() + b"\0")
        with open(os.path.join(root, rel), "rb") as f:
            digest.update(hashlib.sha256(f.read()).digest())
    with open(os.path.join(HERE, "sw.in.js"), encoding="utf-8") as f:
        text = f.read()
    text = text.replace("@VERSION@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(files))
    tmp = os.path.join(root, "sw.js.tmp")
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, os.path.join(root, "sw.js"))
    print(f"sw.js: {len(files)} files, version {digest.hexdigest()[:16]}")


if __name__ == "__main__":
    main()
