"""Small vector kit for the unit art: shapes with exact bounds, top-left facet shading, part files.

Every part is drawn in its own local pixel frame (x right, y down, as in SVG) with the part's joint at
the origin; write_part() crops to the drawn bounds and turns the origin into the normalised pivot of
the .meta.json (origin bottom-left, y up).
"""

import json
import math
import os
import re

OUTLINE = "#1E2328"

PAL = {
    "olive": ("#5E6B3A", "#7C8B4C", "#3F4827"),
    "khaki": ("#A08E5C", "#BFAE78", "#776842"),
    "skin": ("#D9A77C", "#E6C19E", "#B9835A"),
    "gun": ("#4A4F55", "#6B7178", "#2C3035"),
    "wheel": ("#3A3D40", "#8A8F94", "#2C3035"),
    "sand": ("#D9B77A", "#E6CFA0", "#B59A73"),
    "rock": ("#8C7F72", "#A89D92", "#6B6158"),
    "grass": ("#6E8B3D", "#8AA35C", "#4F6A2A"),
    "snow": ("#EEF2F5", "#FFFFFF", "#C9D0D6"),
}


def hex_rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def rgb_hex(c):
    return "#%02X%02X%02X" % tuple(max(0, min(255, int(round(v)))) for v in c)


def mix(a, b, t):
    """Colour between a and b (t = 0 gives a); the palette grows only by such mixes."""
    ca, cb = hex_rgb(a), hex_rgb(b)
    return rgb_hex([ca[i] + (cb[i] - ca[i]) * t for i in range(3)])


def shades(base, light, dark):
    return (base, light, dark)


def fmt(v):
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def clip_halfplane(poly, a, b, c):
    """Keep the part of a polygon where a*x + b*y + c <= 0 (one Sutherland-Hodgman pass)."""
    out = []
    n = len(poly)
    for i in range(n):
        p, q = poly[i], poly[(i + 1) % n]
        fp = a * p[0] + b * p[1] + c
        fq = a * q[0] + b * q[1] + c
        if fp <= 0:
            out.append(p)
        if (fp <= 0) != (fq <= 0):
            t = fp / (fp - fq)
            out.append((p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t))
    return out


def clip_convex(poly, clip):
    """Part of poly inside the convex polygon clip (points in either winding)."""
    cx = sum(p[0] for p in clip) / len(clip)
    cy = sum(p[1] for p in clip) / len(clip)
    out = list(poly)
    for i in range(len(clip)):
        (x0, y0), (x1, y1) = clip[i], clip[(i + 1) % len(clip)]
        a, b = y1 - y0, -(x1 - x0)
        c = -(a * x0 + b * y0)
        if a * cx + b * cy + c > 0:
            a, b, c = -a, -b, -c
        out = clip_halfplane(out, a, b, c)
        if len(out) < 3:
            return []
    return out


def circle_pts(cx, cy, r, n=28, rx=None, ry=None, rot=0.0):
    rx = r if rx is None else rx
    ry = r if ry is None else ry
    cr, sr = math.cos(math.radians(rot)), math.sin(math.radians(rot))
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        x, y = rx * math.cos(a), ry * math.sin(a)
        pts.append((cx + x * cr - y * sr, cy + x * sr + y * cr))
    return pts


def capsule(a, b, w, n=7):
    """Outline of a limb: segment a-b with width w and round ends."""
    ax, ay = a
    bx, by = b
    ang = math.atan2(by - ay, bx - ax)
    r = w / 2
    pts = []
    for i in range(n + 1):
        t = ang + math.pi / 2 + math.pi * i / n
        pts.append((ax + r * math.cos(t), ay + r * math.sin(t)))
    for i in range(n + 1):
        t = ang - math.pi / 2 + math.pi * i / n
        pts.append((bx + r * math.cos(t), by + r * math.sin(t)))
    return pts


def taper(a, b, wa, wb, n=6):
    """Limb that narrows from wa at a to wb at b, round at both ends."""
    ax, ay = a
    bx, by = b
    ang = math.atan2(by - ay, bx - ax)
    pts = []
    for i in range(n + 1):
        t = ang + math.pi / 2 + math.pi * i / n
        pts.append((ax + wa / 2 * math.cos(t), ay + wa / 2 * math.sin(t)))
    for i in range(n + 1):
        t = ang - math.pi / 2 + math.pi * i / n
        pts.append((bx + wb / 2 * math.cos(t), by + wb / 2 * math.sin(t)))
    return pts


