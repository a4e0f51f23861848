#!/usr/bin/env python3
"""Particle and effect sprites: flashes, fireballs, smoke, dust, flames, sparks,
debris, rock fragments, the crater and the parts of the nuclear mushroom.

Run from anywhere: python3 tools/field/effects.py
Particle sprites are white or light grey: the particle colour over life
multiplies them (white becomes the colour exactly). Fragments and the
crater keep their own colours because nothing tints them.
"""

import math

from svgkit import (OUTLINE, Svg, circle, ellipse, f, grey, jagged, line, mix, new_rng, path, poly,
                    smooth_closed)

GUN, GUN_L, GUN_D = "#4A4F55", "#6B7178", "#2C3035"
OLIVE, OLIVE_D = "#5E6B3A", "#3F4827"
ROCK = "#8C7F72"
DIR = "Sprites/Effects/"


def soft_disc(svg, cx, cy, r, col="#FFFFFF", core=1.0, edge=0.0):
    g = svg.radial([(0, col, core), (0.55, col, core * 0.6), (1, col, edge)], cx, cy, r)
    svg.add(circle(cx, cy, r, fill=g))


def puff(svg, rng, cx, cy, r, lit, mid, shade, lobes=7, soft=True):
    """A round cloud puff lit from the top-left: shade underneath, lit lobes on top."""
    if soft:  # feathered edge from a few fading rings
        for k, op in ((1.12, 0.18), (1.05, 0.35)):
            svg.add(path(smooth_closed(jagged(rng, cx, cy, r * k, lobes + 2, 0.12)), fill=mid, op=op))
    svg.add(path(smooth_closed(jagged(rng, cx, cy, r, lobes + 2, 0.12)), fill=shade))
    svg.add(path(smooth_closed(jagged(rng, cx - r * 0.08, cy - r * 0.1, r * 0.86, lobes, 0.14)), fill=mid))
    for _ in range(3):
        a = rng.uniform(math.pi * 1.05, math.pi * 1.45)
        d = rng.uniform(0.2, 0.4) * r
        svg.add(circle(cx + math.cos(a) * d, cy + math.sin(a) * d, r * rng.uniform(0.3, 0.42), fill=lit, op=0.9))


def make_flashes():
    for i, rays in enumerate((8, 11), start=1):
        rng = new_rng(f"flash_{i}")
        s = 128
        svg = Svg(s, s)
        c = s / 2
        pts = []
        for k in range(rays * 2):
            a = math.pi * k / rays + rng.uniform(-0.08, 0.08)
            r = (c - 2) * (rng.uniform(0.75, 1.0) if k % 2 == 0 else rng.uniform(0.3, 0.42))
            pts.append((c + math.cos(a) * r, c + math.sin(a) * r))
        soft_disc(svg, c, c, c, core=0.6)
        svg.add(poly(pts, fill=grey(0.92)))
        soft_disc(svg, c, c, c * 0.45, core=1.0, edge=0.6)
        svg.add(circle(c, c, c * 0.22, fill="#FFFFFF"))
        svg.save(DIR + f"flash_{i}", 100, (0.5, 0.5))
    svg = Svg(128, 128)
    soft_disc(svg, 64, 64, 64, core=0.9)
    svg.save(DIR + "glow", 100, (0.5, 0.5))


def make_fireballs():
    for i in range(1, 5):
        rng = new_rng(f"fireball_{i}")
        s = 128
        svg = Svg(s, s)
        c = s / 2
        puff(svg, rng, c, c, c * 0.82, "#FFFFFF", grey(0.93), grey(0.78), lobes=6 + i)
        g = svg.radial([(0, "#FFFFFF", 1), (1, "#FFFFFF", 0)], c - 8, c - 8, c * 0.55)
        svg.add(circle(c - 8, c - 8, c * 0.55, fill=g))
        svg.save(DIR + f"fireball_{i}", 100, (0.5, 0.5))


def make_smoke():
    for i in range(1, 5):
        rng = new_rng(f"smoke_{i}")
        s = 128
        svg = Svg(s, s)
        c = s / 2
        puff(svg, rng, c, c, c * 0.8, grey(0.97), grey(0.86), grey(0.7), lobes=6 + i % 3)
        svg.save(DIR + f"smoke_{i}", 100, (0.5, 0.5))


def make_dust():
    for i in range(1, 4):
        rng = new_rng(f"dust_{i}")
        w, h = 160, 96
        svg = Svg(w, h)
        # a low, wide cloud: three puffs side by side, flattened underneath
        for k, (dx, r) in enumerate(((-38, 26), (0, 34), (38, 24))):
            puff(svg, rng, w / 2 + dx + rng.uniform(-4, 4), h * 0.56 - r * 0.15, r, grey(0.98), grey(0.88),
                 grey(0.74), lobes=6)
        svg.add(ellipse(w / 2, h * 0.78, w * 0.44, h * 0.12, fill=grey(0.78), op=0.8))
        svg.save(DIR + f"dust_{i}", 100, (0.5, 0.3))


