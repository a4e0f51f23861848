#!/usr/bin/env python3
"""Builds assets/Prefabs/flags_style1_small/<Country>.svg from Debian's iso-flags-svg.

Our rasteriser draws neither <use> nor clipPath, so every flag is flattened here:
<use> is inlined with its transform, clip paths that only cut a wider drawing down
to the 4:3 flag are dropped, and the one flag whose emblem is built by clipping
(Georgia's small crosses) gets the clipped shape computed as a plain path.
Countries that have no ISO flag are drawn by this script.

Usage: make_flags.py [--source DIR] [--out DIR]
Standard library only; the output is the same on every run.
"""

import argparse
import copy
import json
import math
import os
import re
import sys
import xml.etree.ElementTree as ET

SVG_NS = "http://www.w3.org/2000/svg"
XLINK_NS = "http://www.w3.org/1999/xlink"
ET.register_namespace("", SVG_NS)
ET.register_namespace("xlink", XLINK_NS)

W, H = 640, 480
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
DEFAULT_SOURCE = "/usr/share/iso-flags-svg/country-4x3"
DEFAULT_OUT = os.path.join(ROOT, "assets", "Prefabs", "flags_style1_small")
# The country list is the game's own (GameSettings reads the same file when it is built).
COUNTRIES = os.path.join(ROOT, "src", "settings", "table", "countries.tsv")

# Flags are shown about 0.8 units wide in the world.
FLAG_META = {"pixelsPerUnit": 800, "pivot": [0.5, 0.5]}

# Elements that carry no drawing (or that our rasteriser cannot draw and that
# are too small to matter at flag size, such as mottoes in <text>).
DROP_TAGS = {"metadata", "title", "desc", "namedview", "text", "image", "marker", "script", "style", "comment"}
KEEP_IN_DEFS = {"linearGradient", "radialGradient", "stop"}


def local(tag):
    return tag.rsplit("}", 1)[-1] if isinstance(tag, str) else ""


# --- 2D affine transforms as (a, b, c, d, e, f), SVG's matrix order -------------------------

IDENTITY = (1.0, 0.0, 0.0, 1.0, 0.0, 0.0)


def mul(m, n):
    a, b, c, d, e, f = m
    A, B, C, D, E, F = n
    return (a * A + c * B, b * A + d * B, a * C + c * D, b * C + d * D, a * E + c * F + e, b * E + d * F + f)


def apply(m, x, y):
    a, b, c, d, e, f = m
    return a * x + c * y + e, b * x + d * y + f


def parse_transform(text):
    m = IDENTITY
    for name, args in re.findall(r"(\w+)\s*\(([^)]*)\)", text or ""):
        v = [float(s) for s in re.findall(r"[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?", args)]
        if name == "matrix":
            t = tuple(v)
        elif name == "translate":
            t = (1, 0, 0, 1, v[0], v[1] if len(v) > 1 else 0)
        elif name == "scale":
            t = (v[0], 0, 0, v[1] if len(v) > 1 else v[0], 0, 0)
        elif name == "rotate":
            r = math.radians(v[0])
            t = (math.cos(r), math.sin(r), -math.sin(r), math.cos(r), 0, 0)
            if len(v) == 3:
                t = mul(mul((1, 0, 0, 1, v[1], v[2]), t), (1, 0, 0, 1, -v[1], -v[2]))
        elif name == "skewX":
            t = (1, 0, math.tan(math.radians(v[0])), 1, 0, 0)
        elif name == "skewY":
            t = (1, math.tan(math.radians(v[0])), 0, 1, 0, 0)
        else:
            raise ValueError("unknown transform " + name)
        m = mul(m, t)
    return m


def fmt(v):
    s = f"{v:.6g}"
    return "0" if s == "-0" else s


def matrix_text(m):
    return "matrix(" + " ".join(fmt(v) for v in m) + ")"


def length(text):
    return float(re.match(r"[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?", text.strip()).group(0))