class Canvas:
    """Collects SVG elements in a local frame and tracks their bounds (stroke included)."""

    def __init__(self, stroke=2.0):
        self.items = []
        self.sw = stroke
        self.x0 = self.y0 = math.inf
        self.x1 = self.y1 = -math.inf
        self.m = (1, 0, 0, 1, 0, 0)
        self.stack = []

    # transforms are applied to the points here, so bounds stay exact
    def push(self, dx=0.0, dy=0.0, rot=0.0, sx=1.0, sy=1.0):
        self.stack.append(self.m)
        c, s = math.cos(math.radians(rot)), math.sin(math.radians(rot))
        a, b, cc, d, e, f = self.m
        # new = old * T(dx,dy) * R(rot) * S(sx,sy)
        m2 = (c * sx, s * sx, -s * sy, c * sy, dx, dy)
        self.m = (a * m2[0] + cc * m2[1], b * m2[0] + d * m2[1],
                  a * m2[2] + cc * m2[3], b * m2[2] + d * m2[3],
                  a * m2[4] + cc * m2[5] + e, b * m2[4] + d * m2[5] + f)

    def pop(self):
        self.m = self.stack.pop()

    def tp(self, p):
        a, b, c, d, e, f = self.m
        return (a * p[0] + c * p[1] + e, b * p[0] + d * p[1] + f)

    def scale(self):
        a, b, c, d, _, _ = self.m
        return math.sqrt(abs(a * d - b * c))

    def _grow(self, pts, pad):
        for x, y in pts:
            self.x0 = min(self.x0, x - pad)
            self.y0 = min(self.y0, y - pad)
            self.x1 = max(self.x1, x + pad)
            self.y1 = max(self.y1, y + pad)

    def _style(self, fill, stroke, sw, opacity, extra):
        s = 'fill="%s"' % (fill or "none")
        if stroke and sw > 0:
            s += ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (
                stroke, fmt(sw))
        if opacity is not None and opacity < 1:
            s += ' opacity="%s"' % fmt(opacity)
        if extra:
            s += " " + extra
        return s

    def poly(self, pts, fill, stroke=OUTLINE, sw=None, opacity=None, extra=""):
        sw = self.sw if sw is None else sw
        tps = [self.tp(p) for p in pts]
        if len(tps) < 3:
            return
        self._grow(tps, sw / 2 if stroke else 0)
        self.items.append('<polygon points="%s" %s/>' % (
            " ".join("%s,%s" % (fmt(x), fmt(y)) for x, y in tps),
            self._style(fill, stroke, sw, opacity, extra)))

    def line(self, pts, stroke, sw, opacity=None):
        tps = [self.tp(p) for p in pts]
        self._grow(tps, sw / 2)
        self.items.append('<polyline points="%s" %s/>' % (
            " ".join("%s,%s" % (fmt(x), fmt(y)) for x, y in tps),
            self._style(None, stroke, sw, opacity, "")))

    def circle(self, cx, cy, r, fill, stroke=OUTLINE, sw=None, opacity=None):
        sw = self.sw if sw is None else sw
        x, y = self.tp((cx, cy))
        rr = r * self.scale()
        pad = rr + (sw / 2 if stroke else 0)
        self._grow([(x, y)], pad)
        self.items.append('<circle cx="%s" cy="%s" r="%s" %s/>' % (
            fmt(x), fmt(y), fmt(rr), self._style(fill, stroke, sw, opacity, "")))

    def shade(self, pts, base, light, dark, stroke=OUTLINE, sw=None, top=0.32, bottom=0.30,
              tilt=0.18, opacity=None):
        """Flat body with a lighter top facet and a darker lower facet, light from the top-left."""
        sw = self.sw if sw is None else sw
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
        h = max(y1 - y0, 1e-6)
        self.poly(pts, base, None, 0, opacity)
        if light and top > 0:
            # keep y < y0 + top*h - tilt*(x - x0): a band that is deeper at the left
            lp = clip_halfplane(pts, tilt, 1, -(y0 + top * h + tilt * x0))
            if len(lp) >= 3:
                self.poly(lp, light, None, 0, opacity)
        if dark and bottom > 0:
            dp = clip_halfplane(pts, 0.08, -1, (y1 - bottom * h) - 0.08 * x1)
            if len(dp) >= 3:
                self.poly(dp, dark, None, 0, opacity)
        if stroke:
            self.poly(pts, None, stroke, sw, opacity)

    def shade_circle(self, cx, cy, r, base, light, dark, stroke=OUTLINE, sw=None):
        self.shade(circle_pts(cx, cy, r), base, light, dark, None, top=0.35, bottom=0.3)
        self.circle(cx, cy, r, None, stroke, sw)

    def raw(self, svg, bounds_pts):
        self._grow([self.tp(p) for p in bounds_pts], 0)
        self.items.append(svg)

    def bounds(self):
        return self.x0, self.y0, self.x1, self.y1


def svg_doc(items, w, h, dx=0.0, dy=0.0):
    body = "\n".join("  " + i for i in items)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            ' <g transform="translate(%s,%s)">\n%s\n </g>\n</svg>\n' % (w, h, w, h, fmt(dx), fmt(dy), body))


WRITTEN = []


