"""Helicopters 1-5 (body, main rotor, tail rotor), aircraft 1-5 (body, propellers) and the drone.

Air units have their root at the middle of the body; every sprite's pivot is noted with its part.
"""

import math

from svgkit import OUTLINE, Canvas, circle_pts, mix
from unitkit import GLASS, GUNM, KHAKI, OLIVE, SW, Unit, dk, tone

GREY = tone(GUNM, ("#B8B8B8", "#D0D0D0", "#8A8F94"), 0.45)


def ell(cx, cy, rx, ry, n=28, rot=0.0):
    return circle_pts(cx, cy, 0, n, rx, ry, rot)


def canopy(c, pts):
    c.shade(pts, GLASS[0], GLASS[1], GLASS[2], sw=2.5, top=0.5, bottom=0.2)


def main_rotor(u, pname, at, radius, order, blades=True):
    c = Canvas(2.0)
    c.shade([(-radius, -1), (-radius + 10, -3.5), (radius - 10, -3.5), (radius, -1), (radius - 10, 1.5),
             (-radius + 10, 1.5)], GUNM[2], GUNM[0], OUTLINE, sw=2)
    c.circle(-radius + 6, -1, 1.5, "#F2B134", None, 0)
    c.circle(radius - 6, -1, 1.5, "#F2B134", None, 0)
    c.shade([(-9, -8), (9, -8), (7, 2), (-7, 2)], GUNM[0], GUNM[1], GUNM[2], sw=2)
    u.part(pname, c, at, order, parent="body", file=pname,
           note="blades seen edge-on; pivot = hub. Spin by scaling x between 1 and -1")


def tail_rotor(u, at, radius, order):
    c = Canvas(2.0)
    c.poly(ell(0, 0, radius, radius), mix("#8A8F94", "#DCEFF8", 0.5), OUTLINE, 1.5, opacity=0.35)
    for a in (0, 90):
        c.shade([(-radius, -2), (radius, -2), (radius, 2), (-radius, 2)], GUNM[2], GUNM[0], None,
                sw=1.5)
        c.push(0, 0, 90)
        c.shade([(-radius, -2), (radius, -2), (radius, 2), (-radius, 2)], GUNM[2], GUNM[0], None,
                sw=1.5)
        c.pop()
        break
    c.circle(0, 0, 3.5, GUNM[1], OUTLINE, 1.5)
    u.part("tail_rotor", c, at, order, parent="body", note="pivot = centre; rotates about z")


def skids(c, x0, x1, y, struts, rise=16):
    for sx in struts:
        c.line([(sx, y), (sx + 5, y - rise)], GUNM[2], 3)
    c.line([(x0, y), (x1, y), (x1 + 10, y - 6)], GUNM[2], 4)


def heli_body(u, c, zones, seed):
    u.part("body", c, (0, 0), 1, note="root sprite; pivot = root (body centre)")


def helicopter1(u):
    c = Canvas(SW)
    col = OLIVE
    c.shade([(-20, -8), (-120, -14), (-124, -24), (-112, -26), (-20, -20)], col[0], col[1], col[2], sw=SW)
    c.shade([(-128, -42), (-112, -40), (-106, -14), (-124, -12)], col[0], col[1], col[2], sw=SW)
    skids(c, -40, 46, 34, (-22, 24))
    c.shade(ell(12, -4, 46, 28), col[0], col[1], col[2], sw=SW)
    canopy(c, [(18, -30), (44, -24), (58, -6), (56, 10), (30, 12), (22, -6)])
    c.shade([(-26, -30), (20, -34), (24, -24), (-24, -22)], GUNM[0], GUNM[1], GUNM[2], sw=2.5)
    c.line([(0, -34), (0, -42)], GUNM[2], 4)
    heli_body(u, c, None, 0)
    main_rotor(u, "main_rotor", (0, -44), 120, 2)
    tail_rotor(u, (-120, -30), 16, 2)
    u.point("Gun", (54, 18), "body", "muzzle of the nose gun; GunScript")
    u.box("body", -60, -34, 60, 34)


