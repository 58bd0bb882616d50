"""The UI kit: buttons with pressed states, dialog panels, icons, digits, the gauge segment, the
loading bar, the aiming arrow, the tutorial hand, banners and strips. Sizes are given in the
540 x 960 reference pixels and drawn at twice that (the 1080 x 1920 canvas)."""

import math

import cairo

from . import draw as D
from . import icons as I
from . import palette as P

X = 2  # picture pixels per reference pixel
MARGIN = 6  # picture pixels around a plate for its shadow and outline


def _plate(c, x, y, w, h, r, rgb, pressed=False, lip=10):
    """A rounded plate with a darker lip under it (pushed down into the lip when pressed), soft
    shading, a gloss band and the outline, over a light shadow."""
    push = lip * 0.7 if pressed else 0
    top = y + push
    face_h = h - lip

    def shadow_path(grow):
        D.rounded_rect(c, x - grow / 2, y + lip * 0.4 - grow / 2, w + grow, h + grow - lip * 0.4,
                       r + grow / 2)

    if not pressed:
        D.drop_shadow(c, shadow_path, dy=4, spread=4, alpha=0.25)
    D.rounded_rect(c, x, y + lip, w, face_h, r)
    D.rgba(c, P.shade(rgb, 0.68))
    c.fill_preserve()
    D.stroke(c)
    D.rounded_rect(c, x, top, w, face_h, r)
    D.fill_outline(c, P.shade(rgb, 0.9) if pressed else rgb, top, top + face_h)
    D.gloss(c, x + r * 0.5, top + face_h * 0.08, w - r, face_h * 0.36, 0.45 if not pressed else 0.25)
    return top, face_h


def button(w, h, rgb, pressed, glyph=None):
    s, c = D.surface(w * X, h * X)
    m = MARGIN
    r = min(h * X * 0.32, 40) if w != h else (h * X - 2 * m) / 2
    top, face_h = _plate(c, m, m, w * X - 2 * m, h * X - 2 * m - 4, r, rgb, pressed)
    if glyph:
        c.save()
        size = face_h
        c.translate(m + (w * X - 2 * m - size) / 2, top)
        glyph(c, size)
        c.restore()
    return s


BUTTONS = {
    # kind: (reference size, colour, glyph drawn on the plate)
    "primary": ((190, 76), P.ORANGE, None),
    "secondary": ((190, 76), P.SKYBTN, None),
    "start": ((320, 112), P.MINT, None),
    "close": ((76, 76), P.CORAL, I.cross),
    "back": ((76, 76), P.SKYBTN, I.back_arrow),
    "round": ((96, 96), P.CREAM, None),
}


def digit(ch):
    """One digit in its cell; a two-digit value ("10") is squeezed into the same cell."""
    w, h = 40, 56
    s, c = D.surface(w * X, h * X)
    if len(ch) > 1:
        c.translate(w * X / 2, 0)
        c.scale(0.56, 1)
        c.translate(-w * X / 2, 0)
    g = cairo.LinearGradient(0, h * X * 0.2, 0, h * X * 0.85)
    g.add_color_stop_rgb(0, 1, 1, 1)
    g.add_color_stop_rgb(1, *P.shade(P.SUN, 1.35))
    D.text(c, ch, w * X / 2, h * X / 2, 90, fill=g, outline=D.OUTLINE * 1.1)
    return s


def icon(name):
    size = 64 * X
    s, c = D.surface(size, size)
    c.save()
    c.translate(4, 2)
    c.scale((size - 8) / size, (size - 8) / size)
    I.ICONS[name](c, size)
    c.restore()
    return s


def panel(w, h, title_band=False):
    s, c = D.surface(w * X, h * X)
    m = 14
    pw, ph = w * X - 2 * m, h * X - 2 * m - 8
    r = 44

    def shadow_path(grow):
        D.rounded_rect(c, m - grow / 2, m - grow / 2, pw + grow, ph + grow, r + grow / 2)

    D.drop_shadow(c, shadow_path, dy=10, spread=10, alpha=0.3)
    D.rounded_rect(c, m, m, pw, ph, r)
    D.fill_outline(c, P.CREAM, m, m + ph, top=1.02, bottom=0.97)
    # An inner rim that makes the panel read as a raised card.
    D.rounded_rect(c, m + 14, m + 14, pw - 28, ph - 28, r - 12)
    D.stroke(c, 4, P.CREAM_DARK)
    return s