def write_part(path, canvas, ppu=100, pad=1.0, extra_meta=None):
    """Writes path.svg and path.meta.json; returns a record of the part (size, pivot, origin)."""
    x0, y0, x1, y1 = canvas.bounds()
    x0 = math.floor(x0 - pad)
    y0 = math.floor(y0 - pad)
    x1 = math.ceil(x1 + pad)
    y1 = math.ceil(y1 + pad)
    w, h = int(x1 - x0), int(y1 - y0)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + ".svg", "w") as f:
        f.write(svg_doc(canvas.items, w, h, -x0, -y0))
    pivot = [round(-x0 / w, 4), round(y1 / h, 4)]
    meta = {"pixelsPerUnit": ppu, "pivot": pivot}
    if extra_meta:
        meta.update(extra_meta)
    with open(path + ".meta.json", "w") as f:
        json.dump(meta, f)
        f.write("\n")
    rec = {"path": path, "w": w, "h": h, "ppu": ppu, "pivot": pivot, "x0": x0, "y0": y0}
    WRITTEN.append(rec)
    return rec


def read_part(path):
    """Body, size and pivot (px from the top-left) of a written part, for composed previews."""
    with open(path + ".svg") as f:
        s = f.read()
    with open(path + ".meta.json") as f:
        meta = json.load(f)
    w = int(re.search(r'width="(\d+)"', s).group(1))
    h = int(re.search(r'height="(\d+)"', s).group(1))
    inner = s[s.index(">", s.index("<svg")) + 1:s.rindex("</svg>")]
    px = meta["pivot"][0] * w
    py = (1 - meta["pivot"][1]) * h
    return inner, w, h, px, py, meta["pixelsPerUnit"]


CHAR_DARK = "#17191B"
CHAR_GREY = "#5A5A5A"


def char_colour(h):
    r, g, b = hex_rgb(h)
    lum = (0.3 * r + 0.59 * g + 0.11 * b) / 255.0
    c = mix(CHAR_DARK, CHAR_GREY, min(1.0, lum * 0.95))
    return mix(c, "#3B2A20", 0.18)  # a little brown of scorched paint


def charred(svg_text, seed, zones, n_soot=5):
    """Burnt recolour of a body: every colour to a charred grey, then soot and embers.

    zones are document-pixel rectangles known to lie inside the body, so the marks never spill
    onto transparent pixels (the rasteriser has no clip paths to contain them).
    """
    out = re.sub(r"#[0-9A-Fa-f]{6}", lambda m: OUTLINE if m.group(0).upper() == OUTLINE else
                 char_colour(m.group(0)), svg_text)
    rnd = Lcg(seed)
    marks = []
    for i in range(n_soot):
        x0, y0, x1, y1 = zones[i % len(zones)]
        r = min(x1 - x0, y1 - y0) / 2
        rx, ry = rnd.uniform(0.5, 1.0) * r, rnd.uniform(0.4, 0.8) * r
        cx, cy = rnd.uniform(x0 + rx, max(x0 + rx, x1 - rx)), rnd.uniform(y0 + ry, max(y0 + ry, y1 - ry))
        marks.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#0E1012" opacity="0.5"/>' % (
            fmt(cx), fmt(cy), fmt(rx), fmt(ry)))
    for i in range(3):
        x0, y0, x1, y1 = zones[(i * 2 + 1) % len(zones)]
        cx, cy = rnd.uniform(x0 + 3, max(x0 + 3, x1 - 3)), rnd.uniform(y0 + 3, max(y0 + 3, y1 - 3))
        r = rnd.uniform(1.6, 2.8)
        marks.append('<circle cx="%s" cy="%s" r="%s" fill="#FF6A1A" opacity="0.85"/>' % (
            fmt(cx), fmt(cy), fmt(r)))
        marks.append('<circle cx="%s" cy="%s" r="%s" fill="#FFB02E"/>' % (fmt(cx), fmt(cy), fmt(r * 0.45)))
    i = out.rindex("</svg>")
    return out[:i] + " " + "\n ".join(marks) + "\n" + out[i:]


def write_charred(src_path, dst_path, seed, zones_local, rec):
    """Burnt copy of a written part with the same size and pivot; zones in the part's local frame."""
    with open(src_path + ".svg") as f:
        s = f.read()
    zones = [(a - rec["x0"], b - rec["y0"], c - rec["x0"], d - rec["y0"]) for a, b, c, d in zones_local]
    with open(dst_path + ".svg", "w") as f:
        f.write(charred(s, seed, zones))
    with open(src_path + ".meta.json") as f:
        meta = f.read()
    with open(dst_path + ".meta.json", "w") as f:
        f.write(meta)


class Lcg:
    """Deterministic random numbers, so the generated art never changes between runs."""

    def __init__(self, seed):
        self.s = (seed * 2654435761 + 12345) & 0xFFFFFFFF

    def next(self):
        self.s = (self.s * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.s / 4294967296.0

    def uniform(self, a, b):
        return a + (b - a) * self.next()
