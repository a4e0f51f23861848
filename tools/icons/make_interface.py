#!/usr/bin/env python3
"""Draws the interface sprites: rank insignia (assets/Images/Ranks/rank1..rank10), the
named interface pictures under assets/Images/, and the general kit under assets/Images/UI/.

Pictures the game tints at run time (the level buttons, the approved mark, the bar fill)
are drawn in light greys so that the tint decides their colour. Panels, buttons, frames and
bars are nine-slice sprites: their .meta.json gives the border in pixels.

Usage: make_interface.py [--out DIR]      (DIR defaults to assets/Images)
Standard library only; deterministic.
"""

import argparse
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)

from uikit import INK, PAL, Svg, fmt, mix  # noqa: E402

GOLD, GOLD_DARK = PAL["gold"], mix(PAL["gold"], INK, 0.45)
TEXT = PAL["text"]


def pts(points):
    return " ".join(f"{fmt(x)},{fmt(y)}" for x, y in points)


def star_pts(cx, cy, r, inner=0.42, n=5):
    return [(cx + (r if i % 2 == 0 else r * inner) * math.cos(math.radians(-90 + i * 180 / n)),
             cy + (r if i % 2 == 0 else r * inner) * math.sin(math.radians(-90 + i * 180 / n))) for i in range(2 * n)]


# --- rank insignia: chevrons, then bars, then stars ---------------------------------------------

def badge(svg):
    svg.linear("badge", 0, 8, 0, 120, [(0, PAL["panel_light"]), (1, PAL["panel"])])
    svg.add(f'<path d="M64,6 L116,22 V66 Q116,102 64,122 Q12,102 12,66 V22 Z" fill="url(#badge)" stroke="{INK}" '
            f'stroke-width="5" stroke-linejoin="round"/>')
    svg.add(f'<path d="M64,14 L108,28 V66 Q108,96 64,113 Q20,96 20,66 V28 Z" fill="none" stroke="{GOLD_DARK}" '
            f'stroke-width="3"/>')


def chevron(svg, y):
    svg.add(f'<polygon points="{pts([(28, y + 12), (64, y - 6), (100, y + 12), (100, y + 26), (64, y + 8), (28, y + 26)])}" '
            f'fill="{GOLD}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')


def rocker(svg, y):
    svg.add(f'<path d="M30,{y} Q64,{y + 22} 98,{y} V{y + 12} Q64,{y + 34} 30,{y + 12} Z" fill="{GOLD}" stroke="{INK}" '
            f'stroke-width="3" stroke-linejoin="round"/>')


def bar(svg, y, w=60, h=14):
    svg.add(f'<rect x="{fmt(64 - w / 2)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}" rx="3" fill="{GOLD}" '
            f'stroke="{INK}" stroke-width="3"/>')


def star(svg, cx, cy, r):
    svg.add(f'<polygon points="{pts(star_pts(cx, cy, r))}" fill="{GOLD}" stroke="{INK}" stroke-width="3" '
            f'stroke-linejoin="round"/>')


def rank(n):
    svg = Svg(128, 128)
    badge(svg)
    if n <= 3:
        for i in range(n):
            chevron(svg, 34 + i * 22 + (3 - n) * 11)
    elif n == 4:
        for i in range(3):
            chevron(svg, 26 + i * 20)
        rocker(svg, 84)
    elif n <= 6:
        for i in range(n - 4):
            bar(svg, 50 + i * 24 - (n - 5) * 12)
    elif n <= 9:
        count = n - 6
        spots = {1: [(64, 62)], 2: [(46, 62), (82, 62)], 3: [(64, 44), (44, 74), (84, 74)]}[count]
        for cx, cy in spots:
            star(svg, cx, cy, 20 if count < 3 else 18)
    else:
        for cx, cy in ((64, 36), (40, 62), (88, 62), (64, 88)):
            star(svg, cx, cy, 16)
    return svg


# --- named interface pictures ----------------------------------------------------------------------

def round_button(fill, ring):
    svg = Svg(128, 128)
    svg.add(f'<circle cx="64" cy="64" r="58" fill="{ring}" stroke="{INK}" stroke-width="5"/>')
    svg.add(f'<circle cx="64" cy="64" r="46" fill="{fill}"/>')
    svg.add(f'<path d="M26,58 A40,40 0 0 1 102,58" fill="none" stroke="#FFFFFF" stroke-width="6" opacity="0.45"/>')
    return svg


