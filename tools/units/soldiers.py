"""Infantry: nine soldier types as separate animatable parts, and the two ragdolls."""

import math

from svgkit import OUTLINE, PAL, Canvas, capsule, mix, taper, write_part

PPU = 100
HIP = (0.0, -47.0)          # root frame: feet centre at the origin, y down, pixels
THIGH = 22.0
SHIN = 17.0
SHOULDER_F = (1.0, -74.0)
SHOULDER_B = (-2.0, -75.0)
NECK = (1.0, -79.0)
UPPER_ARM = 15.0
FOREARM = 14.0


def dk(c, t=0.35):
    return mix(c, OUTLINE, t)


def back_set(cl):
    """Far-side limbs: one step darker so the near side reads in front."""
    base, light, dark = cl
    return (dark, base, dk(dark, 0.3))


OLIVE = PAL["olive"]
KHAKI = PAL["khaki"]
GUNM = PAL["gun"]
SKIN = PAL["skin"]
GRASS = PAL["grass"]
CAMO = (mix(OLIVE[0], KHAKI[0], 0.45), mix(OLIVE[1], KHAKI[1], 0.45), mix(OLIVE[2], KHAKI[2], 0.45))
NIGHT = (mix(GUNM[0], OLIVE[2], 0.5), mix(GUNM[1], OLIVE[0], 0.5), mix(GUNM[2], OLIVE[2], 0.4))
WOOD = KHAKI[2]
BOOT = (GUNM[2], GUNM[0], dk(GUNM[2], 0.3))


class Style:
    def __init__(self, number, role, cloth, trousers, head, gun, build=1.0, pack=None, gear=(),
                 gloves=False, helmet=OLIVE, boots=BOOT):
        self.number = number
        self.role = role
        self.cloth = cloth
        self.trousers = trousers
        self.head = head
        self.gun = gun
        self.build = build
        self.pack = pack
        self.gear = gear
        self.gloves = gloves
        self.helmet = helmet
        self.boots = boots


STYLES = [
    Style(1, "rifleman", OLIVE, OLIVE, "helmet", "rifle", pack="small", gear=("pouches",)),
    Style(2, "grenadier", OLIVE, KHAKI, "helmet_scrim", "grenade_rifle", pack="small",
          gear=("grenades", "pouches")),
    Style(3, "sniper", CAMO, CAMO, "ghillie", "sniper", gear=("ghillie",)),
    Style(4, "commando", NIGHT, NIGHT, "beret", "smg", gear=("vest", "knife"), gloves=True,
          helmet=(mix(OUTLINE, OLIVE[2], 0.5), OLIVE[2], OUTLINE)),
    Style(5, "machine gunner", OLIVE, OLIVE, "helmet_cover", "hmg", build=1.18, pack="ammo",
          gear=("belt",)),
    Style(6, "anti-tank", OLIVE, KHAKI, "helmet_goggles", "rocket", pack="rockets",
          gear=("pouches",)),
    Style(7, "officer", KHAKI, KHAKI, "cap", "carbine", gear=("strap", "binoculars"),
          helmet=KHAKI),
    Style(8, "heavy shotgunner", GUNM, OLIVE, "visor", "shotgun", build=1.15,
          gear=("armour",), gloves=True, helmet=GUNM),
    Style(9, "elite", NIGHT, NIGHT, "nvg", "elite", gear=("plates", "pouches"), gloves=True,
          helmet=(mix(OLIVE[0], GUNM[0], 0.5), mix(OLIVE[1], GUNM[1], 0.5), GUNM[2])),
]


# ---- guns: drawn in the gun's local frame, the trigger grip at the origin --------------------
# grip: where the grip sits in the root frame; fore: the supporting hand in the gun frame.
GUNS = {}


def gun_def(name, grip, fore, muzzle):
    def deco(fn):
        GUNS[name] = {"draw": fn, "grip": grip, "fore": fore, "muzzle": muzzle}
        return fn
    return deco


def _rifle_core(c, furn, barrel_end=36, stock=True):
    g = GUNM
    if stock:
        c.shade([(-13, -3), (-1, -4), (-1, 2), (-5, 3), (-13, 5)], furn[0], furn[1], furn[2])
    c.shade([(0, 1), (4, 1), (2.5, 7.5), (-1.5, 7)], g[2], g[0], None)
    c.shade([(6, 1), (10, 1), (12.5, 9), (8.5, 10)], g[2], g[0], None)
    c.shade([(-1, -5), (14, -5), (14, 1.5), (-1, 2)], g[0], g[1], g[2])
    c.shade([(14, -4.5), (26, -4), (26, 0.5), (14, 1.5)], furn[0], furn[1], furn[2])
    c.shade([(26, -3), (barrel_end, -3), (barrel_end, -1), (26, -1)], g[0], g[1], g[2], sw=1.5)
    c.poly([(barrel_end - 4, -6), (barrel_end - 2.5, -6), (barrel_end - 2.5, -3), (barrel_end - 4, -3)],
           g[2], sw=1)


