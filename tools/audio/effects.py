"""The game's sound effects, synthesised: envelopes, pitch sweeps, filtered noise and bells."""

import numpy as np
from scipy.signal import butter, lfilter, sosfilt

import render
from loudness import integrated_lufs

RATE = render.RATE


def _t(seconds):
    return np.arange(int(seconds * RATE)) / RATE


def _sweep(f0, f1, seconds, curve_seconds=None):
    """The phase of a tone gliding exponentially from f0 to f1 over curve_seconds, then holding."""
    t = _t(seconds)
    c = curve_seconds or seconds
    f = np.where(t < c, f0 * (f1 / f0) ** (np.minimum(t, c) / c), f1)
    return 2 * np.pi * np.cumsum(f) / RATE


def _decay(seconds, tau, attack=0.002):
    t = _t(seconds)
    return np.minimum(1.0, t / attack) * np.exp(-t / tau)


def _noise(seconds, seed):
    return np.random.default_rng(seed).standard_normal(len(_t(seconds)))


def _band(x, low, high, order=2):
    return sosfilt(butter(order, [low, high], btype="band", fs=RATE, output="sos"), x)


def _lowpass(x, cutoff, order=2):
    return sosfilt(butter(order, cutoff, btype="low", fs=RATE, output="sos"), x)


def _highpass(x, cutoff, order=2):
    return sosfilt(butter(order, cutoff, btype="high", fs=RATE, output="sos"), x)


def _swept_band(x, f0, f1, q=2.0, steps=64):
    """Noise through a band-pass whose centre glides from f0 to f1 (in short overlapping steps)."""
    out = np.zeros_like(x)
    n = len(x)
    edges = np.linspace(0, n, steps + 1).astype(int)
    for i in range(steps):
        centre = f0 * (f1 / f0) ** (i / (steps - 1))
        lo, hi = centre / (1 + 0.5 / q), min(centre * (1 + 0.5 / q), RATE / 2 - 100)
        band = _band(x, lo, hi)
        w = np.zeros(n)
        a, b = edges[i], edges[i + 1]
        w[a:b] = 1.0
        out += band * w
    return _lowpass(out, 9000)


def _bell(freq, seconds, decay, partials=((1, 1.0, 1.0), (2.76, 0.4, 0.35), (5.4, 0.18, 0.15),
                                            (8.93, 0.08, 0.08))):
    """A struck metal bar: inharmonic partials (ratio, level, decay share) each fading alone."""
    t = _t(seconds)
    out = np.zeros(len(t))
    for ratio, level, share in partials:
        if freq * ratio < RATE / 2 - 500:
            out += level * np.sin(2 * np.pi * freq * ratio * t) * np.exp(-t / (decay * share))
    return out * np.minimum(1.0, t / 0.001)


def _place(total, *parts):
    """Mixes (start seconds, mono signal, pan -1..1) into one stereo signal of `total` seconds."""
    out = np.zeros((len(_t(total)), 2))
    for start, signal, pan in parts:
        a = int(start * RATE)
        b = min(len(out), a + len(signal))
        left, right = np.cos((pan + 1) * np.pi / 4), np.sin((pan + 1) * np.pi / 4)
        out[a:b, 0] += signal[: b - a] * left * np.sqrt(2)
        out[a:b, 1] += signal[: b - a] * right * np.sqrt(2)
    return out


def jump():
    d = 0.3
    tone = np.sin(_sweep(240, 760, d, 0.16)) + 0.25 * np.sin(2 * _sweep(240, 760, d, 0.16))
    tone *= _decay(d, 0.07, attack=0.004)
    air = _swept_band(_noise(d, 1), 700, 3200) * _decay(d, 0.05, attack=0.01) * 1.6
    return _place(d, (0, tone * 0.8, -0.05), (0, air, 0.1))


def landing():
    d = 0.3
    thud = np.sin(_sweep(150, 55, d, 0.12)) * _decay(d, 0.06)
    dust = _lowpass(_noise(d, 2), 1400) * _decay(d, 0.025) * 0.9
    tap = np.sin(2 * np.pi * 2100 * _t(d)) * _decay(d, 0.008) * 0.15
    return _place(d, (0, thud, 0), (0, dust, 0.05), (0, tap, -0.05))


def just_landing():
    d = 1.1
    soft = landing()[:, 0] * 0.45
    notes = [(0.0, 1318.5, -0.3), (0.055, 1661.2, 0.0), (0.11, 1975.5, 0.3), (0.17, 2637.0, 0.1)]
    parts = [(0, soft, 0)]
    for start, f, pan in notes:
        parts.append((start, _bell(f, d - start, 0.55) * (0.42 if f < 2500 else 0.25), pan))
    x = _place(d, *parts)
    return render.reverb(x, 0.9, 0.22, circular=False)[: len(x)]


