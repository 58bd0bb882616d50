"""Stage art per theme (rock, brick, ice): a seamless wall tile, a landing ledge, a grab hold, the
goal flag, the safe-zone mark, and a two-part parallax background (the bottom screen with far
scenery, and a sky that tiles vertically above it). World pictures at 200 px per unit."""

import math

import cairo

from . import draw as D
from . import palette as P

U = D.WORLD_PPU
BG_W, BG_H = 1080, 1920  # the camera's 5.4 x 9.6 units


class Theme:
    def __init__(self, name, wall, sky_top, sky_bottom, far, near, ledge_top):
        self.name, self.wall = name, wall
        self.sky_top, self.sky_bottom = sky_top, sky_bottom
        self.far, self.near, self.ledge_top = far, near, ledge_top


THEMES = [
    Theme("Rock", P.ROCK, P.SKY_TOP, P.SKY_BOTTOM, P.HILL_FAR, P.HILL_NEAR, P.HILL_NEAR),
    Theme("Brick", P.BRICK, P.hex_rgb("#6fb6ff"), P.hex_rgb("#ffe1c2"), P.hex_rgb("#c7b3e6"),
          P.hex_rgb("#9c86d0"), P.hex_rgb("#8a5a3c")),
    Theme("Ice", P.ICE, P.hex_rgb("#7aa8f0"), P.hex_rgb("#e9f4ff"), P.hex_rgb("#cfe3f7"),
          P.hex_rgb("#ffffff"), P.hex_rgb("#ffffff")),
]


def _rng(seed):
    """A small deterministic generator (the same numbers on every machine and Python)."""
    state = [seed & 0xFFFFFFFF or 1]

    def nxt():
        x = state[0]
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        state[0] = x
        return x / 0xFFFFFFFF

    return nxt


def _wrapped(size, x, y, extent, fn):
    """Calls fn at (x, y) and at its copies across the tile's edges, so the tile is seamless."""
    for ox in (-size, 0, size):
        for oy in (-size, 0, size):
            if -extent < x + ox < size + extent and -extent < y + oy < size + extent:
                fn(x + ox, y + oy)


def wall_tile(t):
    s, c = D.surface(U, U)
    base = t.wall
    rnd = _rng(sum(map(ord, t.name)))
    if t.name == "Brick":
        D.rgba(c, P.shade(base, 0.62))
        c.paint()
        rows, bw = 4, U / 2
        bh = U / rows
        for r in range(rows):
            off = (bw / 2) * (r % 2)
            for i in range(-1, 3):
                x, y = i * bw + off, r * bh
                D.rounded_rect(c, x + 4, y + 4, bw - 8, bh - 8, 8)
                k = 0.92 + rnd() * 0.16
                D.shaded(c, P.shade(base, k), y, y + bh, top=1.12, bottom=0.88)
                c.fill_preserve()
                D.stroke(c, 4, P.INK, 0.55)
                D.rounded_rect(c, x + 12, y + 9, bw - 30, 6, 3)
                D.rgba(c, P.WHITE, 0.25)
                c.fill()
    elif t.name == "Ice":
        g = cairo.LinearGradient(0, 0, U, U)
        g.add_color_stop_rgb(0, *P.shade(base, 1.2))
        g.add_color_stop_rgb(1, *P.shade(base, 0.95))
        c.set_source(g)
        c.paint()
        # Big ice blocks in a staggered grid with bevels and glints.
        for r in range(2):
            for i in range(-1, 2):
                x, y = i * U / 2 + (U / 4) * (r % 2), r * U / 2
                D.rounded_rect(c, x + 5, y + 5, U / 2 - 10, U / 2 - 10, 14)
                D.shaded(c, base, y, y + U / 2, top=1.3, bottom=0.92)
                c.fill_preserve()
                D.stroke(c, 4, P.INK, 0.45)
                c.move_to(x + 18, y + 30)
                c.line_to(x + 34, y + 16)
                c.move_to(x + 18, y + 46)
                c.line_to(x + 50, y + 16)
                D.stroke(c, 5, P.WHITE, 0.7)
    else:
        D.rgba(c, P.shade(base, 0.7))
        c.paint()
        stones = []
        for j in range(3):
            for i in range(3):
                stones.append(((i + 0.5 + (rnd() - 0.5) * 0.3) * U / 3,
                               (j + 0.5 + (rnd() - 0.5) * 0.3) * U / 3,
                               U / 6.2 + rnd() * 6, 0.9 + rnd() * 0.2))

        for (x, y, r, k) in stones:
            def stone(px, py, r=r, k=k):
                D.ellipse(c, px, py, r * 1.1, r * 0.92)
                D.shaded(c, P.shade(base, k), py - r, py + r, top=1.2, bottom=0.85)
                c.fill_preserve()
                D.stroke(c, 4, P.INK, 0.5)
                D.ellipse(c, px - r * 0.3, py - r * 0.45, r * 0.4, r * 0.18)
                D.rgba(c, P.WHITE, 0.3)
                c.fill()
            _wrapped(U, x, y, r * 1.3, stone)
    return s