@gun_def("rifle", (8, -64), (18, 1), (37, -2))
def _rifle(c):
    _rifle_core(c, (WOOD, KHAKI[0], dk(WOOD)))


@gun_def("carbine", (8, -64), (16, 1), (31, -2))
def _carbine(c):
    g = GUNM
    c.line([(-1, -3), (-11, -2), (-11, 3), (-2, 2)], g[2], 2)
    c.shade([(0, 1), (4, 1), (2.5, 7.5), (-1.5, 7)], g[2], g[0], None)
    c.shade([(6, 1), (9.5, 1), (10.5, 8), (7, 8.5)], g[2], g[0], None)
    c.shade([(-1, -5), (13, -5), (13, 1.5), (-1, 2)], g[0], g[1], g[2])
    c.shade([(13, -4.5), (22, -4), (22, 0.5), (13, 1.5)], WOOD, KHAKI[0], dk(WOOD))
    c.shade([(22, -3), (30, -3), (30, -1), (22, -1)], g[0], g[1], g[2], sw=1.5)


@gun_def("grenade_rifle", (8, -64), (20, 6), (37, -2))
def _grenade_rifle(c):
    g = GUNM
    _rifle_core(c, (OLIVE[2], OLIVE[0], dk(OLIVE[2])))
    c.shade([(12, 1.5), (28, 1.5), (28, 6.5), (12, 6.5)], g[0], g[1], g[2])
    c.circle(28, 4, 1.6, OUTLINE, None, 0)
    c.shade([(15, 6.5), (18, 6.5), (17, 10), (14, 10)], g[2], g[0], None, sw=1.5)


@gun_def("sniper", (8, -65), (22, 0.5), (53, -2))
def _sniper(c):
    g = GUNM
    f = CAMO
    c.shade([(-17, -4), (-6, -5), (-2, -3), (-1, 2), (-6, 3), (-17, 6)], f[0], f[1], f[2])
    c.shade([(0, 1), (4, 1), (2.5, 7.5), (-1.5, 7)], g[2], g[0], None)
    c.shade([(-1, -5), (16, -5), (16, 1.5), (-1, 2)], g[0], g[1], g[2])
    c.shade([(16, -4.5), (30, -3.5), (30, 0.5), (16, 1.5)], f[0], f[1], f[2])
    c.shade([(30, -3), (52, -2.8), (52, -1.2), (30, -1)], g[0], g[1], g[2], sw=1.5)
    # scope with its mounts
    c.poly([(5, -5), (7, -5), (7, -8), (5, -8)], g[2], sw=1)
    c.poly([(12, -5), (14, -5), (14, -8), (12, -8)], g[2], sw=1)
    c.shade([(1, -8), (19, -8.5), (19, -13.5), (1, -13)], g[2], g[1], OUTLINE)
    c.poly([(0, -7), (2, -7), (2, -14.5), (0, -14.5)], g[0], sw=1.5)
    c.poly([(18.5, -7.5), (21, -7), (21, -15), (18.5, -14.5)], g[0], sw=1.5)
    c.poly([(21, -13.5), (21.8, -13.5), (21.8, -8.5), (21, -8.5)], "#8EC5E8", None, 0)
    # folded bipod
    c.line([(28, 1), (40, 3)], g[2], 2)
    c.line([(28, 0), (41, 1)], g[0], 1.5)


@gun_def("smg", (8, -65), (13, 3), (31, -1.5))
def _smg(c):
    g = GUNM
    c.line([(0, -2), (-10, -2), (-11, 3), (-1, 2.5)], g[2], 2.2)
    c.shade([(0, 1), (4, 1), (2.5, 7.5), (-1.5, 7)], g[2], g[0], None)
    c.shade([(9, 1), (12.5, 1), (13, 14), (9.5, 14)], g[2], g[0], None)
    c.shade([(-1, -5), (16, -5), (16, 1.5), (-1, 2)], g[0], g[1], g[2])
    c.shade([(16, -4), (30, -4), (30, 1), (16, 1)], g[2], g[0], OUTLINE)
    c.line([(19, -1.5), (28, -1.5)], g[1], 1)


