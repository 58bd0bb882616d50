"""Icon glyphs drawn into a square of side `s` at (0, 0); each fills, shades and outlines itself."""

import math

import cairo

from . import draw as D
from . import palette as P


def coin(c, s):
    r = s * 0.42
    cx = cy = s / 2
    D.circle(c, cx, cy + s * 0.03, r)
    D.rgba(c, P.shade(P.SUN, 0.72))
    c.fill()
    D.circle(c, cx, cy, r)
    D.fill_outline(c, P.SUN, cy - r, cy + r)
    D.circle(c, cx, cy, r * 0.7)
    D.stroke(c, s * 0.035, P.shade(P.SUN, 0.78))
    D.star_path(c, cx, cy + s * 0.01, r * 0.5, r * 0.22)
    D.rgba(c, P.shade(P.SUN, 1.5))
    c.fill_preserve()
    D.stroke(c, s * 0.025, P.shade(P.SUN, 0.7))
    D.ellipse(c, cx - r * 0.38, cy - r * 0.48, r * 0.22, r * 0.12)
    D.rgba(c, P.WHITE, 0.75)
    c.fill()


def play(c, s):
    D.circle(c, s / 2, s / 2, s * 0.42)
    D.fill_outline(c, P.MINT, s * 0.08, s * 0.92)
    c.move_to(s * 0.40, s * 0.30)
    c.line_to(s * 0.70, s * 0.50)
    c.line_to(s * 0.40, s * 0.70)
    c.close_path()
    D.rgba(c, P.WHITE)
    c.fill_preserve()
    D.stroke(c, D.OUTLINE * 0.8)


def shop(c, s):
    # A shopping bag with a star on it.
    D.rounded_rect(c, s * 0.2, s * 0.34, s * 0.6, s * 0.56, s * 0.08)
    D.fill_outline(c, P.GRAPE, s * 0.34, s * 0.9)
    c.new_sub_path()
    c.arc(s / 2, s * 0.34, s * 0.16, math.pi, 2 * math.pi)
    D.stroke(c, s * 0.07)
    D.star_path(c, s / 2, s * 0.62, s * 0.15, s * 0.07)
    D.rgba(c, P.SUN)
    c.fill_preserve()
    D.stroke(c, s * 0.025)


def _speaker(c, s):
    c.move_to(s * 0.16, s * 0.40)
    c.line_to(s * 0.30, s * 0.40)
    c.line_to(s * 0.48, s * 0.24)
    c.line_to(s * 0.48, s * 0.76)
    c.line_to(s * 0.30, s * 0.60)
    c.line_to(s * 0.16, s * 0.60)
    c.close_path()
    D.fill_outline(c, P.SKYBTN, s * 0.24, s * 0.76)


def sound_on(c, s):
    _speaker(c, s)
    for r in (0.14, 0.26):
        c.new_sub_path()
        c.arc(s * 0.50, s * 0.5, s * r, -0.9, 0.9)
        D.stroke(c, s * 0.07)


def sound_off(c, s):
    _speaker(c, s)
    c.move_to(s * 0.60, s * 0.38)
    c.line_to(s * 0.84, s * 0.62)
    c.move_to(s * 0.84, s * 0.38)
    c.line_to(s * 0.60, s * 0.62)
    D.stroke(c, s * 0.12)
    c.move_to(s * 0.60, s * 0.38)
    c.line_to(s * 0.84, s * 0.62)
    c.move_to(s * 0.84, s * 0.38)
    c.line_to(s * 0.60, s * 0.62)
    D.stroke(c, s * 0.06, P.CORAL)


def privacy(c, s):
    # A shield with a check mark.
    c.move_to(s / 2, s * 0.1)
    c.curve_to(s * 0.64, s * 0.2, s * 0.78, s * 0.2, s * 0.84, s * 0.2)
    c.curve_to(s * 0.84, s * 0.58, s * 0.72, s * 0.78, s / 2, s * 0.92)
    c.curve_to(s * 0.28, s * 0.78, s * 0.16, s * 0.58, s * 0.16, s * 0.2)
    c.curve_to(s * 0.22, s * 0.2, s * 0.36, s * 0.2, s / 2, s * 0.1)
    c.close_path()
    D.fill_outline(c, P.GRAPE, s * 0.1, s * 0.92)
    c.move_to(s * 0.34, s * 0.5)
    c.line_to(s * 0.46, s * 0.62)
    c.line_to(s * 0.68, s * 0.38)
    D.stroke(c, s * 0.13)
    c.move_to(s * 0.34, s * 0.5)
    c.line_to(s * 0.46, s * 0.62)
    c.line_to(s * 0.68, s * 0.38)
    D.stroke(c, s * 0.07, P.WHITE)


def terms(c, s):
    # A sheet of paper with lines, a corner folded.
    c.move_to(s * 0.22, s * 0.1)
    c.line_to(s * 0.62, s * 0.1)
    c.line_to(s * 0.8, s * 0.28)
    c.line_to(s * 0.8, s * 0.9)
    c.line_to(s * 0.22, s * 0.9)
    c.close_path()
    D.fill_outline(c, P.CREAM, s * 0.1, s * 0.9)
    c.move_to(s * 0.62, s * 0.1)
    c.line_to(s * 0.62, s * 0.28)
    c.line_to(s * 0.8, s * 0.28)
    D.stroke(c, D.OUTLINE * 0.8)
    for i, w in enumerate((0.4, 0.46, 0.3)):
        y = s * (0.46 + i * 0.14)
        c.move_to(s * 0.32, y)
        c.line_to(s * (0.32 + w), y)
        D.stroke(c, s * 0.06, P.GRAPE)