# --- flattening ---------------------------------------------------------------------------

def href_of(el):
    ref = el.get("{%s}href" % XLINK_NS) or el.get("href") or ""
    return ref[1:] if ref.startswith("#") else None


def inline_uses(el, ids, depth=0):
    """Replaces every <use> below el by a group holding a copy of what it names."""
    for i, child in enumerate(list(el)):
        if local(child.tag) == "use":
            target = ids.get(href_of(child))
            group = ET.Element("{%s}g" % SVG_NS)
            for k, v in child.attrib.items():
                if k in ("x", "y", "width", "height", "id", "transform") or k.endswith("}href"):
                    continue
                group.set(k, v)
            m = parse_transform(child.get("transform"))
            m = mul(m, (1, 0, 0, 1, float(child.get("x", 0)), float(child.get("y", 0))))
            if m != IDENTITY:
                group.set("transform", matrix_text(m))
            if target is not None and depth < 16:
                inner = copy.deepcopy(target)
                if local(inner.tag) == "symbol":
                    inner.tag = "{%s}g" % SVG_NS
                inner.attrib.pop("id", None)
                group.append(inner)
                inline_uses(group, ids, depth + 1)
            el[i] = group
        else:
            inline_uses(child, ids, depth)


def clip_rect_of(clip):
    """The clip path's rectangle in its own user space, or None when it is not one rectangle."""
    shapes = [c for c in clip if local(c.tag) not in ("title", "desc")]
    if len(shapes) != 1 or local(shapes[0].tag) != "rect":
        return None
    r = shapes[0]
    x, y = length(r.get("x", "0")), length(r.get("y", "0"))
    w, h = length(r.get("width")), length(r.get("height"))
    m = parse_transform(r.get("transform"))
    return [apply(m, px, py) for px, py in ((x, y), (x + w, y), (x + w, y + h), (x, y + h))]


def covers_flag(points, tol=1.0):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    axis_aligned = all(abs(points[i][0] - points[(i + 1) % 4][0]) < 1e-3 or
                       abs(points[i][1] - points[(i + 1) % 4][1]) < 1e-3 for i in range(4))
    return axis_aligned and min(xs) <= tol and min(ys) <= tol and max(xs) >= W - tol and max(ys) >= H - tol


def resolve_clips(el, ctm, clips, problems):
    for child in el:
        m = mul(ctm, parse_transform(child.get("transform")))
        ref = child.get("clip-path")
        if ref:
            cid = re.match(r"url\(#([^)]+)\)", ref).group(1)
            clip = clips.get(cid)
            rect = clip_rect_of(clip) if clip is not None else None
            if rect is None or not covers_flag([apply(m, *p) for p in rect]):
                problems.append(cid)
            del child.attrib["clip-path"]
        resolve_clips(child, m, clips, problems)


# --- the one clip that shapes an emblem: Georgia's small crosses -------------------------

def georgia_small_cross():
    """The bolnur-katskhuri cross as one path. Each arm is the source's arm shape
    (ends hollowed by arcs: |y| <= 74 - sqrt(55^2 - x^2)) cut by its clip, whose sides
    curve in to a waist (|x| <= 109 - sqrt(104^2 - y^2)); the second arm is the first
    turned by 90 degrees."""
    # Arm outline, traced on the right half from the waist up to the end, mirrored.
    def half_width(y):
        return 109.0 - math.sqrt(max(0.0, 104.0 ** 2 - y * y))

    def end_y(x):  # the concave end: an arc of radius 55 centred on (0, 74)
        return 74.0 - math.sqrt(max(0.0, 55.0 ** 2 - x * x))

    # Where the flaring side meets the end arc.
    lo, hi = 0.0, 74.0
    for _ in range(60):
        mid = (lo + hi) / 2
        if mid < end_y(half_width(mid)):
            lo = mid
        else:
            hi = mid
    y_corner = lo
    x_corner = half_width(y_corner)
    right = [(half_width(y), y) for y in [y_corner * i / 12 for i in range(13)]]
    end = [(x, end_y(x)) for x in [x_corner * (1 - i / 10) for i in range(11)]]
    quarter = right + end  # from the waist (x>0,y=0) round to the arm's tip centre (0, y)
    top = [(x, y) for x, y in quarter] + [(-x, y) for x, y in reversed(quarter)]
    arm = top + [(x, -y) for x, y in reversed(top)]

    def path(points):
        return "M" + " ".join(f"{fmt(x)},{fmt(y)}" for x, y in points) + "Z"

    # Swapping x and y mirrors the winding; reverse it so the overlap stays filled.
    return path(arm) + path([(y, x) for x, y in reversed(arm)])


