"""A climb as the game shows it, drawn frame by frame with the look's own pictures: a packaged
stage (its walls, ledges, holds and goal over the theme's backdrop), the climber aiming with the
arrow while a finger pulls, jumping, catching holds and climbing up, landing with a puff and the
points popping up, the camera rising with it, and the clear banner with the climber's cut-in.

Coordinates are the game's: world units, y up, x = 0 the view's middle; the view is 5.4 x 9.6
units, drawn here at 720 x 1280 pixels."""

import json
import math
import os

import cairo

from artlib import characters as C
from artlib import draw as D
from artlib import effects as E
from artlib import palette as P
from artlib import stages as S
from artlib import ui as UI

W, H = 720, 1280
VIEW_W, VIEW_H = 5.4, 9.6
K = W / VIEW_W                # pixels per world unit on screen
WORLD = K / D.WORLD_PPU       # world pictures are drawn at 200 px per unit
UIS = W / 540 / UI.X          # UI pictures are drawn at 2 px per 540 x 960 reference pixel
CAMERA_START = 4.8
PARALLAX = 0.5                # the share of the camera's climb the backdrop lags behind

# The climber (see the game's climber shape): its picture's height, and where it stands, hangs
# and has climbed to relative to a ledge's open tip (for a ledge on the left wall).
SPRITE = 0.9
LEDGE_THICKNESS = 0.3
HOLD_OFFSET = (0.05, -0.2)
GRAB_OFFSET = (0.2, -0.45)
CLIMBED_OFFSET = (-0.35, 0.34)

# Pacing of one jump, in seconds.
AIM, FLIGHT, SETTLE, HANG, CLIMB = 0.5, 0.62, 0.34, 0.3, 0.3
CLEAR = 1.5
CAMERA_RATE = 120


def ease_out(t):
    return 1 - (1 - t) ** 3


def ease_in_out(t):
    return t * t * (3 - 2 * t)


def scaled(picture, factor):
    """A picture scaled once up front, so that frames only copy it."""
    w = max(1, int(round(picture.get_width() * factor)))
    h = max(1, int(round(picture.get_height() * factor)))
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    c = cairo.Context(s)
    c.scale(w / picture.get_width(), h / picture.get_height())
    c.set_source_surface(picture, 0, 0)
    # Padded, so that the edges stay opaque and tiles meet without a seam.
    c.get_source().set_extend(cairo.EXTEND_PAD)
    c.get_source().set_filter(cairo.FILTER_BEST)
    c.paint()
    return s


def blit(c, picture, x, y, sx=1.0, sy=None, pivot=(0.5, 0.5), rotate=0.0, alpha=1.0):
    """Paints a picture with its pivot (0..1 from the top left) at (x, y) pixels."""
    sy = sx if sy is None else sy
    c.save()
    c.translate(x, y)
    if rotate:
        c.rotate(rotate)
    c.scale(sx, sy)
    c.set_source_surface(picture, -picture.get_width() * pivot[0],
                         -picture.get_height() * pivot[1])
    if alpha >= 1.0:
        c.paint()
    else:
        c.paint_with_alpha(max(0.0, alpha))
    c.restore()


def stretch(c, picture, x, y, w, h):
    """Paints a picture stretched over a pixel rectangle."""
    c.save()
    c.translate(x, y)
    c.scale(w / picture.get_width(), h / picture.get_height())
    c.set_source_surface(picture, 0, 0)
    c.paint()
    c.restore()


class Art:
    """The pictures of a theme and a skin, scaled for the clip."""

    def __init__(self, theme, skin):
        self.ground = scaled(S.background(theme), W / S.BG_W)
        self.sky = scaled(S.background_tile(theme), W / S.BG_W)
        self.wall = S.wall_tile(theme)
        self.ledge = S.ledge(theme)
        self.hold = S.hold(theme)
        self.goal = scaled(S.goal(theme), WORLD)
        self.frames = {a: [scaled(C.frame(skin, p), SPRITE * K / C.FRAME) for p in C.poses(a)]
                       for a in C.ANIMATIONS}
        self.cutin = scaled(C.cutin(skin, True), UIS)
        self.dust = [scaled(E.landing_dust(i, 5), WORLD) for i in range(5)]
        self.star = [scaled(E.just_star(i, 5), WORLD) for i in range(5)]
        self.sparkle = [scaled(E.catch_sparkle(i, 4), WORLD) for i in range(4)]
        self.arrow_body = UI.arrow_body()
        self.arrow_head = scaled(UI.arrow_head(), UIS)
        self.hand = scaled(UI.hand(), UIS)
        self.popup = scaled(UI.point_popup(), UIS)
        self.banner = UI.clear_banner()


