#!/usr/bin/env python3
"""Draws the pictures of the start of a run: the loading scene's battlefield backdrop and title
plate, the no-connection scene's radio mast, and the reminder's two icons (icon_0, icon_1).

Usage: make_loading.py [--out DIR]      (DIR defaults to assets/Images)
Standard library only; deterministic.
"""

import argparse
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)

from uikit import INK, PAL, Svg, fmt, mix  # noqa: E402

W, H = 1920, 1080
NOTE = "<!-- made by tools/icons/make_loading.py: do not edit -->"


def pts(points):
    return " ".join(f"{fmt(x)},{fmt(y)}" for x, y in points)


def ridge(svg, base, amp, waves, phase, colour, step=40):
    """A hill line across the width, closed down to the bottom edge."""
    p = [(0, H)]
    for x in range(0, W + step, step):
        y = base - amp * (0.6 * math.sin(x / W * math.pi * waves + phase) + 0.4 * math.sin(x / W * math.pi * waves * 2.3 + phase * 1.7))
        p.append((x, y))
    p.append((W, H))
    svg.add(f'<polygon points="{pts(p)}" fill="{colour}"/>')


def tank(svg, x, y, s, colour, facing=1):
    g = svg.group(f"translate({fmt(x)},{fmt(y)}) scale({fmt(s * facing)},{fmt(s)})")
    g.add(f'<rect x="-70" y="-22" width="140" height="26" rx="12" fill="{colour}"/>')
    g.add(f'<path d="M-50,-22 L-36,-48 H30 L44,-22 Z" fill="{colour}"/>')
    g.add(f'<rect x="-18" y="-64" width="52" height="20" rx="6" fill="{colour}"/>')
    g.add(f'<rect x="30" y="-60" width="84" height="8" rx="3" fill="{colour}"/>')
    svg.end(g)


def soldier(svg, x, y, s, colour, facing=1):
    g = svg.group(f"translate({fmt(x)},{fmt(y)}) scale({fmt(s * facing)},{fmt(s)})")
    g.add(f'<circle cx="0" cy="-62" r="9" fill="{colour}"/>')
    g.add(f'<path d="M-10,-66 Q0,-80 12,-66 Z" fill="{colour}"/>')
    g.add(f'<path d="M-8,-52 H8 L12,-20 H-10 Z" fill="{colour}"/>')
    g.add(f'<path d="M-10,-20 L-16,0 H-8 L0,-14 L6,0 H14 L10,-20 Z" fill="{colour}"/>')
    g.add(f'<rect x="2" y="-46" width="34" height="5" rx="2" fill="{colour}"/>')
    svg.end(g)


def smoke(svg, x, y, r, colour, alpha):
    for i, (dx, dy, k) in enumerate([(0, 0, 1), (r * 0.7, -r * 0.5, 0.8), (-r * 0.6, -r * 0.7, 0.7), (r * 0.2, -r * 1.2, 0.6)]):
        svg.add(f'<circle cx="{fmt(x + dx)}" cy="{fmt(y + dy)}" r="{fmt(r * k)}" fill="{colour}" opacity="{fmt(alpha)}"/>')


def backdrop():
    svg = Svg(W, H)
    dusk = mix(PAL["fire_orange"], PAL["sky"], 0.55)
    svg.linear("sky", 0, 0, 0, H, [(0, mix(PAL["panel"], PAL["sky"], 0.35)), (0.55, dusk), (1, PAL["fire_gold"])])
    svg.add(f'<rect width="{W}" height="{H}" fill="url(#sky)"/>')
    svg.add(f'<circle cx="1460" cy="560" r="120" fill="{mix(PAL["fire_gold"], PAL["snow"], 0.35)}" opacity="0.85"/>')
    ridge(svg, 700, 60, 3, 0.4, mix(PAL["olive_dark"], dusk, 0.55))
    smoke(svg, 420, 640, 60, mix(INK, dusk, 0.5), 0.35)
    smoke(svg, 1250, 600, 80, mix(INK, dusk, 0.5), 0.3)
    ridge(svg, 790, 45, 2, 1.3, mix(PAL["olive_dark"], dusk, 0.3))
    far = mix(INK, PAL["olive_dark"], 0.35)
    for x, f in [(240, 1), (560, 1), (1500, -1), (1760, -1)]:
        tank(svg, x, 820, 0.9, far, f)
    ridge(svg, 880, 28, 2.5, 2.1, mix(INK, PAL["olive_dark"], 0.2))
    near = INK
    svg.add(f'<rect y="940" width="{W}" height="{H - 940}" fill="{near}"/>')
    for x, f in [(180, 1), (300, 1), (410, 1), (1540, -1), (1650, -1)]:
        soldier(svg, x, 942, 1.6, near, f)
    tank(svg, 560, 942, 1.6, near, 1)
    tank(svg, 1400, 942, 1.6, near, -1)
    # A vignette so that the title and bar stand out against the sky.
    svg.linear("shade", 0, 0, 0, H, [(0, INK), (0.35, mix(INK, dusk, 0.9)), (1, INK)])
    svg.add(f'<rect width="{W}" height="{H}" fill="url(#shade)" opacity="0.35"/>')
    return svg