@gun_def("hmg", (8, -62), (22, 2), (55, -2.5))
def _hmg(c):
    g = GUNM
    c.shade([(-15, -5), (-2, -5), (-2, 2), (-15, 4)], g[2], g[0], OUTLINE)
    c.shade([(0, 1), (4, 1), (2.5, 8), (-1.5, 7.5)], g[2], g[0], None)
    c.shade([(-2, -8), (24, -8), (24, 2), (-2, 2.5)], g[0], g[1], g[2])
    c.shade([(2, -11), (16, -11), (16, -8), (2, -8)], g[2], g[0], None, sw=1.5)
    c.line([(6, -11), (8, -15), (14, -15), (15, -11)], g[2], 2.2)
    # ammunition box and hanging belt
    c.shade([(5, 2), (17, 2), (17, 13), (5, 13)], OLIVE[0], OLIVE[1], OLIVE[2])
    c.line([(6, 6), (16, 6)], OLIVE[2], 1.2)
    c.line([(5, 9), (1, 13), (0, 17)], "#C9A24A", 3)
    c.line([(5, 9), (1, 13), (0, 17)], OUTLINE, 0.8)
    # perforated barrel jacket
    c.shade([(24, -6), (46, -5.5), (46, 0.5), (24, 1)], g[0], g[1], g[2])
    for x in (28, 32, 36, 40, 44):
        c.circle(x - 1, -2.5, 1.1, OUTLINE, None, 0)
    c.shade([(46, -4), (54, -3.8), (54, -1.2), (46, -1)], g[0], g[1], g[2], sw=1.5)
    c.poly([(54, -4.8), (57, -4.8), (57, -0.2), (54, -0.2)], g[2], sw=1.2)
    c.line([(42, 1), (50, 6)], g[2], 2)
    c.line([(43, 0.5), (52, 3)], g[2], 2)


@gun_def("rocket", (9, -70), (13, 0), (37, -8))
def _rocket(c):
    g = OLIVE
    # the tube rests on the shoulder; its axis is 8 px above the grip
    c.shade([(-30, -11), (-34, -13.5), (-34, -2.5), (-30, -5)], GUNM[0], GUNM[1], GUNM[2], sw=1.8)
    c.shade([(-30, -12.5), (23, -12.5), (23, -3.5), (-30, -3.5)], g[0], g[1], g[2])
    c.line([(-14, -12.5), (-14, -3.5)], g[2], 1.5)
    c.line([(10, -12.5), (10, -3.5)], g[2], 1.5)
    # warhead
    c.shade([(23, -14), (28, -15), (34, -11), (37, -8), (34, -5), (28, -1), (23, -2)],
            GUNM[0], GUNM[1], GUNM[2])
    c.shade([(0, -3.5), (4, -3.5), (2.5, 4), (-1.5, 3.5)], GUNM[2], GUNM[0], None)
    c.shade([(11, -3.5), (15, -3.5), (14, 3), (11, 3)], GUNM[2], GUNM[0], None)
    c.shade([(-2, -19), (4, -19), (4, -12.5), (-2, -12.5)], GUNM[2], GUNM[1], None, sw=1.5)


@gun_def("shotgun", (8, -63), (21, 3), (43, -2.5))
def _shotgun(c):
    g = GUNM
    c.shade([(-14, -4), (-1, -4.5), (-1, 2), (-4, 3), (-14, 6)], g[2], g[0], OUTLINE)
    c.shade([(0, 1), (4, 1), (2.5, 7.5), (-1.5, 7)], g[2], g[0], None)
    c.shade([(-1, -5.5), (13, -5.5), (13, 2), (-1, 2.5)], g[0], g[1], g[2])
    c.shade([(13, -1), (38, -1), (38, 2.5), (13, 2.5)], g[2], g[0], None, sw=1.5)
    c.shade([(13, -5), (42, -4.5), (42, -1.5), (13, -1)], g[0], g[1], g[2], sw=1.5)
    c.shade([(16, -1.5), (27, -1.5), (27, 4.5), (16, 4.5)], OLIVE[2], OLIVE[0], dk(OLIVE[2]))
    for x in (18.5, 21.5, 24.5):
        c.line([(x, -0.5), (x, 3.5)], OUTLINE, 0.9)
    c.line([(-12, 3), (-5, 1.5)], "#D9453B", 1.2, opacity=0.0)


