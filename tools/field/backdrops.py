#!/usr/bin/env python3
"""Map backdrops, their small map pictures, the tinted background rows,
the dim decorations and the objects that fly across the sky.

Run from anywhere: python3 tools/field/backdrops.py
"""

import math

from svgkit import (OUTLINE, Svg, circle, ellipse, f, grey, jagged, line, mix, new_rng, path,
                    poly, polyline, rect, smooth_closed)

# Backdrop: 48 x 16 units at 40 px a unit; the horizon (foot of the far land)
# lies 10.5 units below the top edge.
BPPU = 40
BW, BH = 48 * BPPU, 16 * BPPU
HORIZON = int(10.5 * BPPU)


# --- far land shapes (drawn in the backdrop, full colour) --------------------

def land_path(pts, w, h):
    d = f"M0,{f(h)} L" + " L".join(f"{f(x)},{f(y)}" for x, y in pts) + f" L{f(w)},{f(h)}Z"
    return d


def ridge(rng, w, h, base, amp, step, rough=0.5):
    pts, y = [], base - amp * 0.5
    x = 0
    phase = rng.uniform(0, 6.28)
    while x <= w + step:
        y = base - amp * (0.5 + 0.35 * math.sin(x / w * 6.28 * 2 + phase)
                          + 0.15 * math.sin(x / w * 6.28 * 7 + phase * 2)) - rng.uniform(0, amp * rough)
        pts.append((min(x, w), y))
        x += step * rng.uniform(0.6, 1.4)
    return pts


def peaks(rng, w, base, hmin, hmax, n):
    pts = [(0, base - hmin * 0.4)]
    xs = sorted(rng.uniform(0, w) for _ in range(n))
    for x in xs:
        hh = rng.uniform(hmin, hmax)
        wd = hh * rng.uniform(0.9, 1.5)
        pts += [(x - wd, base - hh * 0.25), (x - wd * 0.3, base - hh * 0.8), (x, base - hh),
                (x + wd * 0.35, base - hh * 0.75), (x + wd, base - hh * 0.2)]
    pts.append((w, base - hmin * 0.4))
    pts.sort(key=lambda p: p[0])
    return pts


def mountains(svg, rng, base, hmin, hmax, n, col, snow=None):
    xs = sorted(rng.uniform(-100, BW + 100) for _ in range(n))
    for x in xs:
        hh = rng.uniform(hmin, hmax)
        wl, wr = hh * rng.uniform(1.0, 1.6), hh * rng.uniform(1.0, 1.6)
        top = (x, base - hh)
        mid = (x + rng.uniform(-0.1, 0.15) * hh, base)
        svg.add(poly([(x - wl, base + 2), top, (x + wr, base + 2)], fill=col))
        svg.add(poly([top, (x + wr, base + 2), mid], fill=mix(col, OUTLINE, 0.15)))  # shaded face
        if snow:
            k = 0.3
            sl = (x - wl * k, base - hh * (1 - k))
            sr = (x + wr * k, base - hh * (1 - k))
            svg.add(poly([sl, top, sr, (x + wr * k * 0.4, base - hh * (1 - k * 0.7)),
                          (x, base - hh * (1 - k * 1.1)), (x - wl * k * 0.5, base - hh * (1 - k * 0.75))],
                         fill=snow))


def mesas(svg, rng, base, n, col, hmin=40, hmax=110):
    for _ in range(n):
        x = rng.uniform(-60, BW)
        w = rng.uniform(80, 260)
        hh = rng.uniform(hmin, hmax)
        top = base - hh
        pts = [(x - 30, base + 2), (x - 8, top + hh * 0.5), (x, top + 6), (x + 6, top),
               (x + w - 6, top), (x + w, top + 8), (x + w + 10, top + hh * 0.45), (x + w + 40, base + 2)]
        svg.add(poly(pts, fill=col))
        svg.add(poly([(x + w - 6, top), (x + w, top + 8), (x + w + 10, top + hh * 0.45),
                      (x + w + 40, base + 2), (x + w * 0.7, base + 2)], fill=mix(col, OUTLINE, 0.15)))
        for k in range(2):  # strata lines on the cliff face
            yy = top + hh * (0.3 + 0.25 * k)
            svg.add(line(x + 4, yy, x + w, yy, stroke=mix(col, "#FFFFFF", 0.12), sw=3))


def dunes(svg, rng, base, amp, col, n=6):
    pts = []
    for i in range(0, BW + 41, 40):
        y = base - amp * (0.5 + 0.5 * math.sin(i / BW * math.pi * n + rng.uniform(-0.05, 0.05)))
        pts.append((i, y))
    svg.add(path(land_path(pts, BW, BH), fill=col))
    for i in range(n):  # lit crests
        cx = (i + 0.25) * BW / n
        svg.add(path(f"M{f(cx - 120)},{f(base - amp * 0.3)} Q{f(cx)},{f(base - amp * 1.15)} "
                     f"{f(cx + 140)},{f(base - amp * 0.2)}", stroke=mix(col, "#FFFFFF", 0.2), sw=4))


def skyline(svg, rng, base, hmin, hmax, col, lit=None, ruined=False):
    x = -20
    while x < BW + 20:
        w = rng.uniform(30, 90)
        hh = rng.uniform(hmin, hmax)
        top = base - hh
        if ruined:
            pts = [(x, base + 2), (x, top + rng.uniform(0, 15))]
            for k in range(1, 5):
                pts.append((x + w * k / 5, top + rng.uniform(0, hh * 0.4)))
            pts += [(x + w, top + rng.uniform(0, 20)), (x + w, base + 2)]
            svg.add(poly(pts, fill=col))
        else:
            svg.add(rect(x, top, w, hh + 2, fill=col))
            if rng.random() < 0.3:
                svg.add(rect(x + w * 0.4, top - 18, 4, 18, fill=col))
        if lit:
            for _ in range(int(w * hh / 900)):
                wx, wy = x + rng.uniform(4, w - 8), rng.uniform(top + 6, base - 8)
                if rng.random() < 0.5:
                    svg.add(rect(wx, wy, 4, 5, fill=lit))
        x += w + rng.uniform(-10, 20)


def treeline(svg, rng, base, hh, col, kind="broad"):
    x = -20
    pts = [(-20, base + 2)]
    while x < BW + 30:
        if kind == "pine":
            w = rng.uniform(14, 26)
            t = hh * rng.uniform(0.6, 1.1)
            pts += [(x, base - t * 0.2), (x + w / 2, base - t), (x + w, base - t * 0.2)]
            x += w * 0.7
        else:
            w = rng.uniform(24, 50)
            t = hh * rng.uniform(0.6, 1.0)
            for k in range(5):
                a = math.pi * (1 - k / 4)
                pts.append((x + w / 2 + math.cos(a) * w / 2, base - t * 0.55 - math.sin(a) * t * 0.45))
            x += w * 0.8
    pts.append((BW + 30, base + 2))
    svg.add(poly(pts, fill=col))
    svg.add(rect(0, base, BW, BH - base, fill=col))


