"""The title logo ("slingclimb" in the display font with a climber standing on it) and the
app icon, and the loading scene's background."""

import math

import cairo

from . import characters as C
from . import draw as D
from . import palette as P
from . import stages as S


def logo():
    w, h = 960, 420
    s, c = D.surface(w, h)
    word = "slingclimb"
    size = 170
    D.font(c, size)
    ext = c.text_extents(word)
    x0 = (w - ext.x_advance) / 2
    base = 300
    # Each letter bobs a little and takes a colour from the palette.
    colours = [P.ORANGE, P.SUN, P.MINT, P.SKYBTN, P.GRAPE, P.CORAL, P.ORANGE, P.SUN, P.MINT,
               P.SKYBTN]
    x = x0
    letters = []
    for i, ch in enumerate(word):
        e = c.text_extents(ch)
        letters.append((ch, x, base + 10 * math.sin(i * 0.9), colours[i]))
        x += e.x_advance - 4
    # A chunky back layer (shadow and the wide outline), then the coloured faces.
    for dy, width, rgb, a in ((12, 30, P.INK, 0.35), (0, 30, P.INK, 1.0), (0, 18, P.WHITE, 1.0)):
        for ch, lx, ly, _ in letters:
            c.move_to(lx, ly + dy)
            c.text_path(ch)
        D.rgba(c, rgb, a)
        c.set_line_width(width)
        c.stroke_preserve()
        c.fill()
    for ch, lx, ly, rgb in letters:
        c.move_to(lx, ly)
        c.text_path(ch)
        D.shaded(c, rgb, ly - 120, ly, top=1.25, bottom=0.9)
        c.fill_preserve()
        D.stroke(c, 5)
    # The climber stands cheering on top of the second "l".
    ch, lx, ly, _ = letters[6]
    e = c.text_extents("l")
    hx = lx + e.x_bearing + e.width / 2
    top = ly + e.y_bearing - 8
    c.save()
    c.translate(hx, top - 52 * 0.95)
    c.scale(0.95, 0.95)
    pose = C.Pose(hands=((-44, -50), (48, -54)), feet=((-18, 48), (18, 48)), eyes="squint",
                  mouth="open", look=(4, -2))
    C.character(c, 1, pose)
    c.restore()
    return s


def app_icon():
    n = 256
    s, c = D.surface(n, n)
    D.rounded_rect(c, 6, 6, n - 12, n - 12, 56)
    c.save()
    c.clip_preserve()
    g = cairo.LinearGradient(0, 0, 0, n)
    g.add_color_stop_rgb(0, *P.SKY_TOP)
    g.add_color_stop_rgb(1, *P.SKY_BOTTOM)
    c.set_source(g)
    c.fill_preserve()
    # A hill, a hold and the climber reaching for it.
    c.new_path()
    D.ellipse(c, n / 2, n + 40, n * 0.8, 110)
    D.fill_outline(c, P.HILL_NEAR, n - 70, n)
    c.restore()
    D.rounded_rect(c, 6, 6, n - 12, n - 12, 56)
    D.stroke(c, 8)
    D.circle(c, n * 0.5, 58, 20)
    D.fill_outline(c, P.MINT, 38, 78, top=1.3, bottom=0.8)
    c.save()
    c.translate(n * 0.5, 150)
    c.scale(1.05, 1.05)
    pose = C.Pose(sx=0.96, sy=1.05, dy=6, hands=((-12, -76), (12, -76)),
                  feet=((-18, 52), (18, 52)), mouth="grin", look=(3, -6))
    C.character(c, 1, pose)
    c.restore()
    return s


def loading_background():
    """A bright sky with soft diagonal stripes and a few clouds, behind the loading bar."""
    w, h = 1080, 1920
    s, c = D.surface(w, h)
    g = cairo.LinearGradient(0, 0, 0, h)
    g.add_color_stop_rgb(0, *P.SKY_TOP)
    g.add_color_stop_rgb(1, *P.SKY_BOTTOM)
    c.set_source(g)
    c.paint()
    for i in range(-8, 16):
        x = i * 160
        c.move_to(x, 0)
        c.line_to(x + 80, 0)
        c.line_to(x + 80 + h * 0.5, h)
        c.line_to(x + h * 0.5, h)
        c.close_path()
    D.rgba(c, P.WHITE, 0.08)
    c.fill()
    for x, y, k in ((200, 300, 1.0), (860, 520, 0.8), (160, 1500, 0.9), (900, 1700, 1.1)):
        S.cloud(c, x, y, k)
    return s


def build(out):
    out.png("assets/UI/Title/logo.png", logo(), "480 x 210")
    out.png("assets/UI/Loading/background.png", loading_background(), "540 x 960")
    out.png("app/slingclimb.png", app_icon(), "app icon")
