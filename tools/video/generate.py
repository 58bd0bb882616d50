"""Makes the house-ad clips into OUT_DIR/assets/ExcludeBuild/DummyAd: 12 s, 720 x 1280 at 30 frames
a second, VP9 video and Opus sound in WebM. Each clip climbs one packaged stage with one skin
(frames drawn with the look's generator), then shows the end card: the logo, the line, the
climbers and a "PLAY FREE" button like the title's start button. Its sound is a jingle made the
way the game's music is, with the game's effects where the climber jumps and lands.

    tools/video/make [OUT_DIR] [--only NAME] [--still SECONDS] [--sheet PNG]

Run through tools/video/make. The frames and the sound are the same on every run; the encoders'
bytes may differ between versions."""

import argparse
import math
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "art"))
sys.path.insert(0, os.path.join(ROOT, "tools", "audio"))
sys.path.insert(0, HERE)

import cairo  # noqa: E402

import climb  # noqa: E402
import jingles  # noqa: E402
import render  # noqa: E402
from artlib import characters as C  # noqa: E402
from artlib import draw as D  # noqa: E402
from artlib import palette as P  # noqa: E402
from artlib import title as T  # noqa: E402
from artlib import ui as UI  # noqa: E402

FPS = 30
SECONDS = jingles.SECONDS
CLIMB_SECONDS = 8.4          # then the end card
FOLDER = os.path.join("assets", "ExcludeBuild", "DummyAd")

# name: (stage id, skin id, jingle, the end card's line, the climbers on the end card)
CLIPS = {
    "house_ad_rock": (1, 1, "rock", "Sling, catch, climb!", (1, 2, 3)),
    "house_ad_brick": (2, 4, "brick", "How high can you go?", (4, 5, 6)),
    "house_ad_ice": (3, 8, "ice", "Eight climbers to unlock!", (7, 8, 1)),
}

# VP9 at a constant quality with a ceiling on the rate; flat shading compresses well, so the
# clips stay around 700 KB each.
VIDEO_ARGS = ["-c:v", "libvpx-vp9", "-pix_fmt", "yuv420p", "-crf", "40", "-b:v", "380k",
              "-maxrate", "500k", "-deadline", "good", "-cpu-used", "2", "-row-mt", "1",
              "-threads", "4", "-g", str(FPS * 3), "-tile-columns", "1"]
AUDIO_ARGS = ["-c:a", "libopus", "-b:a", "64k", "-ar", "48000"]


class EndCard:
    def __init__(self, climbers, line):
        self.background = climb.scaled(T.loading_background(), climb.W / 1080)
        self.logo = climb.scaled(T.logo(), climb.UIS)
        self.button = climb.scaled(UI.button(320, 112, P.MINT, False), climb.UIS * 1.2)
        self.button_down = climb.scaled(UI.button(320, 112, P.MINT, True), climb.UIS * 1.2)
        self.hand = climb.scaled(UI.hand(), climb.UIS)
        self.climbers = [[climb.scaled(C.frame(s, p), 1.25) for p in C.poses("idle")]
                         for s in climbers]
        self.cheer = [climb.scaled(C.frame(s, C.poses("jump")[1]), 1.25) for s in climbers]
        self.line = line

    def draw(self, c, age):
        W, H = climb.W, climb.H
        # The card wipes up over the climb.
        wipe = climb.ease_out(min(1.0, age / 0.45))
        c.save()
        c.rectangle(0, H * (1 - wipe), W, H * wipe)
        c.clip()
        climb.blit(c, self.background, W / 2, H / 2 + H * (1 - wipe))
        c.restore()
        if age < 0.3:
            return
        a = age - 0.3
        # The logo drops in with a bounce.
        drop = climb.ease_out(min(1.0, a / 0.5))
        squash = 1.0 + 0.08 * math.sin(min(1.0, a / 0.7) * math.pi * 2) * (1 - min(1.0, a / 0.7))
        climb.blit(c, self.logo, W / 2, -200 + drop * (200 + H * 0.26), squash, 2 - squash)
        if a > 0.35:
            alpha = min(1.0, (a - 0.35) / 0.3)
            c.push_group()
            D.text(c, self.line, W / 2, H * 0.45, 50, outline=6)
            c.pop_group_to_source()
            c.paint_with_alpha(alpha)
        # The climbers hop in turn.
        for i, frames in enumerate(self.climbers):
            if a < 0.5 + i * 0.12:
                continue
            x = W / 2 + (i - 1) * 190
            phase = (a * 2.2 + i * 0.33) % 1.0
            hop = math.sin(phase * 2 * math.pi) if phase < 0.5 else 0.0
            y = H * 0.64 - hop * 90
            picture = self.cheer[i] if hop > 0.2 else frames[int(a * 6 + i) % 4]
            climb.blit(c, picture, x, y, -1.0 if i == 0 else 1.0, 1.0)
        if a < 0.9:
            return
        # The call to action: the title's start button, pulsing, and a finger that taps it.
        b = a - 0.9
        pulse = 1.0 + 0.05 * math.sin(b * math.pi * 2.4)
        tap = (b % 1.2) > 0.9
        bx, by = W / 2, H * 0.8
        climb.blit(c, self.button_down if tap else self.button, bx, by, pulse)
        D.text(c, "PLAY FREE", bx, by - (0 if tap else 6) * pulse, 60 * pulse, outline=6)
        if b > 0.4:
            press = 12 if tap else 0
            climb.blit(c, self.hand, bx + 120, by + 30 + press, pivot=(0.12, 0.08))