def lone_trees(svg, rng, base, n, col, kind):
    for _ in range(n):
        x = rng.uniform(0, BW)
        s = rng.uniform(0.7, 1.3)
        if kind == "acacia":
            svg.add(line(x, base, x + 4 * s, base - 40 * s, stroke=col, sw=5 * s))
            svg.add(ellipse(x + 4 * s, base - 46 * s, 38 * s, 9 * s, fill=col))
        elif kind == "palm":
            tx, ty = x + 10 * s, base - 60 * s
            svg.add(path(f"M{f(x)},{f(base)} Q{f(x + 2 * s)},{f(base - 30 * s)} {f(tx)},{f(ty)}",
                         stroke=col, sw=5 * s))
            for a in (-150, -115, -70, -35, 10):
                r = math.radians(a)
                ex, ey = tx + math.cos(r) * 34 * s, ty + math.sin(r) * 18 * s + 14 * s
                svg.add(path(f"M{f(tx)},{f(ty)} Q{f((tx + ex) / 2)},{f(ty - 12 * s)} {f(ex)},{f(ey)}",
                             stroke=col, sw=6 * s))
        elif kind == "dead":
            svg.add(line(x, base, x + 3 * s, base - 55 * s, stroke=col, sw=5 * s))
            for k in range(4):
                y0 = base - (20 + k * 9) * s
                d = -1 if k % 2 else 1
                svg.add(line(x + 2 * s, y0, x + d * 18 * s, y0 - 16 * s, stroke=col, sw=3 * s))


def clouds(svg, rng, n, ymin, ymax, col, op=0.9, flat=True):
    for _ in range(n):
        x, y = rng.uniform(-50, BW + 50), rng.uniform(ymin, ymax)
        w = rng.uniform(120, 300)
        parts = rng.randint(3, 5)
        shade = mix(col, OUTLINE, 0.12)
        svg.add(f'<g opacity="{f(op)}">')
        svg.add(ellipse(x, y + 4, w * 0.55, 14, fill=shade))
        for k in range(parts):
            cx = x - w * 0.4 + k * w * 0.8 / (parts - 1)
            r = rng.uniform(18, 34) * (1.2 if 0 < k < parts - 1 else 0.8)
            svg.add(circle(cx, y - r * 0.4, r, fill=col))
        svg.add(rect(x - w * 0.55, y - 10, w * 1.1, 14, rx=7, fill=col) if flat else "")
        svg.add("</g>")


def sun(svg, cx, cy, r, col, glow, glow_r=4.0):
    g = svg.radial([(0, glow, 0.75), (0.35, glow, 0.3), (1, glow, 0)], cx, cy, r * glow_r)
    svg.add(circle(cx, cy, r * glow_r, fill=g))
    svg.add(circle(cx, cy, r, fill=col))


def moon(svg, cx, cy, r, col, sky):
    sun(svg, cx, cy, r, col, col, 2.6)
    svg.add(circle(cx + r * 0.45, cy - r * 0.2, r * 0.85, fill=sky))


def stars(svg, rng, n, ymax, col):
    for _ in range(n):
        svg.add(circle(rng.uniform(0, BW), rng.uniform(0, ymax), rng.uniform(0.8, 2.2), fill=col,
                       op=rng.uniform(0.4, 1.0)))


def smoke_column(svg, rng, x, base, hh, col, op=0.5):
    y, r = base, 14
    svg.add(f'<g opacity="{f(op)}">')
    while y > base - hh:
        svg.add(circle(x + rng.uniform(-6, 6), y, r, fill=col))
        x += r * 0.35
        y -= r * 0.8
        r *= 1.09
    svg.add("</g>")


def glow(svg, cx, cy, rx, col, op=0.8):
    g = svg.radial([(0, col, op), (1, col, 0)], cx, cy, rx)
    svg.add(ellipse(cx, cy, rx, rx * 0.45, fill=g))


def aurora(svg, rng, col):
    for k in range(3):
        pts = [(x, 80 + k * 30 + 40 * math.sin(x / 260 + k)) for x in range(0, BW + 1, 40)]
        g = svg.gradient([(0, col, 0), (0.5, col, 0.35), (1, col, 0)])
        under = [(x, y + 70) for x, y in reversed(pts)]
        svg.add(path("M" + " L".join(f"{f(x)},{f(y)}" for x, y in pts + under) + "Z", fill=g))


def rain(svg, rng, n, col, op=0.35):
    svg.add(f'<g opacity="{f(op)}">')
    for _ in range(n):
        x, y = rng.uniform(0, BW + 100), rng.uniform(0, HORIZON)
        svg.add(line(x, y, x - 10, y + 34, stroke=col, sw=1.5))
    svg.add("</g>")


def sea(svg, base, col):
    svg.add(rect(0, base, BW, BH - base, fill=col))
    for k in range(6):
        y = base + 6 + k * k * 3
        svg.add(line(0, y, BW, y, stroke=mix(col, "#FFFFFF", 0.25), sw=1.5, op=0.6))


def volcano(svg, rng, x, base, hh, col, lava, plume):
    w = hh * 1.8
    svg.add(poly([(x - w, base + 2), (x - 40, base - hh), (x + 40, base - hh), (x + w, base + 2)], fill=col))
    svg.add(poly([(x + 40, base - hh), (x + w, base + 2), (x + 20, base + 2)], fill=mix(col, OUTLINE, 0.2)))
    for k in range(2):  # lava tongues down the lit flank
        lx = x - 24 + k * 20
        svg.add(poly([(lx, base - hh), (lx + 10, base - hh), (lx - 30 - k * 30, base - hh * 0.35)],
                     fill=lava, op=0.7))
    glow(svg, x, base - hh, 120, lava, 0.7)
    smoke_column(svg, rng, x, base - hh - 10, 300, plume, 0.75)


# --- themes ------------------------------------------------------------------

def far_colours(horizon, land, n):
    """n land colours from the farthest (hazed into the horizon) to the nearest."""
    return [mix(horizon, land, 0.35 + 0.65 * (k + 1) / n) for k in range(n)]


def sky(svg, top, hor, mid=None):
    stops = [(0, top, 1)] + ([(0.45, mid, 1)] if mid else []) + [(1, hor, 1)]
    svg.add(rect(0, 0, BW, BH, fill=svg.gradient(stops, user=(0, 0, 0, HORIZON))))


def theme_hills(svg, rng):          # 1: rolling farmland
    sky(svg, "#8EC5E8", "#DCEFF8")
    sun(svg, 1500, 110, 34, "#FFF4D0", "#FFF4D0")
    clouds(svg, rng, 7, 60, 240, "#FFFFFF", 0.9)
    c = far_colours("#DCEFF8", "#6E6A4A", 3)
    svg.add(path(land_path(ridge(rng, BW, BH, HORIZON - 60, 90, 60, 0.1), BW, BH), fill=c[0]))
    treeline(svg, rng, HORIZON - 20, 28, c[1])
    svg.add(path(land_path(ridge(rng, BW, BH, HORIZON + 5, 40, 80, 0.1), BW, BH), fill=c[2]))


