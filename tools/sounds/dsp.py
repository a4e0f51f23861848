"""Small sample-level toolkit for the sound generator: oscillators, noise, filters, envelopes,
mixing, loop folding and WAV output. Signals are plain lists of floats at RATE samples per
second, nominally in -1 .. 1. Standard library only, so anyone can regenerate the sounds."""
import math
import struct
import wave

RATE = 22050
TAU = 2.0 * math.pi


def samples(seconds):
    return int(round(seconds * RATE))


def zeros(seconds_or_n):
    n = seconds_or_n if isinstance(seconds_or_n, int) else samples(seconds_or_n)
    return [0.0] * n


def noise(n, rng):
    u = rng.random
    return [2.0 * u() - 1.0 for _ in range(n)]


def add(dst, src, at=0, gain=1.0):
    """Mixes src into dst starting at `at` (seconds if float, samples if int); grows dst."""
    o = samples(at) if isinstance(at, float) else at
    need = o + len(src)
    if need > len(dst):
        dst.extend([0.0] * (need - len(dst)))
    for i, v in enumerate(src):
        dst[o + i] += v * gain
    return dst


def scale(x, g):
    return [v * g for v in x]


def mul(x, env):
    return [a * b for a, b in zip(x, env)]


def fit(x, n):
    return x[:n] if len(x) >= n else x + [0.0] * (n - len(x))


# --- envelopes -------------------------------------------------------------------------------


def env_decay(n, tau, attack=0.0005, delay=0.0):
    """Linear rise over `attack` s then exponential decay with time constant `tau` s."""
    a = max(1, samples(attack))
    d = samples(delay)
    k = math.exp(-1.0 / (tau * RATE))
    out = [0.0] * n
    v = 1.0
    for i in range(d, n):
        j = i - d
        if j < a:
            out[i] = j / a
        else:
            v *= k
            out[i] = v
    return out


def env_adsr(n, a, d, s, r, hold):
    """Attack, decay to sustain level s, hold until `hold` s after the start, then release."""
    na, nd, nh, nr = max(1, samples(a)), max(1, samples(d)), samples(hold), max(1, samples(r))
    out = [0.0] * n
    level = 0.0
    for i in range(n):
        if i < na:
            level = i / na
        elif i < na + nd:
            level = 1.0 - (1.0 - s) * (i - na) / nd
        elif i < nh:
            level = s
        if i >= nh:
            t = (i - nh) / nr
            out[i] = level * max(0.0, 1.0 - t) ** 2 if t < 1.0 else 0.0
        else:
            out[i] = level
    return out


def env_points(n, points):
    """Piecewise-linear envelope through (seconds, value) points; flat outside them."""
    out = [0.0] * n
    pts = [(samples(t), v) for t, v in points]
    j = 0
    for i in range(n):
        while j + 1 < len(pts) and pts[j + 1][0] <= i:
            j += 1
        if i <= pts[0][0]:
            out[i] = pts[0][1]
        elif j + 1 >= len(pts):
            out[i] = pts[-1][1]
        else:
            (t0, v0), (t1, v1) = pts[j], pts[j + 1]
            out[i] = v0 + (v1 - v0) * (i - t0) / max(1, t1 - t0)
    return out


def fades(x, fade_in=0.002, fade_out=0.02):
    n = len(x)
    a, b = min(n, max(1, samples(fade_in))), min(n, max(1, samples(fade_out)))
    for i in range(a):
        x[i] *= i / a
    for i in range(b):
        x[n - 1 - i] *= i / b
    return x


# --- oscillators -----------------------------------------------------------------------------


def sweep(n, f0, f1, tau, wave_fn=math.sin, phase=0.0):
    """Oscillator whose frequency glides exponentially from f0 towards f1 (time constant tau s)."""
    out = [0.0] * n
    k = math.exp(-1.0 / (tau * RATE))
    d = f0 - f1
    for i in range(n):
        phase += TAU * (f1 + d) / RATE
        d *= k
        out[i] = wave_fn(phase)
    return out


