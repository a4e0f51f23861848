#!/usr/bin/env python3
"""Ground strips, ground piece looks, trenches, base parts and base buildings.

Run from anywhere: python3 tools/field/ground.py
The ground strips, trenches and buildings are drawn in light neutral greys
because the map tints them with its ground and trench colours (a multiply):
white becomes exactly the map colour, darker greys its shades.
"""

import math

from svgkit import (OUTLINE, Svg, circle, ellipse, f, grey, jagged, line, mix, new_rng, path,
                    periodic_profile, poly, polyline, rect, smooth_closed)

PPU = 50  # world art is large; 50 px a unit keeps the files small

# --- palette -----------------------------------------------------------------
KHAKI, KHAKI_L, KHAKI_D = "#A08E5C", "#BFAE78", "#776842"
OLIVE, OLIVE_L, OLIVE_D = "#5E6B3A", "#7C8B4C", "#3F4827"
GUN, GUN_L, GUN_D = "#4A4F55", "#6B7178", "#2C3035"
ROCK, SAND = "#8C7F72", "#D9B77A"
WOOD, WOOD_L, WOOD_D = mix(KHAKI_D, ROCK, 0.3), mix(KHAKI, ROCK, 0.3), mix(KHAKI_D, OUTLINE, 0.35)
CONCRETE, CONCRETE_L, CONCRETE_D = "#9A9C98", "#B8BAB5", "#6F716E"
GOLD = "#F2B134"

# --- ground strips -----------------------------------------------------------
GW, GH = 500, 250      # 10 x 5 units
GS = 15                # nominal surface line, px from the top (0.3 units)


def wrap_x(x, w=GW):
    """Copies of an element near a strip edge so the strip tiles seamlessly."""
    xs = [x]
    if x < 40:
        xs.append(x + w)
    if x > w - 40:
        xs.append(x - w)
    return xs


def strip_base(svg, prof, top_light=0.97, bottom=0.52):
    pts = [(x, prof(x)) for x in range(0, GW + 1, 5)]
    body = "M0," + f(GH) + " " + " ".join(f"L{f(x)},{f(y)}" for x, y in pts) + f" L{GW},{GH}Z"
    fill = svg.gradient([(0, grey(top_light), 1), (0.12, grey(0.9), 1), (0.55, grey(0.72), 1),
                         (1, grey(bottom), 1)], user=(0, 0, 0, GH))
    svg.add(path(body, fill=fill))
    return pts


def strip_top(svg, pts, band=7, light=1.0):
    """Light rim along the surface (light comes from above) and the outline."""
    under = [(x, y + band) for x, y in reversed(pts)]
    d = "M" + " L".join(f"{f(x)},{f(y)}" for x, y in pts + under) + "Z"
    svg.add(path(d, fill=grey(light)))
    svg.add(polyline(pts, stroke=OUTLINE, sw=2.5))


def strata(svg, rng, ys, lightness=0.62, op=0.5):
    for y0 in ys:
        prof = periodic_profile(rng, GW, 3, 4, y0)
        pts = [(x, prof(x)) for x in range(0, GW + 1, 10)]
        thick = rng.uniform(3, 6)
        under = [(x, y + thick) for x, y in reversed(pts)]
        d = "M" + " L".join(f"{f(x)},{f(y)}" for x, y in pts + under) + "Z"
        svg.add(path(d, fill=grey(lightness), op=op))


def pebbles(svg, rng, n, y0, y1, r0, r1, light=0.82, dark=0.5):
    for _ in range(n):
        x, y, r = rng.uniform(0, GW), rng.uniform(y0, y1), rng.uniform(r0, r1)
        for xx in wrap_x(x):
            pts = jagged(rng, xx, y, r, n=6, jitter=0.2, squash=0.7)
            svg.add(poly(pts, fill=grey(light), stroke=grey(dark), sw=1.2))


def ground_dirt(svg, rng):
    prof = periodic_profile(rng, GW, 4, 3, GS)
    pts = strip_base(svg, prof)
    strata(svg, rng, [70, 120, 180], 0.66, 0.45)
    for _ in range(34):  # clods: light top, dark underside
        x, y, r = rng.uniform(0, GW), rng.uniform(GS + 14, GH - 10), rng.uniform(3, 8)
        for xx in wrap_x(x):
            svg.add(ellipse(xx, y + 1.5, r, r * 0.6, fill=grey(0.55)))
            svg.add(ellipse(xx - 0.5, y, r * 0.85, r * 0.5, fill=grey(0.86)))
    for _ in range(14):  # cracks
        x, y = rng.uniform(10, GW - 10), rng.uniform(GS + 20, GH - 20)
        crack = [(x, y)]
        for _ in range(3):
            x += rng.uniform(-8, 8)
            y += rng.uniform(4, 10)
            crack.append((x, y))
        svg.add(polyline(crack, stroke=grey(0.45), sw=1.5))
    pebbles(svg, rng, 40, GS + 10, GH - 5, 1.5, 3.5)
    strip_top(svg, pts)
    for _ in range(16):  # lumps sitting on the surface
        x = rng.uniform(0, GW)
        for xx in wrap_x(x):
            y = prof(xx)
            svg.add(ellipse(xx, y - 1, rng.uniform(3, 6), 3, fill=grey(0.92), stroke=OUTLINE,
                            sw=1.5))