def fix_georgia(root, ids):
    group = ids.get("smallcross")
    for child in list(group):
        group.remove(child)
    ET.SubElement(group, "{%s}path" % SVG_NS, {"d": georgia_small_cross()})


# --- cleaning --------------------------------------------------------------------------------

def clean(el, referenced):
    for child in list(el):
        tag = local(child.tag)
        if not isinstance(child.tag, str) or not child.tag.startswith("{%s}" % SVG_NS) or tag in DROP_TAGS:
            el.remove(child)
            continue
        if tag == "clipPath":
            el.remove(child)
            continue
        if tag == "defs":
            for d in list(child):
                if local(d.tag) not in KEEP_IN_DEFS:
                    child.remove(d)
            if len(child) == 0:
                el.remove(child)
                continue
        for k in list(child.attrib):
            if k.startswith("{") and not k.startswith("{%s}" % XLINK_NS):
                del child.attrib[k]
            elif k == "id" and child.attrib[k] not in referenced:
                del child.attrib[k]
        clean(child, referenced)


def referenced_ids(root):
    text = ET.tostring(root, encoding="unicode")
    refs = set(re.findall(r"url\(#([^)]+)\)", text))
    for el in root.iter():
        h = href_of(el)
        if h:
            refs.add(h)
    return refs


def view_transform(svg):
    """Maps the source's viewBox onto 640x480 the way a browser does (xMidYMid meet)."""
    vb = svg.get("viewBox")
    sw, sh = length(svg.get("width", str(W))), length(svg.get("height", str(H)))
    if vb:
        x, y, w, h = [float(v) for v in re.split(r"[\s,]+", vb.strip())]
    else:
        x, y, w, h = 0.0, 0.0, sw, sh
    s = min(W / w, H / h)
    return (s, 0, 0, s, (W - w * s) / 2 - x * s, (H - h * s) / 2 - y * s)


# Flags whose clip cuts inside the 4:3 field but whose drawing does not need it (checked
# on the contact sheet); any other such clip stops the script.
CLIPS_SAFE_TO_DROP = {
    "ge": "the small crosses are rebuilt as plain paths by fix_georgia",
    "np": "the square clip only trims the pennant's outline stroke at the top and bottom",
}


# The Union Jack as exact shapes on a 60 x 30 field (no clipping needed).
UNION_JACK = (
    '<rect width="60" height="30" fill="#012169"/>'
    '<path d="m0 0v3.3541l53.292 26.646h6.708v-3.354l-53.292-26.646h-6.708zm60 0v3.354l-53.292 26.646h-6.708'
    'v-3.354l53.292-26.646h6.708z" fill="#fff"/>'
    '<path d="m25 0v30h10v-30h-10zm-25 10v10h60v-10h-60z" fill="#fff"/>'
    '<path d="m0 12v6h60v-6h-60zm27-12v30h6v-30h-6z" fill="#C8102E"/>'
    '<path d="m0 30 20-10h4.472l-20 10h-4.472zm0-30 20 10h-4.472l-15.528-7.7639v-2.2361zm35.528 10 20-10h4.472'
    'l-20 10h-4.472zm24.472 20-20-10h4.472l15.528 7.764v2.236z" fill="#C8102E"/>')