def table(harmonics, size=2048):
    """One cycle made of the given harmonic amplitudes (index 0 is the fundamental)."""
    t = [0.0] * (size + 1)
    for h, amp in enumerate(harmonics, start=1):
        if amp == 0.0:
            continue
        for i in range(size):
            t[i] += amp * math.sin(TAU * h * i / size)
    peak = max(abs(v) for v in t) or 1.0
    t = [v / peak for v in t]
    t[size] = t[0]
    return t


def saw_harmonics(f0, rolloff=1.0, limit=None):
    """Harmonic amplitudes of a saw-like wave, band-limited below limit (default 0.45 RATE)."""
    limit = limit or 0.45 * RATE
    count = max(1, int(limit / max(f0, 1.0)))
    return [1.0 / (h**rolloff) for h in range(1, count + 1)]


def play_table(tab, freqs, phase=0.0):
    """Reads the wavetable at per-sample frequencies `freqs` (list)."""
    size = len(tab) - 1
    out = [0.0] * len(freqs)
    p = (phase % 1.0) * size
    for i, f in enumerate(freqs):
        ip = int(p)
        fr = p - ip
        out[i] = tab[ip] + (tab[ip + 1] - tab[ip]) * fr
        p += f * size / RATE
        if p >= size:
            p -= size * int(p / size)
    return out


# --- filters ---------------------------------------------------------------------------------


def lowpass(x, fc):
    a = math.exp(-TAU * fc / RATE)
    b = 1.0 - a
    y = 0.0
    out = [0.0] * len(x)
    for i, v in enumerate(x):
        y = b * v + a * y
        out[i] = y
    return out


def highpass(x, fc):
    lp = lowpass(x, fc)
    return [a - b for a, b in zip(x, lp)]


def biquad(x, kind, f, q=0.7071, state=None):
    """RBJ biquad: kind 'lp', 'hp' or 'bp' (band-pass with 0 dB peak)."""
    w = TAU * f / RATE
    c, s = math.cos(w), math.sin(w)
    al = s / (2.0 * q)
    if kind == "lp":
        b0, b1, b2 = (1 - c) / 2, 1 - c, (1 - c) / 2
    elif kind == "hp":
        b0, b1, b2 = (1 + c) / 2, -(1 + c), (1 + c) / 2
    else:
        b0, b1, b2 = al, 0.0, -al
    a0, a1, a2 = 1 + al, -2 * c, 1 - al
    b0, b1, b2, a1, a2 = b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0
    x1 = x2 = y1 = y2 = 0.0
    out = [0.0] * len(x)
    for i, v in enumerate(x):
        y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, y
        out[i] = y
    return out


def bandpass(x, lo, hi, order=2):
    """Band-pass from lo to hi Hz: `order` high-pass and low-pass sections."""
    for _ in range(order):
        x = biquad(x, "hp", lo)
        x = biquad(x, "lp", hi)
    return x


def svf(x, cutoff, q=0.7, mode="lp"):
    """State-variable filter with a per-sample cutoff list (Hz); run at twice the rate for
    stability at high cutoffs. mode 'lp', 'bp' or 'hp'."""
    damp = 1.0 / q
    low = band = 0.0
    out = [0.0] * len(x)
    fmax = 0.9 * (2.0 - damp)  # the filter is stable below this coefficient
    sel = {"lp": 0, "bp": 1, "hp": 2}[mode]
    for i, v in enumerate(x):
        f = 2.0 * math.sin(math.pi * min(cutoff[i], RATE) / (2.0 * RATE))
        if f > fmax:
            f = fmax
        for _ in range(2):
            low += f * band
            high = v - low - damp * band
            band += f * high
        out[i] = low if sel == 0 else (band if sel == 1 else high)
    return out