def theme_canyon(svg, rng):         # 2: canyon at sunset
    sky(svg, "#6E4A6A", "#F6B46A", "#D98A5A")
    sun(svg, 700, HORIZON - 120, 46, "#FFE2A0", "#FFB870", 5)
    clouds(svg, rng, 4, 80, 200, "#E8A07A", 0.6)
    c = far_colours("#F6B46A", "#5A3020", 3)
    mesas(svg, rng, HORIZON - 10, 5, c[0], 60, 150)
    mesas(svg, rng, HORIZON + 10, 6, c[1], 40, 110)
    svg.add(path(land_path(ridge(rng, BW, BH, HORIZON + 20, 30, 70, 0.2), BW, BH), fill=c[2]))


def theme_desert(svg, rng):         # 3: dune sea
    sky(svg, "#7FB8DE", "#F3E6C4")
    sun(svg, 1300, 90, 40, "#FFFBEA", "#FFF0C0", 5)
    c = far_colours("#F3E6C4", "#A8702A", 3)
    mesas(svg, rng, HORIZON - 40, 3, c[0], 30, 70)
    dunes(svg, rng, HORIZON - 10, 70, c[1], 5)
    dunes(svg, rng, HORIZON + 25, 50, c[2], 8)


def theme_night(svg, rng):          # 4: night front
    top, hor = "#0B1424", "#2A3550"
    sky(svg, top, hor, "#131E36")
    stars(svg, rng, 140, HORIZON - 80, "#F4F1E8")
    moon(svg, 420, 120, 30, "#EDEBD8", "#0F1A2E")
    c = far_colours(hor, "#0E0E12", 3)
    svg.add(path(land_path(ridge(rng, BW, BH, HORIZON - 50, 80, 60, 0.15), BW, BH), fill=c[0]))
    for x in (300, 980, 1600):
        glow(svg, x, HORIZON - 10, 90, "#FF6A1A", 0.45)
    svg.add(path(land_path(ridge(rng, BW, BH, HORIZON + 10, 40, 70, 0.2), BW, BH), fill=c[1]))
    treeline(svg, rng, HORIZON + 30, 24, c[2], "pine")


def theme_redmesa(svg, rng):        # 5: red buttes at dusk
    sky(svg, "#8A6F9E", "#F2B9A4", "#D996A0")
    sun(svg, 1550, HORIZON - 100, 38, "#FFE0C8", "#FFC0A0", 4)
    clouds(svg, rng, 5, 70, 220, "#F0C0C0", 0.55)
    c = far_colours("#F2B9A4", "#7A3A2A", 3)
    mesas(svg, rng, HORIZON, 4, c[0], 90, 180)
    mesas(svg, rng, HORIZON + 15, 5, c[1], 50, 110)
    svg.add(path(land_path(ridge(rng, BW, BH, HORIZON + 25, 25, 80, 0.2), BW, BH), fill=c[2]))


def theme_ruins(svg, rng):          # 6: ruined city under overcast
    sky(svg, "#7C8590", "#C9CCCC")
    clouds(svg, rng, 9, 40, 260, "#A7AEB4", 0.8)
    c = far_colours("#C9CCCC", "#3A3A3E", 3)
    skyline(svg, rng, HORIZON - 10, 60, 170, c[0], ruined=True)
    for x in (400, 1150, 1700):
        smoke_column(svg, rng, x, HORIZON - 80, 330, "#5A5A5A", 0.5)
    skyline(svg, rng, HORIZON + 15, 30, 90, c[1], ruined=True)
    svg.add(path(land_path(ridge(rng, BW, BH, HORIZON + 30, 20, 50, 0.4), BW, BH), fill=c[2]))


def theme_arctic(svg, rng):         # 7: pack ice under the aurora
    sky(svg, "#3E5C7A", "#DDE8EE", "#8FB0C6")
    aurora(svg, rng, "#7FF0C0")
    stars(svg, rng, 40, 200, "#FFFFFF")
    c = far_colours("#DDE8EE", "#8FA6B6", 3)
    mountains(svg, rng, HORIZON - 20, 60, 140, 8, c[0], snow="#F4F8FA")
    sea(svg, HORIZON, mix(c[1], "#4F7A96", 0.4))
    for _ in range(6):  # icebergs
        x, w, hh = rng.uniform(0, BW), rng.uniform(60, 140), rng.uniform(20, 50)
        svg.add(poly([(x, HORIZON + 4), (x + w * 0.2, HORIZON - hh), (x + w * 0.6, HORIZON - hh * 0.8),
                      (x + w, HORIZON + 4)], fill="#EEF2F5"))
        svg.add(poly([(x + w * 0.6, HORIZON - hh * 0.8), (x + w, HORIZON + 4), (x + w * 0.5, HORIZON + 4)],
                     fill="#B8CCD8"))
    svg.add(path(land_path(ridge(rng, BW, BH, HORIZON + 35, 20, 90, 0.1), BW, BH), fill="#DCE6EC"))


def theme_mountains(svg, rng):      # 8: high mountain pass
    sky(svg, "#6FA8D8", "#E4EEF2")
    clouds(svg, rng, 5, 160, 300, "#FFFFFF", 0.85)
    c = far_colours("#E4EEF2", "#5A5048", 3)
    mountains(svg, rng, HORIZON, 150, 300, 7, c[0], snow="#F6F8FA")
    mountains(svg, rng, HORIZON + 10, 80, 160, 9, c[1], snow=mix(c[1], "#FFFFFF", 0.6))
    svg.add(path(land_path(ridge(rng, BW, BH, HORIZON + 25, 40, 60, 0.3), BW, BH), fill=c[2]))


def theme_autumn(svg, rng):         # 9: autumn forest
    sky(svg, "#9FB8D0", "#F2D8B4")
    sun(svg, 500, 150, 32, "#FFF0D0", "#FFD8A0")
    clouds(svg, rng, 6, 60, 220, "#F8EEE4", 0.8)
    c = far_colours("#F2D8B4", "#6A3424", 3)
    svg.add(path(land_path(ridge(rng, BW, BH, HORIZON - 60, 100, 70, 0.1), BW, BH), fill=c[0]))
    treeline(svg, rng, HORIZON - 15, 40, mix(c[1], "#B0602A", 0.3))
    treeline(svg, rng, HORIZON + 20, 34, c[2])


def theme_swamp(svg, rng):          # 10: misty swamp at twilight
    sky(svg, "#3A2E4E", "#C9A8C0", "#7C5E82")
    moon(svg, 1400, 140, 26, "#F0E4F0", "#5A4868")
    stars(svg, rng, 40, 220, "#F4F1E8")
    c = far_colours("#C9A8C0", "#3A2A3E", 3)
    treeline(svg, rng, HORIZON - 10, 46, c[0])
    svg.add(rect(0, HORIZON - 20, BW, 40, fill=svg.gradient([(0, "#E8D8E8", 0), (0.5, "#E8D8E8", 0.5),
                                                              (1, "#E8D8E8", 0)])))
    lone_trees(svg, rng, HORIZON + 15, 12, c[1], "dead")
    sea(svg, HORIZON + 18, mix(c[1], "#8E677B", 0.3))
    svg.add(path(land_path(ridge(rng, BW, BH, HORIZON + 35, 15, 90, 0.2), BW, BH), fill=c[2]))


