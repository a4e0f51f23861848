#!/usr/bin/env python3
"""Draws the menu scenes' own pictures under assets/Images/Menus/: the backdrop behind every
menu (a sky over a front line, 21:9 so that narrower screens crop its sides), the title plate
and the tutorial's pointer.

Usage: make_menu_art.py [--out DIR]      (DIR defaults to assets/Images/Menus)
Standard library only; deterministic.
"""

import argparse
import json
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "icons"))

from uikit import INK, PAL, Svg, fmt, mix  # noqa: E402

W, H = 2520, 1080
SAND, ROCK, DUST = "#D9B77A", "#8C7F72", "#B59A73"


def ridge(svg, base, amp, step, colour, seed, outline=False):
    rnd = random.Random(seed)
    pts = [(0, H)]
    y = base
    for x in range(0, W + step, step):
        y = base + rnd.uniform(-amp, amp)
        pts.append((x, y))
    pts.append((W, H))
    d = "M" + " L".join(f"{fmt(x)},{fmt(y)}" for x, y in pts) + " Z"
    stroke = f' stroke="{INK}" stroke-width="4" stroke-linejoin="round"' if outline else ""
    svg.add(f'<path d="{d}" fill="{colour}"{stroke}/>')


def sandbags(svg, x0, y0, n, rows=3):
    for r in range(rows):
        off = 0 if r % 2 == 0 else 23
        for i in range(n - r % 2):
            x = x0 + off + i * 46
            y = y0 - r * 22
            svg.add(f'<rect x="{fmt(x)}" y="{fmt(y)}" width="44" height="24" rx="11" fill="{PAL["khaki"]}" '
                    f'stroke="{INK}" stroke-width="3"/>')
            svg.add(f'<rect x="{fmt(x + 6)}" y="{fmt(y + 3)}" width="30" height="6" rx="3" fill="{PAL["khaki_light"]}"/>')


def flag(svg, x, y, colour):
    svg.add(f'<rect x="{x - 4}" y="{y}" width="8" height="260" fill="{PAL["gun_light"]}" stroke="{INK}" stroke-width="3"/>')
    svg.add(f'<circle cx="{x}" cy="{y - 6}" r="9" fill="{PAL["gold"]}" stroke="{INK}" stroke-width="3"/>')
    svg.add(f'<path d="M{x + 4},{y + 8} Q{x + 70},{y - 8} {x + 140},{y + 14} L{x + 140},{y + 96} '
            f'Q{x + 70},{y + 74} {x + 4},{y + 90} Z" fill="{colour}" stroke="{INK}" stroke-width="4" '
            f'stroke-linejoin="round"/>')


def tank_silhouette(svg, x, y, k, colour):
    g = svg.group(f"translate({fmt(x)},{fmt(y)}) scale({fmt(k)})")
    g.add(f'<rect x="0" y="40" width="240" height="44" rx="22" fill="{colour}"/>')
    g.add(f'<path d="M20,40 L40,8 L200,8 L224,40 Z" fill="{colour}"/>')
    g.add(f'<path d="M70,8 L90,-24 L170,-24 L182,8 Z" fill="{colour}"/>')
    g.add(f'<rect x="176" y="-16" width="150" height="14" rx="5" fill="{colour}"/>')
    svg.end(g)


