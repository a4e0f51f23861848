"""Tanks and panzers 1-5: hull, track, road wheels, turret "Pivot" with barrel "Namlu" and muzzle
"Gun", roof gun "Pivot2"/"Silah"/"Gun" and a crewman in the hatch."""

import math

from svgkit import OUTLINE, Canvas, clip_convex, mix
from unitkit import (GUNM, KHAKI, OLIVE, SAND, SW, Unit, dk, draw_roadwheel, draw_sprocket,
                     draw_track, hatch_crew, mg, tone)

DUNKEL = tone(KHAKI, SAND, 0.35)
PGREY = tone(GUNM, OLIVE, 0.3)


class T:
    def __init__(self, **kw):
        self.__dict__.update(dict(
            L=300, n=5, r=16, hull_h=30, glacis=50, rear=16, col=OLIVE, camo=None, tx=-10, tw=120,
            th=34, slope=34, bl=110, bt=8, brake=False, fume=False, skirt=False, era=False,
            boxy=False, rivets=False, mgx=-20, long_bustle=18, twin=False, spare=False,
            interleave=False, sprocket=True, lights=True, antenna=True, crew=OLIVE))
        self.__dict__.update(kw)


def camo_on(c, poly, stripes, col):
    for s in stripes:
        piece = clip_convex(s, poly)
        if len(piece) >= 3:
            c.poly(piece, col, None, 0)


def stripes_for(x0, x1, y0, y1, seed):
    out = []
    w = (x1 - x0)
    for i in range(int(w / 70) + 2):
        x = x0 - 30 + i * 70 + (seed * 17 % 23)
        out.append([(x, y1 + 5), (x + 18, y0 - 5), (x + 36, y0 - 5), (x + 22, y1 + 5)])
    return out