def theme_savanna(svg, rng):        # 11: savanna
    sky(svg, "#86B8D8", "#F6DDB0")
    sun(svg, 1650, 120, 40, "#FFF2C8", "#FFE0A0", 5)
    clouds(svg, rng, 4, 100, 200, "#FFF8EE", 0.7)
    c = far_colours("#F6DDB0", "#6A4A2A", 3)
    svg.add(path(land_path(ridge(rng, BW, BH, HORIZON - 25, 70, 90, 0.05), BW, BH), fill=c[0]))
    lone_trees(svg, rng, HORIZON + 5, 9, c[1], "acacia")
    svg.add(path(land_path(ridge(rng, BW, BH, HORIZON + 15, 15, 100, 0.1), BW, BH), fill=c[1]))
    svg.add(path(land_path(ridge(rng, BW, BH, HORIZON + 35, 15, 90, 0.1), BW, BH), fill=c[2]))


def theme_volcanic(svg, rng):       # 12: ash plain under a volcano
    sky(svg, "#4A4A50", "#A8A29C", "#6E6A68")
    c = far_colours("#A8A29C", "#2A2222", 3)
    volcano(svg, rng, 1200, HORIZON, 230, c[0], "#FF6A1A", "#3A3636")
    mountains(svg, rng, HORIZON + 10, 60, 120, 7, c[1])
    rain(svg, rng, 160, "#D8D0C8", 0.25)  # falling ash
    svg.add(path(land_path(ridge(rng, BW, BH, HORIZON + 30, 30, 60, 0.4), BW, BH), fill=c[2]))


def theme_badlands(svg, rng):       # 13: badlands at dawn
    sky(svg, "#7EA0C8", "#F8D8B0", "#E8B8A0")
    sun(svg, 300, HORIZON - 60, 44, "#FFF0D8", "#FFD0A0", 5)
    c = far_colours("#F8D8B0", "#6A3E2E", 3)
    mesas(svg, rng, HORIZON - 10, 4, c[0], 50, 100)
    for _ in range(14):  # hoodoos
        x, hh = rng.uniform(0, BW), rng.uniform(40, 110)
        w = rng.uniform(12, 24)
        svg.add(poly([(x - w, HORIZON + 15), (x - w * 0.4, HORIZON + 15 - hh), (x + w * 0.4, HORIZON + 15 - hh),
                      (x + w, HORIZON + 15)], fill=c[1]))
        svg.add(ellipse(x, HORIZON + 15 - hh, w * 0.9, 7, fill=c[1]))
    svg.add(path(land_path(ridge(rng, BW, BH, HORIZON + 30, 30, 60, 0.3), BW, BH), fill=c[2]))


def theme_jungle(svg, rng):         # 14: jungle
    sky(svg, "#8EB8A8", "#E0ECD0")
    clouds(svg, rng, 6, 40, 220, "#F4F8F0", 0.75)
    c = far_colours("#E0ECD0", "#1E2A1A", 3)
    mountains(svg, rng, HORIZON - 20, 80, 170, 6, c[0])
    svg.add(rect(0, HORIZON - 60, BW, 60, fill=svg.gradient([(0, "#E8F0E0", 0), (1, "#E8F0E0", 0.6)])))
    treeline(svg, rng, HORIZON, 60, c[1])
    lone_trees(svg, rng, HORIZON + 20, 14, c[2], "palm")
    treeline(svg, rng, HORIZON + 30, 30, c[2])


def theme_coast(svg, rng):          # 15: bright coast with cliffs
    sky(svg, "#6FB6E6", "#E8F4F8")
    sun(svg, 400, 90, 36, "#FFFFFF", "#FFF8E0", 5)
    clouds(svg, rng, 5, 70, 220, "#FFFFFF", 0.9)
    sea(svg, HORIZON - 30, "#5A9CC0")
    c = far_colours("#E8F4F8", "#8A7460", 2)
    pts = [(1250, HORIZON + 40), (1290, HORIZON - 110), (1500, HORIZON - 130), (1700, HORIZON - 90),
           (BW, HORIZON - 80), (BW, HORIZON + 40)]
    svg.add(poly(pts, fill=c[0]))
    svg.add(rect(1640, HORIZON - 170, 18, 80, fill="#EEF2F5"))          # lighthouse
    svg.add(rect(1640, HORIZON - 150, 18, 12, fill="#D8412F"))
    svg.add(poly([(1636, HORIZON - 170), (1649, HORIZON - 186), (1662, HORIZON - 170)], fill="#4A4F55"))
    svg.add(path(land_path(ridge(rng, BW, BH, HORIZON + 25, 25, 90, 0.1), BW, BH), fill=c[1]))


def theme_winter(svg, rng):         # 16: winter pine forest and peaks
    sky(svg, "#9AB0C4", "#EEF2F5")
    clouds(svg, rng, 6, 50, 230, "#F8FAFC", 0.8)
    rain(svg, rng, 120, "#FFFFFF", 0.5)  # snowfall streaks
    c = far_colours("#EEF2F5", "#6A7478", 3)
    mountains(svg, rng, HORIZON - 10, 120, 230, 7, c[0], snow="#FFFFFF")
    treeline(svg, rng, HORIZON + 5, 50, c[1], "pine")
    svg.add(path(land_path(ridge(rng, BW, BH, HORIZON + 30, 20, 90, 0.1), BW, BH), fill="#E4EAEE"))


def theme_steppe(svg, rng):         # 17: wheat steppe
    sky(svg, "#88B4D4", "#F4E4B8")
    sun(svg, 900, 100, 38, "#FFF8E0", "#FFEEC0", 5)
    clouds(svg, rng, 6, 60, 200, "#FFFDF4", 0.8)
    c = far_colours("#F4E4B8", "#6A5430", 3)
    svg.add(path(land_path(ridge(rng, BW, BH, HORIZON - 15, 40, 120, 0.05), BW, BH), fill=c[0]))
    for x in (500, 1450):  # windmills
        base = HORIZON - 5
        svg.add(poly([(x - 14, base), (x - 8, base - 60), (x + 8, base - 60), (x + 14, base)], fill=c[1]))
        for a in (20, 110, 200, 290):
            r = math.radians(a)
            svg.add(line(x, base - 62, x + math.cos(r) * 40, base - 62 + math.sin(r) * 40, stroke=c[1], sw=5))
    svg.add(path(land_path(ridge(rng, BW, BH, HORIZON + 10, 25, 100, 0.05), BW, BH), fill=c[1]))
    svg.add(path(land_path(ridge(rng, BW, BH, HORIZON + 30, 15, 80, 0.1), BW, BH), fill=c[2]))