def backdrop():
    svg = Svg(W, H)
    svg.linear("sky", 0, 0, 0, 760, [(0, PAL["sky"]), (1, PAL["sky_light"])])
    svg.add(f'<rect x="0" y="0" width="{W}" height="{H}" fill="url(#sky)"/>')
    svg.add(f'<circle cx="{W - 520}" cy="210" r="86" fill="#FFF4D6" opacity="0.85"/>')
    for i, (cx, cy, s) in enumerate(((380, 170, 1.0), (1180, 120, 0.8), (1820, 240, 1.2), (2300, 150, 0.7))):
        g = svg.group(f"translate({cx},{cy}) scale({fmt(s)})", ' opacity="0.8"')
        for dx, dy, r in ((-70, 10, 44), (-10, -14, 62), (60, 8, 48), (0, 24, 50)):
            g.add(f'<circle cx="{dx}" cy="{dy}" r="{r}" fill="#FFFFFF"/>')
        svg.end(g)
    ridge(svg, 610, 40, 120, mix(PAL["sky"], PAL["gun"], 0.35), 3)
    ridge(svg, 690, 30, 90, mix(PAL["sky"], PAL["olive_dark"], 0.55), 5)
    tank_silhouette(svg, 420, 640, 0.55, mix(PAL["sky"], PAL["olive_dark"], 0.7))
    tank_silhouette(svg, 1900, 660, 0.45, mix(PAL["sky"], PAL["olive_dark"], 0.7))
    ridge(svg, 800, 14, 60, SAND, 7, outline=True)
    rnd = random.Random(11)
    for _ in range(70):
        x, y = rnd.uniform(0, W), rnd.uniform(830, H - 10)
        r = rnd.uniform(3, 9)
        svg.add(f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="{fmt(r)}" fill="{rnd.choice((ROCK, DUST))}"/>')
    for _ in range(26):
        x, y = rnd.uniform(0, W), rnd.uniform(840, H - 20)
        svg.add(f'<path d="M{fmt(x)},{fmt(y)} l18,-10 l14,12 l20,-6" fill="none" stroke="{mix(SAND, INK, 0.45)}" '
                f'stroke-width="3" stroke-linecap="round"/>')
    flag(svg, 300, 540, PAL["player"])
    flag(svg, W - 440, 540, PAL["enemy"])
    sandbags(svg, 120, 790, 9)
    sandbags(svg, W - 560, 790, 9)
    return svg


def title_plate():
    svg = Svg(960, 200)
    svg.add(f'<path d="M40,20 H920 L950,100 L920,180 H40 L10,100 Z" fill="{PAL["panel"]}" fill-opacity="0.92" '
            f'stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>')
    svg.add(f'<path d="M54,34 H906 L930,100 L906,166 H54 L30,100 Z" fill="none" stroke="{PAL["gold"]}" '
            f'stroke-width="4" stroke-linejoin="round"/>')
    for x in (80, 880):
        svg.add(f'<circle cx="{x}" cy="100" r="10" fill="{PAL["gold"]}" stroke="{INK}" stroke-width="3"/>')
    return svg


def pointer(degrees):
    """The tutorial's arrow, turned from pointing down by `degrees` clockwise."""
    svg = Svg(96, 96)
    g = svg.group(f"rotate({degrees} 48 48)")
    g.add(f'<polygon points="30,6 66,6 66,46 88,46 48,90 8,46 30,46" fill="{PAL["gold"]}" stroke="{INK}" '
          f'stroke-width="5" stroke-linejoin="round"/>')
    g.add('<rect x="38" y="12" width="10" height="30" rx="4" fill="#FFFFFF" opacity="0.45"/>')
    svg.end(g)
    return svg


def gear():
    import math
    svg = Svg(96, 96)
    teeth = []
    for i in range(16):
        a = math.radians(i * 22.5)
        r = 44 if i % 2 == 0 else 34
        for da in (-7, 7):
            teeth.append((48 + r * math.cos(a + math.radians(da)), 48 + r * math.sin(a + math.radians(da))))
    svg.add(f'<polygon points="{" ".join(f"{fmt(x)},{fmt(y)}" for x, y in teeth)}" fill="{PAL["text"]}" '
            f'stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>')
    svg.add(f'<circle cx="48" cy="48" r="13" fill="{PAL["panel_light"]}" stroke="{INK}" stroke-width="4"/>')
    return svg


def pencil():
    svg = Svg(96, 96)
    svg.add(f'<polygon points="64,10 86,32 36,82 12,86 16,62" fill="{PAL["gold"]}" stroke="{INK}" stroke-width="4" '
            f'stroke-linejoin="round"/>')
    svg.add(f'<polygon points="16,62 36,82 12,86" fill="{PAL["skin"]}" stroke="{INK}" stroke-width="3" '
            f'stroke-linejoin="round"/>')
    svg.add(f'<line x1="56" y1="18" x2="78" y2="40" stroke="{INK}" stroke-width="4"/>')
    return svg


def plus_minus(with_bar):
    # White, so that the scenes' tints (grey when the troop cannot be added) decide the colour.
    svg = Svg(64, 64)
    svg.add(f'<rect x="8" y="24" width="48" height="16" rx="4" fill="#FFFFFF" stroke="{INK}" stroke-width="3"/>')
    if with_bar:
        svg.add(f'<rect x="24" y="8" width="16" height="48" rx="4" fill="#FFFFFF" stroke="{INK}" stroke-width="3"/>')
        svg.add('<rect x="25.5" y="25.5" width="13" height="13" fill="#FFFFFF"/>')
    return svg


def card_selected():
    svg = Svg(128, 64)
    svg.add(f'<rect x="3" y="3" width="122" height="58" rx="14" fill="{PAL["panel_light"]}" stroke="{PAL["gold"]}" '
            f'stroke-width="6"/>')
    svg.add(f'<rect x="10" y="10" width="108" height="12" rx="6" fill="{mix(PAL["panel_light"], PAL["gold"], 0.35)}"/>')
    return svg


def write(out, name, svg, meta=None):
    with open(os.path.join(out, name + ".svg"), "w") as f:
        f.write(svg.text())
    if meta:
        with open(os.path.join(out, name + ".meta.json"), "w") as f:
            json.dump(meta, f)
            f.write("\n")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(ROOT, "assets", "Images", "Menus"))
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    write(a.out, "menu_background", backdrop())
    write(a.out, "title_plate", title_plate())
    for name, degrees in (("down", 0), ("left", 90), ("up", 180), ("right", 270)):
        write(a.out, "pointer_" + name, pointer(degrees))
    write(a.out, "gear", gear())
    write(a.out, "pencil", pencil())
    write(a.out, "plus", plus_minus(True))
    write(a.out, "minus", plus_minus(False))
    write(a.out, "card_selected", card_selected(), {"pixelsPerUnit": 100, "pivot": [0.5, 0.5],
                                                     "border": [24, 24, 24, 24]})


if __name__ == "__main__":
    main()
