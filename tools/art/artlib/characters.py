"""The climber: a small round character with big eyes, hands and feet, in eight skins. Each skin has
five animation sheets (idle, jump, hang, land, fall; four frames each, facing left as the unrotated
character does) and two cut-in busts cheering (01 facing right, 02 facing left)."""

import math

import cairo

from . import draw as D
from . import palette as P

FRAME = 176           # px per frame side (0.88 world units at 200 px per unit)
FRAMES = 4
ANIMATIONS = ("idle", "jump", "hang", "land", "fall")
CUTIN = 400           # px per cut-in side

PINK = P.hex_rgb("#ff8fb1")

# id: (name, body colour, accessory)
SKINS = {
    1: ("Sunny", P.hex_rgb("#ffb547"), "cap"),
    2: ("Sky", P.hex_rgb("#5cb8f7"), "beanie"),
    3: ("Sprout", P.hex_rgb("#74d68c"), "sprout"),
    4: ("Kitty", P.hex_rgb("#ff9fc4"), "ears"),
    5: ("Wizard", P.hex_rgb("#a184f5"), "wizard"),
    6: ("Bunny", P.hex_rgb("#f7f1ea"), "bunny"),
    7: ("Ninja", P.hex_rgb("#ff6f61"), "headband"),
    8: ("Frost", P.hex_rgb("#a6ecff"), "crown"),
}


class Pose:
    """Where the parts go, relative to the body's centre, for a character facing right (x grows
    forward); the sheet drawing mirrors it to face left."""

    def __init__(self, sx=1.0, sy=1.0, dy=0.0, hands=((-44, 10), (44, 10)),
                 feet=((-20, 46), (20, 46)), eyes="open", mouth="smile", look=(5, 0),
                 tilt=0.0, sweat=False):
        self.sx, self.sy, self.dy = sx, sy, dy
        self.hands, self.feet = hands, feet
        self.eyes, self.mouth, self.look, self.tilt, self.sweat = eyes, mouth, look, tilt, sweat


def poses(anim):
    if anim == "idle":
        out = []
        for i in range(FRAMES):
            b = math.sin(i / FRAMES * 2 * math.pi)
            out.append(Pose(sx=1 + 0.03 * b, sy=1 - 0.035 * b, dy=2.5 * b,
                            hands=((-44, 12 + 2 * b), (44, 12 + 2 * b)),
                            eyes="blink" if i == 3 else "open"))
        return out
    if anim == "jump":
        return [
            Pose(sx=1.12, sy=0.86, dy=8, hands=((-46, 22), (46, 22)), feet=((-24, 44), (24, 44)),
                 mouth="grin"),
            Pose(sx=0.9, sy=1.12, dy=-2, hands=((-30, -52), (30, -52)),
                 feet=((-14, 54), (14, 54)), mouth="open", look=(6, -5)),
            Pose(sx=0.92, sy=1.1, dy=-2, hands=((-34, -56), (38, -52)),
                 feet=((-18, 52), (12, 50)), mouth="open", look=(6, -6)),
            Pose(sx=1.0, sy=1.0, dy=0, hands=((-40, -30), (42, -34)), feet=((-18, 44), (20, 40)),
                 mouth="grin", look=(6, -3)),
        ]
    if anim == "hang":
        out = []
        for i in range(FRAMES):
            sw = math.sin(i / FRAMES * 2 * math.pi)
            out.append(Pose(sx=0.96, sy=1.05, dy=6, hands=((-18, -70), (18, -70)),
                            feet=((-16 + 5 * sw, 52), (16 + 5 * sw, 52)), mouth="grin",
                            look=(4, -6), tilt=0.04 * sw))
        return out
    if anim == "land":
        return [
            Pose(sx=1.2, sy=0.8, dy=10, hands=((-52, 18), (52, 18)), feet=((-26, 44), (26, 44)),
                 eyes="squint", mouth="grin"),
            Pose(sx=1.1, sy=0.9, dy=5, hands=((-50, 8), (50, 8)), feet=((-24, 45), (24, 45)),
                 mouth="grin"),
            Pose(sx=0.96, sy=1.05, dy=-2, hands=((-46, 2), (46, 2)), mouth="open"),
            Pose(),
        ]
    if anim == "fall":
        out = []
        for i in range(FRAMES):
            a = 1 if i % 2 == 0 else -1
            out.append(Pose(sx=0.98, sy=1.03, dy=0,
                            hands=((-46, -30 - 14 * a), (46, -30 + 14 * a)),
                            feet=((-22 + 4 * a, 48), (22 + 4 * a, 44)), eyes="wide",
                            mouth="o", look=(0, -4), tilt=0.08 * a, sweat=True))
        return out
    raise ValueError(anim)