def build_tank(u, t, seed):
    r = t.r
    tl = t.L - 20                     # track length
    ybot = 0.0
    ytop = -(2 * r + 12)
    wy = -(r + 4)
    col = t.col
    # -- track with sprocket and idler painted on it --------------------------------------------
    c = Canvas(SW)
    draw_track(c, -tl / 2, tl / 2, ytop, ybot, r_end=(ybot - ytop) / 2)
    ends = ((tl / 2 - (ybot - ytop) / 2, (ytop + ybot) / 2), (-tl / 2 + (ybot - ytop) / 2, (ytop + ybot) / 2))
    for (x, y) in ends:
        c.push(x, y)
        draw_sprocket(c, (ybot - ytop) / 2 - 5)
        c.pop()
    c._grow([(0, 0)], 0)
    u.part("track", c, (0, 0), 0, note="static, on the root body")
    # -- road wheels -------------------------------------------------------------------------------
    span0, span1 = -tl / 2 + (ybot - ytop) / 2 + r + 2, tl / 2 - (ybot - ytop) / 2 - r - 2
    xs = [span0 + (span1 - span0) * i / (t.n - 1) for i in range(t.n)]
    wc = Canvas(SW)
    draw_roadwheel(wc, r, col)
    for i, x in enumerate(xs):
        nm = "wheel%d" % (i + 1)
        if i == 0:
            u.part(nm, wc, (x, wy), 1, file="wheel", note="road wheel; joint anchor = centre",
                   burnt_zones=[(-r * 0.45, -r * 0.45, r * 0.45, r * 0.45)], seed=seed + 9)
        else:
            u.instance(nm, "wheel", (x, wy), 1, note="road wheel; joint anchor = centre")
    if t.interleave:
        # second row of road wheels between the first, slightly higher (drawn on the track layer)
        for i in range(t.n - 1):
            u.instance("wheel%d" % (t.n + i + 1), "wheel", ((xs[i] + xs[i + 1]) / 2, wy - 3), 0.5,
                       note="rear row, interleaved")
    # -- hull ----------------------------------------------------------------------------------
    c = Canvas(SW)
    deck = ytop - t.hull_h
    hl = t.L / 2
    if t.boxy:
        # upright front plate over a short lower glacis
        hull = [(-hl, ytop + 6), (-hl - 2, deck + 4), (-hl + 4, deck), (hl - t.glacis, deck),
                (hl - t.glacis + 8, deck + t.hull_h * 0.5), (hl + 4, deck + t.hull_h * 0.58),
                (hl - 6, ytop + 8)]
    else:
        hull = [(-hl, ytop + 6), (-hl - 4, deck + t.rear), (-hl + 6, deck), (hl - t.glacis, deck),
                (hl + 6, ytop - 2), (hl - 6, ytop + 8)]
    c.shade(hull, col[0], col[1], col[2], sw=SW)
    if t.camo:
        camo_on(c, hull, stripes_for(-hl, hl, deck, ytop + 8, seed), t.camo)
        c.poly(hull, None, OUTLINE, SW)
    c.shade([(-hl - 2, ytop + 2), (hl - 4, ytop + 2), (hl - 4, ytop + 9), (-hl - 2, ytop + 9)],
            dk(col[0], 0.15), col[1], col[2], sw=2)
    if t.rivets:
        for x in range(int(-hl + 12), int(hl - t.glacis), 14):
            c.circle(x, deck + 6, 1.3, dk(col[0], 0.4), None, 0)
    if t.lights:
        c.shade([(hl - t.glacis * 0.35 - 4, deck + 9), (hl - t.glacis * 0.35 + 4, deck + 9),
                 (hl - t.glacis * 0.35 + 4, deck + 15), (hl - t.glacis * 0.35 - 4, deck + 15)],
                GUNM[2], "#F4F1E8", None, sw=1.5)
    # engine deck grille and tools
    c.shade([(-hl + 10, deck + 3), (-hl + 46, deck + 3), (-hl + 46, deck + 11), (-hl + 10, deck + 11)],
            dk(col[0], 0.3), col[0], None, sw=1.5)
    for i in range(5):
        x = -hl + 15 + i * 7
        c.line([(x, deck + 4), (x, deck + 10)], OUTLINE, 1.3)
    c.line([(-hl + 60, deck + 18), (-hl + 120, deck + 18)], dk(KHAKI[2], 0.1), 3)
    if t.spare:
        for i in range(3):
            c.shade([(-hl + 22 + i * 16, deck + 16), (-hl + 34 + i * 16, deck + 16),
                     (-hl + 34 + i * 16, deck + 24), (-hl + 22 + i * 16, deck + 24)],
                    dk(col[0], 0.25), col[0], None, sw=1.5)
    c._grow([(0, 0)], 0)
    zones = [(-hl + 20, deck + 6, -20, ytop), (0, deck + 6, hl - t.glacis, ytop)]
    u.part("body", c, (0, 0), 2, note="root sprite; pivot = root", burnt_zones=zones, seed=seed)
    # -- skirts in front of the wheels ----------------------------------------------------------
    if t.skirt:
        c = Canvas(SW)
        n = int(tl / 42)
        w = tl / n
        for i in range(n):
            x0 = -tl / 2 + i * w
            pl = [(x0, ytop - 2), (x0 + w - 2, ytop - 2), (x0 + w - 2, wy + 2), (x0, wy + 2)]
            c.shade(pl, col[0], col[1], col[2], sw=2.2)
            if t.camo:
                camo_on(c, pl, stripes_for(-tl / 2, tl / 2, ytop, wy, seed + 1), t.camo)
                c.poly(pl, None, OUTLINE, 2.2)
            if t.era:
                for k in range(2):
                    c.shade([(x0 + 4 + k * (w / 2 - 2), ytop + 2), (x0 + w / 2 - 2 + k * (w / 2 - 2), ytop + 2),
                             (x0 + w / 2 - 2 + k * (w / 2 - 2), ytop + 10), (x0 + 4 + k * (w / 2 - 2), ytop + 10)],
                            dk(col[0], 0.1), col[1], col[2], sw=1.5)
        u.part("skirt", c, (0, 0), 3, note="armour skirt, in front of the road wheels",
               burnt_zones=[(-tl / 2 + 10, ytop + 2, tl / 2 - 10, wy)], seed=seed + 3)
        u.parts[-1]["pivot_note"] = "root"
    # -- turret "Pivot" ------------------------------------------------------------------------
    ring = (t.tx, deck)
    c = Canvas(SW)
    tw, th = t.tw, t.th
    front = tw * 0.45
    if t.boxy:
        tur = [(-tw * 0.55, 0), (-tw * 0.55 - 4, -th + 4), (-tw * 0.5, -th), (front - 8, -th),
               (front, -th + 8), (front + 2, -4), (front - 6, 0)]
    else:
        tur = [(-tw * 0.55 - t.long_bustle, -4), (-tw * 0.55 - t.long_bustle, -th * 0.8),
               (-tw * 0.4, -th), (front - t.slope, -th), (front + 4, -th * 0.35), (front, 0)]
    c.shade(tur, col[0], col[1], col[2], sw=SW)
    if t.camo:
        camo_on(c, tur, stripes_for(-tw, tw, -th, 0, seed + 2), t.camo)
        c.poly(tur, None, OUTLINE, SW)
    c.shade([(-tw * 0.45, -2), (front - 6, -2), (front - 8, 4), (-tw * 0.42, 4)], GUNM[2], GUNM[0],
            None, sw=2)  # turret ring
    # mantlet
    mx, my = front - 2, -th * 0.45
    c.shade([(mx - 10, my - th * 0.28), (mx + 8, my - th * 0.22), (mx + 10, my + th * 0.22),
             (mx - 10, my + th * 0.28)], dk(col[0], 0.1), col[1], col[2], sw=2.5)
    if t.rivets:
        for x in range(int(-tw * 0.5), int(front - 10), 12):
            c.circle(x, -th + 5, 1.2, dk(col[0], 0.4), None, 0)
    if t.era:
        for i in range(4):
            x = front - t.slope + 4 + i * (t.slope / 4)
            c.shade([(x, -th - 0), (x + t.slope / 4 - 2, -th), (x + t.slope / 4 - 2, -th + 7), (x, -th + 7)],
                    dk(col[0], 0.05), col[1], col[2], sw=1.5)
    # vision block and stowage
    c.shade([(-tw * 0.55 - t.long_bustle + 4, -th * 0.75), (-tw * 0.3, -th * 0.75),
             (-tw * 0.3, -th * 0.4), (-tw * 0.55 - t.long_bustle + 4, -th * 0.4)],
            KHAKI[2], KHAKI[0], dk(KHAKI[2]), sw=1.8)
    if t.antenna:
        c.line([(-tw * 0.45, -th), (-tw * 0.62, -th - 46)], OUTLINE, 1.6)
    hatch = (-tw * 0.12, -th)
    c.shade([(hatch[0] - 12, -th + 1), (hatch[0] - 10, -th - 5), (hatch[0] + 10, -th - 5),
             (hatch[0] + 12, -th + 1)], dk(col[0], 0.2), col[0], None, sw=2)
    u.part("Pivot", c, ring, 6, note="turret; pivot = turret ring (rotates)",
           burnt_zones=[(-tw * 0.3, -th + 8, front - 16, -6)], seed=seed + 5)
    # -- barrel "Namlu" -----------------------------------------------------------------------
    c = Canvas(SW)
    bl, bt = t.bl, t.bt
    c.shade([(-8, -bt / 2 - 1), (bl, -bt / 2 + 0.5), (bl, bt / 2 - 0.5), (-8, bt / 2 + 1)],
            col[0], col[1], col[2], sw=2.5, top=0.45)
    tip = bl
    if t.fume:
        fx = bl * 0.45
        c.shade([(fx, -bt / 2 - 3), (fx + bl * 0.12, -bt / 2 - 3), (fx + bl * 0.12, bt / 2 + 3),
                 (fx, bt / 2 + 3)], col[0], col[1], col[2], sw=2.2, top=0.45)
    if t.brake:
        c.shade([(bl - 2, -bt / 2 - 4), (bl + 14, -bt / 2 - 4), (bl + 14, bt / 2 + 4), (bl - 2, bt / 2 + 4)],
                GUNM[0], GUNM[1], GUNM[2], sw=2.2)
        c.line([(bl + 6, -bt / 2 - 3), (bl + 6, bt / 2 + 3)], OUTLINE, 2)
        tip = bl + 14
    if t.twin:
        c.shade([(-4, bt / 2 + 1), (bl * 0.35, bt / 2 + 1), (bl * 0.35, bt / 2 + 5), (-4, bt / 2 + 5)],
                GUNM[0], GUNM[1], GUNM[2], sw=1.8)
    u.part("Namlu", c, (ring[0] + mx + 4, ring[1] + my), 5, parent="Pivot",
           note="main gun barrel; pivot = trunnion in the mantlet",
           burnt_zones=[(4, -bt / 2 + 1, bl * 0.4, bt / 2 - 1)], seed=seed + 6)
    u.point("Gun", (ring[0] + mx + 4 + tip + 2, ring[1] + my), "Namlu",
            "muzzle; GunScript of the main gun, shells spawn here")
    # -- crewman in the hatch (child of Pivot) --------------------------------------------------
    c = Canvas(2.0)
    hatch_crew(c, helmet=tone(t.crew, GUNM, 0.3), cloth=t.crew)
    u.part("crew", c, (ring[0] + hatch[0], ring[1] + hatch[1] - 3), 4, parent="Pivot",
           note='tag "carsoldier"; pivot = hatch rim')
    # -- roof gun "Pivot2" / "Silah" / "Gun" ---------------------------------------------------
    p2 = (ring[0] + hatch[0] + 22, ring[1] - th - 10)
    u.point("Pivot2", p2, None, "second gun pivot (empty object)")
    c = Canvas(2.0)
    muz = mg(c, 34 if t.L < 330 else 42)
    u.part("Silah", c, p2, 7, parent="Pivot2", note="roof machine gun; pivot = pintle")
    u.point("Gun", (p2[0] + muz[0] + 1, p2[1] + muz[1]), "Silah", "second gun muzzle; GunScript bursts")
    u.parts[-1]["name"] = "Silah"
    # -- colliders -------------------------------------------------------------------------------
    u.box("hull", -hl, deck, hl, -(r + 4))
    u.box("turret", ring[0] - tw * 0.55, ring[1] - th, ring[0] + front, ring[1])
    u.circle("road wheel", 0, 0, r)


