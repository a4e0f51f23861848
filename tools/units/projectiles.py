"""Bullets, shells, bombs, rockets and the grenade. Everything points along +x except the bombs,
whose "b" forms are the mirror image for the right side (they are spawned unrotated)."""

from svgkit import OUTLINE, Canvas, mix, write_part
from unitkit import GUNM, KHAKI, OLIVE, dk

FIRE = ("#FFB02E", "#FF6A1A", "#C9301C")
HOT = "#FFF4D6"


def tracer(c, length, width, head=FIRE[0], tail=FIRE[1], core=HOT, alpha=1.0):
    """A glowing streak with its head at the origin side +x; no outline (light, not a solid)."""
    L, w = length, width
    c.poly([(-L / 2, 0), (L / 2 - w, -w / 2), (L / 2, 0), (L / 2 - w, w / 2)], tail, None, 0,
           opacity=0.55 * alpha)
    c.poly([(-L / 4, 0), (L / 2 - w, -w * 0.4), (L / 2, 0), (L / 2 - w, w * 0.4)], head, None, 0,
           opacity=0.9 * alpha)
    c.poly([(L / 8, 0), (L / 2 - w * 0.8, -w * 0.2), (L / 2 - 0.5, 0), (L / 2 - w * 0.8, w * 0.2)], core,
           None, 0, opacity=alpha)


def flame(c, x, r, length):
    """Exhaust flame behind a rocket, pointing to -x from x."""
    c.poly([(x, -r), (x - length, 0), (x, r)], FIRE[1], None, 0, opacity=0.85)
    c.poly([(x, -r * 0.65), (x - length * 0.65, 0), (x, r * 0.65)], FIRE[0], None, 0)
    c.poly([(x, -r * 0.3), (x - length * 0.3, 0), (x, r * 0.3)], HOT, None, 0)


def shell(c, L, d, col, band=True, tracer_glow=False, sw=1.5):
    """Ogive-nosed shell, centred, nose to +x."""
    body = [(-L / 2, -d / 2), (L * 0.15, -d / 2), (L * 0.32, -d * 0.38), (L / 2, 0), (L * 0.32, d * 0.38),
            (L * 0.15, d / 2), (-L / 2, d / 2)]
    if tracer_glow:
        c.poly([(-L / 2 - L * 0.7, 0), (-L / 2, -d * 0.45), (-L / 2, d * 0.45)], FIRE[1], None, 0,
               opacity=0.6)
        c.poly([(-L / 2 - L * 0.35, 0), (-L / 2, -d * 0.3), (-L / 2, d * 0.3)], FIRE[0], None, 0)
    c.shade(body, col[0], col[1], col[2], sw=sw, top=0.4)
    if band:
        c.poly([(-L * 0.3, -d / 2 - 0.5), (-L * 0.22, -d / 2 - 0.5), (-L * 0.22, d / 2 + 0.5),
                (-L * 0.3, d / 2 + 0.5)], "#B87333", OUTLINE, 1)
    c.poly([(-L / 2 - 1, -d * 0.4), (-L / 2, -d * 0.4), (-L / 2, d * 0.4), (-L / 2 - 1, d * 0.4)], OUTLINE,
           None, 0)


def bomb(c, L, d, col, fins=True, nose_band=False):
    """Aerial bomb, centred, nose to +x."""
    body = [(-L * 0.3, -d / 2), (L * 0.18, -d / 2), (L * 0.4, -d * 0.35), (L / 2, 0), (L * 0.4, d * 0.35),
            (L * 0.18, d / 2), (-L * 0.3, d / 2), (-L * 0.42, d * 0.2), (-L * 0.42, -d * 0.2)]
    if fins:
        c.shade([(-L * 0.36, -d * 0.15), (-L / 2, -d * 0.75), (-L / 2 + 3, -d * 0.75), (-L * 0.25, -d * 0.2)],
                GUNM[0], GUNM[1], GUNM[2], sw=1.5)
        c.shade([(-L * 0.36, d * 0.15), (-L / 2, d * 0.75), (-L / 2 + 3, d * 0.75), (-L * 0.25, d * 0.2)],
                GUNM[0], GUNM[1], GUNM[2], sw=1.5)
        c.line([(-L / 2 + 1.5, -d * 0.75), (-L / 2 + 1.5, d * 0.75)], OUTLINE, 1.5)
    c.shade(body, col[0], col[1], col[2], sw=2, top=0.4)
    c.line([(L * 0.25, -d * 0.46), (L * 0.25, d * 0.46)], "#F2B134", 1.6)
    if nose_band:
        c.line([(L * 0.05, -d * 0.5), (L * 0.05, d * 0.5)], "#D9453B", 2)