def _limb(c, x, y, rx, ry, rgb):
    D.ellipse(c, x, y, rx, ry)
    D.fill_outline(c, rgb, y - ry, y + ry, width=D.OUTLINE * 0.8)


def _eyes(c, pose, R):
    lx, ly = pose.look
    for ex in (-16, 18):
        x, y = ex + lx * 0.4, -6 + ly * 0.3
        if pose.eyes in ("blink", "squint"):
            c.move_to(x - 10, y + (2 if pose.eyes == "blink" else -2))
            if pose.eyes == "blink":
                c.curve_to(x - 4, y + 6, x + 4, y + 6, x + 10, y + 2)
            else:
                c.line_to(x + 6, y + 2)
                c.line_to(x - 10, y + 6)
            D.stroke(c, 5)
            continue
        big = 1.15 if pose.eyes == "wide" else 1.0
        D.ellipse(c, x, y, 12 * big, 15 * big)
        D.rgba(c, P.WHITE)
        c.fill_preserve()
        D.stroke(c, 4)
        px, py = x + lx * 0.6, y + ly * 0.5 + 2
        D.ellipse(c, px, py, 7.5 * (0.8 if pose.eyes == "wide" else 1), 10 * (0.8 if pose.eyes == "wide" else 1))
        D.rgba(c, P.INK)
        c.fill()
        D.circle(c, px - 2.5, py - 4, 3.2)
        D.rgba(c, P.WHITE)
        c.fill()


def _mouth(c, pose):
    x, y = 4 + pose.look[0] * 0.5, 18 + pose.look[1] * 0.2
    if pose.mouth == "smile":
        c.move_to(x - 7, y)
        c.curve_to(x - 3, y + 6, x + 3, y + 6, x + 7, y)
        D.stroke(c, 4)
    elif pose.mouth in ("grin", "open"):
        h = 9 if pose.mouth == "grin" else 12
        c.move_to(x - 9, y - 1)
        c.curve_to(x - 7, y + h, x + 7, y + h, x + 9, y - 1)
        c.close_path()
        D.rgba(c, P.hex_rgb("#c2405a"))
        c.fill_preserve()
        D.stroke(c, 3.5)
    elif pose.mouth == "o":
        D.ellipse(c, x, y + 2, 5, 7)
        D.rgba(c, P.hex_rgb("#c2405a"))
        c.fill_preserve()
        D.stroke(c, 3.5)


def _accessory_back(c, kind, body):
    """Parts drawn behind the body (ears, headband tails)."""
    if kind == "bunny":
        for x, rot in ((-14, -0.18), (16, 0.14)):
            c.save()
            c.translate(x, -44)
            c.rotate(rot)
            D.ellipse(c, 0, -26, 11, 30)
            D.fill_outline(c, body, -56, 4)
            D.ellipse(c, 0, -24, 5, 20)
            D.rgba(c, PINK)
            c.fill()
            c.restore()
    elif kind == "headband":
        c.move_to(-44, -20)
        c.curve_to(-60, -24, -64, -10, -74, -4)
        c.curve_to(-66, -18, -60, -30, -44, -30)
        c.close_path()
        D.rgba(c, P.INK)
        c.fill()