def ground_cobbles(svg, rng):
    prof = periodic_profile(rng, GW, 2, 1.5, GS)
    pts = strip_base(svg, prof)
    strata(svg, rng, [110, 170], 0.64, 0.4)
    # two courses of setts under the surface, each course offset by half a stone
    for row, (y, h, w) in enumerate([(GS + 2, 17, 34), (GS + 21, 15, 30), (GS + 38, 12, 26)]):
        x = -rng.uniform(0, w) if row else 0
        while x < GW:
            ww = w * rng.uniform(0.8, 1.15)
            if x + ww > GW - 6 and row == 0:
                ww = GW - x
            light = rng.uniform(0.84, 0.98) - row * 0.08
            svg.add(rect(x + 1.5, y, ww - 3, h, rx=5, fill=grey(light), stroke=grey(0.38), sw=1.5))
            svg.add(rect(x + 4, y + 2, ww - 10, 4, rx=2, fill=grey(min(1, light + 0.1))))
            x += ww
    pebbles(svg, rng, 30, GS + 60, GH - 5, 2, 4, 0.78, 0.48)
    svg.add(polyline(pts, stroke=OUTLINE, sw=2.5))


def ground_sand(svg, rng):
    prof = periodic_profile(rng, GW, 3, 4, GS)
    pts = strip_base(svg, prof, bottom=0.6)
    for i in range(7):  # ripple bands: a light crest over a soft shadow
        y0 = GS + 16 + i * 30 + rng.uniform(-6, 6)
        ripple = periodic_profile(rng, GW, 2, 3, y0)
        rp = [(x, ripple(x) + 2 * math.sin(2 * math.pi * x * (8 + i % 3 * 4) / GW)) for x in range(0, GW + 1, 5)]
        svg.add(polyline([(x, y + 2.5) for x, y in rp], stroke=grey(0.62), sw=2.5, op=0.7))
        svg.add(polyline(rp, stroke=grey(0.97), sw=2))
    pebbles(svg, rng, 10, GS + 20, GH - 10, 1.5, 2.5, 0.9, 0.6)
    strip_top(svg, pts, band=5)


def ground_rocky(svg, rng):
    prof = periodic_profile(rng, GW, 5, 5, GS)
    pts = strip_base(svg, prof, bottom=0.48)
    strata(svg, rng, [90, 160], 0.6, 0.4)
    for _ in range(22):
        x, y, r = rng.uniform(0, GW), rng.uniform(GS + 18, GH - 10), rng.uniform(8, 20)
        for xx in wrap_x(x):
            rk = jagged(rng, xx, y, r, n=7, jitter=0.25, squash=0.65)
            svg.add(poly(rk, fill=grey(0.66), stroke=grey(0.32), sw=1.5))
            top = [p for p in rk if p[1] <= y] + [(xx, y)]
            svg.add(poly(top, fill=grey(0.86)))
    strip_top(svg, pts)
    for _ in range(7):  # boulders poking out of the surface
        x = rng.uniform(20, GW - 20)
        r = rng.uniform(9, 15)
        y = prof(x) + r * 0.2
        rk = jagged(rng, x, y, r, n=8, jitter=0.2, squash=0.6)
        svg.add(poly(rk, fill=grey(0.8), stroke=OUTLINE, sw=2))
        svg.add(poly([p for p in rk if p[1] < y - 1] + [(x - r * 0.2, y - 1)], fill=grey(0.97)))


def ground_snow(svg, rng):
    prof = periodic_profile(rng, GW, 4, 5, GS)
    pts = strip_base(svg, prof, top_light=0.8, bottom=0.5)
    strata(svg, rng, [110, 175], 0.6, 0.4)
    pebbles(svg, rng, 25, 60, GH - 5, 2, 4.5, 0.75, 0.45)
    # the snow cap: thick white layer with drips and soft drift shading
    cap = periodic_profile(rng, GW, 4, 6, GS + 30)
    under = [(x, cap(x) + 6 * max(0, math.sin(x / 13.0)) ** 8) for x in range(GW, -1, -5)]
    d = "M" + " L".join(f"{f(x)},{f(y)}" for x, y in pts + under) + "Z"
    svg.add(path(d, fill=grey(1.0)))
    svg.add(polyline(under, stroke=grey(0.7), sw=2))
    for _ in range(12):
        x = rng.uniform(0, GW)
        for xx in wrap_x(x):
            svg.add(ellipse(xx, cap(xx) - 9, rng.uniform(14, 30), 4, fill=grey(0.9)))
    svg.add(polyline(pts, stroke=OUTLINE, sw=2.5))


def ground_grass(svg, rng):
    prof = periodic_profile(rng, GW, 4, 3, GS)
    pts = strip_base(svg, prof)
    strata(svg, rng, [80, 140, 200], 0.64, 0.4)
    for _ in range(18):  # roots
        x, y = rng.uniform(0, GW), rng.uniform(GS + 8, GS + 30)
        root = [(x, y)]
        for _ in range(3):
            x += rng.uniform(-6, 6)
            y += rng.uniform(5, 12)
            root.append((x, y))
        svg.add(polyline(root, stroke=grey(0.55), sw=1.5))
    pebbles(svg, rng, 30, GS + 25, GH - 5, 2, 5)
    # turf band: slightly darker under the rim
    under = [(x, y + 14) for x, y in reversed(pts)]
    svg.add(path("M" + " L".join(f"{f(x)},{f(y)}" for x, y in pts + under) + "Z", fill=grey(0.8)))
    strip_top(svg, pts, band=5)
    for _ in range(46):  # tufts standing above the surface
        x = rng.uniform(0, GW)
        for xx in wrap_x(x):
            y = prof(xx) + 1
            blades = []
            n = rng.randint(3, 5)
            for i in range(n):
                bx = xx + (i - n / 2) * 3.5
                blades += [(bx, y), (bx + rng.uniform(-5, 5), y - rng.uniform(9, 16)),
                           (bx + 3.5, y)]
            svg.add(poly(blades, fill=grey(0.97), stroke=grey(0.35), sw=0.8))