def ledge(t):
    w, h = 2 * U, int(0.5 * U)
    s, c = D.surface(w, h)
    m = 6
    top_h = 34

    def slab():
        D.rounded_rect(c, m, m + 14, w - 2 * m, h - 2 * m - 18, 26)

    D.drop_shadow(c, lambda g: D.rounded_rect(c, m - g / 2, m + 14, w - 2 * m + g, h - 2 * m - 18,
                                              26), dy=6, spread=4, alpha=0.2)
    slab()
    D.fill_outline(c, P.shade(t.wall, 0.95), m + 14, h - m)
    # Texture on the slab's face.
    if t.name == "Brick":
        for i in range(1, 6):
            c.move_to(m + i * (w - 2 * m) / 6, m + top_h + 10)
            c.line_to(m + i * (w - 2 * m) / 6, h - m - 8)
        D.stroke(c, 4, P.INK, 0.4)
    else:
        for x, y, r in ((60, 62, 8), (150, 74, 6), (250, 60, 9), (330, 76, 6)):
            D.circle(c, x, y, r)
            D.rgba(c, P.INK, 0.18)
            c.fill()
    # The walkable top: grass, a wooden board or snow, with a soft rounded lip.
    c.move_to(m, m + top_h)
    for i in range(13):
        x = m + (w - 2 * m) * (i + 0.5) / 12.5
        c.curve_to(x - 8, m + top_h + 12, x + 8, m + top_h + 12, min(x + 16, w - m), m + top_h)
    c.line_to(w - m, m + 16)
    c.curve_to(w - m, m, w - m - 10, m, w - m - 26, m)
    c.line_to(m + 26, m)
    c.curve_to(m + 10, m, m, m, m, m + 16)
    c.close_path()
    D.fill_outline(c, t.ledge_top, m, m + top_h + 10, top=1.2, bottom=0.9)
    D.gloss(c, m + 30, m + 6, w - 2 * m - 60, 10, 0.5)
    return s


def hold(t):
    n = int(0.5 * U)
    s, c = D.surface(n, n)
    cx = cy = n / 2
    # A glowing ring that says "catch me".
    g = cairo.RadialGradient(cx, cy, n * 0.2, cx, cy, n * 0.5)
    g.add_color_stop_rgba(0, *P.shade(P.MINT, 1.5), 0.7)
    g.add_color_stop_rgba(1, *P.shade(P.MINT, 1.5), 0.0)
    c.set_source(g)
    c.paint()
    D.circle(c, cx, cy + 4, n * 0.3)
    D.rgba(c, P.shade(P.MINT, 0.55))
    c.fill()
    D.circle(c, cx, cy, n * 0.3)
    D.fill_outline(c, P.MINT, cy - n * 0.3, cy + n * 0.3, top=1.3, bottom=0.8)
    D.ellipse(c, cx - n * 0.1, cy - n * 0.13, n * 0.12, n * 0.07)
    D.rgba(c, P.WHITE, 0.85)
    c.fill()
    D.circle(c, cx, cy + n * 0.04, n * 0.07)
    D.rgba(c, P.shade(P.MINT, 0.6))
    c.fill_preserve()
    D.stroke(c, 3)
    return s


