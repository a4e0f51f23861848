"""Cannons 1-5 (carriage + elevating barrel "Gun") and ballistic launchers 1-5 (truck + rack "Gun")."""

from svgkit import OUTLINE, Canvas, mix
from unitkit import (GUNM, KHAKI, OLIVE, SW, Unit, dk, draw_roadwheel, draw_sprocket, draw_track,
                     draw_wheel, tone, window)


class C:
    def __init__(self, **kw):
        self.__dict__.update(dict(r=22, trail=120, bl=90, bt=9, breech=26, shield=False, brake=False,
                                  recoil=True, twin_wheel=False, tracked=False, col=OLIVE, elev=40,
                                  jacket=0.0))
        self.__dict__.update(kw)


def build_cannon(u, t, seed):
    col = t.col
    r = t.r
    axle = (0, -r)
    trun = (4, -r - 14 - (10 if t.tracked else 0))
    c = Canvas(SW)
    if t.tracked:
        draw_track(c, -110, 110, -46, 0)
        for x in (-70, -24, 24, 70):
            c.push(x, -21)
            draw_roadwheel(c, 17, col)
            c.pop()
        c.shade([(-118, -44), (-114, -70), (110, -70), (124, -46)], col[0], col[1], col[2], sw=SW)
        c.shade([(-30, -70), (-20, -88), (34, -88), (40, -70)], col[0], col[1], col[2], sw=SW)
        trun = (4, -84)
    else:
        # split trail resting on the ground behind, with its spade
        c.shade([(-t.trail, -6), (-t.trail - 6, 0), (-t.trail + 12, 0), (-4, axle[1] - 4), (8, axle[1] + 6),
                 (-4, axle[1] + 8)], dk(col[0], 0.1), col[1], col[2], sw=SW)
        c.line([(-t.trail + 6, -4), (-t.trail + 4, -16)], OUTLINE, 3)
        c.shade([(-14, axle[1] + 6), (-10, trun[1] - 6), (18, trun[1] - 6), (22, axle[1] + 6)],
                col[0], col[1], col[2], sw=SW)
        if t.shield:
            c.shade([(14, axle[1] + 10), (10, trun[1] - 34), (22, trun[1] - 38), (28, axle[1] + 6)],
                    col[0], col[1], col[2], sw=SW)
        if t.twin_wheel:
            c.push(axle[0] - 6, axle[1] - 2)
            draw_wheel(c, r, mix(col[0], "#8A8F94", 0.4), spokes=8, tread=False)
            c.pop()
        c.push(*axle)
        draw_wheel(c, r, mix(col[0], "#8A8F94", 0.4), spokes=8, tread=False)
        c.pop()
    c._grow([(0, 0)], 0)
    u.part("body", c, (0, 0), 0, note="carriage; pivot = root on the ground")
    # barrel, drawn level; the prefab's z rotation is the elevation
    c = Canvas(SW)
    bl, bt = t.bl, t.bt
    c.shade([(-t.breech, -bt / 2 - 4), (6, -bt / 2 - 4), (6, bt / 2 + 4), (-t.breech, bt / 2 + 4)],
            GUNM[0], GUNM[1], GUNM[2], sw=2.5)
    c.shade([(0, -bt / 2 - 0.5), (bl, -bt / 2 + 1), (bl, bt / 2 - 1), (0, bt / 2 + 0.5)], col[0], col[1],
            col[2], sw=2.5, top=0.45)
    if t.jacket:
        c.shade([(4, -bt / 2 - 2.5), (bl * t.jacket, -bt / 2 - 1.5), (bl * t.jacket, bt / 2 + 1.5),
                 (4, bt / 2 + 2.5)], col[0], col[1], col[2], sw=2.2, top=0.45)
    if t.recoil:
        c.shade([(-t.breech + 6, bt / 2 + 1), (bl * 0.45, bt / 2 + 1), (bl * 0.45, bt / 2 + 7),
                 (-t.breech + 6, bt / 2 + 7)], GUNM[0], GUNM[1], GUNM[2], sw=2)
    tip = bl
    if t.brake:
        c.shade([(bl - 2, -bt / 2 - 4), (bl + 12, -bt / 2 - 4), (bl + 12, bt / 2 + 4), (bl - 2, bt / 2 + 4)],
                GUNM[0], GUNM[1], GUNM[2], sw=2.2)
        c.line([(bl + 5, -bt / 2 - 3), (bl + 5, bt / 2 + 3)], OUTLINE, 2)
        tip = bl + 12
    c.circle(0, 0, 4, GUNM[1], OUTLINE, 2)
    u.part("Gun", c, trun, 1, note="barrel; pivot = trunnion. Local z rotation = elevation "
           "(throwangle); suggested %d degrees" % t.elev)
    u.parts[-1]["rot"] = t.elev
    u.point("muzzle", (trun[0] + tip, trun[1]), "Gun", "muzzle at zero elevation (shells spawn at the "
            "Gun pivot itself)")
    u.box("carriage", -t.trail if not t.tracked else -118, trun[1] - 10, 30 if not t.tracked else 124, 0)