@gun_def("elite", (8, -64), (20, 2), (45, -2))
def _elite(c):
    g = GUNM
    c.shade([(-13, -4), (-2, -4), (-2, 2), (-13, 4.5)], g[2], g[0], OUTLINE)
    c.shade([(0, 1), (4, 1), (2.5, 7.5), (-1.5, 7)], g[2], g[0], None)
    c.shade([(6, 1), (10, 1), (11.5, 9), (7.5, 9.5)], g[2], g[0], None)
    c.shade([(-1, -5), (15, -5), (15, 1.5), (-1, 2)], g[0], g[1], g[2])
    c.shade([(15, -5), (30, -5), (30, 1.5), (15, 1.5)], KHAKI[2], KHAKI[0], dk(KHAKI[2]))
    c.shade([(18, 1.5), (21, 1.5), (20.5, 7), (17.5, 7)], g[2], g[0], None, sw=1.5)
    c.shade([(30, -4), (44, -4), (44, 0.5), (30, 0.5)], g[2], g[0], OUTLINE)
    c.shade([(3, -11), (12, -11), (12, -5), (3, -5)], g[2], g[1], OUTLINE, sw=1.5)
    c.poly([(12, -10), (12.8, -10), (12.8, -6), (12, -6)], "#D9453B", None, 0)


# ---- body parts --------------------------------------------------------------------------

def draw_thigh(c, st, back):
    cl = back_set(st.trousers) if back else st.trousers
    b = st.build
    c.shade(taper((0, 0), (0, THIGH), 12.5 * b, 10.5 * b), cl[0], cl[1], cl[2], top=0.2, bottom=0.25)
    c.line([(-4 * b, 14), (-1 * b, 16)], cl[2], 1.2)


def draw_shin(c, st, back):
    cl = back_set(st.trousers) if back else st.trousers
    bt = back_set(st.boots) if back else st.boots
    b = st.build
    c.shade(taper((0, 0), (0, SHIN - 2), 10.5 * b, 9 * b), cl[0], cl[1], cl[2], top=0.15, bottom=0.2)
    if st.role in ("commando", "elite", "heavy shotgunner"):
        kp = GUNM if not back else back_set(GUNM)
        c.shade([(2 * b, -3), (6.5 * b, -2), (6.5 * b, 5), (2.5 * b, 6)], kp[0], kp[1], kp[2], sw=1.5)
    boot = [(-5 * b, SHIN - 5), (4.5 * b, SHIN - 5), (5 * b, SHIN - 1), (10 * b, SHIN + 1.5),
            (11 * b, SHIN + 6), (-5.5 * b, SHIN + 6), (-5.5 * b, SHIN)]
    c.shade(boot, bt[0], bt[1], bt[2], top=0.3, bottom=0.28)
    c.line([(-5.5 * b, SHIN + 5), (11 * b, SHIN + 5)], OUTLINE, 1.4)