def gunship(u, L, col, wings, pods, wheels, chin=True, seed=0, fat=0):
    c = Canvas(SW)
    h = 30 + fat
    tail = -L / 2
    # tail boom and fin
    c.shade([(-30, -10), (tail + 16, -18), (tail + 8, -28), (tail + 20, -30), (-30, -26)], col[0], col[1],
            col[2], sw=SW)
    c.shade([(tail + 2, -66), (tail + 18, -64), (tail + 30, -26), (tail + 10, -22)], col[0], col[1],
            col[2], sw=SW)
    c.shade([(tail + 24, -18), (tail + 46, -18), (tail + 44, -12), (tail + 22, -12)], col[2], col[0], None,
            sw=2)
    body = [(-70, -h), (-30, -h - 6), (30, -h - 8), (80, -h + 6), (L / 2 - 6, 0), (L / 2 - 18, 12),
            (40, h * 0.7), (-50, h * 0.6), (-84, 4)]
    c.shade(body, col[0], col[1], col[2], sw=SW)
    canopy(c, [(34, -h - 6), (80, -h + 6), (L / 2 - 10, -2), (60, -2), (40, -14)])
    c.line([(58, -h + 2), (62, -2)], OUTLINE, 2.5)
    c.shade([(-44, -h - 4), (26, -h - 8), (30, -h - 24), (-40, -h - 22)], GUNM[0], GUNM[1], GUNM[2], sw=2.5)
    for i in range(3):
        c.line([(-30 + i * 12, -h - 20), (-30 + i * 12, -h - 8)], OUTLINE, 1.4)
    c.shade([(-40, -h - 8), (-64, -h - 10), (-64, -h + 4), (-40, -h + 4)], GUNM[2], GUNM[0], None, sw=2)
    c.line([(0, -h - 22), (0, -h - 34)], GUNM[2], 5)
    if wings:
        c.shade([(-30, 6), (20, 4), (24, 12), (-32, 14)], dk(col[0], 0.1), col[1], col[2], sw=2.5)
        for i in range(pods):
            px = -20 + i * 26
            c.shade(ell(px, 22, 16, 7), GUNM[0], GUNM[1], GUNM[2], sw=2.5)
            c.circle(px + 14, 22, 4, OUTLINE, None, 0)
            c.line([(px, 14), (px, 16)], GUNM[2], 3)
    if wheels:
        for wx in (-40, 60):
            c.line([(wx, h * 0.6), (wx, h * 0.6 + 14)], GUNM[2], 4)
            c.circle(wx, h * 0.6 + 18, 8, GUNM[2], OUTLINE, 2.5)
    else:
        skids(c, -60, 60, h * 0.6 + 16, (-40, 36), rise=20)
    gun_at = (L / 2 - 24, 20)
    if chin:
        c.shade(ell(L / 2 - 36, 16, 10, 8), GUNM[0], GUNM[1], GUNM[2], sw=2.5)
        c.shade([(L / 2 - 36, 14), (L / 2 - 8, 16), (L / 2 - 8, 20), (L / 2 - 36, 20)], GUNM[2], GUNM[0],
                None, sw=2)
        gun_at = (L / 2 - 6, 18)
    heli_body(u, c, None, seed)
    main_rotor(u, "main_rotor", (0, -h - 36), L * 0.48, 2)
    tail_rotor(u, (tail + 12, -44), 18 + fat * 0.4, 2)
    u.point("Gun", gun_at, "body", "muzzle of the chin gun; GunScript")
    u.box("body", -84, -h - 8, L / 2 - 6, h * 0.7)


def helicopter2(u):
    gunship(u, 290, OLIVE, wings=True, pods=1, wheels=False)


def helicopter3(u):
    gunship(u, 316, tone(OLIVE, GUNM, 0.2), wings=True, pods=2, wheels=True, fat=4)


def helicopter4(u):
    gunship(u, 344, tone(OLIVE, GUNM, 0.4), wings=True, pods=3, wheels=True, fat=10)