def theme_burning(svg, rng):        # 18: burning city at night
    sky(svg, "#120C10", "#6A2A1A", "#2A1614")
    stars(svg, rng, 40, 160, "#F4F1E8")
    for x in (350, 900, 1500):
        glow(svg, x, HORIZON - 40, 260, "#FF6A1A", 0.5)
    c = far_colours("#6A2A1A", "#100C0C", 3)
    skyline(svg, rng, HORIZON, 80, 200, c[0], lit="#FFB02E", ruined=False)
    for x in (600, 1250):
        smoke_column(svg, rng, x, HORIZON - 150, 300, "#2A2020", 0.7)
    skyline(svg, rng, HORIZON + 20, 40, 110, c[1], ruined=True)
    for x in (200, 1000, 1750):
        glow(svg, x, HORIZON + 10, 70, "#FFB02E", 0.6)
    svg.add(path(land_path(ridge(rng, BW, BH, HORIZON + 35, 20, 50, 0.4), BW, BH), fill=c[2]))


def theme_marsh(svg, rng):          # 19: rainy mud marsh
    sky(svg, "#3E3A38", "#8A8278")
    clouds(svg, rng, 10, 30, 260, "#5E5854", 0.9)
    rain(svg, rng, 260, "#C8C4BC", 0.3)
    c = far_colours("#8A8278", "#2A2420", 3)
    svg.add(path(land_path(ridge(rng, BW, BH, HORIZON - 30, 50, 80, 0.1), BW, BH), fill=c[0]))
    lone_trees(svg, rng, HORIZON + 10, 16, c[1], "dead")
    sea(svg, HORIZON + 12, mix(c[1], "#5A5650", 0.5))
    svg.add(path(land_path(ridge(rng, BW, BH, HORIZON + 32, 15, 70, 0.3), BW, BH), fill=c[2]))


def theme_inferno(svg, rng):        # 20: lava fields under a red sky
    sky(svg, "#3A0E08", "#E0682A", "#8A2A12")
    sun(svg, 1500, HORIZON - 140, 50, "#FFC080", "#FF8040", 4)
    c = far_colours("#E0682A", "#240C04", 3)
    volcano(svg, rng, 500, HORIZON, 200, c[0], "#FFB02E", "#3A2A24")
    mountains(svg, rng, HORIZON + 5, 80, 150, 8, c[1])
    for _ in range(8):
        glow(svg, rng.uniform(0, BW), HORIZON + 15, 80, "#FF6A1A", 0.6)
    svg.add(path(land_path(ridge(rng, BW, BH, HORIZON + 30, 30, 50, 0.5), BW, BH), fill=c[2]))


THEMES = [
    ("hills", theme_hills), ("canyon", theme_canyon), ("desert", theme_desert), ("night", theme_night),
    ("redmesa", theme_redmesa), ("ruins", theme_ruins), ("arctic", theme_arctic),
    ("mountains", theme_mountains), ("autumn", theme_autumn), ("swamp", theme_swamp),
    ("savanna", theme_savanna), ("volcanic", theme_volcanic), ("badlands", theme_badlands),
    ("jungle", theme_jungle), ("coast", theme_coast), ("winter", theme_winter), ("steppe", theme_steppe),
    ("burning", theme_burning), ("marsh", theme_marsh), ("inferno", theme_inferno),
]

# Per map: ground colour and the two row colours, for the map pictures.
MAP_COLOURS = [
    ("8E7F7A", "664E35", "7E5D3C"), ("CD7937", "4B3623", "594129"), ("BA6B0C", "98682F", "A97129"),
    ("675B57", "0F0D0C", "140D07"), ("D28282", "82603D", "8A6744"), ("6C6C6C", "3D3935", "504C47"),
    ("E9E9E9", "939291", "A4A4A4"), ("B7B7B7", "6D5741", "796552"), ("907070", "5A3A2D", "9A563B"),
    ("5A4C5A", "745866", "8E677B"), ("B05F1F", "664E35", "7E5D3C"), ("372222", "505050", "7B7B7B"),
    ("673E3E", "A6845C", "BC966A"), ("6C6C6C", "232521", "383D32"), ("F6E2C6", "7B6651", "8A7560"),
    ("DEDEDE", "9EA2A1", "BBBCBC"), ("E9DEBA", "524231", "463423"), ("504947", "1D1D1D", "1D1D1D"),
    ("372B23", "3F342F", "463934"), ("462409", "6A2D15", "823A1C"),
]


def backdrop_body(no):
    name, fn = THEMES[no - 1]
    svg = Svg(BW, BH)
    fn(svg, new_rng(f"backdrop{no}"))
    return svg


def make_backdrops():
    for no in range(1, 21):
        name = THEMES[no - 1][0]
        svg = backdrop_body(no)
        svg.save(f"Sprites/Battlefield/Backdrops/map{no}_{name}", BPPU, (0.5, 0.5))


def make_map_pictures():
    """Small previews: a crop of the backdrop, a hint of the rows and the ground colour."""
    pw, ph = 400, 240
    cx0, cy0, cw = 600, 150, 720          # crop of the backdrop in its own pixels
    k = pw / cw
    for no in range(1, 21):
        big = backdrop_body(no)
        ground, row1, row2 = MAP_COLOURS[no - 1]
        svg = Svg(pw, ph)
        svg.defs = big.defs
        svg._gid = big._gid
        svg.add(f'<g transform="scale({f(k)}) translate({-cx0},{-cy0})">' + "".join(big.body) + "</g>")
        rng = new_rng(f"mission{no}")
        gy = ph - 40
        for col, base, amp in ((row2, gy - 2, 30), (row1, gy + 4, 44)):  # the two tinted rows
            pts, x = [(0, ph)], -10
            while x < pw + 20:  # a run of hills, tree clumps and blocks like the real rows
                w = rng.uniform(30, 90)
                hh = amp * rng.uniform(0.35, 1.0)
                kind = rng.random()
                if kind < 0.5:
                    pts += [(x, base), (x + w * 0.3, base - hh * 0.8), (x + w * 0.5, base - hh),
                            (x + w * 0.75, base - hh * 0.7), (x + w, base)]
                elif kind < 0.8:
                    pts += [(x, base), (x + w * 0.2, base - hh * 0.6), (x + w * 0.35, base - hh),
                            (x + w * 0.5, base - hh * 0.55), (x + w * 0.65, base - hh * 0.9), (x + w, base)]
                else:
                    pts += [(x, base), (x, base - hh * 0.8), (x + w * 0.4, base - hh * 0.8),
                            (x + w * 0.4, base - hh), (x + w * 0.7, base - hh), (x + w * 0.7, base)]
                x += w * rng.uniform(0.6, 1.0)
            pts.append((pw, ph))
            svg.add(poly(pts, fill="#" + col))
        top = "#" + ground
        svg.add(rect(0, gy, pw, ph - gy, fill=svg.gradient([(0, top, 1), (1, mix(top, OUTLINE, 0.3), 1)])))
        svg.add(rect(0, gy, pw, 4, fill=mix(top, "#FFFFFF", 0.25)))
        svg.add(line(0, gy, pw, gy, stroke=OUTLINE, sw=2))
        svg.add(rect(1, 1, pw - 2, ph - 2, stroke=OUTLINE, sw=2))
        svg.save(f"Images/Missions/SelectedMissions/mission{no}", 100, (0.5, 0.5))


# --- background rows: light neutral silhouettes, tinted by the row colour -----

RPPU = 40
LIT, MID, SHADE = grey(1.0), grey(0.9), grey(0.8)