def draw_torso(c, st):
    b = st.build
    cl = st.cloth
    # pack behind the body
    if st.pack == "small":
        c.shade([(-8 * b, -29), (-15 * b, -27), (-16 * b, -12), (-8 * b, -10)], OLIVE[2], OLIVE[0],
                dk(OLIVE[2]))
        c.line([(-15 * b, -10), (-15 * b, -7), (-9 * b, -7)], OLIVE[2], 2.5)
    elif st.pack == "ammo":
        c.shade([(-8 * b, -30), (-17 * b, -29), (-18 * b, -10), (-8 * b, -9)], OLIVE[0], OLIVE[1],
                OLIVE[2])
        c.line([(-17 * b, -22), (-9 * b, -22)], OLIVE[2], 1.5)
    elif st.pack == "rockets":
        for i, dx in enumerate((-10, -15)):
            c.shade([(dx * b - 2.5, -44 + i * 2), (dx * b + 2.5, -44 + i * 2), (dx * b + 2.5, -12),
                     (dx * b - 2.5, -12)], OLIVE[2], OLIVE[0], dk(OLIVE[2]), sw=1.6)
            c.shade([(dx * b - 2.5, -44 + i * 2), (dx * b, -50 + i * 2), (dx * b + 2.5, -44 + i * 2)],
                    GUNM[0], GUNM[1], GUNM[2], sw=1.4)
        c.shade([(-8 * b, -28), (-13 * b, -27), (-13 * b, -14), (-8 * b, -13)], KHAKI[2], KHAKI[0],
                dk(KHAKI[2]))
    body = [(-8 * b, 2), (-8.5 * b, -10), (-9.5 * b, -24), (-7 * b, -31), (0, -33), (6 * b, -31.5),
            (10 * b, -25), (9.5 * b, -12), (8.5 * b, 2)]
    c.shade(body, cl[0], cl[1], cl[2], top=0.3, bottom=0.22)
    # belt and buckle
    c.shade([(-8.2 * b, -3), (8.7 * b, -3), (8.6 * b, 2), (-8.1 * b, 2)], KHAKI[2], KHAKI[0], None,
            sw=1.5)
    c.poly([(4.5 * b, -2.5), (7 * b, -2.5), (7 * b, 1.5), (4.5 * b, 1.5)], GUNM[1], None, 0)
    g = st.gear
    if "pouches" in g:
        for x in (0.5, 4.5):
            c.shade([(x * b, -10), (x * b + 4, -10), (x * b + 4, -4), (x * b, -4)], OLIVE[2], OLIVE[0],
                    dk(OLIVE[2]), sw=1.3)
    if "grenades" in g:
        for y in (-20, -13):
            c.shade_circle(6.5 * b, y, 2.6, OLIVE[2], OLIVE[0], dk(OLIVE[2]), sw=1.3)
        c.line([(-6 * b, -30), (8 * b, -7)], KHAKI[2], 2.2)
    if "belt" in g:
        c.line([(-6 * b, -31), (9 * b, -6)], "#C9A24A", 4)
        for i in range(7):
            t = i / 6
            x, y = -6 * b + 15 * b * t, -31 + 25 * t
            c.line([(x - 1.6, y + 1), (x + 1.6, y - 1)], KHAKI[2], 1)
        c.line([(-6 * b, -31), (9 * b, -6)], OUTLINE, 0.8, opacity=0.6)
    if "ghillie" in g:
        strips = [(-9, -24, -13, -14), (-7, -30, -12, -22), (-4, -32, -6, -24), (3, -32, 4, -24),
                  (-9, -12, -12, -3)]
        for i, (x0, y0, x1, y1) in enumerate(strips):
            col = GRASS[i % 2] if i % 3 else KHAKI[2]
            c.poly([(x0 * b, y0), (x0 * b + 4, y0 + 1), (x1 * b + 1, y1)], col, OUTLINE, 1.1)
    if "vest" in g:
        c.shade([(-6 * b, -28), (8 * b, -27), (9 * b, -6), (-7 * b, -6)], GUNM[0], GUNM[1], GUNM[2],
                sw=1.5)
        for y in (-22, -15):
            c.line([(1 * b, y), (8 * b, y)], GUNM[2], 1.2)
    if "knife" in g:
        c.poly([(-9 * b, -2), (-6 * b, -2), (-6 * b, 9), (-9 * b, 8)], GUNM[2], sw=1.3)
    if "armour" in g:
        c.shade([(-9 * b, -30), (0, -32), (9 * b, -29), (10.5 * b, -6), (-9.5 * b, -5)], GUNM[0],
                GUNM[1], GUNM[2])
        c.shade([(-6 * b, -34), (6 * b, -33.5), (7 * b, -29), (-7 * b, -29.5)], GUNM[2], GUNM[0], None,
                sw=1.5)
        for y in (-20, -12):
            c.line([(-7 * b, y), (9.5 * b, y + 0.5)], GUNM[2], 1.3)
    if "plates" in g:
        c.shade([(-7 * b, -29), (8.5 * b, -28), (9.5 * b, -7), (-8 * b, -7)], KHAKI[0], KHAKI[1],
                KHAKI[2], sw=1.6)
        c.line([(-1 * b, -29), (-1 * b, -7)], KHAKI[2], 1)
    if "strap" in g:
        c.line([(-6 * b, -31), (8 * b, -3)], KHAKI[2], 2.4)
        for x in (-1.5, 5):
            c.poly([(x * b, -25), (x * b + 3, -25), (x * b + 3, -22.5), (x * b, -22.5)], KHAKI[2],
                   OUTLINE, 1)
    if "binoculars" in g:
        c.shade([(3 * b, -19), (8.5 * b, -19), (8.5 * b, -11), (3 * b, -11)], GUNM[2], GUNM[1],
                OUTLINE, sw=1.4)
        c.line([(2 * b, -30), (5 * b, -19)], OUTLINE, 1)
    # collar
    c.poly([(-5 * b, -32), (4 * b, -32.5), (5 * b, -29), (-4 * b, -29)], cl[2], OUTLINE, 1.4)


def face(c, dead=False):
    s = SKIN
    c.shade([(-3, 1.5), (3.5, 1.5), (3, -5), (-3, -5)], s[2], s[0], None, sw=1.5)
    c.shade([(-6, -6), (-7, -13), (-3, -18.5), (4, -19), (8.5, -15), (9, -11), (11, -8.5),
             (9, -6.5), (8.5, -3.5), (5, -1.5), (-1, -1.5)], s[0], s[1], s[2], top=0.3, bottom=0.22)
    c.circle(-1.5, -9.5, 2.1, s[2], OUTLINE, 1)
    if dead:
        c.line([(4, -12), (7, -11.5)], OUTLINE, 1.3)
    else:
        c.circle(5.5, -12, 1.2, OUTLINE, None, 0)
        c.line([(4, -14.5), (7.5, -14.3)], mix(OUTLINE, s[2], 0.4), 1.1)
    c.line([(6.5, -5), (8.5, -5.3)], s[2], 1.1)