def ground_rubble(svg, rng):
    prof = periodic_profile(rng, GW, 5, 4, GS)
    pts = strip_base(svg, prof, bottom=0.45)
    strata(svg, rng, [100, 170], 0.6, 0.35)
    for _ in range(30):  # bricks and slabs at odd angles
        x, y = rng.uniform(0, GW), rng.uniform(GS + 12, GH - 12)
        w, h, a = rng.uniform(10, 24), rng.uniform(5, 10), rng.uniform(-35, 35)
        for xx in wrap_x(x):
            svg.add(f'<g transform="translate({f(xx)},{f(y)}) rotate({f(a)})">'
                    + rect(-w / 2, -h / 2, w, h, fill=grey(rng.uniform(0.66, 0.86)),
                           stroke=grey(0.35), sw=1.3)
                    + rect(-w / 2 + 1.5, -h / 2 + 1, w - 3, 2, fill=grey(0.95)) + "</g>")
    for _ in range(8):  # bent rebar
        x, y = rng.uniform(10, GW - 10), rng.uniform(GS + 20, GH - 20)
        svg.add(path(f"M{f(x)},{f(y)} q{f(rng.uniform(-10, 10))},{f(-12)} {f(rng.uniform(8, 18))},"
                     f"{f(rng.uniform(-6, 6))}", stroke=grey(0.3), sw=1.8))
    pebbles(svg, rng, 30, GS + 8, GH - 5, 1.5, 3.5, 0.78, 0.4)
    strip_top(svg, pts, band=5, light=0.92)
    for _ in range(10):  # chunks lying on top
        x = rng.uniform(15, GW - 15)
        rk = jagged(rng, x, prof(x) - 2, rng.uniform(4, 8), n=5, jitter=0.3, squash=0.6)
        svg.add(poly(rk, fill=grey(0.88), stroke=OUTLINE, sw=1.5))


def ground_mud(svg, rng):
    prof = periodic_profile(rng, GW, 3, 2.5, GS)
    pts = strip_base(svg, prof, top_light=0.85, bottom=0.45)
    strata(svg, rng, [60, 95, 150, 205], 0.58, 0.45)
    for _ in range(20):  # wet lumps
        x, y, r = rng.uniform(0, GW), rng.uniform(GS + 20, GH - 10), rng.uniform(5, 12)
        for xx in wrap_x(x):
            svg.add(path(smooth_closed(jagged(rng, xx, y, r, 7, 0.3, 0.5)), fill=grey(0.62)))
            svg.add(ellipse(xx - r * 0.3, y - r * 0.2, r * 0.35, r * 0.12, fill=grey(0.9)))
    strip_top(svg, pts, band=5, light=0.9)
    for i in range(3):  # puddles in the surface with a bright glint
        x = 60 + i * 160 + rng.uniform(-20, 20)
        w = rng.uniform(40, 70)
        y = prof(x)
        svg.add(ellipse(x, y + 3, w / 2, 4, fill=grey(0.55), stroke=OUTLINE, sw=1.5))
        svg.add(line(x - w / 4, y + 2, x + w / 8, y + 2, stroke=grey(1.0), sw=1.5))
    for _ in range(4):  # tyre ruts
        x = rng.uniform(0, GW - 60)
        y = prof(x) + rng.uniform(8, 14)
        svg.add(line(x, y, x + rng.uniform(40, 80), y + rng.uniform(-1, 1), stroke=grey(0.5), sw=2))


def ground_ice(svg, rng):
    prof = periodic_profile(rng, GW, 3, 3, GS)
    pts = strip_base(svg, prof, top_light=0.95, bottom=0.62)
    for i in range(5):  # translucent frozen layers
        y0 = 40 + i * 40
        layer = periodic_profile(rng, GW, 2, 5, y0)
        lp = [(x, layer(x)) for x in range(0, GW + 1, 10)]
        svg.add(polyline(lp, stroke=grey(0.98), sw=3, op=0.8))
        svg.add(polyline([(x, y + 3) for x, y in lp], stroke=grey(0.66), sw=1.5, op=0.8))
    for _ in range(12):  # angular cracks
        x, y = rng.uniform(10, GW - 10), rng.uniform(GS + 15, GH - 25)
        crack = [(x, y)]
        for _ in range(4):
            x += rng.uniform(-12, 12)
            y += rng.uniform(6, 14)
            crack.append((x, y))
        svg.add(polyline(crack, stroke=grey(0.55), sw=1.3))
        svg.add(polyline([(px + 1.5, py) for px, py in crack], stroke=grey(1.0), sw=1))
    strip_top(svg, pts, band=8)
    for _ in range(9):  # snow lumps
        x = rng.uniform(0, GW)
        for xx in wrap_x(x):
            w = rng.uniform(14, 30)
            y = prof(xx)
            svg.add(path(f"M{f(xx - w / 2)},{f(y + 1)} Q{f(xx)},{f(y - w * 0.35)} {f(xx + w / 2)},"
                         f"{f(y + 1)}Z", fill=grey(1.0), stroke=OUTLINE, sw=1.5))


GROUNDS = {
    1: ground_dirt, 2: ground_cobbles, 3: ground_sand, 4: ground_rocky, 5: ground_snow,
    6: ground_grass, 7: ground_rubble, 8: ground_mud, 9: ground_ice,
}


def make_grounds():
    for n, fn in GROUNDS.items():
        svg = Svg(GW, GH)
        fn(svg, new_rng(f"groundsprite{n}"))
        svg.save(f"Prefabs/GroundSprites/groundsprite{n}", PPU, (0.5, (GH - GS) / GH))


