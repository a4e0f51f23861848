"""Shared pieces of the machine art: a unit record (parts, points, colliders) and common drawings."""

import math

from svgkit import OUTLINE, PAL, Canvas, mix, write_part, write_charred

OLIVE = PAL["olive"]
KHAKI = PAL["khaki"]
GUNM = PAL["gun"]
WHEEL = PAL["wheel"]
SAND = PAL["sand"]
SKIN = PAL["skin"]
GLASS = (mix("#8EC5E8", OUTLINE, 0.25), "#DCEFF8", mix("#8EC5E8", OUTLINE, 0.5))
SW = 3.0  # vehicle outline


def dk(c, t=0.35):
    return mix(c, OUTLINE, t)


def tone(cl, other, t):
    return tuple(mix(a, b, t) for a, b in zip(cl, other))


class Unit:
    """One unit's parts as written, with their places in the prefab (world units, y up)."""

    def __init__(self, kind, name, folder, role):
        self.kind, self.name, self.folder, self.role = kind, name, folder, role
        self.parts = []     # dicts: name, file, size, pivot, ppu, parent, local, root, order, note
        self.points = []    # dicts: name, parent, local, root, note
        self.colliders = []  # dicts: what, centre, size (root frame)
        self.notes = []
        self._root_px = {}

    def part(self, pname, canvas, at_px, order, parent=None, file=None, note="", ppu=100,
             burnt_zones=None, seed=0):
        file = file or pname
        rec = write_part("%s/%s" % (self.folder, file), canvas, ppu)
        base = self._root_px[parent] if parent else (0.0, 0.0)
        root_px = (at_px[0], at_px[1])
        local_px = (at_px[0] - base[0], at_px[1] - base[1])
        self._root_px[pname] = root_px
        entry = {"name": pname, "file": file, "size": [rec["w"], rec["h"]], "pivot": rec["pivot"],
                 "ppu": ppu, "parent": parent or "", "local": wu(local_px), "root": wu(root_px),
                 "order": order, "note": note}
        self.parts.append(entry)
        if burnt_zones:
            write_charred("%s/%s" % (self.folder, file), "%s/%s_burnt" % (self.folder, file), seed,
                          burnt_zones, rec)
            entry["burnt"] = file + "_burnt"
        return rec

    def instance(self, pname, file, at_px, order, parent=None, note=""):
        """Another copy of an already written sprite (road wheels share one file)."""
        src = next(p for p in self.parts if p["file"] == file)
        base = self._root_px[parent] if parent else (0.0, 0.0)
        self._root_px[pname] = at_px
        self.parts.append(dict(src, name=pname, parent=parent or "",
                               local=wu((at_px[0] - base[0], at_px[1] - base[1])), root=wu(at_px),
                               order=order, note=note, burnt=src.get("burnt")))

    def point(self, pname, at_px, parent, note=""):
        base = self._root_px[parent] if parent else (0.0, 0.0)
        self._root_px[pname] = at_px
        self.points.append({"name": pname, "parent": parent or "",
                            "local": wu((at_px[0] - base[0], at_px[1] - base[1])), "root": wu(at_px),
                            "note": note})

    def box(self, what, x0, y0, x1, y1):
        """Collider from two corners in the root pixel frame (y down)."""
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        self.colliders.append({"what": what, "centre": wu((cx, cy)),
                               "size": [round(abs(x1 - x0) / 100, 3), round(abs(y1 - y0) / 100, 3)]})

    def circle(self, what, cx, cy, r):
        self.colliders.append({"what": what, "centre": wu((cx, cy)), "radius": round(r / 100, 3)})

    def record(self):
        return {"kind": self.kind, "role": self.role, "parts": self.parts, "points": self.points,
                "colliders": self.colliders, "notes": self.notes}


def wu(p):
    return [round(p[0] / 100.0, 3), round(-p[1] / 100.0, 3) + 0.0]


# ---- wheels -----------------------------------------------------------------------------------

def draw_wheel(c, r, hub=WHEEL[1], spokes=5, tread=True):
    c.shade_circle(0, 0, r, WHEEL[0], mix(WHEEL[0], WHEEL[1], 0.35), WHEEL[2], sw=SW)
    if tread:
        n = max(10, int(r * 0.9))
        for i in range(n):
            a = 2 * math.pi * i / n
            c.line([(math.cos(a) * (r - 1.5), math.sin(a) * (r - 1.5)),
                    (math.cos(a) * (r - 4.5), math.sin(a) * (r - 4.5))], OUTLINE, 1.5)
    c.shade_circle(0, 0, r * 0.58, hub, mix(hub, "#FFFFFF", 0.35), dk(hub, 0.3), sw=2)
    c.circle(0, 0, r * 0.22, dk(hub, 0.45), OUTLINE, 1.5)
    for i in range(spokes):
        a = 2 * math.pi * i / spokes - math.pi / 2
        c.circle(math.cos(a) * r * 0.4, math.sin(a) * r * 0.4, max(1.0, r * 0.06), OUTLINE, None, 0)


