"""Integrated loudness (ITU-R BS.1770: K-weighting, 400 ms blocks, absolute and relative gates)."""

import numpy as np
from scipy.signal import lfilter


def _k_weighting(rate):
    # The two stages (a high shelf of +4 dB near 1.5 kHz and a high-pass near 38 Hz) designed for
    # any rate from their analogue parameters.
    def shelf(f0, gain_db, q):
        a = 10 ** (gain_db / 40)
        w = 2 * np.pi * f0 / rate
        alpha = np.sin(w) / (2 * q)
        cw = np.cos(w)
        b = [a * ((a + 1) + (a - 1) * cw + 2 * np.sqrt(a) * alpha),
             -2 * a * ((a - 1) + (a + 1) * cw),
             a * ((a + 1) + (a - 1) * cw - 2 * np.sqrt(a) * alpha)]
        d = [(a + 1) - (a - 1) * cw + 2 * np.sqrt(a) * alpha,
             2 * ((a - 1) - (a + 1) * cw),
             (a + 1) - (a - 1) * cw - 2 * np.sqrt(a) * alpha]
        return np.array(b) / d[0], np.array(d) / d[0]

    def highpass(f0, q):
        w = 2 * np.pi * f0 / rate
        alpha = np.sin(w) / (2 * q)
        cw = np.cos(w)
        b = [(1 + cw) / 2, -(1 + cw), (1 + cw) / 2]
        d = [1 + alpha, -2 * cw, 1 - alpha]
        return np.array(b) / d[0], np.array(d) / d[0]

    return [shelf(1681.97, 3.99984, 0.7071752), highpass(38.13547, 0.5003270)]


def integrated_lufs(samples, rate):
    """samples: float array (frames, channels) at full scale 1.0."""
    x = np.atleast_2d(samples.T).T.astype(np.float64)
    for b, a in _k_weighting(rate):
        x = lfilter(b, a, x, axis=0)
    block, step = int(0.4 * rate), int(0.1 * rate)
    if len(x) < block:
        power = np.mean(x ** 2, axis=0).sum()
        return -0.691 + 10 * np.log10(max(power, 1e-12))
    starts = range(0, len(x) - block + 1, step)
    powers = np.array([np.mean(x[s:s + block] ** 2, axis=0).sum() for s in starts])
    loud = -0.691 + 10 * np.log10(np.maximum(powers, 1e-12))
    gated = powers[loud > -70]
    if len(gated) == 0:
        return -70.0
    relative = -0.691 + 10 * np.log10(gated.mean()) - 10
    gated = powers[(loud > -70) & (loud > relative)]
    return -0.691 + 10 * np.log10(gated.mean())