TANKS = [
    ("light tank", T(L=270, n=4, r=17, hull_h=26, glacis=46, tx=-4, tw=104, th=30, slope=28, bl=78,
                     bt=7, long_bustle=8)),
    ("medium tank", T(L=296, n=5, r=16, hull_h=28, glacis=52, tx=-8, tw=118, th=32, slope=34, bl=108,
                      bt=8, fume=True, long_bustle=12)),
    ("main battle tank", T(L=320, n=6, r=15, hull_h=28, glacis=58, tx=-14, tw=136, th=32, slope=44,
                           bl=140, bt=8.5, fume=True, long_bustle=22, spare=True)),
    ("heavy battle tank", T(L=344, n=6, r=16, hull_h=30, glacis=62, tx=-16, tw=148, th=36, slope=50,
                            bl=158, bt=9.5, fume=True, skirt=True, era=True, long_bustle=26,
                            col=tone(OLIVE, GUNM, 0.2), spare=True)),
    ("super-heavy tank", T(L=376, n=7, r=16, hull_h=34, glacis=66, tx=-20, tw=166, th=40, slope=56,
                           bl=184, bt=11, fume=True, brake=True, skirt=True, era=True, long_bustle=30,
                           twin=True, col=tone(OLIVE, GUNM, 0.45), spare=True)),
]