def glide(n, f0, f1, tau):
    """Per-sample list gliding exponentially from f0 towards f1."""
    k = math.exp(-1.0 / (tau * RATE))
    d = f0 - f1
    out = [0.0] * n
    for i in range(n):
        out[i] = f1 + d
        d *= k
    return out


def soft_clip(x, drive=1.0):
    if drive <= 0:
        return x
    norm = math.tanh(drive)
    return [math.tanh(drive * v) / norm for v in x]


def delay_echo(x, seconds, gain, fc=None):
    """Adds one echo of x, optionally low-passed, after `seconds`."""
    e = lowpass(x, fc) if fc else x
    out = list(x)
    return add(out, e, samples(seconds), gain)


def reverb(x, size=1.0, wet=0.25, damping=0.35, cyclic=False):
    """Small room: four damped feedback combs in parallel and two all-passes in series.
    With cyclic, x is treated as one period of a loop and the reverb's steady state is returned."""
    n = len(x)
    src = x + x if cyclic else x + [0.0] * samples(1.5 * size)
    combs = [int(d * size) for d in (1116 // 2, 1188 // 2, 1277 // 2, 1356 // 2)]
    fb = 0.80
    acc = [0.0] * len(src)
    for d in combs:
        buf = [0.0] * d
        j = 0
        lp = 0.0
        for i, v in enumerate(src):
            y = buf[j]
            lp = y * (1.0 - damping) + lp * damping
            buf[j] = v + lp * fb
            j += 1
            if j == d:
                j = 0
            acc[i] += y
    for d in (556 // 2, 441 // 2):
        buf = [0.0] * d
        j = 0
        for i, v in enumerate(acc):
            b = buf[j]
            y = -v + b
            buf[j] = v + b * 0.5
            j += 1
            if j == d:
                j = 0
            acc[i] = y
    if cyclic:
        return [x[i] + wet * 0.25 * acc[n + i] for i in range(n)]
    out = [wet * 0.25 * v for v in acc]
    for i, v in enumerate(x):
        out[i] += v
    return out


# --- loops and output ------------------------------------------------------------------------


def fold_loop(y, period):
    """Makes a seamless loop of `period` samples from a longer render by wrapping everything past
    the end (tails, reverb) back onto the start."""
    out = [0.0] * period
    for i, v in enumerate(y):
        out[i % period] += v
    return out


def crossfade_loop(y, period, overlap):
    """Seamless loop from a render of period + overlap samples: the overlap past the end is
    blended (equal power) into the start, so the end runs straight on into the beginning."""
    assert len(y) >= period + overlap
    out = y[:period]
    for i in range(overlap):
        t = i / overlap
        a, b = math.sin(0.5 * math.pi * t), math.cos(0.5 * math.pi * t)
        out[i] = y[i] * a + y[period + i] * b
    return out


def cyclic(fn, x, *args):
    """Runs a filter over a loop as if it had been playing forever: over two periods, keeping the
    second, so the filter's state at the end matches its state at the start."""
    n = len(x)
    return fn(x + x, *args)[n:]


def normalise(x, peak_db=-1.0):
    peak = max(abs(v) for v in x) or 1.0
    g = (10.0 ** (peak_db / 20.0)) / peak
    return [v * g for v in x]


def write_wav(path, x, rate=RATE):
    frames = bytearray()
    pack = struct.Struct("<h").pack
    for v in x:
        s = int(round(v * 32767.0))
        frames += pack(32767 if s > 32767 else (-32767 if s < -32767 else s))
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


def read_wav(path):
    """Mono float samples and rate of a 16-bit WAV file."""
    with wave.open(str(path), "rb") as w:
        ch, rate, n = w.getnchannels(), w.getframerate(), w.getnframes()
        raw = w.readframes(n)
    vals = struct.unpack("<%dh" % (len(raw) // 2), raw)
    if ch > 1:
        vals = [sum(vals[i : i + ch]) / ch for i in range(0, len(vals), ch)]
    return [v / 32768.0 for v in vals], rate
