"""The game's music, written as notes: melody, chords and bass over real progressions."""

import random

from midi import Track, phrase, pitch

# General MIDI programs (0-based).
PIANO, HARP, FLUTE, VIBRAPHONE, ACOUSTIC_BASS, STRINGS, WARM_PAD = 0, 46, 73, 11, 32, 49, 89
MARACAS, SIDE_STICK = 70, 37


class Piece:
    def __init__(self, name, microseconds_per_beat, beats, loop, reverb_seconds=1.6, reverb_wet=0.3):
        self.name = name
        self.reverb_seconds = reverb_seconds
        self.reverb_wet = reverb_wet
        self.microseconds_per_beat = microseconds_per_beat
        self.beats = beats
        self.loop = loop
        self.tracks = []
        # The same notes every time: the humanising is seeded with the piece's name.
        self.random = random.Random(name)

    def seconds(self):
        return self.beats * self.microseconds_per_beat / 1e6

    def track(self, *args, **kwargs):
        t = Track(*args, **kwargs)
        self.tracks.append(t)
        return t

    def line(self, track, text, velocity, start=0.0, spread=6, accent_downbeats=True):
        notes, end = phrase(text, start)
        for beat, length, pitches in notes:
            v = velocity + self.random.uniform(-spread, spread)
            if accent_downbeats and abs(beat - round(beat)) < 1e-6 and round(beat) % 4 == 0:
                v += 6
            track.add(beat, length, pitches, v)
        return end


def chord(names):
    return [pitch(n) for n in names.split()]


def chord_tones_above(bass, pitch_classes, count):
    """The first `count` tones of the chord (by pitch class) above the bass note: a broken chord
    that stays in the harmony whatever the inversion."""
    out, p = [], bass
    while len(out) < count:
        p += 1
        if p % 12 in pitch_classes:
            out.append(p)
    return out


def fifth_in_chord(root, pitch_classes):
    """The chord tone nearest a fifth above the bass (the fifth itself over a root-position
    chord; over an inversion the tone that belongs to it)."""
    return min((root + 7 + d for d in (0, -1, 1, -2, 2) if (root + 7 + d) % 12 in pitch_classes),
               key=lambda p: abs(p - root - 7))


def check_bars(piece, end, expected):
    assert abs(end - expected) < 1e-6, f"{piece.name}: a line ends at beat {end}, not {expected}"


# ---------------------------------------------------------------------------------------------
# Title: calm, F major, 16 bars at 83 1/3 BPM (46.08 s). A: flute over harp and a soft pad;
# B: the tune climbs, vibraphone answers, the bass walks and a shaker joins.
# ---------------------------------------------------------------------------------------------

OUT_GAME_CHORDS = [
    # (pad voicing, bass root) per bar
    ("F3 A3 C4 E4", "F2"), ("E3 G3 A3 C4", "A2"), ("F3 A3 Bb3 D4", "Bb1"), ("E3 G3 C4", "C2"),
    ("F3 A3 C4 E4", "F2"), ("F3 A3 C4 D4", "D2"), ("F3 G3 Bb3 D4", "G1"), ("E3 G3 Bb3 C4", "C2"),
    ("F3 A3 Bb3 D4", "Bb1"), ("E3 G3 C4", "C2"), ("E3 G3 A3 C4", "A1"), ("F3 A3 C4 D4", "D2"),
    ("F3 G3 Bb3 D4", "G1"), ("E3 G3 C4", "E2"), ("F3 A3 Bb3 D4", "Bb1"), ("E3 G3 Bb3 C4", "C2"),
]

OUT_GAME_MELODY = """
A4:1.5 C5:.5 F5:1 E5:1 | E5:2 C5:1 A4:1 | D5:1.5 C5:.5 Bb4:1 A4:1 | G4:3 r:1 |
A4:1.5 C5:.5 F5:1 G5:1 | A5:2 F5:1 D5:1 | Bb5:1.5 A5:.5 G5:1 F5:1 | E5:3 r:1 |
D5:1 F5:1 A5:2 | G5:1 E5:1 C5:2 | C5:1 E5:1 G5:1.5 A5:.5 | F5:3 r:1 |
Bb4:1 D5:1 F5:1.5 G5:.5 | E5:1.5 D5:.5 C5:1 E5:1 | F5:1.5 E5:.5 D5:1 Bb4:1 | C5:2 r:2
"""

