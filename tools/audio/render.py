"""Renders the pieces with fluidsynth and turns them into the game's OGG files."""

import os
import subprocess
import tempfile
import warnings

import numpy as np
from scipy.io import wavfile
from scipy.ndimage import minimum_filter1d
from scipy.signal import lfilter

from loudness import integrated_lufs
from midi import write_midi

RATE = 44100
SOUND_FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
MUSIC_LUFS = -14.0
CEILING = 10 ** (-1.0 / 20)  # -1 dBFS: room for the encoder's overshoot, nothing near full scale


def fluidsynth(midi_path, wav_path):
    subprocess.run(
        ["fluidsynth", "-ni", "-q", "-g", "0.5", "-r", str(RATE),
         "-o", "synth.chorus.active=0", "-o", "synth.reverb.active=0",  # our own hall, below
         "-F", wav_path, "-O", "float", "-T", "wav", SOUND_FONT, midi_path],
        check=True)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", wavfile.WavFileWarning)  # fluidsynth's extra chunks
        rate, data = wavfile.read(wav_path)
    assert rate == RATE, f"fluidsynth rendered at {rate} Hz"
    return data.astype(np.float64)


def impulse_response(seconds, seed):
    """A hall's tail: stereo decorrelated noise decaying to -60 dB over `seconds`, darker as it
    fades, after a short pre-delay and a few early reflections."""
    rng = np.random.default_rng(seed)
    n = int(seconds * 1.2 * RATE)
    t = np.arange(n) / RATE
    ir = rng.standard_normal((n, 2)) * np.exp(-6.9 * t / seconds)[:, None]
    # Darken: a gentle low-pass whose pole moves towards 1 as the tail goes on is approximated by
    # mixing a bright early part into a dark late part.
    a = 0.72
    dark = lfilter([1 - a], [1, -a], ir, axis=0)
    w = np.exp(-t / (0.15 * seconds))[:, None]
    ir = w * ir * 0.5 + (1 - w) * dark * 1.6
    pre = int(0.018 * RATE)
    ir = np.concatenate([np.zeros((pre, 2)), ir])
    for delay, gain in ((0.011, 0.5), (0.023, 0.35), (0.031, 0.3), (0.047, 0.22)):
        k = int(delay * RATE)
        ir[k, 0] += gain
        ir[k + 7, 1] += gain * 0.9
    return ir / np.sqrt(np.sum(ir ** 2) / 2)


def reverb(x, seconds, wet, circular, seed=1):
    """The dry sound with the hall added. A loop is convolved as a circle: the tail of its end
    rings on into its start, exactly as it does when the game plays it round."""
    ir = impulse_response(seconds, seed)
    n = len(x)
    size = n if circular else n + len(ir)
    if circular:
        assert len(ir) < n
    out = np.empty((size, 2))
    for ch in range(2):
        spectrum = np.fft.rfft(x[:, ch], size) * np.fft.rfft(ir[:, ch], size)
        out[:, ch] = np.fft.irfft(spectrum, size)
    if not circular:
        x = np.concatenate([x, np.zeros((size - n, 2))])
    return x + wet * out


def limit(x, ceiling, circular, release_seconds=0.08, lookahead_seconds=0.005):
    """Peak limiter: a gain that dips ahead of every peak above the ceiling and recovers smoothly.
    A loop is limited as a circle, so that its end flows into its start unchanged."""
    n = len(x)
    y = np.concatenate([x, x, x]) if circular else x
    peak = np.max(np.abs(y), axis=1)
    need = np.minimum(1.0, ceiling / np.maximum(peak, 1e-9))
    width = max(1, int(lookahead_seconds * RATE))
    need = minimum_filter1d(need, size=2 * width + 1, mode="wrap" if circular else "nearest")
    # Smooth upward recovery (release); downward moves are already covered by the look-ahead.
    a = np.exp(-1.0 / (release_seconds * RATE))
    smooth = lfilter([1 - a], [1, -a], need - 1.0) + 1.0
    gain = np.minimum(need, smooth)
    gain = minimum_filter1d(gain, size=width, mode="wrap" if circular else "nearest")
    y = y * gain[:, None]
    return y[n:2 * n] if circular else y


def write_wav(x, path):
    """Stereo samples in -1..1 as a 16-bit WAV file at RATE."""
    wavfile.write(path, RATE, np.clip(np.round(x * 32767), -32767, 32767).astype(np.int16))


def encode(x, out_path, bitrate=None, quality=None):
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "out.wav")
        write_wav(x, wav)
        args = ["oggenc", "-Q", "-o", out_path]
        args += ["-b", str(bitrate)] if bitrate else ["-q", str(quality)]
        subprocess.run(args + [wav], check=True)


def render_samples(piece):
    """The piece as stereo samples at RATE: rendered, with its hall, at the music's loudness and
    under the ceiling (a loop stays seamless)."""
    with tempfile.TemporaryDirectory() as tmp:
        mid = os.path.join(tmp, piece.name + ".mid")
        wav = os.path.join(tmp, piece.name + ".wav")
        if piece.loop:
            # Three passes; the middle one carries the release tails of the one before it, which
            # is exactly what its own end must flow into, so it loops without a seam.
            write_midi(mid, piece.tracks, piece.microseconds_per_beat, repeats=3,
                       loop_beats=piece.beats, tail_beats=8)
            x = fluidsynth(mid, wav)
            length = int(round(piece.seconds() * RATE))
            middle, last = x[length:2 * length], x[2 * length:3 * length]
            drift = np.max(np.abs(middle - last)) / max(1e-9, np.max(np.abs(middle)))
            assert drift < 1e-2, f"{piece.name}: passes differ ({drift:.4f}); the loop would not be seamless"
            x = reverb(middle, piece.reverb_seconds, piece.reverb_wet, circular=True)
        else:
            write_midi(mid, piece.tracks, piece.microseconds_per_beat, repeats=1,
                       loop_beats=piece.beats, tail_beats=0)
            x = fluidsynth(mid, wav)
            length = int(round(piece.seconds() * RATE))
            x = reverb(x, piece.reverb_seconds, piece.reverb_wet, circular=False)[:length]
            fade = int(0.6 * RATE)
            x[-fade:] *= np.linspace(1.0, 0.0, fade)[:, None] ** 2

    gain_db = MUSIC_LUFS - integrated_lufs(x, RATE)
    return limit(x * 10 ** (gain_db / 20), CEILING, circular=piece.loop)


def render_piece(piece, out_path, report):
    x = render_samples(piece)
    if piece.loop:
        encode(x, out_path, bitrate=96)
    else:
        encode(x, out_path, quality=6)
    report(piece.name, len(x) / RATE, integrated_lufs(x, RATE), np.max(np.abs(x)))