class Stage:
    """A packaged stage file, with the positions the climber takes on each of its points."""

    def __init__(self, path):
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        self.theme = data["theme"].capitalize()
        start = data["start"]
        self.start = (start["x"], start["y"])
        self.solids = [(s["x"], s["y"], s["w"], s["h"]) for s in data.get("solids", [])]
        self.points = []
        for p in sorted(data["points"], key=lambda p: p["y"]):
            out = 1.0 if p.get("side", "left") == "left" else -1.0
            x, y, w = p["x"], p["y"], p.get("w", 1.0)
            tip = w * 0.5 * out

            def local(offset, x=x, y=y, tip=tip, out=out):
                return (x + tip + offset[0] * out, y + offset[1])

            stand = min(max(tip + CLIMBED_OFFSET[0] * out, -w * 0.5 + 0.2), w * 0.5 - 0.2)
            self.points.append({
                "x": x, "y": y, "w": w, "out": out, "goal": p.get("goal", False),
                "hold": local(HOLD_OFFSET), "hang": local(GRAB_OFFSET),
                "stand": (x + stand, y + CLIMBED_OFFSET[1]),
            })


class Climb:
    """The climb's timeline: from the start, a jump to each point in turn (catching the hold of
    every second one and climbing up, landing on the others), then the clear. `seconds` is the
    time the climb may take: the pacing stretches or shrinks to fill it."""

    def __init__(self, stage, seconds):
        self.stage = stage
        natural = 0.0
        for i, p in enumerate(stage.points):
            natural += AIM + FLIGHT + (HANG + CLIMB if self.catches(i) else SETTLE)
        self.pace = (seconds - CLEAR) / natural
        self.events = []  # (start, end, kind, data)
        t = 0.0
        here = stage.start
        facing = -1.0
        points = 0
        for i, p in enumerate(stage.points):
            catch = self.catches(i)
            target = p["hang"] if catch else p["stand"]
            dx = target[0] - here[0]
            facing = 1.0 if dx > 0 else -1.0
            apex = max(here[1], target[1]) + (0.55 if catch else 0.8)
            self._add(t, AIM, "aim", here=here, to=target, apex=apex, facing=facing, points=points)
            t += AIM * self.pace
            self._add(t, FLIGHT, "jump", here=here, to=target, apex=apex, facing=facing,
                      points=points, catch=catch)
            t += FLIGHT * self.pace
            points += 1 if catch else 3
            if catch:
                self._add(t, HANG, "hang", here=target, facing=-p["out"], points=points, gain=1,
                          point=p)
                t += HANG * self.pace
                self._add(t, CLIMB, "climb", here=target, to=p["stand"], facing=-p["out"],
                          points=points, point=p)
                t += CLIMB * self.pace
            else:
                self._add(t, SETTLE, "land", here=target, facing=facing, points=points, gain=3,
                          point=p)
                t += SETTLE * self.pace
            here = p["stand"] if catch else target
        self.clear_at = t
        self.end = seconds
        self._add(t, (seconds - t) / self.pace, "clear", here=here, facing=facing, points=points)
        self.points = points
        self._follow()

    @staticmethod
    def catches(i):
        return i % 2 == 1

    def _add(self, t, duration, kind, **data):
        self.events.append((t, t + duration * self.pace, kind, data))

    def cues(self):
        """When the game's effects sound: a spring at every jump, a thud at every catch, the
        chime of a clean landing."""
        out = []
        for start, _, kind, data in self.events:
            if kind == "jump":
                out.append((start, "Se_Jump"))
            elif kind == "hang":
                out.append((start, "Se_Landing"))
            elif kind == "land":
                out.append((start, "Se_JustLanding"))
        return out

    def event_at(self, t):
        for e in self.events:
            if e[0] <= t < e[1]:
                return e
        return self.events[-1]

    def climber_at(self, t):
        """(x, y, animation, frame, facing, tilt) of the climber at `t`."""
        start, end, kind, d = self.event_at(t)
        s = min(1.0, max(0.0, (t - start) / max(1e-6, end - start)))
        idle = int(t * 6) % 4
        if kind == "aim":
            # Crouches as the pull grows.
            return (*d["here"], "jump" if s > 0.6 else "idle", 0 if s > 0.6 else idle,
                    d["facing"], 0.0)
        if kind == "jump":
            x = d["here"][0] + (d["to"][0] - d["here"][0]) * s
            y = arc(d["here"][1], d["to"][1], d["apex"], s)
            frame = 1 if s < 0.35 else 2 if s < 0.7 else 3
            if d["catch"] and s > 0.7:
                return (x, y, "hang", 0, d["facing"], 0.0)
            return (x, y, "jump", frame, d["facing"], 0.0)
        if kind == "hang":
            return (*d["here"], "hang", min(3, int(s * 4)), d["facing"],
                    0.06 * math.sin(s * math.pi * 2))
        if kind == "climb":
            a, b = d["here"], d["to"]
            # Up first, then over the top.
            if s < 0.5:
                u = ease_in_out(s * 2)
                return (a[0], a[1] + (b[1] - a[1]) * u, "jump", 3, d["facing"], 0.0)
            u = ease_in_out((s - 0.5) * 2)
            return (a[0] + (b[0] - a[0]) * u, b[1], "land", 2 + int(u * 1.99), d["facing"], 0.0)
        if kind == "land":
            return (*d["here"], "land", min(3, int(s * 4)), d["facing"], 0.0)
        return (*d["here"], "idle", idle, d["facing"], 0.0)

    def camera_at(self, t):
        return self._camera[min(len(self._camera) - 1, max(0, int(t * CAMERA_RATE)))]

    def _follow(self):
        """The camera's centre height, CAMERA_RATE times a second: it rises with the climber and
        never comes down, easing towards a point a little above it."""
        self._camera = []
        y = CAMERA_START
        for i in range(int(self.end * CAMERA_RATE) + 2):
            cy = self.climber_at(i / CAMERA_RATE)[1]
            y = max(y, y + (cy + 2.2 - y) * 3.5 / CAMERA_RATE)
            self._camera.append(y)


