#!/usr/bin/env python3
"""Draws the browser build's app icons (web/icons/): the game's emblem on the panel colour.

"icon" keeps the emblem large on a rounded card; "maskable" fills the square and keeps the emblem
inside the middle 60 %, which a phone's launcher may cut to a circle or a squircle. Each is
written as SVG and, with --rasterizer (build/tools/tv_rasterize_svg), as the PNG sizes the web
app manifest names. Standard library only; deterministic.

Usage: make_web_icons.py [--out DIR] [--rasterizer PROGRAM]
"""

import argparse
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)

from make_loading import emblem  # noqa: E402
from uikit import PAL, Svg, fmt  # noqa: E402

NOTE = "<!-- made by tools/icons/make_web_icons.py: do not edit -->"
S = 512
SIZES = {"icon": [192, 512], "maskable": [192, 512]}


def icon(maskable):
    svg = Svg(S, S)
    svg.linear("bg", 0, 0, 0, S, [(0, PAL["panel_light"]), (1, PAL["panel"])])
    if maskable:
        svg.add(f'<rect width="{S}" height="{S}" fill="url(#bg)"/>')
        inner = S * 0.6
    else:
        svg.add(f'<rect x="8" y="8" width="{S - 16}" height="{S - 16}" rx="96" fill="url(#bg)" '
                f'stroke="{PAL["frame"]}" stroke-width="12"/>')
        inner = S * 0.78
    k = inner / 256
    off = (S - inner) / 2
    # The emblem's own drawing, scaled into the middle of the card.
    body = emblem(256, True).text()
    start = body.index(">", body.index("<svg")) + 1
    end = body.rindex("</svg>")
    g = svg.group(f"translate({fmt(off)},{fmt(off)}) scale({fmt(k)})")
    g.add(body[start:end].strip())
    svg.end(g)
    return svg


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(ROOT, "web", "icons"))
    ap.add_argument("--rasterizer", help="tv_rasterize_svg, to write the PNG sizes too")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for name, sizes in SIZES.items():
        path = os.path.join(args.out, name + ".svg")
        with open(path, "w", encoding="utf-8") as f:
            f.write(icon(name == "maskable").text().replace("</svg>\n", NOTE + "</svg>\n"))
        if args.rasterizer:
            for size in sizes:
                png = os.path.join(args.out, f"{name}-{size}.png")
                subprocess.run([args.rasterizer, path, png, str(size)], check=True)


if __name__ == "__main__":
    main()