def helicopter5(u):
    """Tandem-rotor transport."""
    c = Canvas(SW)
    col = tone(OLIVE, KHAKI, 0.2)
    body = [(-196, -20), (-186, -48), (150, -48), (184, -30), (198, 0), (186, 22), (-150, 30),
            (-190, 14)]
    c.shade(body, col[0], col[1], col[2], sw=SW)
    # rear pylon and front pylon
    c.shade([(-196, -20), (-186, -84), (-130, -84), (-110, -48), (-186, -48)], col[0], col[1], col[2],
            sw=SW)
    c.shade([(118, -48), (124, -68), (168, -68), (176, -36)], col[0], col[1], col[2], sw=SW)
    canopy(c, [(150, -46), (182, -30), (192, -6), (158, -6), (146, -24)])
    for i in range(7):
        window(c, -120 + i * 36, -30)
    c.line([(-150, 2), (140, 2)], col[2], 2)
    c.shade([(-176, -84), (-128, -84), (-128, -96), (-176, -96)], GUNM[0], GUNM[1], GUNM[2], sw=2.5)
    c.shade([(-60, -48), (40, -48), (36, -60), (-56, -60)], GUNM[0], GUNM[1], GUNM[2], sw=2.5)
    for wx in (-120, 110):
        c.line([(wx, 26), (wx, 38)], GUNM[2], 4)
        c.circle(wx, 42, 9, GUNM[2], OUTLINE, 2.5)
    heli_body(u, c, None, 0)
    main_rotor(u, "rotor_rear", (-152, -104), 170, 2)
    main_rotor(u, "rotor_front", (146, -76), 170, 3)
    u.point("Gun", (194, 4), "body", "no weapon; front of the nose")
    u.box("body", -196, -84, 198, 30)
    u.notes.append("two main rotors; no tail rotor (the two rotors turn opposite ways)")


def window(c, x, y):
    c.shade([(x, y), (x + 18, y), (x + 18, y + 14), (x, y + 14)], GLASS[0], GLASS[1], GLASS[2], sw=2,
            top=0.45)


# ---- aircraft ------------------------------------------------------------------------------

def propeller(u, pname, at, radius, order):
    c = Canvas(2.0)
    c.poly(ell(0, 0, 4, radius), mix("#8A8F94", "#DCEFF8", 0.5), OUTLINE, 1.2, opacity=0.35)
    c.shade([(-2.5, -radius), (2.5, -radius + 4), (2.5, radius - 4), (-2.5, radius)], GUNM[2], GUNM[0],
            None, sw=1.5)
    c.circle(0, -radius + 3, 1.5, "#F2B134", None, 0)
    c.circle(0, radius - 3, 1.5, "#F2B134", None, 0)
    u.part(pname, c, at, order, parent="body", note="propeller seen edge-on; pivot = hub. Spin by "
           "scaling y between 1 and -1")


def aircraft1(u):
    """Single-engine propeller fighter-bomber."""
    c = Canvas(SW)
    col = OLIVE
    c.shade([(-150, -8), (-138, -50), (-118, -50), (-104, -10)], col[0], col[1], col[2], sw=SW)
    c.shade([(-150, -2), (-100, -8), (100, -16), (138, -10), (142, 8), (110, 18), (-40, 16), (-150, 6)],
            col[0], col[1], col[2], sw=SW)
    c.shade([(134, -14), (146, -12), (150, 0), (146, 12), (134, 12)], GUNM[0], GUNM[1], GUNM[2], sw=2.5)
    canopy(c, [(-6, -14), (6, -32), (34, -34), (54, -16)])
    c.shade([(-44, 4), (60, 2), (66, 10), (-50, 12)], dk(col[0], 0.1), col[1], col[2], sw=2.5)
    c.shade([(-150, -2), (-118, -4), (-116, 2), (-150, 4)], col[2], col[0], None, sw=2)
    for x in (98, 108, 118):
        c.line([(x, -10), (x, 10)], OUTLINE, 1.4)
    c.line([(-10, 16), (-10, 24)], GUNM[2], 3)
    c.shade(ell(-10, 30, 22, 6), OLIVE[2], OLIVE[0], dk(OLIVE[2]), sw=2.5)
    u.part("body", c, (0, 0), 1, note="root sprite; pivot = root")
    propeller(u, "propeller", (151, 0), 34, 2)
    u.point("bomb", (0, 50), None, "bombs are released 0.5 below the root")
    u.box("body", -150, -34, 150, 18)