def stop_icon():
    svg = Svg(128, 128)
    octagon = [(64 + 58 * math.cos(math.radians(22.5 + 45 * i)), 64 + 58 * math.sin(math.radians(22.5 + 45 * i)))
               for i in range(8)]
    svg.add(f'<polygon points="{pts(octagon)}" fill="{PAL["stop"]}" stroke="{INK}" stroke-width="5" '
            f'stroke-linejoin="round"/>')
    svg.add(f'<polygon points="{pts([(x * 0.82 + 64 * 0.18, y * 0.82 + 64 * 0.18) for x, y in octagon])}" '
            f'fill="none" stroke="{TEXT}" stroke-width="4"/>')
    svg.add(f'<rect x="38" y="56" width="52" height="16" rx="3" fill="{TEXT}" stroke="{INK}" stroke-width="3"/>')
    return svg


def move_icon():
    svg = Svg(128, 128)
    svg.add(f'<circle cx="64" cy="64" r="58" fill="{PAL["go"]}" stroke="{INK}" stroke-width="5"/>')
    svg.add(f'<circle cx="64" cy="64" r="48" fill="none" stroke="{TEXT}" stroke-width="4"/>')
    svg.add(f'<polygon points="{pts([(34, 52), (68, 52), (68, 34), (98, 64), (68, 94), (68, 76), (34, 76)])}" '
            f'fill="{TEXT}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
    return svg


def check_mark(colour, size=128, outline=True):
    svg = Svg(size, size)
    k = size / 128
    p = [(18, 66), (38, 46), (56, 64), (96, 22), (116, 42), (56, 104)]
    stroke = f' stroke="{INK}" stroke-width="{fmt(5 * k)}"' if outline else ""
    svg.add(f'<polygon points="{pts([(x * k, y * k) for x, y in p])}" fill="{colour}"{stroke} stroke-linejoin="round"/>')
    return svg


# --- general kit -----------------------------------------------------------------------------------

def nine_slice(w, h, fill, rim, r, border_w=4, opacity=None, inner=None):
    svg = Svg(w, h)
    op = f' fill-opacity="{opacity}"' if opacity else ""
    svg.add(f'<rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="{r}" fill="{fill}"{op} stroke="{rim}" '
            f'stroke-width="{border_w}"/>')
    if inner:
        svg.add(inner)
    return svg


def button(base):
    light, dark = mix(base, "#FFFFFF", 0.22), mix(base, INK, 0.4)
    svg = Svg(128, 64)
    svg.add(f'<rect x="3" y="3" width="122" height="58" rx="14" fill="{dark}" stroke="{INK}" stroke-width="4"/>')
    svg.add(f'<rect x="7" y="7" width="114" height="46" rx="11" fill="{base}"/>')
    svg.add(f'<rect x="12" y="10" width="104" height="12" rx="6" fill="{light}"/>')
    return svg


def glyph(draw):
    svg = Svg(64, 64)
    draw(svg)
    return svg


def shape(svg, kind, body, fill=TEXT, sw=3):
    svg.add(f'<{kind} {body} fill="{fill}" stroke="{INK}" stroke-width="{sw}" stroke-linejoin="round"/>')


def speaker(svg):
    shape(svg, "polygon", f'points="{pts([(8, 24), (20, 24), (34, 10), (34, 54), (20, 40), (8, 40)])}"')


def camera(svg):
    shape(svg, "rect", 'x="6" y="18" width="40" height="30" rx="5"')
    shape(svg, "polygon", f'points="{pts([(46, 28), (58, 20), (58, 46), (46, 38)])}"')
    svg.add(f'<circle cx="26" cy="33" r="8" fill="{PAL["panel_light"]}" stroke="{INK}" stroke-width="3"/>')


def cross_out(svg):
    svg.add(f'<path d="M6,58 L58,6" stroke="{INK}" stroke-width="11" stroke-linecap="round"/>')
    svg.add(f'<path d="M6,58 L58,6" stroke="{PAL["stop"]}" stroke-width="6" stroke-linecap="round"/>')


def arrow(svg, left):
    p = [(22, 8), (50, 32), (22, 56), (14, 48), (32, 32), (14, 16)]
    if left:
        p = [(64 - x, y) for x, y in p]
    shape(svg, "polygon", f'points="{pts(p)}"')


def binoculars(svg, left):
    for cx in (20, 44):
        shape(svg, "rect", f'x="{cx - 10}" y="22" width="20" height="22" rx="4"')
        svg.add(f'<circle cx="{cx}" cy="46" r="9" fill="{PAL["panel_light"]}" stroke="{INK}" stroke-width="3"/>')
    shape(svg, "rect", 'x="28" y="26" width="8" height="10" rx="2"')
    tip = [(4, 12), (14, 4), (14, 20)] if left else [(60, 12), (50, 4), (50, 20)]
    shape(svg, "polygon", f'points="{pts(tip)}"', fill=GOLD)


def fire_marker():
    # A red wedge at the screen's edge pointing at a shooter out of view, with a muzzle flash.
    svg = Svg(64, 64)
    shape(svg, "polygon", f'points="{pts([(60, 32), (22, 8), (22, 56)])}"', fill=PAL["stop"], sw=4)
    svg.add(f'<circle cx="14" cy="32" r="9" fill="{GOLD}" stroke="{INK}" stroke-width="3"/>')
    return svg


def lock(svg):
    svg.add(f'<path d="M20,30 V20 A12,12 0 0 1 44,20 V30" fill="none" stroke="{INK}" stroke-width="10"/>')
    svg.add(f'<path d="M20,30 V20 A12,12 0 0 1 44,20 V30" fill="none" stroke="{PAL["muted"]}" stroke-width="5"/>')
    shape(svg, "rect", 'x="10" y="28" width="44" height="30" rx="5"', fill=GOLD)
    svg.add(f'<rect x="29" y="38" width="6" height="12" rx="3" fill="{INK}"/>')


def selection():
    # Corner brackets under a unit's feet, read from above the ground line.
    svg = Svg(128, 48)
    for sx in (1, -1):
        for sy in (1, -1):
            x0, y0 = (6 if sx > 0 else 122), (6 if sy > 0 else 42)
            d = f"M{x0},{y0 + sy * 14} V{y0} H{x0 + sx * 24}"
            svg.add(f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="8" stroke-linecap="round"/>')
            svg.add(f'<path d="{d}" fill="none" stroke="{GOLD}" stroke-width="4" stroke-linecap="round"/>')
    svg.add(f'<ellipse cx="64" cy="24" rx="40" ry="9" fill="{GOLD}" fill-opacity="0.25" stroke="{GOLD}" '
            f'stroke-width="2"/>')
    return svg


def aim():
    svg = Svg(128, 128)
    red = PAL["stop"]
    for sw, col in ((9, INK), (4, red)):
        svg.add(f'<circle cx="64" cy="64" r="40" fill="none" stroke="{col}" stroke-width="{sw}"/>')
        svg.add(f'<path d="M64,8 V44 M64,84 V120 M8,64 H44 M84,64 H120" stroke="{col}" stroke-width="{sw}" '
                f'stroke-linecap="round"/>')
    svg.add(f'<circle cx="64" cy="64" r="5" fill="{red}" stroke="{INK}" stroke-width="2"/>')
    return svg


def sprites():
    """(relative path without extension, Svg, metadata or None)."""
    out = [(f"Ranks/rank{n}", rank(n), None) for n in range(1, 11)]
    out += [
        ("stopicon", stop_icon(), None),
        ("moveicon2", move_icon(), None),
        # tinted white / yellow by the mission menu, so drawn in light greys
        ("buttonlevel", round_button("#D6D6D6", "#9E9E9E"), None),
        ("buttonsklselected", round_button("#FFFFFF", "#C8C8C8"), None),
        ("approvedicon", check_mark("#FFFFFF"), None),
    ]
    panel = {"pixelsPerUnit": 100, "pivot": [0.5, 0.5], "border": [24, 24, 24, 24]}
    out += [
        ("UI/panel", nine_slice(96, 96, PAL["panel"], PAL["frame"], 16, opacity=0.92), panel),
        ("UI/panel_light", nine_slice(96, 96, PAL["panel_light"], PAL["frame"], 16), panel),
        ("UI/frame", nine_slice(96, 96, "none", PAL["frame"], 14, border_w=4, inner=(
            f'<rect x="8" y="8" width="80" height="80" rx="10" fill="none" stroke="{GOLD_DARK}" stroke-width="4"/>')),
         {"pixelsPerUnit": 100, "pivot": [0.5, 0.5], "border": [20, 20, 20, 20]}),
        ("UI/button", button(PAL["panel_light"]), {"pixelsPerUnit": 100, "pivot": [0.5, 0.5], "border": [24, 24, 24, 24]}),
        ("UI/button_green", button(PAL["go"]), {"pixelsPerUnit": 100, "pivot": [0.5, 0.5], "border": [24, 24, 24, 24]}),
        ("UI/button_red", button(PAL["stop"]), {"pixelsPerUnit": 100, "pivot": [0.5, 0.5], "border": [24, 24, 24, 24]}),
        ("UI/bar_background", nine_slice(64, 16, PAL["frame"], INK, 6, border_w=2),
         {"pixelsPerUnit": 100, "pivot": [0, 0.5], "border": [7, 7, 7, 7]}),
        # white so that the side's or the experience colour tints it
        ("UI/bar_fill", nine_slice(64, 16, "#FFFFFF", "#C8C8C8", 6, border_w=2,
                                   inner='<rect x="5" y="4" width="54" height="3" rx="1.5" fill="#FFFFFF"/>'),
         {"pixelsPerUnit": 100, "pivot": [0, 0.5], "border": [7, 7, 7, 7]}),
        ("UI/lock", glyph(lock), None),
        ("UI/arrow_left", glyph(lambda s: arrow(s, True)), None),
        ("UI/arrow_right", glyph(lambda s: arrow(s, False)), None),
        ("UI/glance_left", glyph(lambda s: binoculars(s, True)), None),
        ("UI/glance_right", glyph(lambda s: binoculars(s, False)), None),
        ("UI/fire_marker", fire_marker(), {"pixelsPerUnit": 100, "pivot": [0.5, 0.5]}),
        ("UI/selection", selection(), {"pixelsPerUnit": 100, "pivot": [0.5, 0.5]}),
        ("UI/aim", aim(), {"pixelsPerUnit": 100, "pivot": [0.5, 0.5]}),
        ("UI/close", glyph(lambda s: shape(s, "path", 'd="M12,20 L20,12 L32,24 L44,12 L52,20 L40,32 L52,44 L44,52 '
                                                    'L32,40 L20,52 L12,44 L24,32 Z"', fill=PAL["stop"])), None),
        ("UI/pause", glyph(lambda s: (shape(s, "rect", 'x="14" y="10" width="13" height="44" rx="3"'),
                                      shape(s, "rect", 'x="37" y="10" width="13" height="44" rx="3"'))), None),
        ("UI/play", glyph(lambda s: shape(s, "polygon", f'points="{pts([(16, 8), (54, 32), (16, 56)])}"')), None),
        ("UI/sound_on", glyph(lambda s: (speaker(s), s.add(
            f'<path d="M42,22 Q48,32 42,42 M48,14 Q60,32 48,50" fill="none" stroke="{TEXT}" stroke-width="5" '
            f'stroke-linecap="round"/>'))), None),
        ("UI/sound_off", glyph(lambda s: (speaker(s), cross_out(s))), None),
        ("UI/camera_on", glyph(camera), None),
        ("UI/camera_off", glyph(lambda s: (camera(s), cross_out(s))), None),
        ("UI/star", glyph(lambda s: shape(s, "polygon", f'points="{pts(star_pts(32, 34, 28))}"', fill=GOLD)), None),
        ("UI/check", check_mark(PAL["go"], 64), None),
    ]
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", default=os.path.join(ROOT, "assets", "Images"))
    args = ap.parse_args()
    items = sprites()
    for rel, svg, meta in items:
        path = os.path.join(args.out, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path + ".svg", "w", encoding="utf-8", newline="\n") as f:
            f.write(svg.text())
        if meta:
            with open(path + ".meta.json", "w", encoding="utf-8", newline="\n") as f:
                f.write(json.dumps(meta) + "\n")
    print(f"{len(items)} interface sprites written to {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