def arc(y0, y1, apex, s):
    """The height along a jump from y0 to y1 that tops out at `apex`: a parabola through the three
    points (0, y0), (s_top, apex), (1, y1)."""
    a0, a1 = math.sqrt(max(1e-6, apex - y0)), math.sqrt(max(1e-6, apex - y1))
    top = a0 / (a0 + a1)
    k = (apex - y0) / (top * top)
    return apex - k * (s - top) ** 2


class Renderer:
    def __init__(self, stage, skin, seconds):
        self.stage = stage
        self.climb = Climb(stage, seconds)
        theme = next(t for t in S.THEMES if t.name == stage.theme)
        self.art = Art(theme, skin)

    def camera(self, t):
        return self.climb.camera_at(t)

    def to_screen(self, cam, x, y):
        return W / 2 + x * K, H / 2 - (y - cam) * K

    def draw(self, c, t):
        cam = self.camera(t)
        self.backdrop(c, cam)
        self.solids(c, cam)
        self.points(c, cam, t)
        self.effects(c, cam, t)
        self.climber(c, cam, t)
        self.aim(c, cam, t)
        self.hud(c, t)
        self.clear(c, t)

    def backdrop(self, c, cam):
        lag = (cam - CAMERA_START) * PARALLAX
        for i in range(0, 8):
            picture = self.art.ground if i == 0 else self.art.sky
            y = H / 2 - (VIEW_H * i - lag) * K
            if -H < y < 2 * H:
                # On whole pixels, so that one tile ends exactly where the next begins.
                c.set_source_surface(picture, 0, round(y - H / 2))
                c.paint()

    def solids(self, c, cam):
        # The stage's walls and floor, tiled with square-ish tiles along their long side.
        for x, y, w, h in self.stage.solids:
            tall = h >= w
            across, along = (w, h) if tall else (h, w)
            count = max(1, int(round(along / across)))
            step = along / count
            for i in range(count):
                offset = -along / 2 + step * (i + 0.5)
                cx, cy = (x, y + offset) if tall else (x + offset, y)
                tw, th = (w, step) if tall else (step, h)
                sx, sy = self.to_screen(cam, cx, cy)
                if sy + th * K < 0 or sy - th * K > H:
                    continue
                stretch(c, self.art.wall, sx - tw * K / 2, sy - th * K / 2, tw * K, th * K)

    def points(self, c, cam, t):
        for p in self.stage.points:
            sx, sy = self.to_screen(cam, p["x"], p["y"] - LEDGE_THICKNESS / 2 - 0.02)
            if sy < -200 or sy > H + 200:
                continue
            lw, lh = (p["w"] + 0.1) * K, (LEDGE_THICKNESS + 0.2) * K
            stretch(c, self.art.ledge, sx - lw / 2, sy - lh / 2, lw, lh)
            hx, hy = self.to_screen(cam, p["hold"][0] - 0.05, p["hold"][1] + 0.12)
            glow = 1.0 + 0.06 * math.sin(t * 6 + p["y"])
            hs = 0.34 * K / self.art.hold.get_width() * glow
            blit(c, self.art.hold, hx, hy, hs)
            if p["goal"]:
                gx, gy = self.to_screen(cam, p["x"] - 0.25 * p["out"], p["y"])
                blit(c, self.art.goal, gx, gy, pivot=(0.5, 1.0))

    def climber(self, c, cam, t):
        x, y, anim, frame, facing, tilt = self.climb.climber_at(t)
        sx, sy = self.to_screen(cam, x, y)
        # The pictures face left; facing right mirrors them.
        picture = self.art.frames[anim][frame]
        blit(c, picture, sx, sy, -1.0 if facing > 0 else 1.0, 1.0, rotate=tilt)

    def aim(self, c, cam, t):
        start, end, kind, d = self.climb.event_at(t)
        if kind != "aim":
            return
        s = ease_out(min(1.0, (t - start) / (end - start) / 0.8))
        here, to, apex = d["here"], d["to"], d["apex"]
        # The jump's first direction, from the arc's slope at its start.
        dy = (arc(here[1], to[1], apex, 0.05) - here[1]) / 0.05
        dx = to[0] - here[0]
        n = math.hypot(dx, dy)
        ux, uy = dx / n, dy / n
        sx, sy = self.to_screen(cam, *here)
        length = (60 + 230 * s) * UIS * 1.5
        angle = math.atan2(ux, uy)  # screen rotation of a picture that points up
        c.save()
        c.translate(sx, sy)
        c.rotate(angle)
        body_w = self.art.arrow_body.get_width() * UIS
        head_h = self.art.arrow_head.get_height()
        body = max(1.0, length - head_h * 0.6)
        stretch(c, self.art.arrow_body, -body_w / 2, -30 - body, body_w, body)
        blit(c, self.art.arrow_head, 0, -30 - body + 8, pivot=(0.5, 1.0))
        c.restore()
        # The finger pulls the other way, from the middle of the screen, as the player does.
        hx = W / 2 - ux * 200 * s
        hy = H * 0.62 + uy * 200 * s
        blit(c, self.art.hand, hx, hy, pivot=(0.12, 0.08), alpha=min(1.0, s * 3))

    def effects(self, c, cam, t):
        for start, end, kind, d in self.climb.events:
            age = t - start
            if kind not in ("land", "hang") or not 0 <= age < 0.9:
                continue
            x, y = d["here"]
            if kind == "land":
                frames, at = self.art.dust, (x, y - 0.3)
                i = int(age / 0.08)
                if i < len(frames):
                    blit(c, frames[i], *self.to_screen(cam, *at))
                stars = self.art.star
                i = int(age / 0.1)
                if i < len(stars):
                    blit(c, stars[i], *self.to_screen(cam, x, y + 0.2))
            else:
                frames = self.art.sparkle
                i = int(age / 0.08)
                if i < len(frames):
                    blit(c, frames[i], *self.to_screen(cam, *d["point"]["hold"]))
            # The points pop up over the climber and float away.
            px, py = self.to_screen(cam, x, y + 0.7 + age * 0.6)
            alpha = 1.0 if age < 0.6 else 1.0 - (age - 0.6) / 0.3
            pop = 0.7 + 0.3 * ease_out(min(1.0, age / 0.15))
            c.push_group()
            blit(c, self.art.popup, px, py, pop)
            D.text(c, "+%d" % d["gain"], px + 18 * pop, py - 2, 34 * pop, fill=P.SUN, outline=4,
                   shadow=False)
            c.pop_group_to_source()
            c.paint_with_alpha(max(0.0, alpha))

    def hud(self, c, t):
        # The run's points in the top-left corner, as in the game (below the strip where an ad
        # screen puts its countdown and buttons).
        start, end, kind, d = self.climb.event_at(t)
        blit(c, self.art.popup, 136, 160, 1.5)
        D.text(c, str(d["points"]), 166, 158, 44, fill=P.WHITE, outline=5, shadow=False)

    def clear(self, c, t):
        age = t - self.climb.clear_at
        if age < 0:
            return
        pop = ease_out(min(1.0, age / 0.3))
        bounce = 1.0 + 0.12 * math.sin(min(1.0, age / 0.45) * math.pi)
        scale = UIS * (0.4 + 0.6 * pop) * bounce
        blit(c, self.art.banner, W / 2, H * 0.36, scale)
        slide = ease_out(min(1.0, max(0.0, age - 0.15) / 0.35))
        blit(c, self.art.cutin, -200 + slide * (200 + W * 0.3), H * 0.58)


def packaged_stage(root, stage_id):
    return Stage(os.path.join(root, "assets", "Stage", "Stage_%03d.json" % stage_id))