CANNONS = [
    ("light field gun", C(r=20, trail=96, bl=78, bt=7, breech=18, elev=35)),
    ("shielded anti-tank gun", C(r=22, trail=110, bl=110, bt=8, breech=20, shield=True, brake=True,
                                 elev=40)),
    ("field howitzer", C(r=26, trail=126, bl=104, bt=12, breech=28, jacket=0.5, elev=45)),
    ("heavy howitzer", C(r=28, trail=150, bl=150, bt=14, breech=34, jacket=0.45, brake=True,
                         twin_wheel=True, col=tone(OLIVE, GUNM, 0.25), elev=50)),
    ("tracked siege gun", C(bl=190, bt=18, breech=44, jacket=0.4, brake=True, tracked=True,
                            col=tone(OLIVE, GUNM, 0.4), elev=55)),
]


# ---- ballistic launchers --------------------------------------------------------------------

class B:
    def __init__(self, **kw):
        self.__dict__.update(dict(L=260, wheels=(-70, 76), r=20, cab=60, rack="pod", tubes=(2, 3),
                                  rl=90, rh=26, elev=40, col=OLIVE, hinge_x=-60, deck=56))
        self.__dict__.update(kw)


def build_launcher(u, t, seed):
    col = t.col
    r = t.r
    hl = t.L / 2
    deck = -t.deck
    c = Canvas(SW)
    # chassis, cab at the front
    c.shade([(-hl, deck), (hl - t.cab, deck), (hl - t.cab, -r + 2), (-hl, -r + 2)], dk(col[0], 0.1),
            col[1], col[2], sw=SW)
    cab = [(hl - t.cab, -r + 2), (hl - t.cab, deck - 44), (hl - 18, deck - 44), (hl + 2, deck - 14),
           (hl + 4, -r + 2)]
    c.shade(cab, col[0], col[1], col[2], sw=SW)
    window(c, [(hl - t.cab + 8, deck - 38), (hl - 20, deck - 38), (hl - 6, deck - 16), (hl - t.cab + 8, deck - 16)])
    c.circle(hl - 4, deck + 4, 4, "#F4F1E8", OUTLINE, 2)
    c.shade([(-hl - 2, -r + 2), (hl + 6, -r + 2), (hl + 6, -r + 8), (-hl - 2, -r + 8)], GUNM[2], GUNM[0],
            None, sw=2)
    # stabiliser jack and cradle under the hinge
    c.shade([(t.hinge_x - 12, deck), (t.hinge_x - 6, deck - 14), (t.hinge_x + 6, deck - 14),
             (t.hinge_x + 12, deck)], GUNM[0], GUNM[1], GUNM[2], sw=2.5)
    c.line([(-hl + 6, -r + 6), (-hl + 2, -4)], GUNM[2], 4)
    for x in t.wheels:
        c.push(x, -r)
        draw_wheel(c, r, "#8A8F94")
        c.pop()
    c._grow([(0, 0)], 0)
    zones = [(-hl + 10, deck + 4, hl - t.cab - 10, -r - 2), (hl - t.cab + 6, deck - 12, hl - 8, -r - 2)]
    u.part("body", c, (0, 0), 0, note="launcher truck, wheels painted on; pivot = root",
           burnt_zones=zones, seed=seed)
    # rack or missile
    hinge = (t.hinge_x, deck - 14)
    c = Canvas(SW)
    if t.rack == "missile":
        rl = t.rl
        c.shade([(-10, 2), (rl + 10, 2), (rl + 10, 10), (-10, 10)], GUNM[0], GUNM[1], GUNM[2], sw=2.5)
        mh = t.rh
        body = [(-4, -mh / 2), (rl - mh * 1.6, -mh / 2), (rl, 0), (rl - mh * 1.6, mh / 2), (-4, mh / 2)]
        c.push(0, -mh / 2 - 1)
        c.shade(body, OLIVE[0] if col == OLIVE else col[0], OLIVE[1], OLIVE[2], sw=SW, top=0.4)
        c.shade([(-4, -mh / 2), (14, -mh / 2), (14, mh / 2), (-4, mh / 2)], GUNM[0], GUNM[1], GUNM[2], sw=2)
        c.poly([(-4, -mh / 2), (-16, -mh / 2 - 10), (4, -mh / 2)], GUNM[2], OUTLINE, 2)
        c.poly([(-4, mh / 2), (-16, mh / 2 + 8), (4, mh / 2)], GUNM[2], OUTLINE, 2)
        for f in (0.35, 0.62):
            c.line([(rl * f, -mh / 2), (rl * f, mh / 2)], OLIVE[2], 1.8)
        c.shade([(rl - mh * 1.6, -mh / 2), (rl - mh * 1.6 + 6, -mh / 2), (rl - mh * 1.6 + 6, mh / 2),
                 (rl - mh * 1.6, mh / 2)], "#EEF2F5", "#FFFFFF", "#C9D0D6", sw=1.5)
        c.pop()
        for x in (rl * 0.2, rl * 0.55):
            c.line([(x, 2), (x, -3)], GUNM[2], 4)
        mouth = (rl, -mh / 2 - 1)
    else:
        cols_, rows_ = t.tubes
        h = t.rh
        c.shade([(-12, -h), (t.rl, -h), (t.rl, 2), (-12, 2)], col[0], col[1], col[2], sw=SW)
        step = h / rows_
        for i in range(rows_):
            y = -h + step * (i + 0.5)
            c.line([(-8, y + step * 0.45), (t.rl - 4, y + step * 0.45)], col[2], 1.4)
        # tube mouths on the front face
        c.shade([(t.rl, -h - 2), (t.rl + 6, -h - 2), (t.rl + 6, 4), (t.rl, 4)], GUNM[0], GUNM[1], GUNM[2],
                sw=2)
        for i in range(rows_):
            c.circle(t.rl + 3, -h + step * (i + 0.5), min(step * 0.32, 4), OUTLINE, None, 0)
        c.shade([(-12, 2), (t.rl * 0.3, 2), (t.rl * 0.3, 7), (-12, 7)], GUNM[2], GUNM[0], None, sw=2)
        mouth = (t.rl + 6, -h / 2)
    c.circle(0, 4, 4, GUNM[1], OUTLINE, 2)
    u.part("Gun", c, hinge, 1, note="rocket rack; pivot = elevation hinge. Suggested z rotation "
           "%d degrees; rockets spawn at this pivot with its rotation" % t.elev,
           burnt_zones=[(8, -t.rh + 4 if t.rack != "missile" else -t.rh + 2, t.rl * 0.6, -2)], seed=seed + 50)
    u.parts[-1]["rot"] = t.elev
    u.point("mouth", (hinge[0] + mouth[0], hinge[1] + mouth[1]), "Gun", "front of the tubes at zero "
            "elevation")
    u.box("body", -hl, deck - 44, hl + 4, -4)