def fix_pitcairn(root, ids):
    """The source draws its canton as a clipped full-width jack; put an exact one in the
    upper hoist quarter, as on the real ensign."""
    canton = ids["canton"]
    parent = next(p for p in root.iter() if canton in list(p))
    jack = ET.fromstring(f'<g xmlns="{SVG_NS}" transform="translate(-15 -11.25) scale(.25)">{UNION_JACK}</g>')
    parent[list(parent).index(canton)] = jack


def convert_iso(path, code):
    src = ET.parse(path).getroot()
    ids = {el.get("id"): el for el in src.iter() if el.get("id")}
    if code == "ge":
        fix_georgia(src, ids)
    if code == "pn":
        fix_pitcairn(src, ids)
    inline_uses(src, ids)
    clips = {el.get("id"): el for el in src.iter() if local(el.tag) == "clipPath"}
    problems = []
    resolve_clips(src, view_transform(src), clips, problems)
    if code in CLIPS_SAFE_TO_DROP:
        problems = []
    if problems:
        raise SystemExit(f"{code}: clip paths that cut into the flag: {problems}")

    out = ET.Element("{%s}svg" % SVG_NS, {"width": str(W), "height": str(H), "viewBox": f"0 0 {W} {H}"})
    body = ET.SubElement(out, "{%s}g" % SVG_NS)
    vt = view_transform(src)
    if vt != IDENTITY:
        body.set("transform", matrix_text(vt))
    for k in ("fill", "stroke", "fill-rule", "style"):
        if src.get(k):
            body.set(k, src.get(k))
    for child in list(src):
        body.append(child)
    referenced = referenced_ids(out)
    clean(out, referenced)
    # Gradients must sit in a top-level <defs> for the rasteriser to find them anywhere.
    gradients = [g for g in out.iter() if local(g.tag) in ("linearGradient", "radialGradient")]
    for parent in list(out.iter()):
        for child in list(parent):
            if child in gradients:
                parent.remove(child)
    for parent in list(out.iter()):
        for child in list(parent):
            if local(child.tag) == "defs" and len(child) == 0:
                parent.remove(child)
    if gradients:
        defs = ET.Element("{%s}defs" % SVG_NS)
        defs.extend(gradients)
        out.insert(0, defs)
    return out


# --- flags drawn here -------------------------------------------------------------------------