# --- trenches (tinted with the trench colour) -------------------------------

def sandbag(x, y, w, h, light):
    return (rect(x, y, w, h, rx=h * 0.45, fill=grey(light), stroke=OUTLINE, sw=1.5)
            + line(x + w * 0.3, y + h * 0.3, x + w * 0.3, y + h * 0.75, stroke=grey(light * 0.7),
                   sw=1.2))


def make_trench(name, units):
    w, h = int(units * PPU), 60          # 0.95 units above the surface, 0.25 below
    surf = 47.5
    rng = new_rng(name)
    svg = Svg(w, h)
    # earth berm behind the trench floor: rises from the surface at both ends
    ramp = 38
    crest = 24
    berm = [(0, surf + 3), (ramp * 0.5, surf - 8), (ramp, crest), (w - ramp, crest),
            (w - ramp * 0.5, surf - 8), (w, surf + 3), (w, h), (0, h)]
    svg.add(path(smooth_closed(berm), fill=svg.gradient(
        [(0, grey(0.95), 1), (0.6, grey(0.75), 1), (1, grey(0.6), 1)], user=(0, crest, 0, h)),
        stroke=OUTLINE, sw=2))
    # plank revetment on the face the soldiers stand against
    x = ramp + 6
    while x < w - ramp - 14:
        pw = rng.uniform(12, 16)
        svg.add(rect(x, crest + 8, pw - 2, surf - crest - 6, fill=grey(0.78), stroke=OUTLINE,
                     sw=1.3))
        svg.add(line(x + 3, crest + 11, x + 3, surf - 2, stroke=grey(0.92), sw=1.5))
        x += pw
    for px in (ramp + 2, w - ramp - 6):  # posts that hold the planks
        svg.add(rect(px, crest + 2, 5, surf - crest + 2, fill=grey(0.66), stroke=OUTLINE, sw=1.3))
    # sandbags along the crest, two courses
    for course, (yy, bh) in enumerate([(crest - 7, 9), (crest - 15, 8)]):
        x = ramp - 10 + course * 9
        end = w - ramp + 10 - course * 9
        while x < end - 6:
            bw = rng.uniform(17, 21)
            svg.add(sandbag(x, yy, min(bw, end - x), bh, 0.98 - course * 0.05))
            x += bw - 2
    svg.add(rect(0, surf, w, h - surf, fill=grey(0.55), op=0.6))  # trench floor shadow
    svg.save(f"Sprites/Battlefield/Pieces/{name}", PPU, (0.5, (h - surf) / h))


# --- base parts (natural colours) --------------------------------------------

def make_flag_pole():
    w, h = 60, 400                       # 0.6 x 4 units at 100 px a unit
    svg = Svg(w, h)
    cx = 22
    svg.add(rect(4, h - 22, 40, 22, rx=3, fill=CONCRETE, stroke=OUTLINE, sw=2))
    svg.add(rect(7, h - 20, 34, 5, rx=2, fill=CONCRETE_L))
    svg.add(rect(cx - 4, 14, 8, h - 36, fill=svg.gradient(
        [(0, GUN_L, 1), (0.5, "#9AA0A6", 1), (1, GUN, 1)], 0, 0, 1, 0), stroke=OUTLINE, sw=2))
    svg.add(circle(cx, 10, 8, fill=GOLD, stroke=OUTLINE, sw=2))
    svg.add(circle(cx - 2.5, 7.5, 3, fill="#F8D98E"))
    svg.add(line(cx + 5, 20, cx + 5, h - 60, stroke="#D8D2C0", sw=1.5))       # halyard
    svg.add(rect(cx + 3, h - 70, 6, 10, rx=2, fill=GUN_D, stroke=OUTLINE, sw=1.5))  # cleat
    svg.save("Sprites/Battlefield/Pieces/flag_pole", 100, (cx / w, 0))


def make_flag_frame():
    # the frame around the flag picture: an opening of 1.2 x 0.9 units
    w, h = 132, 102
    svg = Svg(w, h)
    svg.add(rect(4, 4, w - 8, h - 8, rx=3, stroke=OUTLINE, sw=5))
    svg.add(rect(4, 4, w - 8, h - 8, rx=3, stroke=GUN_L, sw=2))
    for y in (10, h - 10):  # rings that clip the flag to the halyard
        svg.add(circle(4, y, 4, fill=GUN_L, stroke=OUTLINE, sw=1.5))
    svg.save("Sprites/Battlefield/Pieces/flag_square_frame", 100, (0.5, 0.5))


def make_stop_mark():
    w, h = 40, 110
    svg = Svg(w, h)
    svg.add(ellipse(20, h - 5, 16, 4, fill=OUTLINE, op=0.35))
    svg.add(rect(15, 20, 10, h - 25, fill=GUN_L, stroke=OUTLINE, sw=2))
    svg.add(rect(3, 6, 34, 30, rx=3, fill=GOLD, stroke=OUTLINE, sw=2))
    for x in (5, 16):  # hazard stripes, cut to the plate by hand (no clip paths)
        svg.add(poly([(x, 33), (x + 6, 33), (x + 12, 9), (x + 6, 9)], fill=OUTLINE))
    svg.add(poly([(27, 33), (33, 33), (37, 22), (37, 9), (33, 9)], fill=OUTLINE))
    svg.add(rect(3, 6, 34, 30, rx=3, stroke=OUTLINE, sw=2))
    svg.save("Sprites/Battlefield/Pieces/stop_mark", 100, (0.5, 5 / h))