def make_flames():
    for i in range(1, 4):
        rng = new_rng(f"flame_{i}")
        w, h = 64, 128
        svg = Svg(w, h)
        cx, base = w / 2, h - 10

        def tongue(scale, col, op=1.0):
            ww = w * 0.42 * scale
            tip = (cx + rng.uniform(-8, 8) * scale, base - (h - 16) * scale)
            d = (f"M{f(cx - ww)},{f(base - ww * 0.6)} "
                 f"Q{f(cx - ww * 0.9)},{f(base - (h - 16) * scale * 0.55)} {f(tip[0])},{f(tip[1])} "
                 f"Q{f(cx + ww * 0.9)},{f(base - (h - 16) * scale * 0.5)} {f(cx + ww)},{f(base - ww * 0.6)} "
                 f"A{f(ww)},{f(ww)} 0 0 1 {f(cx - ww)},{f(base - ww * 0.6)}Z")
            svg.add(path(d, fill=col, op=op))

        tongue(1.0, grey(0.8), 0.85)
        tongue(0.75, grey(0.92))
        tongue(0.45, "#FFFFFF")
        svg.save(DIR + f"flame_{i}", 100, (0.5, 10 / h))


def make_sparks():
    svg = Svg(64, 12)
    svg.add(poly([(0, 6), (44, 2), (64, 6), (44, 10)], fill=grey(0.9)))
    svg.add(poly([(20, 6), (48, 4), (62, 6), (48, 8)], fill="#FFFFFF"))
    svg.save(DIR + "spark", 100, (0.8, 0.5))
    svg = Svg(24, 24)
    soft_disc(svg, 12, 12, 12, core=1.0)
    svg.add(circle(12, 12, 4, fill="#FFFFFF"))
    svg.save(DIR + "spark_dot", 100, (0.5, 0.5))
    rng = new_rng("impact_star")
    s = 96
    svg = Svg(s, s)
    c = s / 2
    soft_disc(svg, c, c, c * 0.6, core=0.8)
    for k in range(9):
        a = 2 * math.pi * k / 9 + rng.uniform(-0.2, 0.2)
        r = c * rng.uniform(0.6, 0.98)
        ex, ey = c + math.cos(a) * r, c + math.sin(a) * r
        px, py = -math.sin(a) * 3, math.cos(a) * 3
        svg.add(poly([(c + px, c + py), (ex, ey), (c - px, c - py)], fill="#FFFFFF"))
    svg.add(circle(c, c, 8, fill="#FFFFFF"))
    svg.save(DIR + "impact_star", 100, (0.5, 0.5))
    svg = Svg(160, 160)
    g = svg.radial([(0, "#FFFFFF", 0), (0.78, "#FFFFFF", 0), (0.9, "#FFFFFF", 0.9), (1, "#FFFFFF", 0)], 80, 80, 80)
    svg.add(circle(80, 80, 80, fill=g))
    svg.save(DIR + "shockwave", 100, (0.5, 0.5))