def rocket(c, L, d, col, warhead=GUNM, big=False):
    """Rocket or missile, centred, nose to +x, flame behind."""
    flame(c, -L / 2, d * 0.42, L * 0.35)
    if big:
        c.shade([(-L * 0.42, -d / 2), (-L / 2, -d * 1.05), (-L * 0.34, -d * 1.05), (-L * 0.24, -d / 2)],
                GUNM[0], GUNM[1], GUNM[2], sw=1.8)
        c.shade([(-L * 0.42, d / 2), (-L / 2, d * 1.05), (-L * 0.34, d * 1.05), (-L * 0.24, d / 2)],
                GUNM[0], GUNM[1], GUNM[2], sw=1.8)
    else:
        c.shade([(-L * 0.44, -d / 2), (-L / 2, -d * 0.95), (-L * 0.38, -d * 0.95), (-L * 0.3, -d / 2)],
                GUNM[0], GUNM[1], GUNM[2], sw=1.5)
        c.shade([(-L * 0.44, d / 2), (-L / 2, d * 0.95), (-L * 0.38, d * 0.95), (-L * 0.3, d / 2)],
                GUNM[0], GUNM[1], GUNM[2], sw=1.5)
    c.shade([(-L / 2, -d / 2), (L * 0.28, -d / 2), (L * 0.28, d / 2), (-L / 2, d / 2)], col[0], col[1],
            col[2], sw=2 if L < 120 else 2.5, top=0.4)
    c.shade([(L * 0.28, -d / 2), (L * 0.36, -d * 0.45), (L / 2, 0), (L * 0.36, d * 0.45), (L * 0.28, d / 2)],
            warhead[0], warhead[1], warhead[2], sw=2 if L < 120 else 2.5, top=0.4)
    c.line([(L * 0.0, -d / 2), (L * 0.0, d / 2)], col[2], 1.5)
    if big:
        c.line([(L * 0.2, -d / 2), (L * 0.2, d / 2)], "#F2B134", 3)
        c.line([(-L * 0.2, -d / 2), (-L * 0.2, d / 2)], col[2], 2)


SHELL_BRASS = ("#C9A24A", "#E3C77A", "#8F7230")
SHELL_GREY = ("#8A8F94", "#B8B8B8", "#6B7178")