def title_bar(w=320, h=72):
    """A ribbon: the band in front, its two notched tails folded behind it."""
    s, c = D.surface(w * X, h * X)
    m = MARGIN
    bh = h * X - 2 * m - 26
    tail_w, drop = 70, 22
    for side in (-1, 1):
        outer = m if side < 0 else w * X - m
        inner = outer - side * (tail_w + 40)
        top, bot = m + drop, m + drop + bh
        c.move_to(inner, top)
        c.line_to(outer, top)
        c.line_to(outer - side * 26, (top + bot) / 2)
        c.line_to(outer, bot)
        c.line_to(inner, bot)
        c.close_path()
        D.fill_outline(c, P.shade(P.ORANGE, 0.78), top, bot)
        # The fold where the tail meets the band.
        fx = m + tail_w if side < 0 else w * X - m - tail_w
        c.move_to(fx, m + bh)
        c.line_to(fx, bot)
        c.line_to(fx + side * 22, m + bh)
        c.close_path()
        D.rgba(c, P.shade(P.ORANGE, 0.5))
        c.fill_preserve()
        D.stroke(c)
    _plate(c, m + tail_w, m, w * X - 2 * (m + tail_w), bh + 10, 22, P.ORANGE, lip=10)
    return s


def filter_tint():
    s, c = D.surface(16, 16)
    D.rgba(c, P.NIGHT, 0.62)
    c.paint()
    return s


def fade_cover():
    s, c = D.surface(16, 16)
    D.rgba(c, P.shade(P.NIGHT, 0.55))
    c.paint()
    return s


def gauge_segment():
    w, h = 36, 22
    s, c = D.surface(w * X, h * X)
    m = 5
    D.rounded_rect(c, m, m, w * X - 2 * m, h * X - 2 * m, (h * X - 2 * m) * 0.4)
    D.fill_outline(c, P.CORAL, m, h * X - m, top=1.3, bottom=0.85)
    D.gloss(c, m + 8, m + 5, w * X - 2 * m - 16, (h * X - 2 * m) * 0.35, 0.6)
    return s


def gauge_frame(segments=5):
    w, h = 36 * segments + 28, 34
    s, c = D.surface(w * X, h * X)
    m = MARGIN
    D.rounded_rect(c, m, m, w * X - 2 * m, h * X - 2 * m, (h * X - 2 * m) / 2)
    D.rgba(c, P.NIGHT, 0.55)
    c.fill_preserve()
    D.stroke(c)
    return s


def bar_frame():
    w, h = 380, 40
    s, c = D.surface(w * X, h * X)
    m = MARGIN
    bh = h * X - 2 * m - 6

    def shadow_path(grow):
        D.rounded_rect(c, m - grow / 2, m - grow / 2, w * X - 2 * m + grow, bh + grow,
                       bh / 2 + grow / 2)

    D.drop_shadow(c, shadow_path, dy=5, spread=4, alpha=0.25)
    D.rounded_rect(c, m, m, w * X - 2 * m, bh, bh / 2)
    D.fill_outline(c, P.CREAM, m, m + bh, top=1.0, bottom=0.95)
    D.rounded_rect(c, m + 12, m + 12, w * X - 2 * m - 24, bh - 24, (bh - 24) / 2)
    D.rgba(c, P.shade(P.NIGHT, 1.2))
    c.fill()
    return s


