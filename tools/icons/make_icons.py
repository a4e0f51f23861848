#!/usr/bin/env python3
"""Draws the square troop icons (assets/SquareImages/...) and the empty-slot icon.

Each icon is a 256 x 256 dark card with the troop's side view facing right, in the
game's palette with dark outlines, and gold pips for the type number, so that the
five types of one kind tell apart at a glance. Standard library only; deterministic.

Usage: make_icons.py [--out DIR]
"""

import argparse
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)

from uikit import INK, PAL, Svg, fmt, mix, pips  # noqa: E402

S = 256
GROUND = 206


def card(svg):
    svg.linear("cardfill", 0, 8, 0, 248, [(0, PAL["panel_light"]), (1, PAL["panel"])])
    svg.add(f'<rect x="6" y="6" width="244" height="244" rx="22" fill="url(#cardfill)" '
            f'stroke="{PAL["frame"]}" stroke-width="8"/>')
    svg.add(f'<rect x="16" y="16" width="224" height="224" rx="14" fill="none" stroke="{PAL["panel_light"]}" '
            f'stroke-width="3"/>')


def shadow(svg, cx, w):
    svg.add(f'<ellipse cx="{fmt(cx)}" cy="{GROUND + 4}" rx="{fmt(w / 2)}" ry="7" fill="#0F1519" opacity="0.55"/>')


# --- drawing helpers (all in card pixels, y down) ---------------------------------------------

def poly(svg, pts, fill, sw=4, extra=""):
    svg.add('<polygon points="' + " ".join(f"{fmt(x)},{fmt(y)}" for x, y in pts) +
            f'" fill="{fill}" stroke="{INK}" stroke-width="{sw}" stroke-linejoin="round"{extra}/>')


def rect(svg, x, y, w, h, fill, rx=0, sw=4, extra=""):
    svg.add(f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}" rx="{fmt(rx)}" fill="{fill}" '
            f'stroke="{INK}" stroke-width="{sw}"{extra}/>')