# The vibraphone answers the tune's long notes in the second half.
OUT_GAME_ANSWER = """
r:4 | r:2 C6:.5 Bb5:.5 A5:1 | r:4 | r:2 A5:.5 G5:.5 F5:1 |
r:4 | r:2 E5:.5 F5:.5 G5:1 | r:4 | r:1 G5:.5 A5:.5 Bb5:.5 C6:.5 E5:1
"""


def out_game():
    p = Piece("Zolvi_OutGame", 720000, 64, True, reverb_seconds=2.4, reverb_wet=0.38)
    flute = p.track("Flute", 0, FLUTE, volume=112, pan=60)
    harp = p.track("Harp", 1, HARP, volume=88, pan=80)
    pad = p.track("Pad", 2, WARM_PAD, volume=70, pan=48)
    bass = p.track("Bass", 3, ACOUSTIC_BASS, volume=86, pan=64)
    vibes = p.track("Vibraphone", 4, VIBRAPHONE, volume=72, pan=90)
    shaker = p.track("Shaker", 9, 0, volume=60, pan=40)

    check_bars(p, p.line(flute, OUT_GAME_MELODY, 84), 64)
    check_bars(p, p.line(vibes, OUT_GAME_ANSWER, 70, start=32), 64)
    for bar, (voicing, root) in enumerate(OUT_GAME_CHORDS):
        start = bar * 4
        tones = chord(voicing)
        pad.add(start, 4, tones, 52 + (6 if bar >= 8 else 0))
        # Harp: the chord broken in eighths an octave up, rising and falling.
        up = [t + 12 for t in tones] + [tones[0] + 24]
        order = [0, 1, 2, 3, 4, 3, 2, 1] if len(up) >= 5 else [0, 1, 2, 3, 2, 1, 2, 1]
        for i, k in enumerate(order):
            note = up[min(k, len(up) - 1)]
            harp.add(start + i * 0.5, 0.9, [note], 46 + p.random.uniform(-4, 4) + (8 if i == 0 else 0))
        r = pitch(root)
        fifth = fifth_in_chord(r, {t % 12 for t in tones})
        if bar < 8:
            bass.add(start, 2, [r], 80)
            bass.add(start + 2, 2, [fifth], 70)
        else:
            bass.add(start, 1.5, [r], 84)
            bass.add(start + 1.5, 0.5, [r], 66)
            bass.add(start + 2, 1, [fifth], 72)
            bass.add(start + 3, 1, [r + 12], 68)
            for i in range(8):
                shaker.add(start + i * 0.5, 0.25, [MARACAS], (54 if i % 2 else 40) + p.random.uniform(-3, 3))
    return p


# ---------------------------------------------------------------------------------------------
# Climbing: bright, G major, 24 bars at 120 BPM (48 s), solo piano. A: the theme over broken
# chords; B: it climbs over a stride left hand; C: syncopated chords drive back to the top.
# ---------------------------------------------------------------------------------------------

IN_GAME_CHORDS = [
    # (chord tones, bass) per bar
    ("G B D", "G2"), ("D F# A", "F#2"), ("E G B", "E2"), ("C E G", "C2"),
    ("G B D", "G2"), ("D F# A", "D2"), ("C E G", "C2"), ("D F# A", "D2"),
    ("E G B", "E2"), ("C E G", "C2"), ("G B D", "G2"), ("D F# A", "D2"),
    ("E G B", "E2"), ("C E G", "C2"), ("A C E G", "A2"), ("D F# A C", "D2"),
    ("C E G", "C2"), ("D F# A", "D2"), ("B D F#", "B1"), ("E G B", "E2"),
    ("C E G", "C2"), ("D F# A", "D2"), ("G B D", "B1"), ("D F# A C", "D2"),
]