def jet(u, L, col, fins=1, bombs=0, seed=0):
    c = Canvas(SW)
    t = -L / 2
    c.shade([(t + 6, -6), (t + 20, -62), (t + 48, -62), (t + 70, -14)], col[0], col[1], col[2], sw=SW)
    if fins > 1:
        c.shade([(t + 26, -8), (t + 40, -50), (t + 56, -50), (t + 78, -12)], dk(col[0], 0.2), col[1], col[2],
                sw=2.5)
    body = [(t, -8), (t + 40, -16), (L * 0.12, -22), (L * 0.3, -20), (L / 2, 0), (L * 0.3, 10),
            (t + 60, 14), (t, 8)]
    c.shade(body, col[0], col[1], col[2], sw=SW)
    canopy(c, [(L * 0.12, -20), (L * 0.18, -36), (L * 0.3, -32), (L * 0.38, -12), (L * 0.2, -14)])
    c.shade([(-20, -4), (10, -10), (22, 6), (-30, 8)], dk(col[0], 0.25), col[0], col[2], sw=2.5)  # intake
    c.shade([(t - 12, -6), (t + 4, -8), (t + 4, 8), (t - 12, 6)], GUNM[2], GUNM[0], None, sw=2.5)
    c.shade([(t + 10, 4), (L * 0.1, 2), (L * 0.06, 16), (t + 30, 14)], dk(col[0], 0.1), col[1], col[2],
            sw=2.5)
    c.shade([(t + 10, -4), (t + 50, -6), (t + 52, 0), (t + 12, 2)], col[2], col[0], None, sw=2)
    c.line([(L / 2 - 4, 0), (L / 2 + 14, 0)], GUNM[2], 2.5)
    for i in range(bombs):
        bx = -40 + i * 46
        c.line([(bx, 12), (bx, 18)], GUNM[2], 3)
        c.shade(ell(bx, 24, 20, 6), OLIVE[2], OLIVE[0], dk(OLIVE[2]), sw=2.2)
    u.part("body", c, (0, 0), 1, note="root sprite; pivot = root")
    u.point("bomb", (0, 50), None, "bombs are released 0.5 below the root")
    u.box("body", t, -30, L / 2, 16)


def aircraft2(u):
    jet(u, 330, GREY)


def aircraft3(u):
    jet(u, 366, tone(GREY, OLIVE, 0.45), fins=2, bombs=3)


def bomber(u, L, col, engines, seed=0):
    c = Canvas(SW)
    t = -L / 2
    c.shade([(t + 4, -10), (t + 22, -92), (t + 60, -92), (t + 90, -22)], col[0], col[1], col[2], sw=SW)
    body = [(t, -10), (t + 60, -24), (L * 0.2, -36), (L * 0.36, -34), (L / 2 - 6, -14), (L / 2, 2),
            (L * 0.4, 22), (t + 70, 20), (t, 8)]
    c.shade(body, col[0], col[1], col[2], sw=SW)
    canopy(c, [(L * 0.3, -34), (L * 0.38, -44), (L * 0.44, -36), (L * 0.42, -26)])
    # glazed nose and tail gun
    c.shade([(L / 2 - 22, -20), (L / 2 - 4, -12), (L / 2, 2), (L / 2 - 12, 10), (L / 2 - 26, 4)], GLASS[0],
            GLASS[1], GLASS[2], sw=2.5)
    c.line([(L / 2 - 14, -16), (L / 2 - 18, 8)], OUTLINE, 1.5)
    c.shade([(t - 10, -8), (t + 4, -10), (t + 4, 8), (t - 10, 6)], GLASS[0], GLASS[1], GLASS[2], sw=2)
    c.line([(t - 10, -2), (t - 24, -2)], GUNM[2], 2.5)
    for i in range(int(L / 60)):
        c.circle(t + 100 + i * 34, -14, 3.5, GLASS[0], OUTLINE, 1.5)
    c.shade([(t + 14, -6), (t + 60, -8), (t + 62, -2), (t + 16, 0)], col[2], col[0], None, sw=2)
    c.shade([(-L * 0.18, 2), (L * 0.16, -2), (L * 0.18, 8), (-L * 0.2, 10)], dk(col[0], 0.1), col[1], col[2],
            sw=2.5)
    c.shade([(-L * 0.1, 20), (L * 0.08, 20), (L * 0.08, 26), (-L * 0.1, 26)], OUTLINE, GUNM[2], None, sw=2)
    props = []
    for i, ex in enumerate(engines):
        c.shade([(ex - 40, -6), (ex + 20, -10), (ex + 34, -2), (ex + 34, 10), (ex + 20, 16), (ex - 40, 12)],
                col[0], col[1], col[2], sw=2.5)
        c.shade([(ex + 30, -8), (ex + 40, -6), (ex + 40, 10), (ex + 30, 12)], GUNM[0], GUNM[1], GUNM[2], sw=2)
        props.append((ex + 41, 2))
    u.part("body", c, (0, 0), 1, note="root sprite; pivot = root")
    for i, p in enumerate(props):
        propeller(u, "propeller%d" % (i + 1), p, 30, 2)
    u.point("bomb", (0, 50), None, "bombs are released 0.5 below the root (bomb bay)")
    u.box("body", t, -44, L / 2, 26)
    u.notes.append("%d engines on the near wing carry propellers; the far wing is hidden" % len(engines))