def row_svg(wu, hu):
    return Svg(wu * RPPU, hu * RPPU)


def faceted(svg, pts, split_x):
    """Silhouette with a lighter left part and a shaded right part (light from the top-left)."""
    svg.add(poly(pts, fill=MID))
    left = [p for p in pts if p[0] <= split_x]
    if len(left) >= 3:
        svg.add(poly(left, fill=LIT, op=0.9))


def row_hill(name, wu, hu, bumps):
    rng = new_rng(name)
    svg = row_svg(wu, hu)
    w, h = svg.w, svg.h
    pts = [(0, h)]
    for i in range(0, 41):
        x = w * i / 40
        y = h - (h - 6) * (math.sin(math.pi * i / 40) ** 1.3) * (
            0.8 + 0.2 * math.sin(i * bumps / 6 + rng.uniform(0, 0.4)))
        pts.append((x, y))
    pts.append((w, h))
    svg.add(path(smooth_closed(pts), fill=MID))
    svg.add(path(smooth_closed(pts[: len(pts) // 2] + [(w * 0.45, h)]), fill=LIT, op=0.8))
    return svg


def row_mountain(name, wu, hu, n):
    rng = new_rng(name)
    svg = row_svg(wu, hu)
    w, h = svg.w, svg.h
    pts = [(0, h)]
    for k in range(n):
        cx = w * (k + 0.5) / n + rng.uniform(-10, 10)
        top = 4 + rng.uniform(0, h * 0.35)
        pts += [(cx - w / n * 0.35, h - (h - top) * 0.45), (cx, top), (cx + w / n * 0.3, h - (h - top) * 0.5)]
    pts.append((w, h))
    svg.add(poly(pts, fill=SHADE))
    for k in range(n):  # lit left faces
        i = 1 + k * 3
        svg.add(poly([pts[i], pts[i + 1], (pts[i + 1][0] + 6, h), (pts[i][0], h)], fill=LIT))
    return svg


def row_trees(name, wu, hu, kind):
    rng = new_rng(name)
    svg = row_svg(wu, hu)
    w, h = svg.w, svg.h
    x = 6
    while x < w - 20:
        th = rng.uniform(0.55, 1.0) * h
        if kind == "pine":
            tw = th * 0.42
            for k in range(3):
                y0 = h - th * (0.15 + k * 0.25)
                svg.add(poly([(x, y0), (x + tw / 2, y0 - th * 0.45), (x + tw, y0)], fill=MID))
                svg.add(poly([(x + tw * 0.1, y0 - 2), (x + tw / 2, y0 - th * 0.45), (x + tw / 2, y0 - 2)],
                             fill=LIT))
            svg.add(rect(x + tw / 2 - 3, h - th * 0.16, 6, th * 0.16, fill=SHADE))
            x += tw * rng.uniform(0.6, 0.9)
        else:
            tw = th * 0.8
            svg.add(rect(x + tw / 2 - 4, h - th * 0.4, 8, th * 0.4, fill=SHADE))
            svg.add(path(smooth_closed(jagged(rng, x + tw / 2, h - th * 0.62, tw / 2, 9, 0.15, 0.75)), fill=MID))
            svg.add(ellipse(x + tw * 0.38, h - th * 0.72, tw * 0.26, th * 0.18, fill=LIT))
            x += tw * rng.uniform(0.55, 0.85)
    return svg


def row_palms(name, wu, hu):
    rng = new_rng(name)
    svg = row_svg(wu, hu)
    w, h = svg.w, svg.h
    for k in range(3):
        x = w * (k + 0.5) / 3 + rng.uniform(-10, 10)
        th = h * rng.uniform(0.75, 0.98)
        tx, ty = x + rng.uniform(-14, 14), h - th + 14
        svg.add(path(f"M{f(x)},{f(h)} Q{f(x)},{f(h - th * 0.5)} {f(tx)},{f(ty)}", stroke=MID, sw=8))
        for a in (-165, -130, -95, -60, -20, 15):
            r = math.radians(a)
            ex, ey = tx + math.cos(r) * 46, ty + math.sin(r) * 20 + 22
            mx, my = (tx + ex) / 2, ty - 14
            svg.add(path(f"M{f(tx)},{f(ty)} Q{f(mx)},{f(my - 8)} {f(ex)},{f(ey)} "
                         f"Q{f(mx)},{f(my + 6)} {f(tx)},{f(ty + 4)}Z", fill=LIT if a < -90 else SHADE))
    return svg


def row_skyline(name, wu, hu, ruined):
    rng = new_rng(name)
    svg = row_svg(wu, hu)
    w, h = svg.w, svg.h
    x = 2
    while x < w - 16:
        bw = min(rng.uniform(28, 60), w - 2 - x)
        bh = rng.uniform(0.35, 1.0) * (h - 4)
        top = h - bh
        if ruined:
            pts = [(x, h), (x, top + rng.uniform(0, 10))]
            for k in range(1, 4):
                pts.append((x + bw * k / 4, top + rng.uniform(0, bh * 0.45)))
            pts += [(x + bw, top + rng.uniform(0, 25)), (x + bw, h)]
            svg.add(poly(pts, fill=MID))
            svg.add(poly([pts[0], pts[1], (x + bw * 0.3, pts[2][1]), (x + bw * 0.3, h)], fill=LIT))
        else:
            svg.add(rect(x, top, bw, bh, fill=MID))
            svg.add(rect(x, top, bw * 0.3, bh, fill=LIT))
            if rng.random() < 0.4:
                svg.add(rect(x + bw * 0.5, top - 14, 3, 14, fill=MID))
        for _ in range(int(bw * bh / 500)):  # dark window holes read through the tint
            wx, wy = x + rng.uniform(4, bw - 9), rng.uniform(top + 8, h - 10)
            if not ruined or wy > top + bh * 0.45:
                svg.add(rect(wx, wy, 5, 6, fill=grey(0.6)))
        x += bw + rng.uniform(0, 6)
    return svg


def row_farm(name):
    svg = row_svg(7, 3)
    w, h = svg.w, svg.h
    svg.add(poly([(20, h), (20, h - 60), (70, h - 95), (120, h - 60), (120, h)], fill=MID))   # barn
    svg.add(poly([(20, h - 60), (70, h - 95), (70, h)], fill=LIT))
    svg.add(rect(150, h - 100, 34, 100, fill=MID))                                            # silo
    svg.add(ellipse(167, h - 100, 17, 12, fill=LIT))
    svg.add(rect(150, h - 100, 10, 100, fill=LIT))
    for x in range(200, w - 10, 26):                                                          # fence
        svg.add(rect(x, h - 26, 4, 26, fill=SHADE))
    svg.add(rect(200, h - 20, w - 214, 4, fill=SHADE))
    return svg


def row_watertower(name):
    svg = row_svg(3, 4)
    w, h = svg.w, svg.h
    for x0, x1 in ((30, 48), (90, 72)):
        svg.add(line(x0, h, x1, 60, stroke=SHADE, sw=6))
    svg.add(line(40, h - 40, 80, h - 80, stroke=SHADE, sw=3))
    svg.add(line(80, h - 40, 40, h - 80, stroke=SHADE, sw=3))
    svg.add(rect(32, 26, 56, 40, rx=6, fill=MID))
    svg.add(rect(32, 26, 18, 40, rx=6, fill=LIT))
    svg.add(poly([(28, 28), (60, 6), (92, 28)], fill=LIT))
    return svg


ROWS = {
    "hill1": lambda: row_hill("hill1", 10, 3, 3),
    "hill2": lambda: row_hill("hill2", 7, 2, 5),
    "hill3": lambda: row_hill("hill3", 14, 4, 2),
    "mountains1": lambda: row_mountain("mountains1", 12, 5, 3),
    "mountains2": lambda: row_mountain("mountains2", 8, 4, 2),
    "pines": lambda: row_trees("pines", 6, 3, "pine"),
    "forest": lambda: row_trees("forest", 8, 3, "broad"),
    "palms": lambda: row_palms("palms", 5, 3),
    "skyline1": lambda: row_skyline("skyline1", 8, 4, False),
    "skyline2": lambda: row_skyline("skyline2", 6, 3, False),
    "ruins": lambda: row_skyline("ruins", 7, 3, True),
    "farm": lambda: row_farm("farm"),
    "watertower": lambda: row_watertower("watertower"),
}


def make_rows():
    for name, build in ROWS.items():
        build().save(f"Sprites/Battlefield/Rows/{name}", RPPU, (0.5, 0))


# --- dim decorations (tinted dark and half transparent by the game) ----------

DPPU = 50


def deco(name, wu, hu, draw):
    rng = new_rng(name)
    svg = Svg(wu * DPPU, hu * DPPU)
    draw(svg, rng, svg.w, svg.h)
    svg.save(f"Sprites/Battlefield/Decorations/{name}", DPPU, (0.5, 0))


def d_shrub(svg, rng, w, h):
    for k in range(5):
        cx = w * (0.2 + 0.15 * k)
        r = rng.uniform(0.28, 0.4) * h
        svg.add(circle(cx, h - r * 0.8, r, fill=grey(0.85)))
        svg.add(circle(cx - r * 0.3, h - r * 1.1, r * 0.45, fill=grey(1.0)))


def d_grass(svg, rng, w, h):
    pts = []
    for k in range(14):
        x = w * (0.05 + 0.9 * k / 13)
        pts += [(x - 3, h), (x + rng.uniform(-8, 8), h - rng.uniform(0.4, 1.0) * h), (x + 3, h)]
    svg.add(poly(pts, fill=grey(0.95)))


def d_rock(svg, rng, w, h):
    rk = jagged(rng, w / 2, h * 0.62, w * 0.42, 8, 0.18, h / w * 1.1)
    rk = [(x, min(y, h)) for x, y in rk]
    svg.add(poly(rk, fill=grey(0.82)))
    svg.add(poly([p for p in rk if p[0] < w / 2] + [(w / 2, h * 0.6)], fill=grey(1.0)))


def d_wire(svg, rng, w, h):
    for x in (6, w / 2, w - 8):
        svg.add(line(x, h, x + 3, 6, stroke=grey(0.85), sw=4))
    pts, x = [], 4
    while x < w - 4:
        pts += [(x, 10 + rng.uniform(-2, 2)), (x + 4, h - 4)]
        x += 8
    svg.add(polyline(pts, stroke=grey(1.0), sw=1.6))


def d_sandbags(svg, rng, w, h):
    for r in range(3):
        x = 2 + r * 9
        while x < w - 2 - r * 9 - 8:
            svg.add(rect(x, h - 13 * (r + 1), 24, 13, rx=6, fill=grey(0.9 + 0.1 * (r % 2))))
            x += 22


def d_burnt_tree(svg, rng, w, h):
    cx = w / 2
    svg.add(poly([(cx - 8, h), (cx - 3, 8), (cx + 3, 12), (cx + 7, h)], fill=grey(0.9)))
    for k in range(4):
        y0 = h * (0.25 + 0.15 * k)
        d = 1 if k % 2 else -1
        svg.add(line(cx, y0, cx + d * w * 0.35, y0 - h * 0.15, stroke=grey(1.0), sw=4))


def d_tank_trap(svg, rng, w, h):
    for a, b in (((6, h), (w - 8, 8)), ((w - 6, h), (8, 8)), ((w / 2, h), (w / 2 + 2, 2))):
        svg.add(line(a[0], a[1], b[0], b[1], stroke=grey(0.95), sw=7))


def d_wreck(svg, rng, w, h):
    svg.add(poly([(4, h), (10, h - 30), (60, h - 36), (90, h - 58), (140, h - 56), (150, h - 30),
                  (w - 4, h - 24), (w - 6, h)], fill=grey(0.9)))
    svg.add(line(120, h - 54, 190, h - 70, stroke=grey(1.0), sw=5))   # gun barrel askew
    for x in (30, 70, 110, 150):
        svg.add(circle(x, h - 10, 10, fill=grey(0.75)))


def d_fence(svg, rng, w, h):
    for x in range(6, w, 28):
        svg.add(rect(x, h - rng.uniform(0.6, 1.0) * h, 5, h, fill=grey(0.95)))
    svg.add(line(0, h * 0.45, w * 0.6, h * 0.5, stroke=grey(0.9), sw=4))
    svg.add(line(w * 0.3, h * 0.75, w, h * 0.7, stroke=grey(0.9), sw=4))


DECOS = [("shrub1", 2, 1, d_shrub), ("shrub2", 3, 1.2, d_shrub), ("grass", 2, 0.6, d_grass),
         ("rock1", 1.4, 0.8, d_rock), ("rock2", 2.4, 1.2, d_rock), ("barbed_wire", 3, 0.8, d_wire),
         ("sandbags", 2.2, 0.8, d_sandbags), ("burnt_tree", 2, 3, d_burnt_tree),
         ("tank_trap", 1.2, 1, d_tank_trap), ("wreck", 4.2, 1.6, d_wreck),
         ("broken_fence", 3, 1, d_fence)]


def make_decorations():
    for name, wu, hu, fn in DECOS:
        deco(name, wu, hu, fn)


# --- flying background objects (their own colours, hazed; they face +x) -------

FPPU = 50
HAZE = "#9AAEBE"


def flying(name, wu, hu, draw):
    rng = new_rng(name)
    svg = Svg(wu * FPPU, hu * FPPU)
    draw(svg, rng, svg.w, svg.h)
    svg.save(f"Sprites/Battlefield/Flying/{name}", FPPU, (0.5, 0.5))


def fl_birds(svg, rng, w, h):
    for _ in range(7):
        x, y, s = rng.uniform(10, w - 20), rng.uniform(10, h - 10), rng.uniform(0.7, 1.2)
        svg.add(path(f"M{f(x - 9 * s)},{f(y - 3 * s)} Q{f(x - 4 * s)},{f(y - 7 * s)} {f(x)},{f(y)} "
                     f"Q{f(x + 4 * s)},{f(y - 7 * s)} {f(x + 9 * s)},{f(y - 3 * s)}", stroke="#3A3F45", sw=2))


def fl_gull(svg, rng, w, h):
    cx, cy = w / 2, h / 2
    svg.add(path(f"M{f(cx - 34)},{f(cy - 8)} Q{f(cx - 14)},{f(cy - 18)} {f(cx)},{f(cy)} "
                 f"Q{f(cx + 14)},{f(cy - 18)} {f(cx + 34)},{f(cy - 8)}", stroke="#4A4F55", sw=4))
    svg.add(ellipse(cx + 2, cy, 9, 4, fill="#EEF2F5", stroke="#4A4F55", sw=1.5))


def fl_plane(svg, rng, w, h):
    body = mix("#5E6B3A", HAZE, 0.45)
    dark = mix("#3F4827", HAZE, 0.45)
    svg.add(ellipse(w / 2, h / 2, w * 0.42, h * 0.12, fill=body, stroke=mix(OUTLINE, HAZE, 0.4), sw=1.5))
    svg.add(poly([(w * 0.12, h / 2), (w * 0.05, h * 0.22), (w * 0.16, h * 0.22), (w * 0.25, h / 2)], fill=dark))
    svg.add(poly([(w * 0.42, h * 0.55), (w * 0.56, h * 0.55), (w * 0.5, h * 0.86), (w * 0.44, h * 0.86)], fill=dark))
    svg.add(ellipse(w * 0.72, h * 0.44, w * 0.06, h * 0.07, fill=mix("#8EC5E8", HAZE, 0.3)))
    svg.add(rect(w * 0.92, h * 0.2, 3, h * 0.6, fill=mix(OUTLINE, HAZE, 0.5), op=0.6))   # prop blur


def fl_jet(svg, rng, w, h):
    body = mix("#6B7178", HAZE, 0.4)
    svg.add(poly([(w * 0.04, h * 0.5), (w * 0.2, h * 0.4), (w * 0.8, h * 0.42), (w * 0.98, h * 0.52),
                  (w * 0.8, h * 0.6), (w * 0.2, h * 0.6)], fill=body, stroke=mix(OUTLINE, HAZE, 0.4), sw=1.5))
    svg.add(poly([(w * 0.06, h * 0.45), (w * 0.04, h * 0.12), (w * 0.16, h * 0.12), (w * 0.26, h * 0.44)],
                 fill=mix("#4A4F55", HAZE, 0.4)))
    svg.add(poly([(w * 0.4, h * 0.56), (w * 0.62, h * 0.56), (w * 0.46, h * 0.9), (w * 0.36, h * 0.9)],
                 fill=mix("#4A4F55", HAZE, 0.4)))
    svg.add(line(-4, h * 0.5, w * 0.04, h * 0.5, stroke="#FFFFFF", sw=3, op=0.6))


def fl_cloud(svg, rng, w, h):
    svg.add(ellipse(w / 2, h * 0.7, w * 0.46, h * 0.2, fill="#DCE6EC"))
    for k in range(5):
        cx = w * (0.18 + 0.16 * k)
        r = h * rng.uniform(0.22, 0.34) * (1.25 if k in (1, 2, 3) else 0.9)
        svg.add(circle(cx, h * 0.62 - r * 0.3, r, fill="#FFFFFF"))
    svg.add(rect(w * 0.06, h * 0.6, w * 0.88, h * 0.2, rx=h * 0.1, fill="#FFFFFF"))


def fl_zeppelin(svg, rng, w, h):
    skin = mix("#B8B8B8", HAZE, 0.3)
    svg.add(ellipse(w * 0.52, h * 0.42, w * 0.44, h * 0.3, fill=skin, stroke=mix(OUTLINE, HAZE, 0.4), sw=2))
    svg.add(ellipse(w * 0.5, h * 0.34, w * 0.36, h * 0.12, fill=mix(skin, "#FFFFFF", 0.4)))
    for x in (0.3, 0.45, 0.6, 0.75):
        svg.add(line(w * x, h * 0.14, w * x, h * 0.7, stroke=mix(skin, OUTLINE, 0.2), sw=1.2))
    svg.add(poly([(w * 0.1, h * 0.42), (w * 0.02, h * 0.12), (w * 0.16, h * 0.3)], fill=mix(skin, OUTLINE, 0.25)))
    svg.add(poly([(w * 0.1, h * 0.42), (w * 0.02, h * 0.72), (w * 0.16, h * 0.54)], fill=mix(skin, OUTLINE, 0.25)))
    svg.add(rect(w * 0.44, h * 0.72, w * 0.14, h * 0.1, rx=3, fill=mix("#4A4F55", HAZE, 0.3)))


def fl_balloon(svg, rng, w, h):
    skin = mix("#A08E5C", HAZE, 0.35)
    svg.add(ellipse(w * 0.5, h * 0.35, w * 0.38, h * 0.22, fill=skin, stroke=mix(OUTLINE, HAZE, 0.4), sw=1.5))
    svg.add(poly([(w * 0.14, h * 0.32), (w * 0.04, h * 0.2), (w * 0.06, h * 0.42)], fill=mix(skin, OUTLINE, 0.2)))
    svg.add(line(w * 0.5, h * 0.57, w * 0.5, h * 0.8, stroke=mix(OUTLINE, HAZE, 0.5), sw=1))
    svg.add(rect(w * 0.46, h * 0.8, w * 0.08, h * 0.06, fill=mix("#776842", HAZE, 0.3)))
    svg.add(line(w * 0.5, h * 0.86, w * 0.3, h, stroke=mix(OUTLINE, HAZE, 0.5), sw=1, op=0.7))


def fl_heli(svg, rng, w, h):
    body = mix("#5E6B3A", HAZE, 0.45)
    svg.add(ellipse(w * 0.62, h * 0.55, w * 0.22, h * 0.18, fill=body, stroke=mix(OUTLINE, HAZE, 0.4), sw=1.5))
    svg.add(rect(w * 0.1, h * 0.5, w * 0.4, h * 0.08, fill=body))
    svg.add(line(w * 0.3, h * 0.22, w * 0.95, h * 0.22, stroke=mix(OUTLINE, HAZE, 0.4), sw=2))
    svg.add(line(w * 0.62, h * 0.22, w * 0.62, h * 0.38, stroke=mix(OUTLINE, HAZE, 0.4), sw=2))
    svg.add(circle(w * 0.1, h * 0.52, h * 0.12, stroke=mix(OUTLINE, HAZE, 0.5), sw=1.2))


FLYERS = [("birds", 3, 1.2, fl_birds), ("gull", 1.6, 0.8, fl_gull), ("plane", 2.4, 1, fl_plane),
          ("jet", 2.6, 0.8, fl_jet), ("cloud1", 5, 1.8, fl_cloud), ("cloud2", 3.4, 1.3, fl_cloud),
          ("zeppelin", 5, 1.8, fl_zeppelin), ("balloon", 1.8, 2.4, fl_balloon), ("helicopter", 2.2, 1, fl_heli)]


def make_flyers():
    for name, wu, hu, fn in FLYERS:
        flying(name, wu, hu, fn)


def main():
    make_backdrops()
    make_map_pictures()
    make_rows()
    make_decorations()
    make_flyers()


if __name__ == "__main__":
    main()
