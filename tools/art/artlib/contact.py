"""The contact sheet: every picture on one page with its resource path, for review at a glance."""

import cairo

from . import draw as D
from . import palette as P

CELL_W, CELL_H, THUMB = 300, 250, 190
COLUMNS = 8


def _checker(c, x, y, w, h):
    c.save()
    c.rectangle(x, y, w, h)
    c.clip()
    D.rgba(c, (0.93, 0.94, 0.97))
    c.paint()
    D.rgba(c, (0.86, 0.88, 0.93))
    step = 16
    for j in range(int(h // step) + 1):
        for i in range(int(w // step) + 1):
            if (i + j) % 2 == 0:
                c.rectangle(x + i * step, y + j * step, step, step)
    c.fill()
    c.restore()


def build(out, path="docs/art/contact-sheet.png"):
    entries = list(out.entries)
    rows = (len(entries) + COLUMNS - 1) // COLUMNS
    header = 140
    s, c = D.surface(COLUMNS * CELL_W, header + rows * CELL_H + 20)
    D.rgba(c, P.CREAM)
    c.paint()
    D.text(c, "slingclimb art", 30, 60, 56, fill=P.ORANGE, align=0)
    x = 520
    for name, rgb in P.NAMED:
        D.circle(c, x, 60, 24)
        D.rgba(c, rgb)
        c.fill_preserve()
        D.stroke(c, 3)
        D.font(c, 15, display=False, bold=False)
        D.rgba(c, P.INK)
        ext = c.text_extents(name)
        c.move_to(x - ext.width / 2 - ext.x_bearing, 110)
        c.show_text(name)
        x += 100
    for i, (rel, pic, note) in enumerate(entries):
        cx = (i % COLUMNS) * CELL_W
        cy = header + (i // COLUMNS) * CELL_H
        _checker(c, cx + 10, cy + 6, CELL_W - 20, THUMB)
        w, h = pic.get_width(), pic.get_height()
        k = min((CELL_W - 30) / w, (THUMB - 10) / h, 1.0)
        c.save()
        c.translate(cx + CELL_W / 2 - w * k / 2, cy + 6 + THUMB / 2 - h * k / 2)
        c.scale(k, k)
        c.set_source_surface(pic, 0, 0)
        c.get_source().set_filter(cairo.FILTER_GOOD)
        c.paint()
        c.restore()
        label = rel[len("assets/"):] if rel.startswith("assets/") else rel
        D.font(c, 12, display=False, bold=False)
        D.rgba(c, P.INK)
        size = 12
        while c.text_extents(label).width > CELL_W - 16 and size > 7:
            size -= 1
            D.font(c, size, display=False, bold=False)
        ext = c.text_extents(label)
        c.move_to(cx + CELL_W / 2 - ext.width / 2 - ext.x_bearing, cy + THUMB + 24)
        c.show_text(label)
        D.font(c, 11, display=False, bold=False)
        D.rgba(c, P.INK, 0.6)
        info = "%d x %d px  %s" % (w, h, note)
        ext = c.text_extents(info)
        c.move_to(cx + CELL_W / 2 - ext.width / 2 - ext.x_bearing, cy + THUMB + 40)
        c.show_text(info)
    s.write_to_png(out._path(path))