def ad(c, s):
    # A video screen with a play mark.
    D.rounded_rect(c, s * 0.1, s * 0.22, s * 0.8, s * 0.56, s * 0.1)
    D.fill_outline(c, P.CORAL, s * 0.22, s * 0.78)
    c.move_to(s * 0.42, s * 0.36)
    c.line_to(s * 0.64, s * 0.5)
    c.line_to(s * 0.42, s * 0.64)
    c.close_path()
    D.rgba(c, P.WHITE)
    c.fill_preserve()
    D.stroke(c, D.OUTLINE * 0.6)


def settings(c, s):
    cx = cy = s / 2
    teeth = 8
    c.new_sub_path()
    for i in range(teeth * 4):
        a = i * math.pi * 2 / (teeth * 4)
        r = s * (0.42 if (i // 2) % 2 == 0 else 0.32)
        x, y = cx + r * math.cos(a), cy + r * math.sin(a)
        if i == 0:
            c.move_to(x, y)
        else:
            c.line_to(x, y)
    c.close_path()
    D.fill_outline(c, P.shade(P.ROCK, 1.1), s * 0.08, s * 0.92)
    D.circle(c, cx, cy, s * 0.13)
    D.rgba(c, P.CREAM)
    c.fill_preserve()
    D.stroke(c, D.OUTLINE * 0.8)


def lock(c, s):
    c.new_sub_path()
    c.arc(s / 2, s * 0.42, s * 0.2, math.pi, 2 * math.pi)
    c.line_to(s * 0.7, s * 0.5)
    D.stroke(c, s * 0.15)
    c.new_sub_path()
    c.arc(s / 2, s * 0.42, s * 0.2, math.pi, 2 * math.pi)
    c.line_to(s * 0.7, s * 0.5)
    c.move_to(s * 0.3, s * 0.42)
    c.line_to(s * 0.3, s * 0.5)
    D.stroke(c, s * 0.07, P.shade(P.ROCK, 1.25))
    D.rounded_rect(c, s * 0.18, s * 0.44, s * 0.64, s * 0.46, s * 0.1)
    D.fill_outline(c, P.SUN, s * 0.44, s * 0.9)
    D.circle(c, s / 2, s * 0.62, s * 0.06)
    c.move_to(s / 2, s * 0.62)
    c.line_to(s / 2, s * 0.76)
    D.stroke(c, s * 0.07, P.shade(P.SUN, 0.55))


def star(c, s):
    D.star_path(c, s / 2, s * 0.54, s * 0.44, s * 0.2)
    D.fill_outline(c, P.SUN, s * 0.1, s * 0.95)


def skin(c, s):
    # A T-shirt: the skin button.
    c.move_to(s * 0.36, s * 0.16)
    c.curve_to(s * 0.42, s * 0.26, s * 0.58, s * 0.26, s * 0.64, s * 0.16)
    c.line_to(s * 0.9, s * 0.3)
    c.line_to(s * 0.8, s * 0.48)
    c.line_to(s * 0.72, s * 0.44)
    c.line_to(s * 0.72, s * 0.88)
    c.line_to(s * 0.28, s * 0.88)
    c.line_to(s * 0.28, s * 0.44)
    c.line_to(s * 0.2, s * 0.48)
    c.line_to(s * 0.1, s * 0.3)
    c.close_path()
    D.fill_outline(c, P.CORAL, s * 0.16, s * 0.88)
    D.star_path(c, s / 2, s * 0.56, s * 0.13, s * 0.06)
    D.rgba(c, P.SUN)
    c.fill_preserve()
    D.stroke(c, s * 0.02)


def check(c, s):
    D.circle(c, s / 2, s / 2, s * 0.42)
    D.fill_outline(c, P.MINT, s * 0.08, s * 0.92)
    c.move_to(s * 0.3, s * 0.52)
    c.line_to(s * 0.44, s * 0.66)
    c.line_to(s * 0.72, s * 0.36)
    D.stroke(c, s * 0.15)
    c.move_to(s * 0.3, s * 0.52)
    c.line_to(s * 0.44, s * 0.66)
    c.line_to(s * 0.72, s * 0.36)
    D.stroke(c, s * 0.08, P.WHITE)


def cross(c, s, rgb=P.WHITE, w=0.16):
    a, b = s * 0.34, s * 0.66
    for pass_w, col in ((w, P.INK), (w * 0.5, rgb)):
        c.move_to(a, a)
        c.line_to(b, b)
        c.move_to(b, a)
        c.line_to(a, b)
        D.stroke(c, s * pass_w, col)


def back_arrow(c, s, rgb=P.WHITE):
    for pass_w, col in ((0.16, P.INK), (0.08, rgb)):
        c.move_to(s * 0.66, s * 0.5)
        c.line_to(s * 0.34, s * 0.5)
        c.move_to(s * 0.48, s * 0.34)
        c.line_to(s * 0.32, s * 0.5)
        c.line_to(s * 0.48, s * 0.66)
        D.stroke(c, s * pass_w, col)


ICONS = {
    "coin": coin, "play": play, "shop": shop, "sound_on": sound_on, "sound_off": sound_off,
    "privacy": privacy, "terms": terms, "ad": ad, "settings": settings, "lock": lock,
    "star": star, "skin": skin, "check": check,
}
