"""Tiny SVG writer and the palette shared by the icon and interface sprite scripts.

Only what our rasteriser draws is produced: shapes, groups with transforms, strokes,
opacity and linear gradients in user-space units.
"""

INK = "#1E2328"

PAL = {
    "olive": "#5E6B3A", "olive_light": "#7C8B4C", "olive_dark": "#3F4827",
    "khaki": "#A08E5C", "khaki_light": "#BFAE78", "khaki_dark": "#776842",
    "skin": "#D9A77C", "skin_shade": "#B9835A",
    "gun": "#4A4F55", "gun_light": "#6B7178", "gun_dark": "#2C3035",
    "wheel": "#3A3D40", "hub": "#8A8F94",
    "snow": "#EEF2F5", "sky": "#8EC5E8", "sky_light": "#DCEFF8", "grass": "#6E8B3D",
    "fire_gold": "#FFB02E", "fire_orange": "#FF6A1A", "fire_red": "#C9301C",
    "player": "#2F7FD8", "enemy": "#D8412F", "neutral": "#B8B8B8",
    "panel": "#1F2A33", "panel_light": "#2E3D49", "frame": "#0F1519",
    "gold": "#F2B134", "go": "#4CAF50", "stop": "#D9453B", "text": "#F4F1E8", "muted": "#9AA5AE",
}


def fmt(v):
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def _rgb(h):
    h = h.lstrip("#")
    return [int(h[i:i + 2], 16) for i in (0, 2, 4)]


def mix(a, b, t):
    """The colour a fraction t of the way from a to b: the palette grows only by mixing."""
    ca, cb = _rgb(a), _rgb(b)
    return "#%02X%02X%02X" % tuple(round(ca[i] + (cb[i] - ca[i]) * t) for i in range(3))


class Svg:
    """Collects elements; group() returns a child writer whose elements end up inside a <g>."""

    def __init__(self, width, height, transform=None):
        self.width, self.height = width, height
        self.defs = []
        self.items = []
        self.transform = transform
        self.parent = None

    def add(self, element):
        self.items.append(element)

    def linear(self, gid, x1, y1, x2, y2, stops):
        root = self
        while root.parent is not None:
            root = root.parent
        body = "".join(f'<stop offset="{fmt(o)}" stop-color="{c}"/>' for o, c in stops)
        root.defs.append(f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="{fmt(x1)}" y1="{fmt(y1)}" '
                         f'x2="{fmt(x2)}" y2="{fmt(y2)}">{body}</linearGradient>')

    def group(self, transform=None, extra=""):
        g = Svg(self.width, self.height, transform)
        g.parent = self
        g.extra = extra
        return g

    def end(self, g):
        t = f' transform="{g.transform}"' if g.transform else ""
        self.add(f"<g{t}{getattr(g, 'extra', '')}>" + "".join(g.items) + "</g>")

    def text(self):
        defs = "<defs>" + "".join(self.defs) + "</defs>" if self.defs else ""
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.width}" height="{self.height}" '
                f'viewBox="0 0 {self.width} {self.height}">' + defs + "".join(self.items) + "</svg>\n")


def pips(svg, right, bottom, n, r=7, gap=19):
    """n gold dots ending at (right, bottom): the type number on a card."""
    for i in range(n):
        cx = right - r - (n - 1 - i) * gap
        svg.add(f'<circle cx="{fmt(cx)}" cy="{fmt(bottom - r)}" r="{fmt(r)}" fill="{PAL["gold"]}" '
                f'stroke="{INK}" stroke-width="3"/>')