def _accessory_front(c, kind, body):
    if kind == "cap":
        c.move_to(-40, -22)
        c.curve_to(-40, -60, 38, -60, 40, -22)
        c.close_path()
        D.fill_outline(c, P.CORAL, -58, -22)
        c.move_to(20, -26)
        c.curve_to(40, -30, 58, -28, 64, -20)
        c.curve_to(52, -16, 36, -18, 20, -18)
        c.close_path()
        D.fill_outline(c, P.shade(P.CORAL, 0.85), -30, -16)
        D.circle(c, -2, -44, 7)
        D.fill_outline(c, P.WHITE, -51, -37, width=3)
    elif kind == "beanie":
        D.circle(c, 0, -62, 11)
        D.fill_outline(c, P.CORAL, -73, -51)
        c.move_to(-42, -22)
        c.curve_to(-42, -66, 42, -66, 42, -22)
        c.close_path()
        D.fill_outline(c, P.WHITE, -60, -22, top=1.0, bottom=0.9)
        D.rounded_rect(c, -45, -30, 90, 14, 7)
        D.fill_outline(c, P.shade(P.SKYBTN, 0.9), -30, -16, width=4)
    elif kind == "sprout":
        c.move_to(0, -44)
        c.curve_to(-2, -54, 2, -60, 0, -66)
        D.stroke(c, 5, P.shade(P.HILL_NEAR, 0.6))
        for side in (-1, 1):
            c.move_to(0, -64)
            c.curve_to(side * 8, -82, side * 26, -80, side * 30, -70)
            c.curve_to(side * 22, -60, side * 8, -60, 0, -64)
            c.close_path()
            D.fill_outline(c, P.HILL_NEAR, -82, -60, width=4)
    elif kind == "ears":
        for x, side in ((-26, -1), (26, 1)):
            c.move_to(x - 16 * side * -1 * 0 - 14, -34)
            c.line_to(x + side * 6, -68)
            c.line_to(x + 16, -32)
            c.close_path()
            D.fill_outline(c, body, -68, -32, width=5)
            c.move_to(x - 6, -38)
            c.line_to(x + side * 4, -58)
            c.line_to(x + 8, -37)
            c.close_path()
            D.rgba(c, P.WHITE, 0.8)
            c.fill()
    elif kind == "wizard":
        blue = P.hex_rgb("#3d4fc4")
        c.move_to(-36, -30)
        c.curve_to(-20, -50, -16, -72, -22, -88)
        c.curve_to(0, -80, 20, -56, 38, -30)
        c.close_path()
        D.fill_outline(c, blue, -88, -30)
        D.ellipse(c, 0, -30, 50, 10)
        D.fill_outline(c, blue, -40, -20)
        D.star_path(c, 4, -56, 10, 4.5)
        D.fill_outline(c, P.SUN, -66, -46, width=3)
    elif kind == "headband":
        c.move_to(-46, -30)
        c.curve_to(-20, -38, 20, -38, 46, -30)
        c.line_to(47, -18)
        c.curve_to(20, -26, -20, -26, -47, -18)
        c.close_path()
        D.rgba(c, P.INK)
        c.fill()
        D.rounded_rect(c, 6, -33, 20, 12, 3)
        D.fill_outline(c, P.shade(P.ROCK, 1.4), -33, -21, width=3)
    elif kind == "crown":
        c.move_to(-26, -38)
        c.line_to(-30, -64)
        c.line_to(-14, -50)
        c.line_to(0, -70)
        c.line_to(14, -50)
        c.line_to(30, -64)
        c.line_to(26, -38)
        c.close_path()
        D.fill_outline(c, P.SUN, -70, -38)
        for x, col in ((-14, P.CORAL), (0, P.SKYBTN), (14, P.MINT)):
            D.circle(c, x, -44, 4)
            D.rgba(c, col)
            c.fill()


