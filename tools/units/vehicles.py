"""Transport vehicles 1-5: body and separate wheels; the root sits on the ground under the hull."""

from svgkit import OUTLINE, Canvas, mix
from unitkit import (GLASS, GUNM, KHAKI, OLIVE, SW, Unit, dk, draw_wheel, hatch_crew, mg, tone,
                     window)


def wheel_well(c, x, r):
    c.poly([(x - r - 5, -r + 2), (x - r - 3, -r - 9), (x - r * 0.6, -2 * r - 4), (x + r * 0.6, -2 * r - 4),
            (x + r + 3, -r - 9), (x + r + 5, -r + 2)], dk(GUNM[2], 0.2), OUTLINE, 2)


def finish(u, c, wheels, r, hub, arma, box, zones, seed):
    c._grow([(0, 0)], 0)  # keep the root (ground line) inside the picture
    u.part("body", c, (0, 0), 0, note="root sprite; pivot = root", burnt_zones=zones, seed=seed)
    wc = Canvas(SW)
    draw_wheel(wc, r, hub)
    first = True
    for i, x in enumerate(wheels):
        if first:
            u.part("wheel%d" % (i + 1), wc, (x, -r), 1, file="wheel", note="wheel joint anchor = centre")
            first = False
        else:
            u.instance("wheel%d" % (i + 1), "wheel", (x, -r), 1, note="wheel joint anchor = centre")
    u.point("Arma", arma, None, "flag emblem centre; suggested size 0.34 x 0.23")
    u.box("body", *box)
    u.circle("wheel", 0, 0, r)


def vehicle1(u):
    """Light utility car: open top, roll bar, spare wheel."""
    c = Canvas(SW)
    ol = OLIVE
    for x in (-68, 72):
        wheel_well(c, x, 19)
    c.line([(-60, -50), (-58, -80), (-30, -80), (-28, -50)], GUNM[2], 4)
    c.shade([(-112, -26), (-114, -54), (-8, -56), (-6, -26)], ol[0], ol[1], ol[2], sw=SW)
    c.shade([(-8, -26), (-8, -56), (96, -54), (108, -46), (110, -28), (100, -24)], ol[0], ol[1], ol[2],
            sw=SW)
    c.shade([(-40, -54), (-38, -64), (-16, -64), (-14, -54)], KHAKI[2], KHAKI[0], None, sw=2)  # seat
    c.line([(-6, -56), (4, -88), (8, -88)], GUNM[2], 3.5)
    window(c, [(-3, -58), (5, -84), (8, -84), (1, -58)], sw=1.5)
    for x in range(100, 108, 3):
        c.line([(x, -48), (x, -30)], OUTLINE, 1.2)
    c.circle(98, -47, 4, "#F4F1E8", OUTLINE, 2)
    c.line([(40, -54), (88, -52)], ol[2], 1.5)
    c.line([(-60, -52), (-60, -28)], ol[2], 1.5)
    c.shade([(-122, -34), (-116, -34), (-116, -62), (-122, -62)], GUNM[2], GUNM[0], None, sw=2)
    c.shade([(-126, -30), (-118, -30), (-118, -66), (-126, -66)], GUNM[0], GUNM[1], GUNM[2], sw=2)
    finish(u, c, (-68, 72), 19, "#8A8F94", (-70, -40), (-118, -80, 110, -24),
           [(-100, -52, -70, -30), (10, -50, 80, -30)], 11)


def vehicle2(u):
    """Light truck with a canvas cover over the bed."""
    c = Canvas(SW)
    for x in (-78, 84):
        wheel_well(c, x, 21)
    cv = KHAKI
    c.shade([(-128, -30), (-128, -56), (26, -56), (26, -30)], OLIVE[0], OLIVE[1], OLIVE[2], sw=SW)
    c.shade([(-126, -56), (-122, -100), (-110, -108), (16, -108), (24, -100), (24, -56)], cv[0], cv[1],
            cv[2], sw=SW)
    for x in (-88, -48, -8):
        c.line([(x, -106), (x, -58)], cv[2], 2)
    c.line([(-124, -70), (22, -70)], cv[2], 1.5)
    c.shade([(28, -28), (28, -104), (70, -104), (84, -70), (122, -66), (124, -30)], OLIVE[0], OLIVE[1],
            OLIVE[2], sw=SW)
    window(c, [(36, -96), (66, -96), (78, -70), (36, -70)])
    c.line([(60, -66), (60, -34)], OLIVE[2], 1.5)
    c.line([(62, -56), (70, -56)], OUTLINE, 2)
    for x in range(110, 121, 4):
        c.line([(x, -62), (x, -36)], OUTLINE, 1.2)
    c.circle(114, -60, 4, "#F4F1E8", OUTLINE, 2)
    c.shade([(-132, -30), (128, -30), (128, -24), (-132, -24)], GUNM[2], GUNM[0], None, sw=2)
    finish(u, c, (-78, 84), 21, "#8A8F94", (-56, -84), (-130, -108, 126, -24),
           [(-110, -100, -60, -70), (-40, -100, 10, -70), (36, -64, 56, -36)], 12)


