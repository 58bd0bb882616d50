"""Drawing helpers shared by every picture: rounded shapes with soft shading, the one outline, the
drop shadow, text in the display font, and the writer that saves PNGs and sprite-sheet frame lists.

Every picture is drawn at twice its on-screen reference size: UI pictures for the 1080 x 1920
canvas (2 px per reference pixel), world pictures at 200 px per world unit."""

import json
import math
import os

import cairo

from . import palette as P

OUTLINE = 6.0          # px, the same thin dark line around everything
WORLD_PPU = 200        # pixels per world unit of world pictures
DISPLAY_FONT = "Comfortaa"
BODY_FONT = "DejaVu Sans"


def surface(w, h):
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, int(w), int(h))
    c = cairo.Context(s)
    fo = cairo.FontOptions()
    fo.set_antialias(cairo.ANTIALIAS_GRAY)
    fo.set_hint_style(cairo.HINT_STYLE_NONE)
    fo.set_hint_metrics(cairo.HINT_METRICS_OFF)
    c.set_font_options(fo)
    c.set_line_join(cairo.LINE_JOIN_ROUND)
    c.set_line_cap(cairo.LINE_CAP_ROUND)
    return s, c


def rgba(c, rgb, a=1.0):
    c.set_source_rgba(rgb[0], rgb[1], rgb[2], a)


def rounded_rect(c, x, y, w, h, r):
    r = max(0.0, min(r, w / 2.0, h / 2.0))
    c.new_sub_path()
    c.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    c.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    c.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    c.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    c.close_path()


def ellipse(c, cx, cy, rx, ry):
    c.save()
    c.translate(cx, cy)
    c.scale(max(rx, 0.01), max(ry, 0.01))
    c.new_sub_path()
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.restore()


def circle(c, cx, cy, r):
    c.new_sub_path()
    c.arc(cx, cy, r, 0, 2 * math.pi)


def star_path(c, cx, cy, r_out, r_in, points=5, rot=-math.pi / 2):
    c.new_sub_path()
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = rot + i * math.pi / points
        x, y = cx + r * math.cos(a), cy + r * math.sin(a)
        if i == 0:
            c.move_to(x, y)
        else:
            c.line_to(x, y)
    c.close_path()


def shaded(c, rgb, y0, y1, top=1.18, bottom=0.86, a=1.0):
    """Source: a soft vertical gradient from a lighter top to a darker bottom of `rgb`."""
    g = cairo.LinearGradient(0, y0, 0, y1)
    t, b = P.shade(rgb, top), P.shade(rgb, bottom)
    g.add_color_stop_rgba(0, t[0], t[1], t[2], a)
    g.add_color_stop_rgba(1, b[0], b[1], b[2], a)
    c.set_source(g)


def fill_outline(c, rgb, y0, y1, width=OUTLINE, top=1.18, bottom=0.86):
    """Fills the current path with soft shading and strokes the outline (the path is consumed)."""
    shaded(c, rgb, y0, y1, top, bottom)
    c.fill_preserve()
    stroke(c, width)


def stroke(c, width=OUTLINE, rgb=P.INK, a=1.0):
    rgba(c, rgb, a)
    c.set_line_width(width)
    c.stroke()


def drop_shadow(c, path_fn, dy=8.0, spread=6.0, alpha=0.22):
    """A light, soft shadow under a shape: the shape drawn a few times, offset down and widened,
    each pass fainter (cairo has no blur; this is deterministic and cheap)."""
    steps = 5
    for i in range(steps):
        c.save()
        c.translate(0, dy)
        path_fn(spread * (steps - i) / steps)
        rgba(c, P.INK, alpha / steps * 1.6)
        c.fill()
        c.restore()


def gloss(c, x, y, w, h, a=0.35):
    """The soft highlight band on the upper part of a shape."""
    rounded_rect(c, x, y, w, h, h / 2)
    g = cairo.LinearGradient(0, y, 0, y + h)
    g.add_color_stop_rgba(0, 1, 1, 1, a)
    g.add_color_stop_rgba(1, 1, 1, 1, 0.0)
    c.set_source(g)
    c.fill()


def font(c, size, display=True, bold=True):
    c.select_font_face(DISPLAY_FONT if display else BODY_FONT, cairo.FONT_SLANT_NORMAL,
                       cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    c.set_font_size(size)


def text(c, s, cx, cy, size, fill=P.WHITE, outline=OUTLINE, outline_rgb=P.INK, display=True,
         shadow=True, align=0.5):
    """Text centred on (cx, cy) (align 0 puts its left edge there), with the outline around it
    and a small drop shadow; returns its advance width."""
    font(c, size, display)
    ext = c.text_extents(s)
    x = cx - ext.x_bearing - ext.width * align
    y = cy - (ext.y_bearing + ext.height / 2)
    if shadow:
        c.move_to(x, y + size * 0.07)
        c.text_path(s)
        rgba(c, P.INK, 0.35)
        c.set_line_width(outline * 2)
        c.stroke_preserve()
        c.fill()
    c.move_to(x, y)
    c.text_path(s)
    if outline > 0:
        rgba(c, outline_rgb)
        c.set_line_width(outline * 2)
        c.stroke_preserve()
    if isinstance(fill, cairo.Pattern):
        c.set_source(fill)
    else:
        rgba(c, fill)
    c.fill()
    return ext.x_advance


class Writer:
    """Saves pictures below the output root and remembers each one for the contact sheet."""

    def __init__(self, root):
        self.root = root
        self.entries = []  # (relative path, surface, note)

    def _path(self, rel):
        path = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        return path

    def png(self, rel, s, note=""):
        s.write_to_png(self._path(rel))
        self.entries.append((rel, s, note))

    def sheet(self, rel, frames, pivot=(0.5, 0.5), ppu=WORLD_PPU, names=None, note=""):
        """Frames of one size side by side in one PNG, with the frame list beside it
        (rect from the top-left in pixels, pivot from the frame's bottom-left in 0..1)."""
        w, h = frames[0].get_width(), frames[0].get_height()
        s, c = surface(w * len(frames), h)
        for i, f in enumerate(frames):
            c.set_source_surface(f, i * w, 0)
            c.paint()
        base = os.path.splitext(rel)[0]
        stem = os.path.basename(base)
        listing = {
            "pixelsPerUnit": ppu,
            "frames": [{"name": (names[i] if names else "%s_%d" % (stem, i)),
                        "rect": [i * w, 0, w, h], "pivot": [pivot[0], pivot[1]]}
                       for i in range(len(frames))],
        }
        with open(self._path(base + ".json"), "w", encoding="utf-8", newline="\n") as f:
            f.write(json.dumps(listing, indent=1) + "\n")
        self.png(rel, s, note or "%d frames" % len(frames))