def draw_head(c, st, dead=False):
    h = st.helmet
    kind = st.head
    if kind == "ghillie":
        # ragged hood behind the face
        hood = [(-13, -4), (-15, -10), (-12, -12), (-14, -18), (-9, -19), (-8, -25), (-2, -22),
                (2, -27), (5, -22), (10, -24), (10, -18), (13, -16), (9, -13), (3, -15), (-4, -12),
                (-6, 2), (-10, 0)]
        c.shade(hood, GRASS[0], GRASS[1], GRASS[2])
    face(c, dead)
    if kind in ("helmet", "helmet_scrim", "helmet_cover", "helmet_goggles", "nvg", "visor"):
        col = h
        if kind == "helmet_cover":
            col = (mix(KHAKI[0], OLIVE[0], 0.4), mix(KHAKI[1], OLIVE[1], 0.4), mix(KHAKI[2], OLIVE[2], 0.4))
        dome = [(-11, -10), (-11, -15), (-8, -21), (-1, -24), (6, -23), (10.5, -18), (11, -13),
                (12.5, -12.5), (12, -11), (4, -12), (-2, -11.5)]
        c.shade(dome, col[0], col[1], col[2], top=0.42, bottom=0.22)
        c.line([(-9, -11), (-3, -3), (4, -2)], OUTLINE, 1.2)
        if kind == "helmet_scrim":
            c.line([(-10.5, -16), (10.5, -16.5)], KHAKI[2], 2.5)
            for x in (-7, -2, 3):
                c.poly([(x, -16), (x + 2, -21), (x + 3.5, -16)], GRASS[0], OUTLINE, 1)
        if kind == "helmet_cover":
            for x, y in ((-6, -19), (0, -21), (6, -19), (-3, -15), (4, -15)):
                c.circle(x, y, 1.4, OLIVE[2], None, 0)
        if kind == "helmet_goggles":
            c.line([(-10.5, -15.5), (11, -15.5)], OUTLINE, 1.6)
            c.shade([(3, -18.5), (10, -18.5), (10.5, -14), (3, -14)], GUNM[2], GUNM[1], None, sw=1.3)
            c.poly([(6, -17.5), (9.5, -17.5), (9.5, -15), (6, -15)], "#8EC5E8", None, 0)
        if kind == "nvg":
            c.shade([(8, -24), (12, -24), (13, -20), (8, -19)], GUNM[2], GUNM[1], None, sw=1.3)
            c.shade([(10.5, -23.5), (16, -23.5), (16, -19.5), (10.5, -19.5)], GUNM[2], GUNM[1],
                    OUTLINE, sw=1.3)
            c.poly([(15.6, -22.8), (16.8, -22.8), (16.8, -20.2), (15.6, -20.2)], "#4CAF50", None, 0)
            c.line([(-10.5, -14), (-5, -13), (3, -13)], OUTLINE, 1.5)
            c.shade([(-12, -19), (-9, -19.5), (-9, -13), (-12, -13)], GUNM[2], GUNM[0], None, sw=1.2)
        if kind == "visor":
            c.shade([(-11, -10), (-11, -4), (-6, -2), (5, -2), (6, -8), (2, -10)], col[0], col[1],
                    col[2], sw=1.8)
            c.shade([(3, -15), (12.5, -14.5), (12.5, -9), (4, -9.5)], OUTLINE, GUNM[2], None, sw=1.6)
            c.line([(5, -12.2), (11.5, -12)], "#8EC5E8", 1, opacity=0.8)
    elif kind == "beret":
        c.shade([(-8, -14), (-9, -19), (-4, -23), (5, -23.5), (11, -20), (10, -17), (3, -16),
                 (-3, -14.5)], h[0], h[1], h[2], top=0.4)
        c.poly([(-8, -15), (8, -16.5), (8.5, -14.8), (-7.5, -13.5)], h[2], OUTLINE, 1.2)
        c.circle(-3.5, -19, 1.8, GUNM[1], OUTLINE, 1)
        if not dead:
            c.line([(2.5, -8), (5, -9.5)], OLIVE[2], 1.3)
            c.line([(2.5, -5.5), (5.5, -7.5)], OLIVE[2], 1.3)
    elif kind == "cap":
        c.shade([(-9, -13), (-10, -20), (-4, -25), (6, -25), (9, -20), (8, -14)], h[0], h[1], h[2],
                top=0.4)
        c.shade([(-9, -13.5), (9, -14.5), (9, -12), (-9, -11.5)], KHAKI[2], KHAKI[0], None, sw=1.4)
        c.poly([(7, -14), (15, -12), (14, -10.5), (7, -12)], OUTLINE, OUTLINE, 1)
        c.circle(4.5, -17.5, 1.7, "#F2B134", OUTLINE, 0.8)