def make_building_place():
    w, h = 230, 24                       # 4.6 x 0.48 units; top 0.12 above the surface
    rng = new_rng("building_place")
    svg = Svg(w, h)
    svg.add(rect(2, 6, w - 4, h - 8, rx=2, fill=CONCRETE_D, stroke=OUTLINE, sw=2))
    svg.add(rect(2, 6, w - 4, 5, fill=CONCRETE_L))
    x = 10
    while x < w - 20:
        x += rng.uniform(28, 50)
        svg.add(line(x, 12, x + rng.uniform(-4, 4), h - 4, stroke=OUTLINE, sw=1.2, op=0.6))
    svg.save("Sprites/Battlefield/Pieces/building_place", PPU, (0.5, 18 / h))


# --- ground piece looks: natural-coloured features on the surface ----------

PW, PH = 1500, 175     # 30 x 3.5 units
PS = 125               # surface line, px from the top (2.5 units above it, 1 below)


def ux(u):
    """Piece-local x in units to px."""
    return PW / 2 + u * PPU


def feat_sandbags(svg, rng, u, width, rows):
    x0 = ux(u) - width * PPU / 2
    x1 = x0 + width * PPU
    bh = 11
    for r in range(rows):
        y = PS - bh * (r + 1) + 2
        x = x0 + r * 7
        while x < x1 - r * 7 - 6:
            bw = rng.uniform(19, 23)
            light = rng.uniform(0.0, 0.2)
            svg.add(rect(x, y, min(bw, x1 - r * 7 - x), bh, rx=5, fill=mix(KHAKI, KHAKI_L, light),
                         stroke=OUTLINE, sw=1.5))
            svg.add(rect(x + 3, y + 2, min(bw, x1 - x) - 8, 3, rx=1.5, fill=KHAKI_L))
            x += bw - 2


def feat_tank_trap(svg, rng, u):
    cx, s = ux(u), 24
    beams = [((cx - s, PS), (cx + s * 0.8, PS - s * 1.6)), ((cx + s, PS), (cx - s * 0.8, PS - s * 1.6)),
             ((cx - s * 0.2, PS + 2), (cx + s * 0.15, PS - s * 1.8))]
    for (a, b) in beams:
        svg.add(line(a[0], a[1], b[0], b[1], stroke=OUTLINE, sw=9))
        svg.add(line(a[0], a[1], b[0], b[1], stroke=GUN_L, sw=5))
    svg.add(circle(cx, PS - s * 0.85, 3, fill=GUN_D))


def feat_crates(svg, rng, u, n=3):
    x = ux(u) - n * 16
    for i in range(n):
        s = rng.uniform(26, 34)
        y = PS - s
        svg.add(rect(x, y, s, s, fill=WOOD_L, stroke=OUTLINE, sw=2))
        svg.add(rect(x + 3, y + 3, s - 6, s - 6, stroke=WOOD_D, sw=1.5))
        svg.add(line(x + 4, y + 4, x + s - 4, y + s - 4, stroke=WOOD_D, sw=2))
        if i == 1:
            s2 = s * 0.75
            svg.add(rect(x + 5, y - s2, s2, s2, fill=WOOD, stroke=OUTLINE, sw=2))
            svg.add(line(x + 8, y - s2 + 3, x + 2 + s2, y - 3, stroke=WOOD_D, sw=2))
        x += s + 2


def feat_drums(svg, rng, u, n=3):
    x = ux(u) - n * 11
    for i in range(n):
        w, h = 20, 30
        svg.add(rect(x, PS - h, w, h, rx=3, fill=OLIVE, stroke=OUTLINE, sw=2))
        svg.add(rect(x + 3, PS - h + 2, 5, h - 4, rx=2, fill=OLIVE_L))
        for yy in (PS - h * 0.33, PS - h * 0.66):
            svg.add(line(x, yy, x + w, yy, stroke=OLIVE_D, sw=2))
        x += w + 2
    svg.add(f'<g transform="translate({f(x + 14)},{f(PS - 10)}) rotate(90)">'
            + rect(-10, -15, 20, 30, rx=3, fill=OLIVE_D, stroke=OUTLINE, sw=2) + "</g>")


def feat_fence(svg, rng, u, width):
    x0 = ux(u) - width * PPU / 2
    posts = int(width * PPU / 34) + 1
    for i in range(posts):
        x = x0 + i * 34
        svg.add(rect(x - 3, PS - 36 - rng.uniform(0, 6), 7, 40, fill=WOOD, stroke=OUTLINE, sw=1.5))
    for yy in (PS - 28, PS - 14):
        svg.add(rect(x0 - 4, yy, (posts - 1) * 34 + 8, 6, fill=WOOD_L, stroke=OUTLINE, sw=1.5))


def feat_wire(svg, rng, u, width):
    x0 = ux(u) - width * PPU / 2
    n = int(width * PPU / 45) + 1
    for i in range(n):
        x = x0 + i * 45
        svg.add(line(x, PS + 2, x + 4, PS - 34, stroke=WOOD_D, sw=4))
    coil = []
    x = x0
    while x < x0 + (n - 1) * 45:
        coil.append((x, PS - 30 + rng.uniform(-2, 2)))
        coil.append((x + 4, PS - 6))
        x += 8
    svg.add(polyline(coil, stroke=OUTLINE, sw=1.3))
    svg.add(line(x0, PS - 30, x0 + (n - 1) * 45, PS - 30, stroke=GUN_D, sw=1.2))
    svg.add(line(x0, PS - 18, x0 + (n - 1) * 45, PS - 18, stroke=GUN_D, sw=1.2))


def feat_teeth(svg, rng, u, n=4):
    x = ux(u) - n * 17
    for i in range(n):
        h = rng.uniform(26, 34)
        svg.add(poly([(x, PS + 2), (x + 30, PS + 2), (x + 22, PS - h), (x + 8, PS - h)],
                     fill=CONCRETE, stroke=OUTLINE, sw=2))
        svg.add(poly([(x + 8, PS - h), (x + 14, PS - h), (x + 10, PS), (x + 3, PS)], fill=CONCRETE_L))
        x += 34


