"""Effect sheets (world pictures, 200 px per unit, pivot at the centre): the landing dust puff, the
"just" landing star burst, the catch sparkle and the miss puff, a few frames each."""

import math

import cairo

from . import draw as D
from . import palette as P


def _puff(c, x, y, r, rgb, a):
    c.push_group()
    D.circle(c, x, y, r + 4)
    D.rgba(c, P.INK)
    c.fill()
    D.circle(c, x, y, r)
    D.shaded(c, rgb, y - r, y + r, top=1.1, bottom=0.85)
    c.fill()
    D.ellipse(c, x - r * 0.3, y - r * 0.4, r * 0.35, r * 0.2)
    D.rgba(c, P.WHITE, 0.6)
    c.fill()
    c.pop_group_to_source()
    c.paint_with_alpha(a)


def landing_dust(i, n):
    w, h = 240, 120
    s, c = D.surface(w, h)
    t = (i + 1) / n
    dust = P.hex_rgb("#f3e6d3")
    for side in (-1, 1):
        for k, (dx, r) in enumerate(((30, 20), (62, 15), (88, 10))):
            x = w / 2 + side * (dx * (0.5 + t * 0.8))
            y = h - 30 - k * 6 * t
            _puff(c, x, y, r * (1.1 - 0.5 * t), dust, 1.0 - t * 0.75)
    return s


def just_star(i, n):
    size = 240
    s, c = D.surface(size, size)
    t = (i + 1) / n
    cx = cy = size / 2
    a = 1.0 if t < 0.7 else (1.0 - t) / 0.3 + 0.15
    c.push_group()
    # Rays.
    for k in range(8):
        ang = k * math.pi / 4 + 0.2
        r0, r1 = 40 + 50 * t, 70 + 45 * t
        c.move_to(cx + r0 * math.cos(ang), cy + r0 * math.sin(ang))
        c.line_to(cx + r1 * math.cos(ang), cy + r1 * math.sin(ang))
        D.stroke(c, 14)
        c.move_to(cx + r0 * math.cos(ang), cy + r0 * math.sin(ang))
        c.line_to(cx + r1 * math.cos(ang), cy + r1 * math.sin(ang))
        D.stroke(c, 7, P.SUN)
    # The star, growing then settling.
    scale = [0.6, 1.15, 1.0, 0.95, 0.9][min(i, 4)]
    D.star_path(c, cx, cy + 4, 56 * scale, 26 * scale, rot=-math.pi / 2 + 0.15 * (i % 2))
    D.fill_outline(c, P.SUN, cy - 56, cy + 56, top=1.35, bottom=0.85)
    D.ellipse(c, cx - 12 * scale, cy - 14 * scale, 10 * scale, 6 * scale)
    D.rgba(c, P.WHITE, 0.8)
    c.fill()
    c.pop_group_to_source()
    c.paint_with_alpha(a)
    return s


def _sparkle(c, x, y, r):
    c.move_to(x, y - r)
    c.curve_to(x + r * 0.15, y - r * 0.15, x + r * 0.15, y - r * 0.15, x + r, y)
    c.curve_to(x + r * 0.15, y + r * 0.15, x + r * 0.15, y + r * 0.15, x, y + r)
    c.curve_to(x - r * 0.15, y + r * 0.15, x - r * 0.15, y + r * 0.15, x - r, y)
    c.curve_to(x - r * 0.15, y - r * 0.15, x - r * 0.15, y - r * 0.15, x, y - r)
    c.close_path()
    D.rgba(c, P.WHITE)
    c.fill_preserve()
    D.stroke(c, 3.5, P.shade(P.MINT, 0.55))


def catch_sparkle(i, n):
    size = 160
    s, c = D.surface(size, size)
    t = (i + 1) / n
    cx = cy = size / 2
    ring = 20 + 44 * t
    D.circle(c, cx, cy, ring)
    D.stroke(c, 8 * (1.1 - t), P.MINT, 1.0 - t * 0.7)
    for k in range(5):
        ang = k * 2 * math.pi / 5 - math.pi / 2 + i * 0.3
        r = 22 + 36 * t
        big = (12 if k % 2 == 0 else 8) * (1.2 - 0.6 * t) * (1.3 if i == 1 else 1.0)
        _sparkle(c, cx + r * math.cos(ang), cy + r * math.sin(ang), big)
    return s


def miss_puff(i, n):
    size = 200
    s, c = D.surface(size, size)
    t = (i + 1) / n
    cx = cy = size / 2
    grey = P.hex_rgb("#d9d3e6")
    for k in range(7):
        ang = k * 2 * math.pi / 7 + 0.4
        d = 18 + 46 * t
        _puff(c, cx + d * math.cos(ang), cy + d * math.sin(ang), 26 * (1.15 - 0.55 * t), grey,
              1.0 - t * 0.8)
    _puff(c, cx, cy, 34 * (1.1 - 0.6 * t), grey, 1.0 - t * 0.85)
    return s


EFFECTS = {
    "landing_dust": (landing_dust, 5),
    "just_star": (just_star, 5),
    "catch_sparkle": (catch_sparkle, 4),
    "miss_puff": (miss_puff, 5),
}


def build(out):
    for name, (fn, n) in EFFECTS.items():
        frames = [fn(i, n) for i in range(n)]
        out.sheet("assets/Effect/%s.png" % name, frames, pivot=(0.5, 0.5),
                  note="%d frames" % n)