def make_debris():
    cols = [(GUN, GUN_L), (OLIVE, "#7C8B4C"), (GUN_D, GUN), ("#3A3D40", "#8A8F94")]
    for i, (body, lit) in enumerate(cols, start=1):
        rng = new_rng(f"debris_{i}")
        s = 48
        svg = Svg(s, s)
        if i == 4:  # a loose road wheel
            svg.add(circle(24, 24, 18, fill=body, stroke=OUTLINE, sw=3))
            svg.add(circle(24, 24, 7, fill=lit, stroke=OUTLINE, sw=2))
        else:
            pts = jagged(rng, 24, 24, 18, n=5 + i, jitter=0.4, squash=0.6 + 0.15 * i)
            svg.add(poly(pts, fill=body, stroke=OUTLINE, sw=3))
            svg.add(poly(pts[: len(pts) // 2 + 1] + [(24, 24)], fill=lit))
            svg.add(line(pts[0][0] * 0.5 + 12, pts[0][1] * 0.5 + 12, 24, 24, stroke=OUTLINE, sw=1.5, op=0.6))
        svg.save(DIR + f"debris_{i}", 100, (0.5, 0.5))


def make_rocks():
    for i in range(1, 6):
        rng = new_rng(f"rock_{i}")
        s = 40
        svg = Svg(s, s)
        base = mix(ROCK, "#D9B77A", 0.15 * (i % 3))
        pts = jagged(rng, 20, 21, 15, n=6 + i % 3, jitter=0.3, squash=rng.uniform(0.6, 0.9))
        svg.add(poly(pts, fill=mix(base, OUTLINE, 0.2), stroke=OUTLINE, sw=2))
        top = [p for p in pts if p[1] <= 21] + [(20, 21)]
        svg.add(poly(top, fill=mix(base, "#FFFFFF", 0.2)))
        svg.add(poly([pts[0], (20, 21), pts[-1]], fill=base))
        svg.save(DIR + f"rock_{i}", 100, (0.5, 0.5))


def make_crater():
    """The crater left on the ground: dark and half transparent so it reads on every map."""
    rng = new_rng("Cukur")
    w, h = 200, 70
    surf = 30
    svg = Svg(w, h)
    svg.add(ellipse(w / 2, surf + 4, w * 0.48, 12, fill=OUTLINE, op=0.25))             # scorch
    bowl = (f"M{f(w * 0.14)},{f(surf)} Q{f(w * 0.2)},{f(surf + 34)} {f(w / 2)},{f(surf + 36)} "
            f"Q{f(w * 0.8)},{f(surf + 34)} {f(w * 0.86)},{f(surf)}Z")
    svg.add(path(bowl, fill=OUTLINE, op=0.6))
    svg.add(path(f"M{f(w * 0.24)},{f(surf + 4)} Q{f(w / 2)},{f(surf + 28)} {f(w * 0.76)},{f(surf + 4)}",
                 stroke=OUTLINE, sw=3, op=0.5))
    for side in (-1, 1):  # thrown-up rims
        x0 = w / 2 + side * w * 0.36
        pts = [(x0 - 26, surf + 2)]
        for k in range(1, 6):
            pts.append((x0 - 26 + k * 9, surf - rng.uniform(6, 14) * math.sin(math.pi * k / 6)))
        pts.append((x0 + 28, surf + 2))
        svg.add(poly(pts, fill=mix(ROCK, OUTLINE, 0.55), stroke=OUTLINE, sw=2, op=0.9))
        for _ in range(3):
            rx = x0 + rng.uniform(-20, 20)
            svg.add(poly(jagged(rng, rx, surf - 8, 3.5, 5, 0.3), fill=mix(ROCK, OUTLINE, 0.3)))
    svg.save(DIR + "Cukur", 100, (0.5, (h - surf) / h))


def make_nuke():
    rng = new_rng("nuke")
    lit, mid, shade = "#FFFFFF", grey(0.88), grey(0.7)
    # cap: a wide, rolling dome with a tucked-under lip
    w, h = 320, 180
    svg = Svg(w, h)
    for k in range(9):
        a = math.pi * (1.0 + k / 8)
        cx, cy = w / 2 + math.cos(a) * w * 0.36, h * 0.62 + math.sin(a) * h * 0.42
        puff(svg, rng, cx, cy, 42, lit, mid, shade, soft=False)
    puff(svg, rng, w / 2, h * 0.5, 70, lit, mid, shade, soft=False)
    for k in range(5):
        puff(svg, rng, w * (0.2 + 0.15 * k), h * 0.78, 30, mid, shade, grey(0.58), soft=False)
    svg.save(DIR + "nuke_cap", 50, (0.5, 0.3))
    # stem: a column of puffs widening towards the top
    w, h = 120, 320
    svg = Svg(w, h)
    y, r = h - 34, 28
    while y > 30:
        puff(svg, rng, w / 2 + rng.uniform(-5, 5), y, r, lit, mid, shade, lobes=6, soft=False)
        y -= r * 0.9
        r = min(r * 1.06, 44)
    svg.save(DIR + "nuke_stem", 50, (0.5, 0.0))
    # base surge: the low skirt rolling out along the ground
    w, h = 400, 110
    svg = Svg(w, h)
    for k in range(9):
        x = w * (0.08 + 0.105 * k)
        r = 46 - abs(k - 4) * 4
        puff(svg, rng, x, h - r * 0.9, r, lit, mid, shade, lobes=6, soft=False)
    svg.save(DIR + "nuke_base", 50, (0.5, 0.0))
    # condensation ring round the stem
    w, h = 260, 60
    svg = Svg(w, h)
    svg.add(ellipse(w / 2, h / 2, w * 0.46, h * 0.34, stroke=grey(0.8), sw=12, op=0.7))
    svg.add(ellipse(w / 2, h / 2 - 3, w * 0.46, h * 0.3, stroke="#FFFFFF", sw=6, op=0.8))
    svg.save(DIR + "nuke_ring", 50, (0.5, 0.5))
    svg = Svg(256, 256)
    soft_disc(svg, 128, 128, 128, core=1.0)
    svg.add(circle(128, 128, 40, fill="#FFFFFF"))
    svg.save(DIR + "nuke_flash", 50, (0.5, 0.5))


def main():
    make_flashes()
    make_fireballs()
    make_smoke()
    make_dust()
    make_flames()
    make_sparks()
    make_debris()
    make_rocks()
    make_crater()
    make_nuke()


if __name__ == "__main__":
    main()