def feat_rocks(svg, rng, u, n=3):
    x = ux(u)
    for i in range(n):
        r = rng.uniform(10, 22)
        cx = x + rng.uniform(-30, 30)
        rk = jagged(rng, cx, PS - r * 0.4, r, n=7, jitter=0.2, squash=0.65)
        svg.add(poly(rk, fill=ROCK, stroke=OUTLINE, sw=2))
        svg.add(poly([p for p in rk if p[1] < PS - r * 0.4] + [(cx - r * 0.3, PS - r * 0.4)],
                     fill=mix(ROCK, "#FFFFFF", 0.3)))


def feat_sign(svg, rng, u):
    x = ux(u)
    svg.add(rect(x - 3, PS - 70, 6, 72, fill=WOOD, stroke=OUTLINE, sw=1.5))
    svg.add(poly([(x - 30, PS - 66), (x + 24, PS - 66), (x + 34, PS - 57), (x + 24, PS - 48),
                  (x - 30, PS - 48)], fill=WOOD_L, stroke=OUTLINE, sw=2))
    svg.add(poly([(x + 26, PS - 42), (x - 24, PS - 42), (x - 34, PS - 33), (x - 24, PS - 24),
                  (x + 26, PS - 24)], fill=WOOD_L, stroke=OUTLINE, sw=2))
    for yy in (PS - 57, PS - 33):
        svg.add(line(x - 20, yy, x + 14, yy, stroke=WOOD_D, sw=2))


def feat_wall(svg, rng, u, width):
    x0 = ux(u) - width * PPU / 2
    top = []
    n = int(width * PPU / 12)
    for i in range(n + 1):
        top.append((x0 + i * width * PPU / n, PS - 30 - rng.uniform(0, 28) * math.sin(math.pi * i / n)))
    pts = [(x0, PS + 2)] + top + [(x0 + width * PPU, PS + 2)]
    svg.add(poly(pts, fill=mix(ROCK, SAND, 0.3), stroke=OUTLINE, sw=2))
    for row in range(1, 3):  # stone courses, kept below the lowest part of the broken top
        y = PS - row * 11
        x = x0 + 6 + (row % 2) * 10
        while x < x0 + width * PPU - 24:
            svg.add(line(x, y, x + 16, y, stroke=mix(ROCK, OUTLINE, 0.4), sw=1.3))
            x += 22


def feat_lamp(svg, rng, u):
    x = ux(u)
    svg.add(rect(x - 2.5, PS - 110, 5, 112, fill=GUN, stroke=OUTLINE, sw=1.5))
    svg.add(path(f"M{f(x)},{f(PS - 108)} q18,-4 22,8", stroke=OUTLINE, sw=3))
    svg.add(poly([(x + 16, PS - 100), (x + 28, PS - 100), (x + 25, PS - 94), (x + 19, PS - 94)],
                 fill=GUN_D, stroke=OUTLINE, sw=1.5))


def feat_pit_rocks(svg, rng, u0, u1, n):
    """Loose stones lying on the surface across a span."""
    for _ in range(n):
        x = ux(rng.uniform(u0, u1))
        r = rng.uniform(3, 6)
        rk = jagged(rng, x, PS - r * 0.3, r, n=6, jitter=0.25, squash=0.6)
        svg.add(poly(rk, fill=mix(ROCK, "#FFFFFF", rng.uniform(0, 0.25)), stroke=OUTLINE, sw=1.3))


def feat_bunker_shell(svg, rng, u, width):
    """Half-buried concrete pillbox with a dark embrasure."""
    cx = ux(u)
    w = width * PPU
    d = (f"M{f(cx - w / 2)},{f(PS + 4)} L{f(cx - w / 2 + 14)},{f(PS - 38)} Q{f(cx)},{f(PS - 58)} "
         f"{f(cx + w / 2 - 14)},{f(PS - 38)} L{f(cx + w / 2)},{f(PS + 4)}Z")
    svg.add(path(d, fill=CONCRETE, stroke=OUTLINE, sw=2.5))
    svg.add(path(f"M{f(cx - w / 2 + 18)},{f(PS - 40)} Q{f(cx)},{f(PS - 56)} {f(cx + w / 2 - 18)},"
                 f"{f(PS - 40)}", stroke=CONCRETE_L, sw=4))
    svg.add(rect(cx - w * 0.25, PS - 30, w * 0.5, 9, rx=3, fill=OUTLINE))
    svg.add(rect(cx - w / 2 - 6, PS - 4, w + 12, 8, fill=KHAKI_D, stroke=OUTLINE, sw=1.5))