def goal(t):
    w, h = int(1.2 * U), int(1.8 * U)
    s, c = D.surface(w, h)
    px = w * 0.3
    # Base mound.
    D.ellipse(c, w / 2, h - 26, w * 0.4, 20)
    D.fill_outline(c, t.wall, h - 46, h - 6)
    # Pole with a gold cap.
    D.rounded_rect(c, px - 8, 34, 16, h - 60, 8)
    D.fill_outline(c, P.CREAM, 34, h - 26)
    D.circle(c, px, 30, 16)
    D.fill_outline(c, P.SUN, 14, 46)
    # A waving flag with a star.
    fy = 48
    c.move_to(px + 8, fy)
    c.curve_to(px + 60, fy - 20, px + 110, fy + 20, w - 14, fy + 4)
    c.line_to(w - 20, fy + 120)
    c.curve_to(px + 110, fy + 136, px + 60, fy + 96, px + 8, fy + 116)
    c.close_path()
    D.fill_outline(c, P.CORAL, fy, fy + 120)
    D.star_path(c, px + 82, fy + 60, 30, 13, rot=-math.pi / 2 + 0.1)
    D.fill_outline(c, P.SUN, fy + 30, fy + 90, width=4)
    # The sign.
    sy = h * 0.6
    D.rounded_rect(c, 20, sy, w - 40, 70, 18)
    D.fill_outline(c, P.hex_rgb("#c98a55"), sy, sy + 70)
    D.text(c, "GOAL", w / 2, sy + 36, 40, outline=5, shadow=False)
    return s


def safe_zone():
    w, h = 2 * U, U
    s, c = D.surface(w, h)
    D.rounded_rect(c, 8, 8, w - 16, h - 16, 40)
    g = cairo.LinearGradient(0, 0, 0, h)
    g.add_color_stop_rgba(0, 1, 1, 1, 0.05)
    g.add_color_stop_rgba(1, 1, 1, 1, 0.28)
    c.set_source(g)
    c.fill_preserve()
    c.set_dash([18, 14])
    D.stroke(c, 5, P.WHITE, 0.55)
    c.set_dash([])
    return s


def cloud(c, x, y, k):
    def path(grow=0.0):
        for dx, dy, r in ((-60, 10, 44), (-10, -14, 58), (50, 6, 46), (0, 22, 40), (-40, 28, 30),
                          (40, 28, 32)):
            D.circle(c, x + dx * k, y + dy * k, r * k + grow)

    path(4)
    D.rgba(c, P.INK, 0.9)
    c.fill()
    path()
    D.shaded(c, P.CLOUD, y - 70 * k, y + 60 * k, top=1.0, bottom=0.9)
    c.fill()


def _sky(c, t, y0, y1):
    g = cairo.LinearGradient(0, y0, 0, y1)
    g.add_color_stop_rgb(0, *t.sky_top)
    g.add_color_stop_rgb(1, *t.sky_bottom)
    c.set_source(g)
    c.paint()


def _hills(c, t, base, amp, rgb, phase, bumps):
    c.move_to(0, BG_H)
    c.line_to(0, base)
    for i in range(bumps + 1):
        x0 = BG_W * i / bumps
        x1 = BG_W * (i + 1) / bumps
        hgt = amp * (0.6 + 0.4 * math.sin(i * 1.7 + phase))
        c.curve_to(x0 + (x1 - x0) * 0.3, base - hgt, x0 + (x1 - x0) * 0.7, base - hgt, x1, base)
    c.line_to(BG_W, BG_H)
    c.close_path()
    D.fill_outline(c, rgb, base - amp, BG_H, top=1.08, bottom=0.9)


def _city(c, t, base):
    rnd = _rng(11)
    x = -20
    while x < BG_W:
        bw = 90 + rnd() * 90
        bh = 180 + rnd() * 320
        D.rounded_rect(c, x, base - bh, bw, bh + 400, 14)
        D.fill_outline(c, P.mix(t.far, P.WHITE, 0.15), base - bh, base)
        for wy in range(int(base - bh + 30), int(base - 20), 56):
            for wx in range(int(x + 18), int(x + bw - 30), 40):
                D.rounded_rect(c, wx, wy, 20, 28, 5)
                D.rgba(c, P.shade(P.SUN, 1.4), 0.8)
                c.fill()
        x += bw + 10 + rnd() * 30