def solve_arm(shoulder, hand, l1=UPPER_ARM, l2=FOREARM):
    """Two-bone reach with the elbow hanging down; a hand out of reach stops at full stretch."""
    sx, sy = shoulder
    dx, dy = hand[0] - sx, hand[1] - sy
    d = min(math.hypot(dx, dy), l1 + l2 - 0.5)
    a = math.atan2(dy, dx)
    bb = math.acos(max(-1.0, min(1.0, (l1 * l1 + d * d - l2 * l2) / (2 * l1 * d))))
    cands = [(sx + l1 * math.cos(a + s * bb), sy + l1 * math.sin(a + s * bb)) for s in (1, -1)]
    elbow = max(cands, key=lambda p: p[1])
    return elbow, (sx + d * math.cos(a), sy + d * math.sin(a))


def draw_arm(c, st, back, shoulder, hand):
    """Whole arm in the shoulder's frame: upper arm, forearm and hand reaching the gun grip."""
    cl = back_set(st.cloth) if back else st.cloth
    b = st.build
    elbow, hand = solve_arm(shoulder, hand)
    e = (elbow[0] - shoulder[0], elbow[1] - shoulder[1])
    hpt = (hand[0] - shoulder[0], hand[1] - shoulder[1])
    c.shade(taper((0, 0), e, 9.5 * b, 8 * b), cl[0], cl[1], cl[2], top=0.35, bottom=0.25)
    c.shade(taper(e, hpt, 8 * b, 6.5 * b), cl[0], cl[1], cl[2], top=0.35, bottom=0.25)
    hc = (GUNM[2], GUNM[0], OUTLINE) if st.gloves else (SKIN if not back else back_set(SKIN))
    c.shade_circle(hpt[0], hpt[1], 3.4 * min(b, 1.1), hc[0], hc[1], hc[2], sw=1.5)
    if "ghillie" in st.gear and not back:
        c.poly([(-2, 2), (-5, 9), (1, 6)], GRASS[2], OUTLINE, 1)


# ---- assembly ------------------------------------------------------------------------------

ORDER = ["arm_back", "thigh_back", "shin_back", "torso", "thigh_front", "shin_front", "head", "gun",
         "arm_front"]


def hands(st):
    gd = GUNS[st.gun]
    gx, gy = gd["grip"]
    fx, fy = gd["fore"]
    return (gx, gy), (gx + fx, gy + fy)


STANCE = {"back": -3.0, "front": 1.5}   # x of the hips of each leg, px from the root


def soldier_layout(st):
    """Part name -> (offset from the root in px, y down) for the standing pose."""
    return {n: p for n, (p, _) in pose(st, POSES["stand"]).items()}


# Postures: hip height (px above the feet), torso lean and the absolute angles of each leg part,
# degrees counter-clockwise in the world (positive swings a foot forward, towards +x).
POSES = {
    "stand": {"hip": 47.0, "torso": 0.0, "thigh_front": 0.0, "shin_front": 0.0,
              "thigh_back": 0.0, "shin_back": 0.0},
    "sit": {"hip": 29.0, "torso": -5.0, "thigh_front": 75.0, "shin_front": 0.0,
            "thigh_back": -15.0, "shin_back": -100.0},
    "walk_a": {"hip": 46.0, "torso": -4.0, "thigh_front": 25.0, "shin_front": 5.0,
               "thigh_back": -20.0, "shin_back": -40.0},
    "walk_b": {"hip": 47.0, "torso": -4.0, "thigh_front": -2.0, "shin_front": -30.0,
               "thigh_back": 2.0, "shin_back": 0.0},
}


def _rot_about(p, c, deg):
    a = math.radians(deg)
    x, y = p[0] - c[0], p[1] - c[1]
    return (c[0] + x * math.cos(a) + y * math.sin(a), c[1] - x * math.sin(a) + y * math.cos(a))


def pose(st, ps):
    """Part name -> ((x, y) px from the root, y down; rotation in degrees CCW) for one posture."""
    hip = (HIP[0], -ps["hip"])
    dy = hip[1] - HIP[1]
    lean = ps["torso"]
    upper = {"torso": HIP, "head": NECK, "arm_front": SHOULDER_F, "arm_back": SHOULDER_B,
             "gun": GUNS[st.gun]["grip"]}
    out = {}
    for n, p in upper.items():
        out[n] = (_rot_about((p[0], p[1] + dy), hip, lean), lean)
    for side in ("front", "back"):
        h = (hip[0] + STANCE[side], hip[1])
        ta = math.radians(ps["thigh_" + side])
        knee = (h[0] + THIGH * math.sin(ta), h[1] + THIGH * math.cos(ta))
        out["thigh_" + side] = (h, ps["thigh_" + side])
        out["shin_" + side] = (knee, ps["shin_" + side])
    return out