def bar_fill():
    # Fits inside the frame's track: 380 - 2 * (6 + 12) / 2 ... in reference pixels 362 x 18.
    w, h = 362, 18
    s, c = D.surface(w * X, h * X)
    D.rounded_rect(c, 0, 0, w * X, h * X, h * X / 2)
    c.save()
    c.clip_preserve()
    D.shaded(c, P.MINT, 0, h * X, top=1.25, bottom=0.85)
    c.fill()
    # Candy stripes.
    for i in range(-2, w * X // 36 + 2):
        x = i * 36
        c.move_to(x, h * X)
        c.line_to(x + 18, h * X)
        c.line_to(x + 18 + h * X, 0)
        c.line_to(x + h * X, 0)
        c.close_path()
    D.rgba(c, P.WHITE, 0.22)
    c.fill()
    D.gloss(c, 10, 3, w * X - 20, h * X * 0.35, 0.55)
    c.restore()
    return s


def arrow_body():
    # Stretches along its length (vertically); the ends are flat so pieces join the head.
    w, h = 44, 128
    s, c = D.surface(w * X, h * X)
    bw = w * X - 16
    c.rectangle(8, -10, bw, h * X + 20)
    g = cairo.LinearGradient(8, 0, 8 + bw, 0)
    g.add_color_stop_rgb(0, *P.shade(P.SUN, 1.25))
    g.add_color_stop_rgb(0.5, *P.shade(P.SUN, 1.05))
    g.add_color_stop_rgb(1, *P.shade(P.SUN, 0.82))
    c.set_source(g)
    c.fill()
    for x in (8, 8 + bw):
        c.move_to(x, 0)
        c.line_to(x, h * X)
        D.stroke(c)
    return s


def arrow_head():
    w, h = 96, 80
    s, c = D.surface(w * X, h * X)
    m = 10
    c.move_to(w * X / 2, m)
    c.line_to(w * X - m, h * X - m - 24)
    c.curve_to(w * X - m + 4, h * X - m, w * X - m - 20, h * X - m + 2, w * X - m - 34, h * X - m)
    c.line_to(m + 34, h * X - m)
    c.curve_to(m + 20, h * X - m + 2, m - 4, h * X - m, m, h * X - m - 24)
    c.close_path()
    D.fill_outline(c, P.SUN, m, h * X - m, top=1.3, bottom=0.85)
    return s


def hand():
    """The tutorial hand: a pointing hand seen from the back, finger up, with a cuff."""
    w, h = 120, 150
    s, c = D.surface(w * X, h * X)
    skin = P.hex_rgb("#ffe2c6")
    c.save()
    c.translate(w * X * 0.56, h * X * 0.56)
    c.scale(0.85, 0.85)
    c.rotate(-0.3)
    # Folded fingers first, so the palm covers their lower halves.
    for fx, fy in ((-6, -34), (24, -28), (50, -18)):
        D.rounded_rect(c, fx, fy, 30, 60, 15)
        D.fill_outline(c, skin, fy, fy + 60, top=1.05, bottom=0.92)
    D.rounded_rect(c, -48, -6, 110, 112, 40)
    D.fill_outline(c, skin, -6, 106, top=1.05, bottom=0.9)
    # The pointing finger with its nail highlight.
    D.rounded_rect(c, -48, -160, 40, 190, 20)
    D.fill_outline(c, skin, -160, 30, top=1.1, bottom=0.95)
    D.ellipse(c, -30, -140, 10, 7)
    D.rgba(c, P.WHITE, 0.8)
    c.fill()
    # The thumb along the left side.
    c.save()
    c.translate(-46, 50)
    c.rotate(0.5)
    D.rounded_rect(c, -18, -40, 34, 76, 17)
    c.restore()
    D.fill_outline(c, skin, 10, 90, top=1.05, bottom=0.92)
    D.rounded_rect(c, -54, 98, 122, 40, 16)
    D.fill_outline(c, P.SKYBTN, 98, 138)
    c.restore()
    return s


def clear_banner():
    w, h = 500, 170
    s, c = D.surface(w * X, h * X)
    cx = w * X / 2
    # Ribbon tails.
    for side in (-1, 1):
        x0 = cx + side * w * X * 0.36
        c.move_to(x0, 120)
        c.line_to(cx + side * (w * X / 2 - 10), 130)
        c.line_to(cx + side * (w * X / 2 - 60), 200)
        c.line_to(cx + side * (w * X / 2 - 10), 270)
        c.line_to(x0, 270)
        c.close_path()
        D.rgba(c, P.shade(P.CORAL, 0.8))
        c.fill_preserve()
        D.stroke(c)
    # The band, slightly arched.
    top, bot, inset = 70, 250, 80
    c.move_to(inset, top + 20)
    c.curve_to(cx * 0.6, top - 20, cx * 1.4, top - 20, w * X - inset, top + 20)
    c.line_to(w * X - inset, bot)
    c.curve_to(cx * 1.4, bot - 40, cx * 0.6, bot - 40, inset, bot)
    c.close_path()
    D.fill_outline(c, P.CORAL, top, bot, top=1.2, bottom=0.9)
    # Stars around the words.
    for x, y, r in ((60, 40, 30), (w * X - 60, 40, 30), (cx, 24, 22), (140, 300, 18),
                    (w * X - 140, 300, 18)):
        D.star_path(c, x, y, r, r * 0.45)
        D.fill_outline(c, P.SUN, y - r, y + r, width=4)
    g = cairo.LinearGradient(0, 110, 0, 210)
    g.add_color_stop_rgb(0, 1, 1, 1)
    g.add_color_stop_rgb(1, *P.shade(P.SUN, 1.2))
    D.text(c, "STAGE CLEAR!", cx, 152, 92, fill=g, outline=8)
    return s


def point_popup():
    w, h = 132, 64
    s, c = D.surface(w * X, h * X)
    m = MARGIN
    bh = h * X - 2 * m - 4

    def shadow_path(grow):
        D.rounded_rect(c, m - grow / 2, m - grow / 2, w * X - 2 * m + grow, bh + grow,
                       bh / 2 + grow / 2)

    D.drop_shadow(c, shadow_path, dy=4, spread=4, alpha=0.25)
    D.rounded_rect(c, m, m, w * X - 2 * m, bh, bh / 2)
    D.fill_outline(c, P.CREAM, m, m + bh, top=1.02, bottom=0.95)
    c.save()
    c.translate(m + 6, m + 6)
    I.coin(c, bh - 12)
    c.restore()
    return s


def banner_strip():
    w, h = 540, 96
    s, c = D.surface(w * X, h * X)
    c.rectangle(0, 10, w * X, h * X - 10)
    D.shaded(c, P.NIGHT, 10, h * X, top=1.3, bottom=1.0)
    c.fill()
    c.move_to(0, 10)
    c.line_to(w * X, 10)
    D.stroke(c, 6)
    D.rounded_rect(c, 16, 28, w * X - 32, h * X - 44, 18)
    D.stroke(c, 4, P.WHITE, 0.25)
    return s


def price_tag():
    w, h = 96, 40
    s, c = D.surface(w * X, h * X)
    m = MARGIN
    bh = h * X - 2 * m
    c.move_to(m + bh * 0.45, m)
    c.line_to(w * X - m - 10, m)
    c.arc(w * X - m - 10, m + 10, 10, -math.pi / 2, 0)
    c.line_to(w * X - m, m + bh - 10)
    c.arc(w * X - m - 10, m + bh - 10, 10, 0, math.pi / 2)
    c.line_to(m + bh * 0.45, m + bh)
    c.line_to(m, m + bh / 2)
    c.close_path()
    D.fill_outline(c, P.CORAL, m, m + bh)
    D.circle(c, m + bh * 0.42, m + bh / 2, 6)
    D.rgba(c, P.WHITE)
    c.fill_preserve()
    D.stroke(c, 3)
    c.save()
    c.translate(m + bh * 0.62, m + 6)
    I.coin(c, bh - 12)
    c.restore()
    return s


def skin_card(selected):
    w = h = 120
    s, c = D.surface(w * X, h * X)
    m = MARGIN + 2
    r = 36
    _plate(c, m, m, w * X - 2 * m, h * X - 2 * m, r,
           P.SUN if selected else P.CREAM, lip=10)
    D.rounded_rect(c, m + 14, m + 14, w * X - 2 * m - 28, h * X - 2 * m - 38, r - 12)
    D.rgba(c, P.SKY_BOTTOM if not selected else P.shade(P.SUN, 1.5))
    c.fill()
    return s


def build(out):
    for kind, ((w, h), rgb, glyph) in BUTTONS.items():
        for pressed in (False, True):
            suffix = "_pressed" if pressed else ""
            out.png("assets/UI/Button/button_%s%s.png" % (kind, suffix),
                    button(w, h, rgb, pressed, glyph), "%d x %d" % (w, h))
    for d in range(11):
        out.png("assets/UI/Number/number_%d.png" % d, digit(str(d)), "40 x 56")
    for name in I.ICONS:
        out.png("assets/UI/Icon/icon_%s.png" % name, icon(name), "64 x 64")
    out.png("assets/UI/Gauge/gauge_segment.png", gauge_segment(), "36 x 22")
    out.png("assets/UI/Gauge/gauge_frame.png", gauge_frame(), "208 x 34")
    out.png("assets/UI/Dialog/panel.png", panel(460, 320), "460 x 320")
    out.png("assets/UI/Dialog/panel_large.png", panel(480, 560), "480 x 560")
    out.png("assets/UI/Dialog/title_bar.png", title_bar(), "320 x 72")
    out.png("assets/UI/Dialog/filter.png", filter_tint(), "stretched")
    out.png("assets/UI/Fade/fade_cover.png", fade_cover(), "stretched")
    out.png("assets/UI/Loading/bar_frame.png", bar_frame(), "380 x 40")
    out.png("assets/UI/Loading/bar_fill.png", bar_fill(), "362 x 18")
    out.png("assets/UI/Aim/arrow_body.png", arrow_body(), "44 x 128, stretches")
    out.png("assets/UI/Aim/arrow_head.png", arrow_head(), "96 x 80")
    out.png("assets/UI/Tutorial/hand.png", hand(), "120 x 150")
    out.png("assets/UI/Banner/clear_banner.png", clear_banner(), "500 x 170")
    out.png("assets/UI/Popup/point_popup.png", point_popup(), "132 x 64")
    out.png("assets/UI/Ad/banner_frame.png", banner_strip(), "540 x 96")
    out.png("assets/UI/Skin/price_tag.png", price_tag(), "96 x 40")
    out.png("assets/UI/Skin/skin_card.png", skin_card(False), "120 x 120")
    out.png("assets/UI/Skin/skin_card_selected.png", skin_card(True), "120 x 120")