PIECES = {
    # home pieces: their base stands at +9 or -9, so the middle and far ends carry the look
    "home1": lambda s, r: (feat_sandbags(s, r, -14, 1.8, 3), feat_sandbags(s, r, 14, 1.8, 3),
                           feat_crates(s, r, -3.2), feat_drums(s, r, 3.4),
                           feat_pit_rocks(s, r, -15, 15, 14)),
    "home2": lambda s, r: (feat_bunker_shell(s, r, 0, 4.2), feat_teeth(s, r, -13.6, 3),
                           feat_teeth(s, r, 13.6, 3), feat_pit_rocks(s, r, -15, 15, 10)),
    "home3": lambda s, r: (feat_fence(s, r, -3.5, 3.2), feat_fence(s, r, 3.5, 3.2),
                           feat_crates(s, r, 0, 2), feat_rocks(s, r, -14, 2), feat_rocks(s, r, 14, 2),
                           feat_pit_rocks(s, r, -15, 15, 12)),
    "home4": lambda s, r: (feat_wire(s, r, -13.8, 2.2), feat_wire(s, r, 13.8, 2.2),
                           feat_teeth(s, r, -2.6, 2), feat_tank_trap(s, r, 0.4), feat_tank_trap(s, r, 2.6),
                           feat_lamp(s, r, -4.4), feat_pit_rocks(s, r, -15, 15, 10)),
    "home5": lambda s, r: (feat_drums(s, r, -3.6, 4), feat_crates(s, r, 3.0, 3),
                           feat_sandbags(s, r, -14, 1.6, 2), feat_sandbags(s, r, 14, 1.6, 2),
                           feat_sign(s, r, 0), feat_pit_rocks(s, r, -15, 15, 12)),
    # middle pieces: the base stands at 0 and buildings may go at -10 and +10
    "middle1": lambda s, r: (feat_sign(s, r, -13), feat_tank_trap(s, r, -7.2), feat_tank_trap(s, r, 7.2),
                             feat_rocks(s, r, 13.4, 2), feat_pit_rocks(s, r, -15, 15, 14)),
    "middle2": lambda s, r: (feat_wall(s, r, -13.2, 2.8), feat_wall(s, r, 7.4, 1.6),
                             feat_fence(s, r, 13.4, 2.2), feat_pit_rocks(s, r, -15, 15, 16)),
    "middle3": lambda s, r: (feat_wire(s, r, -7.4, 1.8), feat_wire(s, r, 7.4, 1.8),
                             feat_rocks(s, r, -13.6, 3), feat_drums(s, r, 13.4, 2),
                             feat_pit_rocks(s, r, -15, 15, 12)),
    "middle4": lambda s, r: (feat_sandbags(s, r, -7.3, 1.4, 2), feat_crates(s, r, 7.3, 2),
                             feat_lamp(s, r, -13.4), feat_teeth(s, r, 13.4, 2),
                             feat_pit_rocks(s, r, -15, 15, 12)),
}


def make_pieces():
    for name, build in PIECES.items():
        svg = Svg(PW, PH)
        build(svg, new_rng(name))
        svg.save(f"Sprites/Battlefield/Pieces/{name}", PPU, (0.5, (PH - PS) / PH))


# --- base buildings (tinted with the trench colour) ---------------------------

def bld_svg(wu, hu):
    w, h = int(wu * PPU), int(hu * PPU)
    return Svg(w, h), w, h, h - 5   # ground line 0.1 units above the bottom


def window(svg, x, y, w, h):
    svg.add(rect(x, y, w, h, fill=grey(0.25), stroke=OUTLINE, sw=1.5))
    svg.add(rect(x + 2, y + 2, w * 0.35, h - 4, fill=grey(0.45)))


def make_bunker():
    svg, w, h, g = bld_svg(3.8, 1.8)
    svg.add(rect(4, g - 8, w - 8, 13, fill=grey(0.6), stroke=OUTLINE, sw=2))
    d = f"M10,{g - 6} L22,{g - 60} Q{w / 2},{g - 86} {w - 22},{g - 60} L{w - 10},{g - 6}Z"
    svg.add(path(d, fill=svg.gradient([(0, grey(0.98), 1), (1, grey(0.7), 1)], user=(0, g - 86, 0, g)),
                 stroke=OUTLINE, sw=2.5))
    svg.add(path(f"M26,{g - 62} Q{w / 2},{g - 82} {w - 26},{g - 62}", stroke=grey(1.0), sw=4))
    svg.add(rect(w / 2 - 40, g - 44, 80, 12, rx=4, fill=grey(0.2), stroke=OUTLINE, sw=1.5))
    svg.add(rect(w / 2 - 16, g - 26, 32, 20, fill=grey(0.3), stroke=OUTLINE, sw=1.5))
    for x in range(22, w - 20, 28):
        svg.add(line(x, g - 10, x + 3, g - 24, stroke=grey(0.6), sw=1.2))
    svg.save("Sprites/Battlefield/Buildings/bunker", PPU, (0.5, (h - g) / h))


def make_barracks():
    svg, w, h, g = bld_svg(5.0, 2.6)
    top = g - 72
    svg.add(rect(10, top, w - 20, g - top, fill=grey(0.88), stroke=OUTLINE, sw=2.5))
    for x in range(14, w - 14, 12):  # board siding
        svg.add(line(x, top + 4, x, g - 2, stroke=grey(0.7), sw=1.2))
    svg.add(poly([(0, top + 4), (w / 2, top - 46), (w, top + 4)], fill=grey(0.72), stroke=OUTLINE, sw=2.5))
    svg.add(poly([(10, top), (w / 2, top - 40), (w / 2, top - 30), (22, top)], fill=grey(0.92)))
    svg.add(rect(w / 2 - 14, g - 44, 28, 44, fill=grey(0.45), stroke=OUTLINE, sw=2))
    for x in (34, 84, w - 112, w - 62):
        window(svg, x, top + 18, 28, 22)
    svg.add(rect(w / 2 - 22, g - 52, 44, 6, fill=grey(0.6), stroke=OUTLINE, sw=1.5))
    svg.save("Sprites/Battlefield/Buildings/barracks", PPU, (0.5, (h - g) / h))