def circle(svg, cx, cy, r, fill, sw=4):
    svg.add(f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" fill="{fill}" stroke="{INK}" stroke-width="{sw}"/>')


def path(svg, d, fill, sw=4, extra=""):
    svg.add(f'<path d="{d}" fill="{fill}" stroke="{INK}" stroke-width="{sw}" stroke-linejoin="round"{extra}/>')


def bar(x0, y0, x1, y1, w):
    dx, dy = x1 - x0, y1 - y0
    n = math.hypot(dx, dy)
    ox, oy = -dy / n * w / 2, dx / n * w / 2
    return [(x0 + ox, y0 + oy), (x1 + ox, y1 + oy), (x1 - ox, y1 - oy), (x0 - ox, y0 - oy)]


def facet(svg, x, y, w, h, colour):
    """The lighter top facet of a body lit from the top left."""
    svg.add(f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}" fill="{colour}"/>')


def wheel(svg, cx, cy, r):
    circle(svg, cx, cy, r, PAL["wheel"])
    circle(svg, cx, cy, r * 0.42, PAL["hub"], sw=3)


def track(svg, x, y, w, h, wheels):
    rect(svg, x, y, w, h, PAL["gun_dark"], rx=h / 2)
    r = h * 0.34
    for i in range(wheels):
        cx = x + h / 2 + (w - h) * i / (wheels - 1)
        circle(svg, cx, y + h / 2, r, PAL["gun_light"], sw=3)
        svg.add(f'<circle cx="{fmt(cx)}" cy="{fmt(y + h / 2)}" r="{fmt(r * 0.35)}" fill="{PAL["gun_dark"]}"/>')


# --- soldiers -----------------------------------------------------------------------------------

def soldier(svg, kind):
    """A soldier standing side-on and aiming to the right; kind picks kit and weapon."""
    cloth = {"commando": mix(PAL["gun"], PAL["olive_dark"], 0.5),
             "sniper": mix(PAL["olive"], PAL["khaki"], 0.45)}.get(kind, PAL["olive"])
    cloth_light = mix(cloth, "#FFFFFF", 0.18)
    trousers = PAL["khaki"] if kind in ("grenadier", "antitank") else cloth
    x = 112
    big = 1.12 if kind == "machinegun" else 1.0
    shadow(svg, x + 6, 96)
    # legs: the far one first, a stride apart
    poly(svg, [(x - 6, 140), (x + 12, 140), (x - 8, 196), (x - 26, 196)], mix(trousers, INK, 0.25))
    poly(svg, [(x + 2, 140), (x + 20, 140), (x + 30, 196), (x + 12, 196)], trousers)
    rect(svg, x - 34, 192, 28, 14, PAL["gun_dark"], rx=4)
    rect(svg, x + 10, 192, 30, 14, PAL["gun_dark"], rx=4)
    # pack on the back
    if kind in ("rifleman", "grenadier", "machinegun", "antitank"):
        rect(svg, x - 34, 92, 22, 44, PAL["khaki_dark"], rx=6)
    # torso
    w = 40 * big
    rect(svg, x - w / 2 + 2, 84, w, 62, cloth, rx=10)
    facet(svg, x - w / 2 + 6, 88, w - 8, 10, cloth_light)
    if kind in ("commando", "machinegun"):
        rect(svg, x - 12, 96, 26, 34, PAL["khaki_dark"] if kind == "commando" else PAL["olive_dark"], rx=4, sw=3)
    if kind == "machinegun":  # ammunition belt across the chest
        poly(svg, bar(x - 18, 90, x + 20, 136, 8), PAL["fire_gold"], sw=3)
    # head and headgear
    circle(svg, x + 6, 66, 17, PAL["skin"])
    if kind == "commando":
        path(svg, f"M{x - 12},60 Q{x + 4},38 {x + 24},54 L{x + 22},62 L{x - 12},64 Z", PAL["stop"], sw=3)
    elif kind == "sniper":
        path(svg, f"M{x - 14},68 Q{x + 2},34 {x + 26},58 L{x + 30},66 L{x + 20},62 L{x + 14},70 L{x + 4},62 "
                  f"L{x - 6},72 Z", mix(PAL["olive"], PAL["grass"], 0.5), sw=3)
    else:
        path(svg, f"M{x - 14},64 A21,19 0 0 1 {x + 28},64 Z", PAL["olive"] if kind != "machinegun" else
             PAL["olive_dark"], sw=4)
        if kind == "antitank":
            rect(svg, x + 2, 54, 20, 8, PAL["hub"], rx=3, sw=3)
        if kind == "grenadier":
            svg.add(f'<path d="M{x - 10},56 L{x + 22},52 M{x - 4},50 L{x + 14},48" stroke="{PAL["khaki_dark"]}" '
                    f'stroke-width="3"/>')
    # weapon and arms
    gun, gun_l, gun_d = PAL["gun"], PAL["gun_light"], PAL["gun_dark"]
    if kind == "antitank":  # launcher tube on the shoulder
        rect(svg, x - 60, 70, 150, 18, mix(PAL["olive"], PAL["gun"], 0.4), rx=6)
        rect(svg, x + 84, 66, 24, 26, PAL["olive_dark"], rx=5)
        path(svg, f"M{x + 106},68 L{x + 128},62 L{x + 128},96 L{x + 106},90 Z", PAL["khaki"], sw=3)
        rect(svg, x + 10, 86, 10, 18, gun_d, sw=3)
        poly(svg, bar(x - 4, 98, x + 16, 96, 11), cloth)
    elif kind == "sniper":
        rect(svg, x - 10, 96, 150, 9, gun, rx=3)
        rect(svg, x + 16, 82, 40, 12, gun_d, rx=5, sw=3)
        path(svg, f"M{x - 22},94 L{x + 8},94 L{x + 8},112 L{x - 26},114 Z", PAL["khaki_dark"], sw=3)
        svg.add(f'<path d="M{x + 98},104 L{x + 88},128 M{x + 98},104 L{x + 110},128" stroke="{INK}" '
                f'stroke-width="4"/>')
        poly(svg, bar(x - 2, 100, x + 40, 104, 11), cloth)
    elif kind == "machinegun":
        rect(svg, x - 14, 100, 130, 16, gun, rx=4)
        rect(svg, x + 4, 92, 46, 10, gun_l, rx=3, sw=3)
        rect(svg, x + 20, 114, 24, 22, PAL["olive_dark"], rx=3, sw=3)
        svg.add(f'<path d="M{x + 96},116 L{x + 84},140 M{x + 96},116 L{x + 108},140" stroke="{INK}" '
                f'stroke-width="4"/>')
        poly(svg, bar(x, 108, x + 40, 110, 12), cloth)
    elif kind == "commando":
        rect(svg, x - 4, 96, 80, 14, gun_d, rx=4)
        rect(svg, x + 22, 108, 10, 26, gun, sw=3)
        rect(svg, x + 70, 99, 24, 8, gun, rx=3, sw=3)
        poly(svg, bar(x, 104, x + 36, 104, 11), cloth)
    else:
        rect(svg, x - 16, 98, 120, 10, gun, rx=3)
        path(svg, f"M{x - 26},96 L{x + 4},98 L{x + 4},112 L{x - 28},116 Z", PAL["khaki_dark"], sw=3)
        if kind == "grenadier":
            rect(svg, x + 40, 108, 44, 10, gun_d, rx=3, sw=3)
            circle(svg, x + 90, 113, 8, PAL["olive_light"], sw=3)
        poly(svg, bar(x, 104, x + 46, 104, 11), cloth)
    circle(svg, x + 44 if kind not in ("sniper", "antitank") else x + 30, 104, 7, PAL["skin"], sw=3)


SOLDIER_KINDS = ["rifleman", "grenadier", "sniper", "commando", "machinegun", "antitank"]


# --- ground vehicles ---------------------------------------------------------------------------

def hull(svg, pts, colour, light, top_y, x0, x1):
    poly(svg, pts, colour, sw=5)
    svg.add(f'<path d="M{fmt(x0)},{fmt(top_y + 3)} H{fmt(x1)}" stroke="{light}" stroke-width="5"/>')


def vehicle(svg, n):
    c, l, d = PAL["olive"], PAL["olive_light"], PAL["olive_dark"]
    shadow(svg, 128, 200)
    if n == 1:  # jeep
        hull(svg, [(40, 160), (52, 132), (150, 132), (176, 146), (214, 150), (218, 178), (40, 178)], c, l, 132, 56, 148)
        path(svg, "M92,132 L104,96 L110,96 L104,132 Z", PAL["gun_dark"], sw=3)
        rect(svg, 60, 120, 30, 14, d, rx=3, sw=3)
        wheel(svg, 78, 182, 24)
        wheel(svg, 184, 182, 24)
    elif n == 2:  # armoured car
        hull(svg, [(34, 174), (42, 132), (74, 112), (176, 112), (210, 136), (222, 174)], c, l, 112, 78, 172)
        rect(svg, 100, 94, 54, 22, d, rx=6)
        rect(svg, 150, 100, 48, 7, PAL["gun"], sw=3)
        rect(svg, 150, 124, 30, 10, PAL["gun_dark"], sw=3)
        for cx in (70, 128, 186):
            wheel(svg, cx, 182, 22)
    elif n == 3:  # personnel carrier on tracks
        hull(svg, [(30, 176), (30, 128), (150, 112), (212, 124), (228, 158), (224, 176)], c, l, 116, 60, 200)
        rect(svg, 96, 98, 34, 18, d, rx=4)
        rect(svg, 126, 102, 40, 6, PAL["gun"], sw=3)
        track(svg, 34, 162, 190, 36, 5)
    elif n == 4:  # lorry with a canvas tilt
        rect(svg, 30, 98, 130, 72, PAL["khaki"], rx=10, sw=5)
        svg.add(f'<path d="M62,100 V168 M96,100 V168 M128,100 V168" stroke="{PAL["khaki_dark"]}" stroke-width="4"/>')
        hull(svg, [(160, 172), (160, 112), (196, 112), (222, 142), (226, 172)], c, l, 112, 164, 194)
        path(svg, "M172,120 L194,120 L210,140 L172,140 Z", PAL["sky"], sw=3)
        rect(svg, 28, 166, 200, 14, d, sw=4)
        for cx in (64, 110, 194):
            wheel(svg, cx, 186, 20)
    else:  # half-track with a pintle machine gun
        hull(svg, [(30, 170), (34, 130), (150, 126), (176, 128), (212, 146), (224, 170)], c, l, 126, 44, 150)
        path(svg, "M150,126 L164,110 L176,110 L176,128 Z", PAL["sky"], sw=3)
        rect(svg, 72, 106, 10, 22, PAL["gun_dark"], sw=3)
        rect(svg, 62, 98, 66, 10, PAL["gun"], rx=3, sw=3)
        rect(svg, 118, 100, 22, 6, PAL["gun"], sw=2)
        track(svg, 28, 160, 128, 40, 4)
        wheel(svg, 190, 180, 22)


def tank(svg, n):
    c, l, d = PAL["olive"], PAL["olive_light"], PAL["olive_dark"]
    shadow(svg, 126, 210)
    size = [0.86, 0.94, 1.0, 1.04, 1.08][n - 1]
    g = svg.group(f"translate(128 {GROUND}) scale({fmt(size)}) translate(-128 {-GROUND})")
    hull(g, [(30, 168), (40, 142), (206, 142), (226, 168)], c, l, 142, 44, 204)
    track(g, 26, 160, 204, 42, [5, 5, 6, 6, 7][n - 1])
    turret = {1: [(80, 144), (90, 116), (150, 116), (160, 144)],
              2: [(70, 144), (84, 110), (156, 110), (170, 144)],
              3: [(66, 144), (80, 104), (166, 108), (176, 144)],
              4: [(62, 144), (86, 102), (150, 100), (182, 126), (182, 144)],
              5: [(58, 144), (70, 104), (170, 104), (186, 144)]}[n]
    barrel = {1: (156, 124, 56, 8), 2: (164, 120, 68, 9), 3: (170, 118, 78, 10), 4: (178, 114, 70, 10),
              5: (180, 112, 72, 10)}[n]
    bx, by, bl, bw = barrel
    rect(g, bx, by, bl, bw, PAL["gun"], sw=4)
    if n == 5:
        rect(g, bx, by + 16, bl - 6, bw, PAL["gun"], sw=4)
    if n >= 3:
        rect(g, bx + bl - 12, by - 3, 16, bw + 6, PAL["gun_dark"], rx=2, sw=3)
    poly(g, turret, c, sw=5)
    ty = min(p[1] for p in turret)
    g.add(f'<path d="M{fmt(turret[1][0] + 4)},{fmt(ty + 4)} H{fmt(turret[2][0] - 4)}" stroke="{l}" stroke-width="5"/>')
    rect(g, 100, ty - 12, 26, 12, d, rx=4, sw=3)
    if n == 4:
        rect(g, 40, 130, 30, 14, PAL["khaki_dark"], rx=3, sw=3)
    svg.end(g)


def panzer(svg, n):
    """Tank destroyers and assault guns: a fixed casemate, no turret (type 3 runs on wheels)."""
    c, l, d = mix(PAL["khaki"], PAL["olive"], 0.45), PAL["khaki_light"], PAL["khaki_dark"]
    shadow(svg, 126, 210)
    if n == 3:
        hull(svg, [(28, 170), (36, 130), (80, 112), (170, 112), (210, 140), (224, 170)], c, l, 112, 84, 168)
        rect(svg, 150, 116, 82, 10, PAL["gun"], sw=4)
        for cx in (62, 108, 154, 198):
            wheel(svg, cx, 182, 20)
        return
    casemate = {1: [(40, 144), (60, 112), (150, 112), (176, 144)],
                2: [(36, 144), (50, 106), (168, 106), (192, 144)],
                4: [(30, 144), (44, 98), (146, 98), (200, 144)],
                5: [(28, 144), (40, 92), (180, 96), (206, 144)]}[n]
    gun_y = {1: 122, 2: 116, 4: 110, 5: 106}[n]
    gun_len = {1: 62, 2: 70, 4: 80, 5: 74}[n]
    rect(svg, 170, gun_y, gun_len, 10 if n < 5 else 14, PAL["gun"], sw=4)
    if n == 5:
        rect(svg, 164, gun_y - 6, 22, 26, PAL["gun_dark"], rx=8, sw=4)
    hull(svg, [(30, 168), (38, 142), (210, 142), (226, 168)], c, l, 142, 44, 206)
    poly(svg, casemate, c, sw=5)
    top = min(p[1] for p in casemate)
    svg.add(f'<path d="M{fmt(casemate[1][0] + 4)},{fmt(top + 4)} H{fmt(casemate[2][0] - 4)}" stroke="{l}" '
            f'stroke-width="5"/>')
    if n == 2:
        rect(svg, 70, top - 12, 30, 12, d, rx=4, sw=3)
    if n == 4:  # side skirts
        rect(svg, 34, 148, 190, 16, d, rx=3, sw=4)
    track(svg, 26, 160, 204, 42, 6)


# --- artillery ---------------------------------------------------------------------------------

def cannon(svg, n):
    c, d = PAL["olive"], PAL["olive_dark"]
    shadow(svg, 128, 190)
    if n == 3:  # mortar on a base plate
        rect(svg, 70, 190, 80, 12, PAL["gun_dark"], rx=3)
        g = svg.group("rotate(-55 110 190)")
        rect(g, 96, 178, 120, 22, PAL["gun"], rx=6)
        svg.end(g)
        poly(svg, bar(150, 150, 170, 198, 8), PAL["gun_dark"], sw=3)
        return
    angle = {1: -12, 2: -30, 4: -8, 5: -24}[n]
    length = {1: 120, 2: 100, 4: 160, 5: 130}[n]
    width = {1: 12, 2: 20, 4: 12, 5: 22}[n]
    # trail to the rear, then barrel on its cradle, shield and wheel in front
    poly(svg, bar(40, 198, 120, 158, 12), d, sw=4)
    g = svg.group(f"rotate({angle} 120 150)")
    rect(g, 100, 150 - width / 2, length, width, PAL["gun"], rx=4)
    if n in (4, 5):
        rect(g, 100 + length - 18, 150 - width / 2 - 4, 20, width + 8, PAL["gun_dark"], rx=3, sw=3)
    rect(g, 90, 140, 50, 22, c, rx=5)
    svg.end(g)
    if n in (1, 4):
        poly(svg, [(128, 112), (150, 118), (150, 168), (128, 168)], PAL["olive_light"], sw=4)
    wheel(svg, 124, 176, 30 if n != 5 else 34)
    if n == 5:
        wheel(svg, 84, 184, 22)


def ballistics(svg, n):
    """Missile launchers: one to three missiles on rails, on wheels or tracks."""
    c, l, d = PAL["olive"], PAL["olive_light"], PAL["olive_dark"]
    shadow(svg, 128, 210)
    tracked = n in (3, 5)
    missiles = {1: 1, 2: 2, 3: 4, 4: 1, 5: 2}[n]
    m_len = {1: 130, 2: 120, 3: 110, 4: 170, 5: 150}[n]
    tilt = {1: -32, 2: -26, 3: -22, 4: -40, 5: -30}[n]
    if tracked:
        hull(svg, [(30, 168), (36, 140), (200, 140), (224, 168)], c, l, 140, 40, 198)
    else:
        hull(svg, [(30, 176), (30, 148), (168, 148), (168, 118), (204, 118), (226, 146), (228, 176)], c, l, 148, 34,
             164)
        path(svg, "M176,124 L200,124 L214,142 L176,142 Z", PAL["sky"], sw=3)
    g = svg.group(f"rotate({tilt} 60 146)")
    rect(g, 40, 140, m_len + 10, 12, d, rx=3)
    for i in range(missiles):
        y = 126 - i * 13 if missiles < 4 else 130 - i * 10
        h = 14 if missiles < 4 else 9
        rect(g, 46, y, m_len - 14, h, PAL["snow"], rx=h / 2, sw=3)
        path(g, f"M{46 + m_len - 14},{y} L{46 + m_len + 8},{y + h / 2} L{46 + m_len - 14},{y + h} Z", PAL["stop"],
             sw=3)
        poly(g, [(46, y), (36, y - 6), (36, y + h + 6), (46, y + h)], PAL["gun"], sw=2)
    svg.end(g)
    if tracked:
        track(svg, 26, 160, 204, 42, 6)
    else:
        for cx in (60, 104, 150, 198)[: 3 if n == 1 else 4]:
            wheel(svg, cx, 184, 19)


# --- aircraft ----------------------------------------------------------------------------------

def helicopter(svg, n):
    c, l, d = PAL["olive"], PAL["olive_light"], PAL["olive_dark"]
    if n == 5:  # twin-rotor transport
        rect(svg, 40, 108, 176, 56, c, rx=26, sw=5)
        svg.add(f'<path d="M56,114 H200" stroke="{l}" stroke-width="5"/>')
        for x in (60, 196):
            rect(svg, x - 6, 86, 12, 24, PAL["gun_dark"], sw=3)
            rect(svg, x - 56, 78, 112, 8, PAL["gun"], rx=4, sw=3)
        path(svg, "M184,118 L212,124 L214,140 L186,140 Z", PAL["sky"], sw=3)
        for x in (80, 104, 128, 152):
            rect(svg, x, 124, 14, 12, PAL["sky"], rx=3, sw=2)
        svg.add(f'<path d="M70,164 V180 M186,164 V180" stroke="{INK}" stroke-width="5"/>')
        rect(svg, 56, 178, 144, 8, PAL["gun_dark"], rx=4, sw=3)
        return
    body_len = {1: 110, 2: 120, 3: 126, 4: 132}[n]
    x0 = 196 - body_len
    path(svg, f"M{x0},132 Q{x0},104 {x0 + 40},100 L{x0 + body_len - 30},100 Q{x0 + body_len + 8},110 "
              f"{x0 + body_len},140 L{x0 + 20},148 Z", c, sw=5)
    svg.add(f'<path d="M{x0 + 40},106 H{x0 + body_len - 30}" stroke="{l}" stroke-width="5"/>')
    poly(svg, [(x0 + 6, 120), (22, 116), (22, 128), (x0 + 6, 134)], c, sw=4)   # tail boom
    poly(svg, [(18, 98), (30, 98), (34, 128), (20, 128)], d, sw=3)            # fin
    circle(svg, 26, 110, 13, "none", sw=3)                                    # tail rotor
    path(svg, f"M{x0 + body_len - 36},104 Q{x0 + body_len - 2},106 {x0 + body_len - 4},128 "
              f"L{x0 + body_len - 36},128 Z", PAL["sky"], sw=3)
    rect(svg, 124, 86, 12, 16, PAL["gun_dark"], sw=3)
    span = {1: 170, 2: 180, 3: 190, 4: 200}[n]
    rect(svg, 130 - span / 2, 78, span, 8, PAL["gun"], rx=4, sw=3)
    if n >= 2:  # stub wing with rocket pods
        rect(svg, 112, 140, 46, 8, d, sw=3)
        for i in range(n - 1):
            rect(svg, 108 + i * 18, 148, 14, 24 if n != 4 else 20, PAL["gun"], rx=5, sw=3)
    rect(svg, x0 + body_len - 10, 138, 28, 7, PAL["gun_dark"], sw=3)          # nose gun
    svg.add(f'<path d="M{x0 + 30},150 V168 M{x0 + body_len - 40},146 V168" stroke="{INK}" stroke-width="4"/>')
    rect(svg, x0 + 16, 166, body_len - 40, 7, PAL["gun_dark"], rx=3, sw=3)


def aircraft(svg, n):
    grey = mix(PAL["gun_light"], PAL["snow"], 0.35)
    c = {1: PAL["olive"], 2: grey, 3: PAL["gun_light"], 4: PAL["olive"], 5: PAL["khaki"]}[n]
    l = mix(c, "#FFFFFF", 0.22)
    if n <= 3:  # jets
        length = {1: 180, 2: 196, 3: 206}[n]
        x0 = 128 - length / 2
        path(svg, f"M{x0},118 L{x0 + length - 40},110 Q{x0 + length},120 {x0 + length + 6},128 "
                  f"L{x0 + length - 40},138 L{x0},140 Z", c, sw=5)
        svg.add(f'<path d="M{x0 + 10},120 L{x0 + length - 40},114" stroke="{l}" stroke-width="5"/>')
        poly(svg, [(x0 + 4, 118), (x0 - 4, 70), (x0 + 22, 70), (x0 + 46, 116)], c, sw=4)      # fin
        path(svg, f"M{x0 + length - 70},112 Q{x0 + length - 44},94 {x0 + length - 24},114 Z", PAL["sky"], sw=3)
        wing = {1: [(100, 132), (150, 132), (96, 178), (80, 178)],
                2: [(92, 132), (160, 130), (88, 184), (66, 184)],
                3: [(70, 130), (170, 128), (72, 170), (54, 164)]}[n]
        poly(svg, wing, mix(c, PAL["gun_dark"], 0.3), sw=4)
        rect(svg, x0 - 14, 122, 16, 14, PAL["fire_orange"], rx=4, sw=3)
        if n == 3:
            rect(svg, 104, 172, 50, 10, PAL["gun"], rx=5, sw=3)
    else:  # propeller bombers
        length = 190 if n == 4 else 204
        x0 = 118 - length / 2
        path(svg, f"M{x0},112 Q{x0 + 40},104 {x0 + length - 30},108 Q{x0 + length},116 {x0 + length},126 "
                  f"Q{x0 + length},140 {x0 + length - 30},142 L{x0 + 30},136 Z", c, sw=5)
        svg.add(f'<path d="M{x0 + 30},112 L{x0 + length - 30},112" stroke="{l}" stroke-width="5"/>')
        poly(svg, [(x0 + 2, 114), (x0 - 6, 72), (x0 + 24, 74), (x0 + 44, 112)], c, sw=4)
        path(svg, f"M{x0 + length - 60},110 Q{x0 + length - 40},94 {x0 + length - 20},110 Z", PAL["sky"], sw=3)
        poly(svg, [(96, 124), (150, 124), (140, 168), (110, 168)], mix(c, PAL["olive_dark"], 0.35), sw=4)
        rect(svg, 120, 150, 36, 18, PAL["gun"], rx=8, sw=3)                  # engine nacelle
        rect(svg, x0 + length - 2, 110, 8, 32, PAL["gun_dark"], rx=3, sw=3)
        rect(svg, x0 + length + 4, 84, 6, 84, PAL["gun"], rx=3, sw=2)        # propeller
        if n == 5:
            rect(svg, 156, 152, 10, 40, PAL["gun"], rx=3, sw=2)
            rect(svg, 150, 148, 30, 10, PAL["gun"], rx=4, sw=3)


def drone(svg, n):
    c, l = PAL["gun_light"], mix(PAL["gun_light"], "#FFFFFF", 0.25)
    path(svg, "M60,120 Q70,100 128,100 L180,104 Q206,112 206,124 Q206,136 180,140 L128,142 Q70,142 60,126 Z", c,
         sw=5)
    svg.add(f'<path d="M80,108 L176,108" stroke="{l}" stroke-width="5"/>')
    poly(svg, [(64, 116), (36, 84), (54, 84), (92, 114)], c, sw=4)
    poly(svg, [(64, 128), (38, 156), (56, 156), (90, 132)], c, sw=4)
    poly(svg, [(100, 124), (168, 124), (120, 150), (92, 150)], PAL["gun"], sw=4)
    circle(svg, 196, 134, 10, PAL["gun_dark"], sw=3)
    circle(svg, 196, 134, 4, PAL["stop"], sw=0)
    rect(svg, 28, 108, 14, 28, PAL["gun_dark"], rx=4, sw=3)
    rect(svg, 18, 94, 6, 56, PAL["gun"], rx=3, sw=2)
    rect(svg, 128, 150, 22, 14, PAL["olive"], rx=5, sw=3)


def empty(svg):
    """The empty slot: the card with a dashed outline of a troop space."""
    svg.add(f'<rect x="58" y="58" width="140" height="140" rx="16" fill="none" stroke="{PAL["muted"]}" '
            f'stroke-width="6" stroke-dasharray="18 12" opacity="0.7"/>')


KINDS = [
    ("SqSoldiers", "Square_type{}b", 6, lambda s, n: soldier(s, SOLDIER_KINDS[n - 1])),
    ("SqVehicles", "SqVehicle_type{}b", 5, vehicle),
    ("SqCannons", "SqCannon_type{}b", 5, cannon),
    ("SqPanzers", "SqPanzer_type{}b", 5, panzer),
    ("SqTanks", "SqTank_type{}b", 5, tank),
    ("SqHelicopters", "SqHelicopter_type{}b", 5, helicopter),
    ("SqAircrafts", "SqAircraft_type{}b", 5, aircraft),
    ("SqBallistics", "SqBallistics_type{}b", 5, ballistics),
    ("SqDrones", "SqDrone_type{}b", 1, drone),
]

# Icons are shown on interface cards, about 1.28 units wide at 200 px per unit.
META = '{"pixelsPerUnit": 200, "pivot": [0.5, 0.5]}\n'


def write_icon(path, draw, type_number=0):
    svg = Svg(S, S)
    card(svg)
    # The drawings use the whole card; shrink them to keep clear of the frame.
    g = svg.group("translate(128 134) scale(0.84) translate(-128 -134)")
    draw(g)
    svg.end(g)
    if type_number:
        pips(svg, 230, 236, type_number)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + ".svg", "w", encoding="utf-8", newline="\n") as f:
        f.write(svg.text())
    with open(path + ".meta.json", "w", encoding="utf-8", newline="\n") as f:
        f.write(META)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", default=os.path.join(ROOT, "assets", "SquareImages"))
    args = ap.parse_args()
    count = 0
    for folder, pattern, types, draw in KINDS:
        for n in range(1, types + 1):
            write_icon(os.path.join(args.out, folder, pattern.format(n)), lambda svg, n=n, draw=draw: draw(svg, n),
                       n if types > 1 else 0)
            count += 1
    write_icon(os.path.join(args.out, "SqEmpty"), empty)
    print(f"{count + 1} icons written to {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