def damage():
    d = 0.4
    t = _t(d)
    wobble = 1 + 0.12 * np.sin(2 * np.pi * 16 * t)
    phase = np.cumsum(2 * np.pi * (45 + 75 * np.exp(-t / 0.05)) * wobble) / RATE
    body = np.tanh(2.5 * np.sin(phase)) * _decay(d, 0.09)
    crunch = _lowpass(_noise(d, 3), 2200) * _decay(d, 0.035) * 0.7
    knock = _band(_noise(d, 4), 300, 900) * _decay(d, 0.02) * 1.2
    return _place(d, (0, body * 0.8, 0), (0, crunch, -0.1), (0, knock, 0.1))


def button():
    d = 0.09
    click = _highpass(_noise(d, 5), 3000) * _decay(d, 0.0015, attack=0.0003) * 0.6
    blip = np.sin(_sweep(1900, 1250, d, 0.03)) * _decay(d, 0.016, attack=0.0008)
    return _place(d, (0, click, 0), (0, blip * 0.7, 0))


def purchase():
    d = 1.3
    cha = []
    for i, start in enumerate((0.0, 0.07)):
        burst = _highpass(_noise(0.12, 6 + i), 4500) * _decay(0.12, 0.028, attack=0.001)
        cha.append((start, burst * 0.7, -0.2 + 0.4 * i))
    ring = [(0.13, _bell(2093.0, d - 0.13, 1.4, ((1, 1.0, 0.6), (2.4, 0.5, 0.4), (3.9, 0.3, 0.2),
                                                  (5.2, 0.15, 0.1))) * 0.5, -0.15),
            (0.2, _bell(2637.0, d - 0.2, 1.3, ((1, 1.0, 0.6), (2.4, 0.45, 0.4), (3.9, 0.25, 0.2))) * 0.42,
             0.2)]
    rng = np.random.default_rng(9)
    coins = [(0.14 + 0.03 * k + rng.uniform(0, 0.02),
              _bell(rng.uniform(3200, 5200), 0.25, 0.12) * 0.12, rng.uniform(-0.6, 0.6))
             for k in range(7)]
    x = _place(d, *cha, *ring, *coins)
    return render.reverb(x, 0.8, 0.18, circular=False)[: len(x)]


def popup():
    d = 0.34
    t = _t(d)
    swell = np.sin(np.pi * np.minimum(1.0, t / 0.26)) ** 2
    whoosh = _swept_band(_noise(d, 10), 350, 2600, q=1.5) * swell * 1.8
    pop = np.sin(_sweep(520, 980, 0.1, 0.03)) * _decay(0.1, 0.025, attack=0.001)
    return _place(d, (0, whoosh, -0.15), (0.2, pop * 0.55, 0.15))


def miss():
    d = 1.25
    t = _t(0.95)
    vibrato = 1 + (0.015 + 0.03 * t / 0.95) * np.sin(2 * np.pi * 6 * t)
    f = 880 * (220 / 880) ** (t / 0.95)
    phase = np.cumsum(2 * np.pi * f * vibrato) / RATE
    tone = (np.sin(phase) + 0.22 * np.sin(3 * phase) + 0.08 * np.sin(5 * phase))
    tone *= np.minimum(1.0, t / 0.02) * (1 - t / 0.95) ** 0.6
    bump = np.sin(_sweep(110, 45, 0.3, 0.15)) * _decay(0.3, 0.07)
    x = _place(d, (0, tone * 0.55, 0), (0.9, bump * 0.8, 0))
    return render.reverb(x, 0.7, 0.15, circular=False)[: len(x)]


# Name: (maker, loudness target in LUFS). The character's effects play at 0.6 and the buttons at
# 0.5 of the music's level: they are made loud enough to sit above the music from there.
EFFECTS = {
    "Se_Jump": (jump, -10.5),
    "Se_Landing": (landing, -11.0),
    "Se_JustLanding": (just_landing, -9.5),
    "Se_Damage": (damage, -12.0),
    "Se_Button": (button, -12.5),
    "Se_Purchase": (purchase, -10.0),
    "Se_Popup": (popup, -11.5),
    "Se_Miss": (miss, -10.0),
}


def finished(made):
    """The effect's samples as the game plays them: at its loudness, under the ceiling."""
    make, target = made
    x = make()
    # A few milliseconds of fade at the end so that nothing is cut off with a click.
    fade = min(len(x), int(0.005 * RATE))
    x[-fade:] *= np.linspace(1.0, 0.0, fade)[:, None]
    x *= 10 ** ((target - integrated_lufs(x, RATE)) / 20)
    return render.limit(x, render.CEILING, circular=False)


def write_effect(name, made, out_path, report):
    x = finished(made)
    render.encode(x, out_path, quality=5)
    report(name, len(x) / RATE, integrated_lufs(x, RATE), np.max(np.abs(x)))