def character(c, skin_id, pose):
    """Draws the character around the origin (the body's centre), facing right."""
    _, body, kind = SKINS[skin_id]
    limb = P.shade(body, 0.85)
    c.save()
    c.translate(0, pose.dy)
    c.rotate(pose.tilt)
    # Feet behind the body.
    for fx, fy in pose.feet:
        _limb(c, fx, fy, 14, 9, limb)
    # Raised hands show their arms, behind the body, so they read as reaching or holding on.
    for hx, hy in pose.hands:
        if hy < -20:
            side = 1 if hx > 0 else -1
            for width, col in ((15, P.INK), (7, limb)):
                c.move_to(side * 40 * pose.sx, 0)
                c.curve_to(side * 58, -30, hx + side * 12, hy + 24, hx, hy)
                D.stroke(c, width, col)
    c.save()
    c.scale(pose.sx, pose.sy)
    _accessory_back(c, kind, body)
    # Body: a soft, slightly pear-shaped round.
    c.move_to(0, -46)
    c.curve_to(30, -46, 48, -24, 48, 6)
    c.curve_to(48, 34, 28, 46, 0, 46)
    c.curve_to(-28, 46, -48, 34, -48, 6)
    c.curve_to(-48, -24, -30, -46, 0, -46)
    c.close_path()
    D.fill_outline(c, body, -46, 46, top=1.15, bottom=0.85)
    # Belly patch and cheeks.
    D.ellipse(c, 4, 24, 24, 16)
    D.rgba(c, P.WHITE, 0.35)
    c.fill()
    for x in (-30, 34):
        D.ellipse(c, x, 10, 7, 4.5)
        D.rgba(c, PINK, 0.7)
        c.fill()
    D.ellipse(c, -14, -30, 14, 7)
    D.rgba(c, P.WHITE, 0.45)
    c.fill()
    _eyes(c, pose, 48)
    _mouth(c, pose)
    _accessory_front(c, kind, body)
    if kind == "ears" and pose.eyes != "blink":
        for side in (-1, 1):
            for dy in (-3, 4):
                c.move_to(side * 40, 12 + dy)
                c.line_to(side * 54, 10 + dy * 2)
        D.stroke(c, 2.5)
    c.restore()
    for hx, hy in pose.hands:
        _limb(c, hx, hy, 11, 11, limb)
    if pose.sweat:
        c.move_to(-44, -40)
        c.curve_to(-36, -30, -38, -20, -44, -20)
        c.curve_to(-50, -20, -52, -30, -44, -40)
        c.close_path()
        D.rgba(c, P.SKY_BOTTOM)
        c.fill_preserve()
        D.stroke(c, 3)
    c.restore()


def frame(skin_id, pose):
    s, c = D.surface(FRAME, FRAME)
    c.translate(FRAME / 2, FRAME / 2 + 4)
    c.scale(-1, 1)  # the unrotated character faces left
    character(c, skin_id, pose)
    return s


def cutin(skin_id, facing_right):
    s, c = D.surface(CUTIN, CUTIN)
    cx = cy = CUTIN / 2
    # A sunburst behind the bust.
    rays = 16
    for i in range(rays):
        a0 = i * 2 * math.pi / rays
        c.move_to(cx, cy)
        c.arc(cx, cy, CUTIN * 0.48, a0, a0 + math.pi / rays)
        c.close_path()
    D.rgba(c, P.SUN, 0.55)
    c.fill()
    D.circle(c, cx, cy, CUTIN * 0.36)
    g = cairo.RadialGradient(cx, cy, 10, cx, cy, CUTIN * 0.36)
    g.add_color_stop_rgb(0, *P.shade(P.SUN, 1.6))
    g.add_color_stop_rgb(1, *P.shade(P.SUN, 1.1))
    c.set_source(g)
    c.fill_preserve()
    D.stroke(c, 8)
    c.save()
    c.translate(cx, cy + 40)
    c.scale(2.1 if facing_right else -2.1, 2.1)
    cheer = Pose(hands=((-40, -48), (46, -52)), feet=((-20, 46), (20, 46)), eyes="squint",
                 mouth="open", look=(6, -2))
    character(c, skin_id, cheer)
    c.restore()
    for x, y, r in ((70, 90, 22), (330, 110, 16), (320, 300, 20), (80, 310, 14)):
        D.star_path(c, x, y, r, r * 0.45)
        D.fill_outline(c, P.WHITE, y - r, y + r, width=4, top=1.0, bottom=0.9)
    return s


def build(out):
    for sid in SKINS:
        folder = "assets/Character/Character_%02d/" % sid
        for anim in ANIMATIONS:
            stem = "chara_%02d_%s_01" % (sid, anim)
            frames = [frame(sid, p) for p in poses(anim)]
            out.sheet(folder + stem + ".png", frames, pivot=(0.5, 0.5),
                      names=["%s_%d" % (stem, i) for i in range(len(frames))],
                      note="%d x %d x %d" % (FRAMES, FRAME, FRAME))
        out.png(folder + "cutin_%02d_01.png" % sid, cutin(sid, True), "faces right")
        out.png(folder + "cutin_%02d_02.png" % sid, cutin(sid, False), "faces left")