def build_soldier(root, st):
    base = "%s/soldier_type%d" % (root, st.number)
    grip, fore = hands(st)
    recs = {}
    for name in ORDER:
        c = Canvas(2.0)
        if name == "torso":
            draw_torso(c, st)
        elif name == "head":
            draw_head(c, st)
        elif name.startswith("thigh"):
            draw_thigh(c, st, name.endswith("back"))
        elif name.startswith("shin"):
            draw_shin(c, st, name.endswith("back"))
        elif name == "arm_front":
            # the near hand holds the fore grip, the far hand the trigger
            draw_arm(c, st, False, SHOULDER_F, fore)
        elif name == "arm_back":
            draw_arm(c, st, True, SHOULDER_B, grip)
        elif name == "gun":
            GUNS[st.gun]["draw"](c)
        recs[name] = write_part("%s/%s" % (base, name), c, PPU)
    return recs


# ---- ragdolls ------------------------------------------------------------------------------
RAG_PARTS = ["upper_arm", "forearm", "thigh", "shin", "torso", "head"]


def build_ragdoll(root, name, st):
    """Limp body parts with the pivot at each part's centre (a physics body each)."""
    base = "%s/%s" % (root, name)
    recs = {}
    # torso: centre between hip and shoulders
    c = Canvas(2.0)
    c.push(0, 16)
    st2 = Style(0, st.role, st.cloth, st.trousers, st.head, st.gun, st.build, st.pack, st.gear,
                st.gloves, st.helmet, st.boots)
    draw_torso(c, st2)
    c.pop()
    recs["torso"] = write_part(base + "/torso", c, PPU)
    c = Canvas(2.0)
    c.push(0, 10)
    draw_head(c, st, dead=True)
    c.pop()
    recs["head"] = write_part(base + "/head", c, PPU)
    c = Canvas(2.0)
    c.push(0, -THIGH / 2)
    draw_thigh(c, st, False)
    c.pop()
    recs["thigh"] = write_part(base + "/thigh", c, PPU)
    c = Canvas(2.0)
    c.push(0, -SHIN / 2)
    draw_shin(c, st, False)
    c.pop()
    recs["shin"] = write_part(base + "/shin", c, PPU)
    cl = st.cloth
    b = st.build
    c = Canvas(2.0)
    c.shade(taper((0, -UPPER_ARM / 2), (0, UPPER_ARM / 2), 9.5 * b, 8 * b), cl[0], cl[1], cl[2])
    recs["upper_arm"] = write_part(base + "/upper_arm", c, PPU)
    c = Canvas(2.0)
    c.shade(taper((0, -FOREARM / 2), (0, FOREARM / 2 - 1), 8 * b, 6.5 * b), cl[0], cl[1], cl[2])
    hc = (GUNM[2], GUNM[0], OUTLINE) if st.gloves else SKIN
    c.shade_circle(0, FOREARM / 2, 3.4, hc[0], hc[1], hc[2], sw=1.5)
    recs["forearm"] = write_part(base + "/forearm", c, PPU)
    return recs


RAG_JOINTS = {
    # joint name: (part a, anchor in a, part b, anchor in b), px in each part's frame (y down)
    "neck": ("torso", (1, -17), "head", (0, 10)),
    "shoulder": ("torso", (0, -11), "upper_arm", (0, -UPPER_ARM / 2)),
    "elbow": ("upper_arm", (0, UPPER_ARM / 2), "forearm", (0, -FOREARM / 2)),
    "hip": ("torso", (0, 16), "thigh", (0, -THIGH / 2)),
    "knee": ("thigh", (0, THIGH / 2), "shin", (0, -SHIN / 2)),
}
RAG_LAYOUT = {  # part centre relative to the ragdoll root (torso centre), px y down, standing straight
    "torso": (0, 0), "head": (1, -27), "upper_arm": (0, -11 + UPPER_ARM / 2),
    "forearm": (0, -11 + UPPER_ARM + FOREARM / 2), "thigh": (0, 16 + THIGH / 2),
    "shin": (0, 16 + THIGH + SHIN / 2),
}
RAGDOLLS = [("ragdoll_body", STYLES[0]), ("ragdoll_bodyc", STYLES[3])]
