"""Small helpers shared by the battlefield art generators.

Everything here is deterministic: shapes come from random.Random seeded by
the caller, numbers are rounded before they are written, so running a
generator twice gives byte-identical files.
"""

import json
import math
import os
import random

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

OUTLINE = "#1E2328"


def f(v):
    """Short number text: at most two decimals, no trailing zeros."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def hex2rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def rgb2hex(c):
    return "#" + "".join(f"{max(0, min(255, round(v))):02X}" for v in c)


def mix(a, b, t):
    """Blend two palette colours; t = 0 gives a, t = 1 gives b."""
    ca, cb = hex2rgb(a), hex2rgb(b)
    return rgb2hex(tuple(x + (y - x) * t for x, y in zip(ca, cb)))


def grey(v):
    """Neutral grey from a 0..1 lightness, for art that the game tints."""
    return rgb2hex((255 * v,) * 3)


class Svg:
    def __init__(self, w, h):
        self.w, self.h = int(round(w)), int(round(h))
        self.defs = []
        self.body = []
        self._gid = 0

    def add(self, s):
        self.body.append(s)

    def gradient(self, stops, x1=0, y1=0, x2=0, y2=1, user=None):
        """Linear gradient in percentages (or user space when user=(x1,y1,x2,y2)).

        stops: list of (offset 0..1, colour, opacity)."""
        self._gid += 1
        gid = f"g{self._gid}"
        st = "".join(
            f'<stop offset="{f(o * 100)}%" stop-color="{c}"'
            + (f' stop-opacity="{f(a)}"' if a < 1 else "") + "/>" for o, c, a in stops)
        if user:
            ux1, uy1, ux2, uy2 = user
            self.defs.append(
                f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="{f(ux1)}" '
                f'y1="{f(uy1)}" x2="{f(ux2)}" y2="{f(uy2)}">{st}</linearGradient>')
        else:
            self.defs.append(
                f'<linearGradient id="{gid}" x1="{f(x1 * 100)}%" y1="{f(y1 * 100)}%" '
                f'x2="{f(x2 * 100)}%" y2="{f(y2 * 100)}%">{st}</linearGradient>')
        return f"url(#{gid})"

    def radial(self, stops, cx, cy, r):
        """Radial gradient in user space (the rasteriser draws those reliably)."""
        self._gid += 1
        gid = f"g{self._gid}"
        st = "".join(
            f'<stop offset="{f(o * 100)}%" stop-color="{c}"'
            + (f' stop-opacity="{f(a)}"' if a < 1 else "") + "/>" for o, c, a in stops)
        self.defs.append(
            f'<radialGradient id="{gid}" gradientUnits="userSpaceOnUse" cx="{f(cx)}" '
            f'cy="{f(cy)}" r="{f(r)}">{st}</radialGradient>')
        return f"url(#{gid})"

    def text(self):
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}">')
        defs = f"<defs>{''.join(self.defs)}</defs>" if self.defs else ""
        return head + defs + "\n".join(self.body) + "</svg>\n"

    def save(self, relpath, ppu=100, pivot=(0.5, 0.5)):
        """Write assets/<relpath>.svg and its meta file."""
        path = os.path.join(ASSETS, relpath + ".svg")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as fh:
            fh.write(self.text())
        meta = {"pixelsPerUnit": ppu, "pivot": [round(pivot[0], 4), round(pivot[1], 4)]}
        with open(os.path.join(ASSETS, relpath + ".meta.json"), "w") as fh:
            fh.write(json.dumps(meta) + "\n")
        return path


def style(fill=None, stroke=None, sw=None, op=None, extra=""):
    s = []
    s.append(f'fill="{fill}"' if fill else 'fill="none"')
    if stroke:
        s.append(f'stroke="{stroke}" stroke-width="{f(sw or 2)}" stroke-linejoin="round" '
                 f'stroke-linecap="round"')
    if op is not None and op < 1:
        s.append(f'opacity="{f(op)}"')
    if extra:
        s.append(extra)
    return " ".join(s)


def poly(pts, **kw):
    d = " ".join(f"{f(x)},{f(y)}" for x, y in pts)
    return f'<polygon points="{d}" {style(**kw)}/>'


def polyline(pts, **kw):
    d = " ".join(f"{f(x)},{f(y)}" for x, y in pts)
    return f'<polyline points="{d}" {style(**kw)}/>'


def rect(x, y, w, h, rx=0, **kw):
    r = f' rx="{f(rx)}"' if rx else ""
    return f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}"{r} {style(**kw)}/>'


def circle(cx, cy, r, **kw):
    return f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" {style(**kw)}/>'


def ellipse(cx, cy, rx, ry, **kw):
    return f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" {style(**kw)}/>'


def line(x1, y1, x2, y2, stroke=OUTLINE, sw=2, op=None):
    o = f' opacity="{f(op)}"' if op is not None and op < 1 else ""
    return (f'<line x1="{f(x1)}" y1="{f(y1)}" x2="{f(x2)}" y2="{f(y2)}" stroke="{stroke}" '
            f'stroke-width="{f(sw)}" stroke-linecap="round"{o}/>')


def path(d, **kw):
    return f'<path d="{d}" {style(**kw)}/>'


def smooth_closed(pts):
    """Closed path through the midpoints of pts, with pts as quadratic controls."""
    n = len(pts)
    mids = [((pts[i][0] + pts[(i + 1) % n][0]) / 2, (pts[i][1] + pts[(i + 1) % n][1]) / 2)
            for i in range(n)]
    d = f"M{f(mids[-1][0])},{f(mids[-1][1])}"
    for i in range(n):
        d += f" Q{f(pts[i][0])},{f(pts[i][1])} {f(mids[i][0])},{f(mids[i][1])}"
    return d + "Z"


def smooth_open(pts):
    """Open path through the first and last point, smoothed in between."""
    d = f"M{f(pts[0][0])},{f(pts[0][1])}"
    for i in range(1, len(pts) - 1):
        mx, my = (pts[i][0] + pts[i + 1][0]) / 2, (pts[i][1] + pts[i + 1][1]) / 2
        if i == len(pts) - 2:
            mx, my = pts[-1]
        d += f" Q{f(pts[i][0])},{f(pts[i][1])} {f(mx)},{f(my)}"
    if len(pts) == 2:
        d += f" L{f(pts[1][0])},{f(pts[1][1])}"
    return d


def blob(rng, cx, cy, rx, ry, n=9, jitter=0.25):
    """Irregular rounded blob around (cx, cy)."""
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n + rng.uniform(-0.2, 0.2)
        k = 1 + rng.uniform(-jitter, jitter)
        pts.append((cx + math.cos(a) * rx * k, cy + math.sin(a) * ry * k))
    return smooth_closed(pts)


def jagged(rng, cx, cy, r, n=7, jitter=0.35, squash=1.0):
    """Angular polygon points around (cx, cy): rocks, chunks."""
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n + rng.uniform(-0.25, 0.25)
        k = 1 + rng.uniform(-jitter, jitter)
        pts.append((cx + math.cos(a) * r * k, cy + math.sin(a) * r * k * squash))
    return pts


def periodic_profile(rng, width, n, amp, base):
    """Surface heights that repeat every `width` (for tileable strips).

    Returns a function x -> y built from a few sines with whole periods."""
    terms = []
    for k in range(1, n + 1):
        terms.append((rng.uniform(0.3, 1.0) * amp / k ** 0.7, k * rng.choice([1, 2, 3]),
                      rng.uniform(0, 2 * math.pi)))

    def y(x):
        return base + sum(a * math.sin(2 * math.pi * p * x / width + ph) for a, p, ph in terms)

    return y


def new_rng(name):
    """Seeded generator per asset name so one asset's edit leaves others unchanged."""
    seed = 0
    for ch in name:
        seed = (seed * 131 + ord(ch)) % (2 ** 31)
    return random.Random(seed)