def star_points(cx, cy, r_out, r_in, n=5, rot=-90.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append(f"{fmt(cx + r * math.cos(a))},{fmt(cy + r * math.sin(a))}")
    return " ".join(pts)


def star(cx, cy, r, fill, rot=-90.0):
    return f'<polygon points="{star_points(cx, cy, r, r * 0.382, 5, rot)}" fill="{fill}"/>'


def drawn_svg(body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">'
            + body + "</svg>")


def flag_serbia_and_montenegro():
    return drawn_svg('<rect width="640" height="160" fill="#0C4076"/>'
                     '<rect y="160" width="640" height="160" fill="#FFFFFF"/>'
                     '<rect y="320" width="640" height="160" fill="#C6363C"/>')


def flag_cyprus_northern():
    # White field, two red bands near the edges, a red crescent opening to the fly and a star.
    return drawn_svg(
        '<rect width="640" height="480" fill="#FFFFFF"/>'
        '<rect y="40" width="640" height="48" fill="#E30A17"/>'
        '<rect y="392" width="640" height="48" fill="#E30A17"/>'
        '<path d="M367.8,185.5 A95,95 0 1 0 367.8,294.5 A78,78 0 1 1 367.8,185.5 Z" fill="#E30A17"/>'
        + star(398, 240, 38, "#E30A17", rot=180.0))


def flag_netherlands_antilles():
    # White field, red vertical stripe, blue horizontal band with five white stars.
    stars = "".join(star(cx, cy, 22, "#FFFFFF") for cx, cy in
                    ((200, 210), (440, 210), (250, 270), (390, 270), (320, 240)))
    return drawn_svg(
        '<rect width="640" height="480" fill="#FFFFFF"/>'
        '<rect x="270" width="100" height="480" fill="#CE1126"/>'
        '<rect y="180" width="640" height="120" fill="#012A87"/>' + stars)


def polygon(points, fill, extra=""):
    return '<polygon points="' + " ".join(f"{fmt(x)},{fmt(y)}" for x, y in points) + f'" fill="{fill}"{extra}/>'


def bar(x0, y0, x1, y1, width):
    """The corners of a straight bar of the given width from (x0, y0) to (x1, y1)."""
    dx, dy = x1 - x0, y1 - y0
    n = math.hypot(dx, dy)
    ox, oy = -dy / n * width / 2, dx / n * width / 2
    return [(x0 + ox, y0 + oy), (x1 + ox, y1 + oy), (x1 - ox, y1 - oy), (x0 - ox, y0 - oy)]


def flag_soviet_union():
    # Red field; gold hammer and sickle under a gold-edged star in the upper hoist.
    gold = "#FFD700"
    cx, cy, r = 128.0, 140.0, 52.0
    outer, inner = [], []
    steps = 40
    for i in range(steps + 1):
        t = i / steps  # 0 at the handle, 1 at the blade's tip
        a = math.radians(135 - 295 * t)
        thick = 15.0 * (1 - t) ** 0.6
        outer.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        inner.append((cx + (r - thick) * math.cos(a), cy + (r - thick) * math.sin(a)))
    blade = polygon(outer + list(reversed(inner)), gold)
    hx, hy = cx + (r - 7) * math.cos(math.radians(135)), cy + (r - 7) * math.sin(math.radians(135))
    sickle_handle = polygon(bar(hx + 6, hy - 6, hx - 26, hy + 26, 13), gold)
    hammer_handle = polygon(bar(100, 112, 176, 188, 12), gold)
    hammer_head = polygon(bar(84, 124, 120, 88, 22), gold)
    top = f'<polygon points="{star_points(128, 50, 25, 10)}" fill="none" stroke="{gold}" stroke-width="5"/>'
    return drawn_svg('<rect width="640" height="480" fill="#CC0000"/>' + blade + sickle_handle +
                     hammer_handle + hammer_head + top)


def flag_us_virgin_islands():
    # The territory's flag: a golden eagle holding arrows and an olive branch between a blue V
    # and I on white. (The flag package ships the British islands' flag under this code.)
    blue, gold, green, red, ink = "#1B3B8A", "#F2C230", "#2E8B3A", "#C8102E", "#1E2328"
    stroke = f' stroke="{ink}" stroke-width="3" stroke-linejoin="round"'
    wing_l = [(300, 230), (250, 200), (190, 140), (176, 100), (214, 128), (232, 110), (254, 150), (270, 130),
              (286, 176), (312, 214)]
    wing_r = [(640 - x, y) for x, y in wing_l]
    body = [(300, 200), (340, 200), (352, 250), (342, 320), (320, 336), (298, 320), (288, 250)]
    tail = [(304, 322), (336, 322), (350, 356), (320, 346), (290, 356)]
    head = '<circle cx="320" cy="186" r="18" fill="' + gold + '"' + stroke + '/>' + \
           polygon([(334, 182), (352, 190), (334, 196)], gold, stroke)
    shield = ('<path d="M300,232 H340 V276 Q340,300 320,308 Q300,300 300,276 Z" fill="#FFFFFF"' + stroke + '/>'
              '<rect x="300" y="232" width="40" height="14" fill="' + blue + '"/>'
              + "".join(f'<rect x="{304 + 8 * i}" y="246" width="4" height="52" fill="{red}"/>' for i in range(4)))
    branch = polygon(bar(250, 300, 296, 300, 6), green) + "".join(
        f'<ellipse cx="{x}" cy="{y}" rx="9" ry="4" fill="{green}" transform="rotate(-30 {x} {y})"/>'
        for x, y in ((258, 292), (270, 308), (282, 292)))
    arrows = "".join(polygon(bar(344, 296 + d, 396, 286 + 2 * d, 4), blue) for d in (-8, 0, 8))
    letter_v = polygon([(104, 180), (128, 180), (152, 268), (176, 180), (200, 180), (164, 300), (140, 300)], blue)
    letter_i = polygon([(452, 180), (476, 180), (476, 300), (452, 300)], blue)
    return drawn_svg('<rect width="640" height="480" fill="#FFFFFF"/>' + polygon(wing_l, gold, stroke) +
                     polygon(wing_r, gold, stroke) + polygon(tail, gold, stroke) + polygon(body, gold, stroke) +
                     head + shield + branch + arrows + letter_v + letter_i)


def flag_tibet():
    # A white mountain under a golden sun whose red and blue rays fill the field; gold border.
    cx, cy = 320, 250
    rays = []
    n = 12
    for i in range(n):
        a0 = math.radians(-180 + i * 180 / n * 2 - 90 + 90)
        a1 = math.radians(-180 + (i + 1) * 180 / n * 2 - 90 + 90)
        far = 1200
        p = f"{cx},{cy} {fmt(cx + far * math.cos(a0))},{fmt(cy + far * math.sin(a0))} " \
            f"{fmt(cx + far * math.cos(a1))},{fmt(cy + far * math.sin(a1))}"
        rays.append(f'<polygon points="{p}" fill="{"#D81E34" if i % 2 == 0 else "#0A2F8C"}"/>')
    sun = (f'<circle cx="{cx}" cy="{cy}" r="70" fill="#FFD200"/>'
           f'<circle cx="{cx}" cy="{cy}" r="52" fill="#FFFFFF"/>'
           f'<circle cx="{cx}" cy="{cy}" r="40" fill="#FFD200"/>')
    mountain = '<path d="M0,480 L0,410 L180,300 L260,350 L340,280 L470,360 L560,320 L640,380 L640,480 Z" ' \
               'fill="#FFFFFF"/>'
    border = '<path d="M0,0H640V480H0Z M26,26V454H614V26Z" fill="#FFD200" fill-rule="evenodd"/>'
    return drawn_svg('<rect width="640" height="480" fill="#D81E34"/>' + "".join(rays) + sun + mountain + border)


def flag_empty():
    # The flag of nobody: a plain neutral cloth with a darker hem.
    return drawn_svg('<rect width="640" height="480" fill="#B8B8B8"/>'
                     '<rect x="16" y="16" width="608" height="448" fill="#C9C9C9"/>'
                     '<path d="M0,0H640V480H0Z M24,24V456H616V24Z" fill="#8E9399" fill-rule="evenodd"/>')


DRAWN = {
    "Serbia_and_Montenegro": flag_serbia_and_montenegro,
    "Cyprus_Northern": flag_cyprus_northern,
    "Netherlands_Antilles": flag_netherlands_antilles,
    "Soviet_Union": flag_soviet_union,
    "US_Virgin_Islands": flag_us_virgin_islands,
    "Tibet": flag_tibet,
    "EmptyFlag": flag_empty,
}


def read_countries(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            name, code = line.split("\t")
            rows.append((name, code))
    return rows


def write(path, text):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--source", default=DEFAULT_SOURCE)
    ap.add_argument("--out", default=DEFAULT_OUT)
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    rows = read_countries(COUNTRIES) + [("EmptyFlag", "drawn")]
    meta = json.dumps(FLAG_META) + "\n"
    for name, code in rows:
        if code == "drawn":
            text = DRAWN[name]()
        else:
            svg = convert_iso(os.path.join(args.source, code + ".svg"), code)
            ET.indent(svg, space="")
            text = ET.tostring(svg, encoding="unicode")
        write(os.path.join(args.out, name + ".svg"), text + "\n")
        write(os.path.join(args.out, name + ".meta.json"), meta)
    print(f"{len(rows)} flags written to {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
