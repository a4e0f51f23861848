#!/usr/bin/env python3
"""Draws the campaign menus' own pictures in the battle's interface style (do not edit the output).

  Images/Campaign/menu_backdrop   the dark field behind the missions and the title card
  Images/Campaign/freemode        the free mode's page: a blank map under two crossed flags
  Images/Campaign/page_frame      the gold-rimmed frame of a page card (nine-sliced)
"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "icons"))
from uikit import INK, PAL, Svg, fmt, mix  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def hills(svg, base, colour, amp, step, phase):
    pts = [(0, svg.height)]
    x = 0
    i = phase
    while x <= svg.width + step:
        y = base - amp * (0.55 + 0.45 * ((i * 7919) % 13) / 12)
        pts.append((x, y))
        x += step
        i += 1
    pts.append((svg.width, svg.height))
    svg.add('<polygon points="' + " ".join(f"{fmt(a)},{fmt(b)}" for a, b in pts) + f'" fill="{colour}"/>')


def backdrop():
    svg = Svg(640, 360)
    svg.linear("sky", 0, 0, 0, 360, [(0, mix(PAL["panel"], "#000000", 0.35)), (0.6, PAL["panel"]),
                                     (1, PAL["olive_dark"])])
    svg.add('<rect width="640" height="360" fill="url(#sky)"/>')
    hills(svg, 250, mix(PAL["olive_dark"], PAL["panel"], 0.5), 40, 80, 1)
    hills(svg, 290, PAL["olive_dark"], 30, 56, 4)
    hills(svg, 330, mix(PAL["olive_dark"], INK, 0.5), 18, 40, 9)
    # faint map grid, as on a staff table
    for x in range(0, 641, 40):
        svg.add(f'<path d="M{x},0 V360" stroke="{PAL["muted"]}" stroke-opacity="0.07" stroke-width="1"/>')
    for y in range(0, 361, 40):
        svg.add(f'<path d="M0,{y} H640" stroke="{PAL["muted"]}" stroke-opacity="0.07" stroke-width="1"/>')
    return svg


def flag(svg, x, y, colour, lean):
    svg.add(f'<g transform="translate({x},{y}) rotate({lean})">'
            f'<rect x="-3" y="-110" width="6" height="120" fill="{PAL["gun_dark"]}" stroke="{INK}" stroke-width="2"/>'
            f'<path d="M3,-108 Q30,-118 56,-104 Q80,-92 104,-102 L104,-58 Q80,-48 56,-60 Q30,-74 3,-64 Z" '
            f'fill="{colour}" stroke="{INK}" stroke-width="3"/></g>')


def freemode():
    svg = Svg(400, 240)
    svg.linear("fm", 0, 0, 0, 240, [(0, PAL["khaki_light"]), (1, PAL["khaki"])])
    svg.add(f'<rect width="400" height="240" fill="url(#fm)"/>')
    # contour lines of an unnamed ground
    for i, r in enumerate((40, 70, 100, 130)):
        svg.add(f'<ellipse cx="200" cy="150" rx="{r * 1.6}" ry="{r * 0.7}" fill="none" '
                f'stroke="{PAL["khaki_dark"]}" stroke-opacity="{fmt(0.5 - i * 0.08)}" stroke-width="3"/>')
    svg.add(f'<path d="M20,200 H380" stroke="{PAL["olive_dark"]}" stroke-width="6" stroke-dasharray="14 10"/>')
    flag(svg, 170, 190, PAL["player"], -14)
    flag(svg, 230, 190, PAL["enemy"], 14)
    svg.add(f'<circle cx="200" cy="190" r="14" fill="{PAL["gold"]}" stroke="{INK}" stroke-width="3"/>')
    return svg


def page_frame():
    svg = Svg(96, 96)
    svg.add(f'<rect x="3" y="3" width="90" height="90" rx="12" fill="none" stroke="{INK}" stroke-width="6"/>')
    svg.add(f'<rect x="7" y="7" width="82" height="82" rx="9" fill="none" stroke="{PAL["gold"]}" stroke-width="4"/>')
    return svg


def sprites():
    return [
        ("Campaign/menu_backdrop", backdrop(), {"pixelsPerUnit": 100, "pivot": [0.5, 0.5]}),
        ("Campaign/freemode", freemode(), {"pixelsPerUnit": 100, "pivot": [0.5, 0.5]}),
        ("Campaign/page_frame", page_frame(), {"pixelsPerUnit": 100, "pivot": [0.5, 0.5], "border": [20, 20, 20, 20]}),
    ]


def main():
    out = os.path.join(ROOT, "assets", "Images")
    for rel, svg, meta in sprites():
        path = os.path.join(out, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path + ".svg", "w", encoding="utf-8", newline="\n") as f:
            f.write(svg.text())
        with open(path + ".meta.json", "w", encoding="utf-8", newline="\n") as f:
            f.write(json.dumps(meta) + "\n")
    print("campaign pictures written to", out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