def vehicle3(u):
    """Four-wheeled armoured car with a roof machine gun."""
    c = Canvas(SW)
    for x in (-78, 80):
        wheel_well(c, x, 24)
    ol = OLIVE
    hull = [(-132, -32), (-136, -64), (-118, -92), (60, -94), (106, -74), (134, -60), (130, -32)]
    c.shade(hull, ol[0], ol[1], ol[2], sw=SW)
    c.shade([(-104, -92), (-96, -106), (40, -106), (52, -94)], ol[0], ol[1], ol[2], sw=SW)
    window(c, [(44, -96), (60, -96), (74, -86), (48, -86)], sw=2)
    c.line([(-20, -90), (-20, -40)], ol[2], 2)
    c.line([(-60, -90), (-60, -40)], ol[2], 2)
    for x in (-100, -36, 20):
        c.poly([(x, -76), (x + 16, -76), (x + 16, -72), (x, -72)], OUTLINE, None, 0)
    for x in range(-120, 120, 20):
        c.circle(x, -38, 1.6, ol[2], None, 0)
    c.circle(118, -62, 4.5, "#F4F1E8", OUTLINE, 2)
    c.shade([(-136, -36), (134, -36), (132, -28), (-134, -28)], GUNM[2], GUNM[0], None, sw=2)
    c.push(-20, -110)
    c.shade([(-14, 4), (-10, -4), (10, -4), (14, 4)], GUNM[2], GUNM[0], None, sw=2)
    c.push(0, -6)
    mg(c, 30)
    c.pop()
    c.pop()
    finish(u, c, (-78, 80), 24, "#8A8F94", (-40, -60), (-134, -106, 132, -28),
           [(-120, -86, -70, -50), (-50, -86, 10, -50), (30, -84, 90, -50)], 13)
    u.notes.append("roof machine gun is painted on the body (transports never fire)")


def vehicle4(u):
    """Six-wheeled armoured personnel carrier with a rear ramp."""
    c = Canvas(SW)
    wx = (-92, -4, 84)
    for x in wx:
        wheel_well(c, x, 23)
    ol = OLIVE
    hull = [(-146, -30), (-150, -92), (-132, -104), (70, -106), (124, -80), (150, -62), (148, -30)]
    c.shade(hull, ol[0], ol[1], ol[2], sw=SW)
    c.shade([(-150, -92), (-160, -40), (-150, -32)], ol[2], ol[0], None, sw=SW)  # ramp hinge
    window(c, [(84, -98), (104, -96), (118, -84), (92, -84)], sw=2)
    c.line([(-150, -58), (146, -58)], ol[2], 2)
    c.line([(-40, -104), (-40, -60)], ol[2], 1.8)
    c.shade([(-40, -72), (-4, -72), (-4, -60), (-40, -60)], dk(ol[0], 0.15), ol[0], None, sw=1.5)
    c.shade([(-90, -104), (-86, -112), (-56, -112), (-52, -104)], ol[2], ol[0], None, sw=2)
    c.shade([(20, -106), (24, -114), (50, -114), (54, -106)], ol[2], ol[0], None, sw=2)
    for i in range(4):
        c.shade([(-134 + i * 8, -100), (-128 + i * 8, -100), (-128 + i * 8, -92), (-134 + i * 8, -92)],
                GUNM[0], GUNM[1], None, sw=1.4)
    c.circle(138, -64, 4.5, "#F4F1E8", OUTLINE, 2)
    c.shade([(-150, -34), (148, -34), (146, -26), (-148, -26)], GUNM[2], GUNM[0], None, sw=2)
    finish(u, c, wx, 23, "#8A8F94", (-96, -76), (-152, -114, 150, -26),
           [(-136, -96, -80, -62), (-30, -100, 40, -62), (50, -96, 110, -64)], 14)


def vehicle5(u):
    """Eight-wheeled infantry fighting vehicle with a small autocannon turret."""
    c = Canvas(SW)
    wx = (-114, -44, 46, 116)
    for x in wx:
        wheel_well(c, x, 24)
    ol = tone(OLIVE, GUNM, 0.25)
    hull = [(-166, -30), (-170, -98), (-150, -112), (86, -114), (140, -86), (168, -66), (166, -30)]
    c.shade(hull, ol[0], ol[1], ol[2], sw=SW)
    c.line([(-168, -62), (164, -60)], ol[2], 2)
    for x in (-132, -92, -52):
        c.shade([(x, -106), (x + 30, -106), (x + 30, -66), (x, -66)], dk(ol[0], 0.1), ol[1], ol[2], sw=1.8)
    window(c, [(100, -104), (118, -100), (132, -88), (106, -88)], sw=2)
    # turret with autocannon
    c.shade([(-24, -112), (-18, -136), (44, -138), (58, -114)], ol[0], ol[1], ol[2], sw=SW)
    c.shade([(54, -130), (128, -128), (128, -122), (54, -120)], GUNM[0], GUNM[1], GUNM[2], sw=2)
    c.poly([(128, -131), (138, -131), (138, -119), (128, -119)], GUNM[2], OUTLINE, 2)
    c.shade([(-16, -138), (-12, -146), (14, -146), (18, -138)], ol[2], ol[0], None, sw=2)
    for i in range(3):
        c.circle(-6 + i * 9, -126, 3.5, GUNM[2], OUTLINE, 1.5)
    c.circle(156, -68, 5, "#F4F1E8", OUTLINE, 2)
    c.shade([(-170, -34), (168, -34), (166, -26), (-168, -26)], GUNM[2], GUNM[0], None, sw=2)
    finish(u, c, wx, 24, "#8A8F94", (2, -80), (-170, -146, 168, -26),
           [(-150, -104, -100, -70), (-40, -106, 40, -66), (60, -104, 120, -66), (-10, -134, 40, -116)],
           15)
    u.notes.append("the turret is painted on the body (transports never fire)")


BUILDERS = [(1, "light utility car", vehicle1), (2, "covered light truck", vehicle2),
            (3, "four-wheeled armoured car", vehicle3), (4, "six-wheeled personnel carrier", vehicle4),
            (5, "eight-wheeled fighting vehicle", vehicle5)]


def build(root):
    out = {}
    for n, role, fn in BUILDERS:
        name = "vehicle_type%d" % n
        u = Unit("vehicle", name, "%s/Vehicles/%s" % (root, name), role)
        fn(u)
        out[name] = u.record()
    return out