IN_GAME_MELODY = """
D5:.5 G5:.5 B5:1 A5:.5 G5:.5 D5:1 | F#5:1 A5:.5 F#5:.5 E5:1 D5:1 |
E5:.5 G5:.5 B5:1 A5:.5 G5:.5 E5:1 | G5:1 E5:1 C5:1.5 D5:.5 |
D5:.5 G5:.5 B5:1 D6:1 B5:1 | A5:1 F#5:.5 A5:.5 D6:2 |
C6:1 B5:.5 A5:.5 G5:1 E5:1 | F#5:1.5 E5:.5 D5:2 |
B4:1 E5:1 G5:1 B5:1 | C6:1.5 B5:.5 G5:1 E5:1 | D5:1 G5:1 B5:1 D6:1 | A5:1.5 F#5:.5 D5:2 |
G5:.5 F#5:.5 E5:1 B5:1 G5:1 | E5:.5 F#5:.5 G5:1 C6:2 | C6:1 B5:.5 A5:.5 E5:1 G5:1 |
F#5:1 A5:1 C6:1 D6:1 |
E6:2 D6:1 C6:1 | D6:2 A5:1 F#5:1 | B5:1.5 A5:.5 F#5:1 D5:1 | E5:1 G5:1 B5:2 |
C6:1 B5:.5 A5:.5 G5:1 E5:1 | F#5:1 G5:.5 A5:.5 D6:2 | B5:1 A5:.5 G5:.5 D5:1 B4:1 |
A4:1 C5:1 D5:.5 E5:.5 F#5:1
"""


def _tones_near(names, octave):
    return [pitch(n + str(octave)) for n in names.split()]


def in_game():
    p = Piece("Zolvi_InGame_Piano", 500000, 96, True, reverb_seconds=1.5, reverb_wet=0.26)
    right = p.track("Piano RH", 0, PIANO, volume=110, pan=70)
    left = p.track("Piano LH", 1, PIANO, volume=96, pan=56)

    check_bars(p, p.line(right, IN_GAME_MELODY, 88, spread=7), 96)
    # The melody's octave doubling in the last section lifts it.
    for beat, length, pitches in phrase(IN_GAME_MELODY)[0]:
        if beat >= 64:
            right.add(beat, length, [x - 12 for x in pitches], 62 + p.random.uniform(-4, 4))

    for bar, (names, bass) in enumerate(IN_GAME_CHORDS):
        start = bar * 4
        b = pitch(bass)
        tones = _tones_near(names, 3)
        tones = [t if t >= b + 3 else t + 12 for t in tones]
        tones.sort()
        if bar < 8:
            # Broken chord in eighths rising from the bass through the chord and back.
            up = chord_tones_above(b, {t % 12 for t in tones}, 5)
            seq = [b, up[1], up[2], up[3], up[4], up[3], up[2], up[1]]
            for i, n in enumerate(seq):
                left.add(start + i * 0.5, 0.5, [n], (70 if i == 0 else 56) + p.random.uniform(-4, 4))
        elif bar < 16:
            # Stride: bass on one and three, the chord on two and four.
            left.add(start, 1, [b], 72)
            left.add(start + 1, 0.9, tones[:3], 58 + p.random.uniform(-3, 3))
            left.add(start + 2, 1, [fifth_in_chord(b, {t % 12 for t in tones}) if bar % 2 == 0
                                    else b + 12], 66)
            left.add(start + 3, 0.9, tones[:3], 58 + p.random.uniform(-3, 3))
        else:
            # Three-three-two: octaves in the bass with the chord on the same pushes.
            for offset, length, v in ((0, 1.5, 74), (1.5, 1.5, 66), (3, 1, 70)):
                left.add(start + offset, length, [b, b + 12], v)
                left.add(start + offset, length * 0.9, tones[:3], v - 12)
    return p


# ---------------------------------------------------------------------------------------------
# Clear jingle: a run up to a dominant seventh and a rolled tonic chord, on piano (about 4 s).
# ---------------------------------------------------------------------------------------------


def clear_jingle():
    p = Piece("Zolvi_Clear_Piano", 428571, 10, False, reverb_seconds=1.8, reverb_wet=0.3)
    right = p.track("Piano RH", 0, PIANO, volume=118, pan=70)
    left = p.track("Piano LH", 1, PIANO, volume=110, pan=56)
    run = "D5:.25 G5:.25 B5:.25 D6:.25 | C6:.25 A5:.25 F#5:.25 A5:.25"
    p.line(right, run, 92, spread=3, accent_downbeats=False)
    right.add(2.0, 0.9, chord("D5 F#5 A5 C6"), 96)
    left.add(2.0, 0.9, chord("D2 D3"), 90)
    # The tonic, rolled from the bottom up, held to ring out.
    final = chord("G2 D3 G3 B3 D4 G4 B4 D5 G5 B5 D6")
    for i, n in enumerate(final):
        track = left if n < pitch("G4") else right
        track.add(3.0 + i * 0.035, 5.0 - i * 0.035, [n], 100 - i * 1.5)
    return p


PIECES = {"Zolvi_OutGame": out_game, "Zolvi_InGame_Piano": in_game, "Zolvi_Clear_Piano": clear_jingle}