LAUNCHERS = [
    ("pickup with rocket pod", B(L=250, wheels=(-70, 72), r=19, cab=70, tubes=(2, 3), rl=80, rh=26,
                                 deck=50, hinge_x=-54)),
    ("rocket artillery truck", B(L=290, wheels=(-100, -62, 96), r=21, cab=72, tubes=(4, 4), rl=140,
                                 rh=40, deck=56, hinge_x=-80)),
    ("heavy rocket system", B(L=330, wheels=(-124, -84, 68, 110), r=22, cab=78, tubes=(6, 5), rl=170,
                              rh=52, deck=60, hinge_x=-100, col=tone(OLIVE, GUNM, 0.2))),
    ("missile transporter", B(L=400, wheels=(-156, -110, -64, 70, 116, 160), r=23, cab=86,
                              rack="missile", rl=280, rh=30, deck=62, hinge_x=-150, elev=10,
                              col=tone(OLIVE, GUNM, 0.3))),
    ("strategic missile carrier", B(L=480, wheels=(-200, -156, -112, -68, 80, 126, 172, 214)[:7], r=24,
                                    cab=96, rack="missile", rl=360, rh=40, deck=66, hinge_x=-190,
                                    elev=12, col=tone(OLIVE, GUNM, 0.5))),
]


def build(root):
    out = {}
    for i, (role, t) in enumerate(CANNONS):
        name = "cannon_type%d" % (i + 1)
        u = Unit("cannon", name, "%s/Cannons/%s" % (root, name), role)
        build_cannon(u, t, 300 + i)
        out[name] = u.record()
    for i, (role, t) in enumerate(LAUNCHERS):
        name = "ballistics_type%d" % (i + 1)
        u = Unit("ballistics", name, "%s/Ballistics/%s" % (root, name), role)
        build_launcher(u, t, 400 + i)
        out[name] = u.record()
    return out