PANZERS = [
    ("assault panzer", T(L=280, n=4, r=20, hull_h=34, glacis=30, rear=10, tx=-6, tw=110, th=40, bl=70,
                         bt=9, boxy=True, rivets=True, col=PGREY, crew=GUNM, antenna=True)),
    ("medium panzer", T(L=300, n=5, r=18, hull_h=36, glacis=34, rear=10, tx=-8, tw=118, th=40, bl=110,
                        bt=8, brake=True, boxy=True, rivets=True, skirt=True, col=DUNKEL,
                        camo=OLIVE[0], crew=GUNM)),
    ("heavy panzer", T(L=324, n=6, r=17, hull_h=40, glacis=36, rear=12, tx=-10, tw=134, th=44, bl=140,
                       bt=10, brake=True, boxy=True, rivets=True, col=PGREY, crew=GUNM, spare=True)),
    ("sloped heavy panzer", T(L=348, n=5, r=24, hull_h=40, glacis=70, rear=14, tx=-14, tw=146, th=42,
                              slope=40, bl=170, bt=10, brake=True, interleave=True, col=DUNKEL,
                              camo=mix(OLIVE[0], "#8C7F72", 0.3), crew=GUNM, long_bustle=20)),
    ("super-heavy panzer", T(L=392, n=7, r=18, hull_h=46, glacis=48, rear=16, tx=-18, tw=176, th=50,
                             bl=196, bt=13, brake=True, boxy=True, rivets=True, skirt=True, twin=True,
                             col=tone(PGREY, GUNM, 0.4), camo=mix(GUNM[2], OLIVE[2], 0.5), crew=GUNM,
                             spare=True)),
]


def build(root):
    out = {}
    for kind, table, folder in (("tank", TANKS, "Tanks"), ("panzer", PANZERS, "Panzers")):
        for i, (role, t) in enumerate(table):
            name = "%s_type%d" % (kind, i + 1)
            u = Unit(kind, name, "%s/%s/%s" % (root, folder, name), role)
            build_tank(u, t, 40 + i * 7 + (100 if kind == "panzer" else 0))
            out[name] = u.record()
    return out