def _peaks(c, t, base):
    for px, ph, pw in ((160, 620, 420), (560, 820, 520), (960, 560, 420)):
        c.move_to(px - pw / 2, base)
        c.line_to(px - 30, base - ph + 20)
        c.curve_to(px - 10, base - ph - 4, px + 10, base - ph - 4, px + 30, base - ph + 20)
        c.line_to(px + pw / 2, base)
        c.close_path()
        D.fill_outline(c, t.far, base - ph, base, top=1.05, bottom=0.85)
        # Snow cap.
        c.move_to(px - 30 - 100, base - ph + 20 + 170)
        c.line_to(px - 30, base - ph + 20)
        c.curve_to(px - 10, base - ph - 4, px + 10, base - ph - 4, px + 30, base - ph + 20)
        c.line_to(px + 130, base - ph + 190)
        c.line_to(px + 60, base - ph + 150)
        c.line_to(px, base - ph + 200)
        c.line_to(px - 60, base - ph + 150)
        c.close_path()
        D.rgba(c, P.WHITE)
        c.fill_preserve()
        D.stroke(c, 5)


def background(t):
    s, c = D.surface(BG_W, BG_H)
    _sky(c, t, 0, BG_H * 0.85)
    for x, y, k in ((220, 420, 1.0), (820, 260, 0.8), (700, 820, 1.15), (160, 1060, 0.7)):
        cloud(c, x, y, k)
    if t.name == "Rock":
        _hills(c, t, 1460, 260, t.far, 0.5, 3)
        _hills(c, t, 1640, 200, t.near, 2.1, 4)
    elif t.name == "Brick":
        _hills(c, t, 1520, 160, t.near, 1.0, 3)
        _city(c, t, 1720)
    else:
        _peaks(c, t, 1600)
        _hills(c, t, 1700, 120, t.near, 0.3, 4)
    return s


def background_tile(t):
    """The sky above the bottom screen: the top colour of the gradient with clouds, seamless
    top to bottom, so a tall stage repeats it upwards."""
    s, c = D.surface(BG_W, BG_H)
    D.rgba(c, t.sky_top)
    c.paint()
    rnd = _rng(sum(map(ord, t.name)) * 31)
    # Clouds keep clear of both edges, so the seams (tile on tile, tile on the bottom screen)
    # are plain sky.
    for i in range(5):
        x = 120 + rnd() * (BG_W - 240)
        y = 240 + i * (BG_H - 480) / 4 + (rnd() - 0.5) * 120
        cloud(c, x, y, 0.6 + rnd() * 0.5)
    if t.name == "Ice":
        for i in range(60):
            x, y = rnd() * BG_W, 20 + rnd() * (BG_H - 40)
            D.circle(c, x, y, 4 + rnd() * 5)
            D.rgba(c, P.WHITE, 0.7)
            c.fill()
    return s


def build(out):
    # One-frame sheets, so that each piece loads at 200 px per unit with its pivot.
    for t in THEMES:
        folder = "assets/Stage/Theme/%s/" % t.name
        pieces = [
            ("wall_tile", wall_tile(t), (0.5, 0.5), "1 x 1 u, seamless"),
            ("ledge", ledge(t), (0.5, 0.5), "2 x 0.5 u"),
            ("hold", hold(t), (0.5, 0.5), "0.5 x 0.5 u"),
            ("goal", goal(t), (0.5, 0.0), "1.2 x 1.8 u, pivot at its foot"),
            ("safe_zone", safe_zone(), (0.5, 0.5), "2 x 1 u, stretches"),
            ("background", background(t), (0.5, 0.5), "5.4 x 9.6 u"),
            ("background_tile", background_tile(t), (0.5, 0.5), "tiles upwards"),
        ]
        for name, picture, pivot, note in pieces:
            out.sheet(folder + name + ".png", [picture], pivot=pivot, names=[name], note=note)