def build(root):
    made = {}

    def out(name, c, note, mirror_of=None):
        rec = write_part("%s/%s" % (root, name), c, 100)
        made[name] = {"size": [rec["w"], rec["h"]], "pivot": rec["pivot"], "note": note}

    c = Canvas()
    tracer(c, 22, 4)
    out("bullet_soldier1", c, "rifle tracer")
    c = Canvas()
    tracer(c, 36, 3.5, head="#FFF4D6", tail=FIRE[0])
    out("bullet_soldier_sniper", c, "long white-hot tracer")
    c = Canvas()
    tracer(c, 18, 4)
    out("bullet_soldier_commando", c, "short tracer")
    c = Canvas()
    tracer(c, 28, 5, head=FIRE[1], tail=FIRE[2])
    out("bullet_soldier_machine", c, "heavy machine-gun tracer, red-orange")
    c = Canvas()
    tracer(c, 44, 3, head=FIRE[0], tail=FIRE[1], alpha=0.45)
    out("bullet_bg", c, "faint background tracer, drawn half transparent")
    c = Canvas()
    flame(c, -12, 4, 16)
    c.shade([(-12, -3), (4, -3), (4, 3), (-12, 3)], OLIVE[0], OLIVE[1], OLIVE[2], sw=1.5)
    c.shade([(4, -5.5), (12, -5), (18, 0), (12, 5), (4, 5.5)], GUNM[0], GUNM[1], GUNM[2], sw=1.5)
    c.line([(-12, -6), (-8, -3)], GUNM[2], 1.5)
    c.line([(-12, 6), (-8, 3)], GUNM[2], 1.5)
    out("bullet_antitank", c, "shoulder-fired rocket grenade")
    c = Canvas()
    tracer(c, 40, 6, head=FIRE[0], tail=FIRE[1])
    shell(c, 16, 6, SHELL_BRASS, band=False, sw=1.2)
    out("bullet_panzer1", c, "small tracer shell")
    # grenade: round body with lever and pin
    c = Canvas()
    c.shade([(-5, -3), (-5, 4), (-2, 7), (3, 7), (6, 4), (6, -3), (3, -6), (-2, -6)], OLIVE[0], OLIVE[1],
            OLIVE[2], sw=1.8)
    for y in (-2, 1.5, 4.5):
        c.line([(-5, y), (6, y)], OLIVE[2], 1)
    c.shade([(-2, -6), (3, -6), (3, -9), (-2, -9)], GUNM[0], GUNM[1], None, sw=1.5)
    c.line([(3, -8.5), (7, -7), (7, 2)], GUNM[1], 1.6)
    c.circle(-3.5, -9, 2, None, "#B8B8B8", 1.2)
    out("bullet_grenade", c, "hand grenade")
    # tank shells: one look per tier, the "b" form glows with its tracer (it is the default shell)
    for i in range(5):
        L, d = 24 + i * 5, 7 + i * 1.6
        col = SHELL_BRASS if i < 2 else (SHELL_GREY if i < 4 else (GUNM[1], "#8A8F94", GUNM[0]))
        c = Canvas()
        shell(c, L, d, col)
        out("bullet_tank%d" % (i + 1), c, "tank shell, tier %d" % (i + 1))
        c = Canvas()
        shell(c, L, d, col, tracer_glow=True)
        out("bullet_tank%db" % (i + 1), c, "tank shell with burning tracer, tier %d" % (i + 1))
    for i in range(5):
        L, d = 16 + i * 4, 7 + i * 1.8
        col = (OLIVE[0], OLIVE[1], OLIVE[2]) if i % 2 == 0 else (KHAKI[2], KHAKI[0], dk(KHAKI[2]))
        c = Canvas()
        shell(c, L, d, col)
        c.line([(L * 0.3, -d * 0.4), (L * 0.3, d * 0.4)], "#F2B134", 1.4)
        out("bullet_cannon" + ("" if i == 0 else str(i + 1)), c, "artillery shell, tier %d" % (i + 1))
    # bombs: left form tilted nose-down to the right, "b" form mirrored
    specs = [(22, 8, OLIVE, False, -90), (34, 11, OLIVE, False, -20), (46, 14, OLIVE, False, -20),
             (60, 18, (GUNM[0], GUNM[1], GUNM[2]), True, -20), (84, 26, (mix(OLIVE[2], GUNM[2], 0.5),
                                                                        OLIVE[2], OUTLINE), True, -20)]
    for i, (L, d, col, band, tilt) in enumerate(specs):
        for mirrored in (False, True):
            c = Canvas()
            c.push(0, 0, -tilt if not mirrored else tilt, -1 if mirrored else 1, 1)
            bomb(c, L, d, col, nose_band=band)
            c.pop()
            nm = "bomb_type%d%s" % (i + 1, "b" if mirrored else "")
            out(nm, c, ("drone bomb, nose down" if i == 0 else "aerial bomb, tier %d" % (i + 1)) +
                ("; right-side form (mirrored)" if mirrored else ""))
    # rockets
    rk = [(64, 12, OLIVE, GUNM, False), (76, 14, OLIVE, GUNM, False),
          (96, 18, (KHAKI[0], KHAKI[1], KHAKI[2]), GUNM, False),
          (170, 30, OLIVE, ("#EEF2F5", "#FFFFFF", "#C9D0D6"), True),
          (250, 44, (mix(OLIVE[2], GUNM[2], 0.4), OLIVE[2], OUTLINE), ("#EEF2F5", "#FFFFFF", "#C9D0D6"), True)]
    for i, (L, d, col, wh, big) in enumerate(rk):
        c = Canvas()
        rocket(c, L, d, col, wh, big)
        out("Rocket%d" % (i + 1), c, "rocket" if not big else "heavy missile")
    return made