def draw_roadwheel(c, r, disc=OLIVE):
    c.circle(0, 0, r, WHEEL[0], OUTLINE, SW)
    c.shade_circle(0, 0, r * 0.78, disc[0], disc[1], disc[2], sw=2)
    c.circle(0, 0, r * 0.48, dk(disc[0], 0.2), OUTLINE, 1.5)
    c.circle(0, 0, r * 0.2, WHEEL[1], OUTLINE, 1.5)
    for i in range(6):
        a = 2 * math.pi * i / 6
        c.circle(math.cos(a) * r * 0.34, math.sin(a) * r * 0.34, max(0.8, r * 0.05), OUTLINE, None, 0)


def draw_track(c, x0, x1, ytop, ybot, front_rise=10, rear_rise=8, r_end=None):
    """Track belt seen from the side, drawn behind the road wheels (its inside is hidden by them)."""
    h = ybot - ytop
    r = r_end or h * 0.5
    pts = []
    # front end rounded over the drive sprocket, raised above the ground run
    for i in range(9):
        a = -math.pi / 2 + math.pi * i / 8
        pts.append((x1 - r + r * math.cos(a), ytop + r + r * math.sin(a) * 1.0))
    pts += [(x1 - r - front_rise * 1.6, ybot), (x0 + r + rear_rise * 1.6, ybot)]
    for i in range(9):
        a = math.pi / 2 + math.pi * i / 8
        pts.append((x0 + r + r * math.cos(a), ytop + r + r * math.sin(a)))
    c.poly(pts, WHEEL[0], OUTLINE, SW)
    # tread blocks along the ground run and the top run
    n = int((x1 - x0) / 9)
    for i in range(n):
        x = x0 + r * 0.8 + i * (x1 - x0 - 1.6 * r) / max(n - 1, 1)
        c.line([(x, ybot - 1.5), (x, ybot - 4.5)], WHEEL[1], 1.4)
        c.line([(x, ytop + 1.5), (x, ytop + 4.0)], dk(WHEEL[1], 0.4), 1.2)
    return pts


def draw_sprocket(c, r):
    c.circle(0, 0, r, GUNM[2], OUTLINE, 2)
    for i in range(8):
        a = 2 * math.pi * i / 8
        c.circle(math.cos(a) * r, math.sin(a) * r, r * 0.22, GUNM[2], OUTLINE, 1.2)
    c.circle(0, 0, r * 0.45, GUNM[1], OUTLINE, 1.5)


# ---- small pieces -----------------------------------------------------------------------------

def window(c, pts, sw=2):
    c.shade(pts, GLASS[0], GLASS[1], GLASS[2], sw=sw, top=0.45, bottom=0.25)


def hatch_crew(c, helmet=OLIVE, cloth=OLIVE, headset=True):
    """A crewman standing in a hatch; the origin is the hatch rim, the figure rises above it."""
    b = 1.15
    c.shade([(-9 * b, 2), (-10 * b, -12), (-6 * b, -18), (6 * b, -18), (10 * b, -12), (9 * b, 2)],
            cloth[0], cloth[1], cloth[2], sw=2)
    s = SKIN
    c.shade([(-3, -17), (4, -17), (4, -21), (-3, -21)], s[2], s[0], None, sw=1.5)
    c.shade([(-7, -21), (-8, -29), (-3, -35), (5, -35), (9, -30), (10, -27), (12, -24.5),
             (10, -22.5), (8, -19.5), (-2, -19)], s[0], s[1], s[2], sw=2)
    c.circle(6.5, -28, 1.3, OUTLINE, None, 0)
    c.shade([(-9, -27), (-9, -33), (-5, -38.5), (3, -40), (9, -37), (11, -31), (12.5, -30.5),
             (12, -29), (-2, -28)], helmet[0], helmet[1], helmet[2], sw=2)
    if headset:
        c.circle(-2, -26, 3, GUNM[2], OUTLINE, 1.2)
    # hatch lid standing open behind him
    c.shade([(-14, 2), (-17, -16), (-13, -17), (-10, 2)], dk(cloth[0], 0.2), cloth[1], cloth[2], sw=2)


def mg(c, length=34, col=GUNM):
    """Roof machine gun on a pintle; origin at the pintle pivot, barrel to +x."""
    c.shade([(-2, -2), (4, -2), (3, 8), (-1, 8)], col[2], col[0], None, sw=2)
    c.shade([(-14, -6), (-4, -7), (-4, 1), (-14, 2)], col[2], col[0], OUTLINE, sw=2)
    c.shade([(-5, -8), (12, -8), (12, 1), (-5, 1)], col[0], col[1], col[2], sw=2)
    c.shade([(2, 1), (10, 1), (10, 8), (2, 8)], OLIVE[0], OLIVE[1], OLIVE[2], sw=1.8)
    c.shade([(12, -5.5), (length, -5), (length, -2), (12, -1.5)], col[0], col[1], col[2], sw=2)
    c.poly([(length, -6.5), (length + 4, -6.5), (length + 4, -0.5), (length, -0.5)], col[2], sw=1.5)
    return (length + 4, -3.5)