def plate():
    """The title plate: a stencilled steel sign with gold rivets."""
    w, h = 900, 200
    svg = Svg(w, h)
    svg.linear("plate", 0, 0, 0, h, [(0, PAL["panel_light"]), (1, PAL["panel"])])
    svg.add(f'<path d="M24,4 H{w - 24} L{w - 4},24 V{h - 24} L{w - 24},{h - 4} H24 L4,{h - 24} V24 Z" fill="url(#plate)" '
            f'stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>')
    svg.add(f'<path d="M30,16 H{w - 30} L{w - 16},30 V{h - 30} L{w - 30},{h - 16} H30 L16,{h - 30} V30 Z" fill="none" '
            f'stroke="{PAL["gold"]}" stroke-width="3" opacity="0.8"/>')
    for x, y in [(40, 40), (w - 40, 40), (40, h - 40), (w - 40, h - 40)]:
        svg.add(f'<circle cx="{x}" cy="{y}" r="7" fill="{PAL["gold"]}" stroke="{INK}" stroke-width="2"/>')
    return svg


def mast(broken):
    """A field radio mast with its waves; crossed out when there is no connection."""
    s = 360
    svg = Svg(s, s)
    c = PAL["text"]
    svg.add(f'<path d="M180,120 L130,330 H152 L180,200 L208,330 H230 Z" fill="{PAL["gun_light"]}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>')
    svg.add(f'<path d="M146,270 H214 M158,220 H202" stroke="{INK}" stroke-width="6"/>')
    svg.add(f'<circle cx="180" cy="110" r="18" fill="{PAL["gold"]}" stroke="{INK}" stroke-width="6"/>')
    for r, o in [(52, 1), (92, 0.8), (132, 0.6)]:
        for side in (-1, 1):
            a0, a1 = math.radians(-90 - side * 25), math.radians(-90 - side * 65)
            x0, y0 = 180 + r * math.cos(a0), 110 + r * math.sin(a0)
            x1, y1 = 180 + r * math.cos(a1), 110 + r * math.sin(a1)
            sweep = 0 if side > 0 else 1
            svg.add(f'<path d="M{fmt(x0)},{fmt(y0)} A{r},{r} 0 0 {sweep} {fmt(x1)},{fmt(y1)}" fill="none" stroke="{c}" '
                    f'stroke-width="12" stroke-linecap="round" opacity="{fmt(o * (0.45 if broken else 1))}"/>')
    if broken:
        red = PAL["stop"]
        svg.add(f'<circle cx="262" cy="262" r="70" fill="{red}" stroke="{INK}" stroke-width="8"/>')
        svg.add(f'<path d="M232,232 L292,292 M292,232 L232,292" stroke="{PAL["snow"]}" stroke-width="16" stroke-linecap="round"/>')
    return svg


def emblem(size, detailed):
    """The game's emblem for notifications: a gold star on an olive shield."""
    svg = Svg(size, size)
    k = size / 128
    g = svg.group(f"scale({fmt(k)})")
    g.add(f'<path d="M64,6 L116,22 V66 Q116,102 64,122 Q12,102 12,66 V22 Z" fill="{PAL["olive"]}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>')
    if detailed:
        g.add(f'<path d="M64,16 L106,29 V66 Q106,95 64,112 Q22,95 22,66 V29 Z" fill="none" stroke="{PAL["olive_light"]}" stroke-width="4"/>')
    star = []
    for i in range(10):
        r = 34 if i % 2 == 0 else 14
        a = math.radians(-90 + i * 36)
        star.append((64 + r * math.cos(a), 64 + r * math.sin(a)))
    g.add(f'<polygon points="{pts(star)}" fill="{PAL["gold"]}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>')
    svg.end(g)
    return svg


def write(out, rel, svg):
    path = os.path.join(out, rel + ".svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(svg.text().replace("</svg>\n", NOTE + "</svg>\n"))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(ROOT, "assets", "Images"))
    out = ap.parse_args().out
    write(out, "Loading/backdrop", backdrop())
    write(out, "Loading/title_plate", plate())
    write(out, "Loading/radio", mast(False))
    write(out, "Loading/radio_lost", mast(True))
    write(out, "Notification/icon_0", emblem(64, False))
    write(out, "Notification/icon_1", emblem(256, True))


if __name__ == "__main__":
    main()
