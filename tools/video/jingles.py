"""The house ads' jingles: six bars at 120 BPM (12 s), written as notes like the game's music and
rendered the same way (fluidsynth, the hall, the music's loudness). Each ad has its own tune and
band; the game's own effects (the jump spring, the thud of a catch, the chime of a clean landing)
are laid over it where the climber does those things on screen."""

import numpy as np

import effects
import render
from midi import pitch
from pieces import ACOUSTIC_BASS, HARP, MARACAS, PIANO, VIBRAPHONE, Piece, chord, check_bars

BEATS = 24
MICROSECONDS_PER_BEAT = 500000  # 120 BPM
SECONDS = BEATS * MICROSECONDS_PER_BEAT / 1e6
MARIMBA, XYLOPHONE, PIZZICATO, NYLON_GUITAR = 12, 13, 45, 24

# How loud the effects sit under the music (the game plays the climber's at 0.6).
EFFECT_GAIN = 0.45


class Tune:
    def __init__(self, name, lead, lead_program, chords, bass, comp_program):
        self.name, self.lead, self.lead_program = name, lead, lead_program
        self.chords, self.bass, self.comp_program = chords, bass, comp_program


TUNES = {
    # Rock: C major, marimba over piano; bouncy, a climb up in bar five, a held tonic.
    "rock": Tune(
        "HouseAd_Rock",
        """
        G4:.5 C5:.5 E5:.5 G5:.5 E5:1 C5:1 | D5:.5 F5:.5 A5:1 G5:1.5 r:.5 |
        E5:.5 G5:.5 C6:1 B5:.5 A5:.5 G5:1 | F5:1 E5:.5 D5:.5 G5:2 |
        C5:.25 D5:.25 E5:.25 F5:.25 G5:.25 A5:.25 B5:.25 C6:.25 D6:1 B5:1 | C6:4
        """,
        MARIMBA,
        ["C4 E4 G4", "F4 A4 C5", "A3 C4 E4", "G3 B3 D4", "F4 A4 C5", "C4 E4 G4 C5"],
        ["C2", "F2", "A1", "G1", "F1", "C2"],
        PIANO,
    ),
    # Brick: F major, xylophone over pizzicato strings; a skipping rhythm.
    "brick": Tune(
        "HouseAd_Brick",
        """
        C5:.5 F5:.5 r:.5 A5:.5 G5:.5 F5:.5 C5:1 | D5:.5 G5:.5 r:.5 Bb5:.5 A5:.5 G5:.5 D5:1 |
        C5:.5 F5:.5 A5:.5 C6:.5 D6:1 C6:1 | Bb5:.5 A5:.5 G5:.5 E5:.5 C5:2 |
        F5:.25 G5:.25 A5:.25 Bb5:.25 C6:.5 D6:.5 E6:1 C6:1 | F6:4
        """,
        XYLOPHONE,
        ["F3 A3 C4", "G3 Bb3 D4", "F3 A3 C4", "C4 E4 G4 Bb4", "Bb3 D4 F4", "F3 A3 C4 F4"],
        ["F2", "G1", "F2", "C2", "Bb1", "F2"],
        PIZZICATO,
    ),
    # Ice: D major, vibraphone over harp; airy and sparkling.
    "ice": Tune(
        "HouseAd_Ice",
        """
        A4:1 D5:.5 F#5:.5 A5:1.5 F#5:.5 | G5:1 B5:.5 G5:.5 E5:2 |
        F#5:.5 A5:.5 D6:1 C#6:.5 B5:.5 A5:1 | G5:.5 F#5:.5 E5:1 A5:2 |
        D5:.25 E5:.25 F#5:.25 G5:.25 A5:.25 B5:.25 C#6:.25 D6:.25 E6:1 C#6:1 | D6:4
        """,
        VIBRAPHONE,
        ["D4 F#4 A4", "G3 B3 D4", "B3 D4 F#4", "A3 C#4 E4", "G3 B3 D4", "D4 F#4 A4 D5"],
        ["D2", "G1", "B1", "A1", "G1", "D2"],
        HARP,
    ),
}


def piece(tune):
    p = Piece(tune.name, MICROSECONDS_PER_BEAT, BEATS, False, reverb_seconds=1.4, reverb_wet=0.26)
    lead = p.track("Lead", 0, tune.lead_program, volume=118, pan=70)
    comp = p.track("Chords", 1, tune.comp_program, volume=92, pan=50)
    bass = p.track("Bass", 2, ACOUSTIC_BASS, volume=96, pan=64)
    shaker = p.track("Shaker", 9, 0, volume=58, pan=40)
    check_bars(p, p.line(lead, tune.lead, 92, spread=5), BEATS)
    for bar, (voicing, root) in enumerate(zip(tune.chords, tune.bass)):
        start = bar * 4
        tones = chord(voicing)
        r = pitch(root)
        if bar == len(tune.chords) - 1:
            # The last bar rings: the chord rolled once, the bass held.
            for i, t in enumerate(tones):
                comp.add(start + i * 0.04, 4 - i * 0.04, [t], 84 - i * 2)
            bass.add(start, 4, [r], 90)
            continue
        # Chords on the off-beats, bass on one and three with a pickup: a bounce to climb to.
        for beat in (0.5, 1.5, 2.5, 3.5):
            comp.add(start + beat, 0.4, tones, 62 + p.random.uniform(-4, 4))
        bass.add(start, 1, [r], 86)
        bass.add(start + 2, 1, [r + 7], 76)
        bass.add(start + 3.5, 0.5, [r + 12], 70)
        for i in range(8):
            shaker.add(start + i * 0.5, 0.25, [MARACAS], (52 if i % 2 else 38) + p.random.uniform(-3, 3))
    return p


def soundtrack(theme, cues):
    """The ad's sound: its jingle with the game's effects laid in at `cues`, a list of (seconds,
    effect name). Stereo samples at render.RATE, SECONDS long, under the music's ceiling."""
    x = render.render_samples(piece(TUNES[theme]))
    length = int(round(SECONDS * render.RATE))
    x = np.concatenate([x, np.zeros((max(0, length - len(x)), 2))])[:length]
    made = {}
    for at, name in cues:
        if name not in made:
            made[name] = effects.finished(effects.EFFECTS[name]) * EFFECT_GAIN
        e = made[name]
        i = int(round(at * render.RATE))
        n = min(len(e), length - i)
        if n > 0:
            x[i:i + n] += e[:n]
    return render.limit(x, render.CEILING, circular=False)