def scene_and_card(name):
    stage_id, skin, _, line, climbers = CLIPS[name]
    scene = climb.Renderer(climb.packaged_stage(ROOT, stage_id), skin, CLIMB_SECONDS)
    return scene, EndCard(climbers, line)


def draw(scene, card, t):
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, climb.W, climb.H)
    c = cairo.Context(s)
    scene.draw(c, min(t, CLIMB_SECONDS - 1e-6))
    if t >= CLIMB_SECONDS:
        card.draw(c, t - CLIMB_SECONDS)
    s.flush()
    return s


def make_clip(name, out_dir):
    folder = os.path.join(out_dir, FOLDER)
    os.makedirs(folder, exist_ok=True)
    out = os.path.join(folder, name + ".webm")
    tune = CLIPS[name][2]
    scene, card = scene_and_card(name)
    with tempfile.TemporaryDirectory() as tmp:
        video = os.path.join(tmp, "video.webm")
        # Cairo's ARGB32 is BGRA in memory on the little-endian machines this runs on.
        encoder = subprocess.Popen(
            ["ffmpeg", "-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", "bgra",
             "-s", "%dx%d" % (climb.W, climb.H), "-r", str(FPS), "-i", "-", "-an"]
            + VIDEO_ARGS + [video], stdin=subprocess.PIPE)
        for i in range(int(round(SECONDS * FPS))):
            encoder.stdin.write(bytes(draw(scene, card, i / FPS).get_data()))
        encoder.stdin.close()
        if encoder.wait() != 0:
            raise SystemExit("tools/video: ffmpeg could not encode the frames of " + name)
        sound = os.path.join(tmp, "sound.wav")
        render.write_wav(jingles.soundtrack(tune, scene.climb.cues()), sound)
        subprocess.run(["ffmpeg", "-v", "error", "-y", "-i", video, "-i", sound, "-map", "0:v",
                        "-map", "1:a", "-c:v", "copy"] + AUDIO_ARGS
                       + ["-shortest", "-metadata", "title=slingclimb " + name, out], check=True)
    print("%-16s %5.2f s  %dx%d  %4d KB  %s" % (name, SECONDS, climb.W, climb.H,
                                                os.path.getsize(out) // 1024,
                                                os.path.relpath(out, out_dir)))


SHEET_TIMES = (1.2, 4.0, 7.4, 10.5)
SHEET_SCALE = 0.25


def write_sheet(path):
    """Every clip at a few moments, a row each, at a quarter of its size."""
    w, h = int(climb.W * SHEET_SCALE), int(climb.H * SHEET_SCALE)
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, w * len(SHEET_TIMES), h * len(CLIPS))
    c = cairo.Context(s)
    for row, name in enumerate(CLIPS):
        scene, card = scene_and_card(name)
        for col, t in enumerate(SHEET_TIMES):
            c.save()
            c.translate(col * w, row * h)
            c.scale(SHEET_SCALE, SHEET_SCALE)
            c.set_source_surface(draw(scene, card, t), 0, 0)
            c.paint()
            c.restore()
    s.write_to_png(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out", nargs="?", default=ROOT)
    parser.add_argument("--only", choices=sorted(CLIPS))
    parser.add_argument("--still", type=float, metavar="SECONDS",
                        help="write the frame at SECONDS of each clip as OUT/NAME.png instead")
    parser.add_argument("--sheet", metavar="PNG",
                        help="write every clip at %s s into one picture instead" %
                        ", ".join(map(str, SHEET_TIMES)))
    args = parser.parse_args()
    if args.sheet:
        write_sheet(args.sheet)
        return 0
    for name in CLIPS:
        if args.only not in (None, name):
            continue
        if args.still is not None:
            scene, card = scene_and_card(name)
            draw(scene, card, args.still).write_to_png(os.path.join(args.out, name + ".png"))
        else:
            make_clip(name, args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