def make_watchtower():
    svg, w, h, g = bld_svg(2.2, 4.6)
    hut = g - 190
    for x0, x1 in ((24, 42), (w - 24, w - 42)):  # legs
        svg.add(line(x0, g, x1, hut + 30, stroke=OUTLINE, sw=8))
        svg.add(line(x0, g, x1, hut + 30, stroke=grey(0.8), sw=4))
    for y in (g - 40, g - 100):  # cross braces
        svg.add(line(30, y, w - 30, y - 44, stroke=grey(0.6), sw=3))
        svg.add(line(w - 30, y, 30, y - 44, stroke=grey(0.6), sw=3))
    svg.add(rect(18, hut + 26, w - 36, 10, fill=grey(0.7), stroke=OUTLINE, sw=2))
    svg.add(rect(24, hut - 8, w - 48, 36, fill=grey(0.9), stroke=OUTLINE, sw=2))
    svg.add(rect(32, hut - 2, w - 64, 14, fill=grey(0.25), stroke=OUTLINE, sw=1.5))
    svg.add(poly([(12, hut - 8), (w / 2, hut - 36), (w - 12, hut - 8)], fill=grey(0.75), stroke=OUTLINE, sw=2))
    svg.add(line(w / 2, hut - 36, w / 2, hut - 52, stroke=OUTLINE, sw=2))
    svg.add(poly([(w / 2 - 4, hut - 6), (w / 2 + 22, hut - 18), (w / 2 + 22, hut + 6)],
                 fill=grey(1.0), stroke=OUTLINE, sw=1.5, op=0.9))  # searchlight beam stub
    svg.save("Sprites/Battlefield/Buildings/watchtower", PPU, (0.5, (h - g) / h))


def make_depot():
    svg, w, h, g = bld_svg(4.4, 2.4)
    top = g - 80
    d = f"M8,{g} L8,{top + 20} Q{w / 2},{top - 30} {w - 8},{top + 20} L{w - 8},{g}Z"  # quonset hut
    svg.add(path(d, fill=svg.gradient([(0, grey(1.0), 1), (1, grey(0.72), 1)], user=(0, top - 30, 0, g)),
                 stroke=OUTLINE, sw=2.5))
    for x in range(30, w - 20, 24):
        svg.add(path(f"M{x},{g - 2} L{x},{top + 10 + abs(x - w / 2) * 0.25}", stroke=grey(0.7), sw=1.3))
    svg.add(rect(w / 2 - 34, g - 50, 68, 50, fill=grey(0.5), stroke=OUTLINE, sw=2))
    for x in (w / 2 - 34, w / 2):
        svg.add(rect(x + 3, g - 47, 28, 44, stroke=grey(0.35), sw=1.5))
    svg.add(line(w / 2, g - 50, w / 2, g, stroke=OUTLINE, sw=2))
    for i, x in enumerate((w - 70, w - 42)):  # crates stacked at the side
        svg.add(rect(x, g - 26, 26, 26, fill=grey(0.8), stroke=OUTLINE, sw=1.8))
        svg.add(line(x + 3, g - 23, x + 23, g - 3, stroke=grey(0.55), sw=1.5))
    svg.save("Sprites/Battlefield/Buildings/depot", PPU, (0.5, (h - g) / h))


def make_tent():
    svg, w, h, g = bld_svg(3.6, 1.9)
    ridge = g - 82
    svg.add(poly([(6, g), (w * 0.3, ridge), (w * 0.7, ridge), (w - 6, g)], fill=grey(0.86),
                 stroke=OUTLINE, sw=2.5))
    svg.add(poly([(w * 0.3, ridge), (w * 0.7, ridge), (w * 0.62, ridge + 16), (w * 0.36, ridge + 16)],
                 fill=grey(1.0)))
    svg.add(poly([(w / 2 - 24, g), (w / 2, ridge + 18), (w / 2 + 24, g)], fill=grey(0.3), stroke=OUTLINE, sw=2))
    svg.add(poly([(w / 2 + 2, ridge + 22), (w / 2 + 30, g), (w / 2 + 14, g)], fill=grey(0.7)))
    for x in (w * 0.3, w * 0.7):
        svg.add(line(x, ridge, x, ridge - 10, stroke=OUTLINE, sw=3))
    svg.add(line(6, g, -4 + 20, g - 30, stroke=grey(0.5), sw=1.2))
    svg.save("Sprites/Battlefield/Buildings/tent", PPU, (0.5, (h - g) / h))


def make_radio_hut():
    svg, w, h, g = bld_svg(2.6, 4.0)
    top = g - 64
    svg.add(line(w - 30, top, w - 30, 10, stroke=OUTLINE, sw=5))
    svg.add(line(w - 30, top, w - 30, 10, stroke=grey(0.85), sw=2))
    for y in (26, 50, 74):
        svg.add(line(w - 44, y, w - 16, y, stroke=OUTLINE, sw=2))
    svg.add(line(w - 30, 14, 20, top, stroke=grey(0.45), sw=1))   # guy wire
    svg.add(rect(12, top, w - 24, 64, fill=grey(0.9), stroke=OUTLINE, sw=2.5))
    svg.add(poly([(4, top + 4), (w - 4, top - 6), (w - 4, top + 2), (4, top + 12)], fill=grey(0.7),
                 stroke=OUTLINE, sw=2))
    window(svg, 24, top + 18, 30, 20)
    svg.add(rect(w - 60, g - 40, 24, 40, fill=grey(0.45), stroke=OUTLINE, sw=2))
    svg.save("Sprites/Battlefield/Buildings/radio_hut", PPU, (0.5, (h - g) / h))


def main():
    make_grounds()
    make_trench("trench", 5)
    make_trench("trench_long", 7)
    make_flag_pole()
    make_flag_frame()
    make_stop_mark()
    make_building_place()
    make_pieces()
    for fn in (make_bunker, make_barracks, make_watchtower, make_depot, make_tent, make_radio_hut):
        fn()


if __name__ == "__main__":
    main()