def aircraft4(u):
    bomber(u, 420, tone(OLIVE, KHAKI, 0.25), (40,))


def aircraft5(u):
    bomber(u, 520, tone(OLIVE, GUNM, 0.4), (-10, 80))


def drone1(u):
    c = Canvas(SW)
    col = GREY
    # V tail
    c.shade([(-70, -4), (-86, -34), (-72, -36), (-56, -6)], col[0], col[1], col[2], sw=2.5)
    c.shade([(-84, -4), (-66, -6), (-58, 0), (-84, 2)], dk(col[0], 0.2), col[0], None, sw=2)
    body = [(-76, -4), (-20, -10), (46, -16), (76, -8), (84, 4), (60, 12), (-20, 8), (-76, 4)]
    c.shade(body, col[0], col[1], col[2], sw=SW)
    c.shade([(-34, -2), (30, -6), (34, 0), (-36, 4)], dk(col[0], 0.1), col[1], col[2], sw=2.2)
    c.shade(ell(54, 16, 9, 8), GUNM[0], GUNM[1], GUNM[2], sw=2.2)
    c.circle(58, 17, 3.5, "#2C3035", OUTLINE, 1.2)
    c.circle(59, 16, 1.2, "#8EC5E8", None, 0)
    c.line([(0, 8), (0, 14)], GUNM[2], 3)
    c.shade(ell(0, 18, 12, 4), OLIVE[2], OLIVE[0], dk(OLIVE[2]), sw=2)
    u.part("body", c, (0, 0), 1, note="root sprite; pivot = root")
    propeller(u, "propeller", (-78, 0), 16, 2)
    u.parts[-1]["note"] = "pusher propeller; pivot = hub. Spin by scaling y between 1 and -1"
    u.point("bomb", (0, -20), None, "bomb_type1 spawns 0.2 above the root")
    u.box("body", -78, -16, 84, 12)


HELIS = [(1, "light scout helicopter", helicopter1), (2, "attack helicopter", helicopter2),
         (3, "heavy attack helicopter", helicopter3), (4, "armoured gunship", helicopter4),
         (5, "tandem-rotor transport", helicopter5)]
PLANES = [(1, "propeller fighter-bomber", aircraft1), (2, "jet fighter", aircraft2),
          (3, "twin-fin strike jet", aircraft3), (4, "twin-engine bomber", aircraft4),
          (5, "four-engine heavy bomber", aircraft5)]


def build(root):
    out = {}
    for n, role, fn in HELIS:
        name = "helicopter_type%d" % n
        u = Unit("helicopter", name, "%s/Helicopters/%s" % (root, name), role)
        fn(u)
        out[name] = u.record()
    for n, role, fn in PLANES:
        name = "aircraft_type%d" % n
        u = Unit("aircraft", name, "%s/Aircraft/%s" % (root, name), role)
        fn(u)
        out[name] = u.record()
    u = Unit("drone", "drone_type1", "%s/Drones/drone_type1" % root, "reconnaissance strike drone")
    drone1(u)
    out["drone_type1"] = u.record()
    return out
