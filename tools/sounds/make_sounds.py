#!/usr/bin/env python3
"""Synthesises every sound of the game into assets/Sounds as 22050 Hz 16-bit mono WAV files.

    python3 tools/sounds/make_sounds.py            # all clips
    python3 tools/sounds/make_sounds.py levelup    # only the clips whose path contains a word
    python3 tools/sounds/make_sounds.py --out DIR  # somewhere else than assets/

Deterministic: every clip draws from its own random generator seeded from its path, and the
radio voices come from espeak-ng, whose output does not change between runs. Needs python3 and,
for the radio calls, espeak-ng (a Debian package); the game itself only reads the WAV files.
"""
import argparse
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time
import zlib
from pathlib import Path

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import dsp  # noqa: E402
from dsp import RATE, TAU, add, env_decay, env_points, glide, mul, samples, scale, zeros  # noqa: E402

REPO = Path(__file__).resolve().parents[2]


def rng_for(name):
    return random.Random(zlib.crc32(name.encode()))


# --- shots -----------------------------------------------------------------------------------


def gunshot(rng, dur, crack, body_fc, body_tau, thump_f, thump_tau, tail_tau, tail_fc, echoes,
            tail_gain=0.35, drive=1.5):
    """A shot: a bright crack, a band of blast noise closing down, a low thump that drops in
    pitch, and a darker outdoor tail with discrete echoes."""
    n = samples(dur)
    out = zeros(n)
    hiss = dsp.noise(n, rng)
    c = dsp.biquad(dsp.biquad(hiss, "hp", 2500), "hp", 2500)
    add(out, mul(c, env_decay(n, 0.0025, attack=0.0002)), 0, crack)
    body = dsp.svf(hiss, glide(n, body_fc, body_fc * 0.2, body_tau * 2.0), q=0.9)
    add(out, mul(body, env_decay(n, body_tau, attack=0.0008)), 0, 1.0)
    thump = dsp.sweep(n, thump_f * 2.2, thump_f, 0.02)
    add(out, mul(thump, env_decay(n, thump_tau, attack=0.001)), 0, 0.8)
    tail = dsp.lowpass(dsp.lowpass(dsp.noise(n, rng), tail_fc), tail_fc)
    tail_env = mul(env_decay(n, tail_tau, attack=0.03), env_decay(n, 10.0, delay=0.005))
    add(out, mul(tail, tail_env), 0, tail_gain * 4.0)
    out = dsp.soft_clip(out, drive)
    dry = list(out)
    for delay, gain in echoes:
        add(out, dsp.lowpass(dsp.lowpass(dry, 1400), 1400), delay, gain)
    return dsp.fades(dsp.fit(out, n), 0.0005, 0.08)


def clip_shtbullet2(rng):  # rifle, the line infantry's gun
    return gunshot(rng, 0.7, 0.9, 3800, 0.030, 120, 0.045, 0.16, 900, [(0.12, 0.35), (0.27, 0.15)])


def clip_shtcommando(rng):  # machine gun / commando burst, one round (rounds come 0.2 s apart)
    return gunshot(rng, 0.36, 1.0, 4500, 0.022, 150, 0.03, 0.07, 1100, [(0.07, 0.25)], tail_gain=0.25)


def clip_shtsniper(rng):  # heavy rifle: hard crack and a long rolling echo
    return gunshot(rng, 1.6, 1.4, 5000, 0.045, 85, 0.08, 0.45, 650,
                   [(0.22, 0.45), (0.5, 0.25), (0.85, 0.12)], tail_gain=0.3, drive=2.0)


def clip_distance_gunshot(rng):  # far-off shots of the battlefield background
    n = samples(0.9)
    x = gunshot(rng, 0.9, 0.0, 1500, 0.05, 90, 0.06, 0.3, 500, [(0.18, 0.5), (0.42, 0.25)], tail_gain=0.6)
    x = dsp.lowpass(dsp.lowpass(x, 1300), 1300)
    return dsp.fades(dsp.fit(dsp.reverb(x, 1.2, 0.5), n), 0.004, 0.15)


def cannon_blast(rng, dur, low_f, body_fc, body_tau, rumble_tau, echo):
    n = samples(dur)
    out = zeros(n)
    hiss = dsp.noise(n, rng)
    add(out, mul(dsp.biquad(hiss, "hp", 1800), env_decay(n, 0.004, attack=0.0003)), 0, 0.8)
    blast = dsp.svf(hiss, glide(n, body_fc, 120, body_tau * 1.5), q=0.8)
    add(out, mul(blast, env_decay(n, body_tau, attack=0.002)), 0, 1.3)
    thump = dsp.sweep(n, low_f * 2.5, low_f, 0.03)
    add(out, mul(thump, env_decay(n, body_tau * 1.6, attack=0.002)), 0, 1.2)
    rumble = dsp.lowpass(dsp.lowpass(dsp.lowpass(dsp.noise(n, rng), 180), 180), 180)
    add(out, mul(rumble, env_decay(n, rumble_tau, attack=0.04)), 0, 14.0)
    out = dsp.soft_clip(out, 2.2)
    add(out, dsp.lowpass(dsp.lowpass(list(out), 600), 600), echo, 0.35)
    return dsp.fades(dsp.fit(out, n), 0.0005, 0.2)


def clip_shtantitank(rng):  # tank main gun and the anti-tank team's launcher
    return cannon_blast(rng, 1.6, 55, 2600, 0.07, 0.35, 0.28)


def clip_shtcannon(rng):  # field artillery firing a shell
    return cannon_blast(rng, 2.2, 42, 1800, 0.11, 0.6, 0.45)


# --- explosions ------------------------------------------------------------------------------


def explosion(rng, dur, size, bright=1.0, debris=20, low_f=34):
    """Crack, a roaring noise blast whose band closes from bright to dark, a deep pitch-dropping
    thump, a rolling low rumble and scattered debris crackle."""
    n = samples(dur)
    out = zeros(n)
    hiss = dsp.noise(n, rng)
    add(out, mul(dsp.biquad(hiss, "hp", 1500), env_decay(n, 0.006, attack=0.0003)), 0, 1.3 * bright)
    blast_env = [a + 0.25 * b for a, b in zip(env_decay(n, 0.10 * size, attack=0.003),
                                             env_decay(n, 0.45 * size, attack=0.01))]
    blast = dsp.svf(hiss, glide(n, 3800 * bright, 140, 0.22 * size), q=0.75)
    add(out, mul(blast, blast_env), 0, 2.4)
    thump = dsp.sweep(n, low_f * 3.0, low_f, 0.12 * size)
    add(out, mul(thump, env_decay(n, 0.28 * size, attack=0.004)), 0, 1.3)
    # Rolling rumble: brown noise whose loudness wanders slowly.
    rumble = dsp.lowpass(dsp.lowpass(dsp.lowpass(dsp.noise(n, rng), 150), 150), 150)
    wander = dsp.lowpass(dsp.lowpass(dsp.noise(n, rng), 6), 6)
    wpk = max(abs(v) for v in wander) or 1.0
    roll = [1.0 + 0.6 * w / wpk for w in wander]
    add(out, mul(mul(rumble, roll), env_decay(n, 0.6 * size, attack=0.05)), 0, 8.0)
    for k in range(debris):
        t = 0.08 + (rng.random() ** 1.7) * (dur * 0.6)
        m = samples(0.004 + 0.01 * rng.random())
        grit = dsp.biquad(dsp.noise(m, rng), "bp", 1500 + 2500 * rng.random(), 1.5)
        gain = 0.5 * math.exp(-t / (0.5 * size)) * (0.4 + rng.random())
        add(out, mul(grit, env_decay(m, m / RATE / 3, attack=0.0003)), t, gain)
    out = dsp.soft_clip(out, 1.8)
    return dsp.fades(dsp.fit(dsp.reverb(out, 1.3, 0.3), n), 0.0005, 0.3)


def clip_expbomb(rng):  # an explosive shell bursting
    return explosion(rng, 1.8, 1.0)


def clip_expbomb3(rng):  # bombs, rockets and cannon shells
    return explosion(rng, 2.6, 1.45, bright=0.9, debris=30, low_f=30)


def clip_grenade(rng):
    return explosion(rng, 1.3, 0.65, bright=1.2, debris=35, low_f=45)


def clip_airbomb(rng):
    return explosion(rng, 2.8, 1.7, bright=0.85, debris=30, low_f=28)


def clip_rocket_hit(rng):
    return explosion(rng, 2.0, 1.15, bright=1.1, debris=25, low_f=36)


def clip_nuke(rng):
    n = samples(2.95)
    x = explosion(rng, 2.95, 2.4, bright=0.7, debris=12, low_f=24)
    # A long swelling roar under the blast.
    roar = dsp.lowpass(dsp.lowpass(dsp.noise(n, rng), 260), 260)
    roar = mul(roar, env_points(n, [(0.0, 0.0), (0.35, 1.0), (1.6, 0.7), (2.95, 0.0)]))
    return dsp.fades(dsp.fit(add(x, roar, 0, 3.0), n), 0.0005, 0.4)


def clip_sndrocket(rng):  # a ballistic rocket leaving its launcher
    n = samples(2.8)
    hiss = dsp.noise(n, rng)
    ign = mul(dsp.biquad(hiss, "hp", 900), env_decay(n, 0.03, attack=0.001))
    # The roar's band rises as the motor comes up, then darkens as the rocket climbs away.
    cut = env_points(n, [(0.0, 600), (0.25, 3200), (1.0, 2600), (2.8, 500)])
    roar = dsp.svf(hiss, cut, q=1.1)
    crackle = [v if rng.random() < 0.06 else 0.0 for v in dsp.noise(n, rng)]
    crackle = dsp.biquad(crackle, "bp", 2200, 0.8)
    level = env_points(n, [(0.0, 0.0), (0.08, 1.0), (0.9, 0.85), (2.8, 0.0)])
    low = dsp.lowpass(dsp.lowpass(dsp.noise(n, rng), 120), 120)
    out = add(scale(ign, 0.8), mul(add(add(roar, crackle, 0, 0.8), low, 0, 10.0), level))
    return dsp.fades(dsp.soft_clip(out, 1.3), 0.001, 0.3)


# --- engines and aircraft (loops) ------------------------------------------------------------


def engine(rng, period_s, f0, harmonics, rolloff, fc, wobble, intake):
    """A looping engine: firing harmonics of f0 whose speed wobbles slowly (the wobble completes
    whole cycles in the loop), uneven cylinders, and intake noise pulsing with the firing."""
    period = samples(period_s)
    over = samples(0.25)
    n = period + over
    w = TAU / period_s
    freqs = [f0 * (1.0 + wobble * math.sin(w * i / RATE) + 0.4 * wobble * math.sin(3 * w * i / RATE + 1.0))
             for i in range(n)]
    amps = [1.0 / h**rolloff for h in range(1, harmonics + 1)]
    phases = [rng.random() for _ in amps]
    out = zeros(n)
    for h, (a, ph) in enumerate(zip(amps, phases), start=1):
        tab = dsp.table([1.0])
        add(out, dsp.play_table(tab, [f * h for f in freqs], ph), 0, a)
    # Half-order rumble from uneven cylinders.
    add(out, dsp.play_table(dsp.table([1.0]), [f * 0.5 for f in freqs], 0.3), 0, 0.5)
    # Firing pulses shape the intake noise.
    pulse = dsp.play_table(dsp.table([1.0, 0.5, 0.25]), freqs)
    pulse = [max(0.0, v) for v in pulse]
    air = dsp.bandpass(dsp.noise(n, rng), 150, 900)
    add(out, mul(air, pulse), 0, intake)
    out = dsp.lowpass(dsp.lowpass(out, fc), fc)
    return dsp.crossfade_loop(dsp.soft_clip(out, 1.2), period, over)


def clip_sndcar(rng):  # trucks, jeeps and light panzers
    return engine(rng, 2.0, 62, 14, 0.9, 1400, 0.015, 3.0)


def clip_sndtank(rng):  # heavy tanks: slow diesel, track clatter and gear whine
    period_s = 2.0
    x = engine(rng, period_s, 31, 18, 0.8, 900, 0.01, 4.0)
    period = len(x)
    clank = zeros(period)
    links = 18  # track links passing the sprocket in one loop
    for k in range(links):
        at = int(period * (k + 0.3 * rng.random()) / links)
        m = samples(0.05)
        ring = dsp.sweep(m, 1500 + 500 * rng.random(), 1300, 0.01)
        grit = dsp.biquad(dsp.noise(m, rng), "bp", 2400, 1.2)
        hit = mul(add(scale(ring, 0.4), grit), env_decay(m, 0.008, attack=0.0005))
        for i, v in enumerate(hit):
            clank[(at + i) % period] += v * (0.6 + 0.4 * rng.random())
    whine = [math.sin(TAU * 410 * i / RATE) for i in range(period)]  # 820 whole cycles
    clank = dsp.cyclic(dsp.lowpass, dsp.cyclic(dsp.lowpass, clank, 4500), 4500)
    return add(add(x, clank, 0, 0.6), whine, 0, 0.05)


def clip_sndhelicopter(rng):  # attack and transport helicopters: rotor loop
    period_s = 4.0
    period = samples(period_s)
    n = period
    out = zeros(n)
    slaps = 22  # blade passes in one loop, 5.5 per second
    for k in range(slaps):
        at = int(period * k / slaps)
        m = samples(0.16)
        hiss = dsp.bandpass(dsp.noise(m, rng), 250, 1400, 1)
        thump = dsp.sweep(m, 110, 70, 0.02)
        env = env_decay(m, 0.035, attack=0.006)
        hit = mul(add(scale(hiss, 0.8), thump, 0, 0.9), env)
        g = 0.9 + 0.2 * rng.random()
        for i, v in enumerate(hit):
            out[(at + i) % period] += v * g
    # Continuous rotor wash and turbine, whole numbers of cycles in the loop.
    wash = dsp.lowpass(dsp.lowpass(dsp.noise(n + samples(0.5), rng), 500), 500)
    wash = dsp.crossfade_loop(wash, period, samples(0.5))
    # The wash swells as each blade comes round.
    beat = [0.45 + 0.55 * (0.5 + 0.5 * math.cos(TAU * slaps * i / period)) ** 2 for i in range(n)]
    add(out, mul(wash, beat), 0, 1.6)
    tail_rotor = [math.sin(TAU * 32.0 * i / RATE) ** 3 for i in range(n)]
    turbine = [math.sin(TAU * 1150.0 * i / RATE) for i in range(n)]
    add(out, tail_rotor, 0, 0.12)
    add(out, turbine, 0, 0.02)
    return dsp.soft_clip(out, 1.1)


def clip_snddrone(rng):  # small bomb-carrying drone: four buzzing motors
    period_s = 4.0
    period = samples(period_s)
    out = zeros(period)
    for k, base in enumerate((181.0, 187.0, 194.5, 199.75)):  # whole cycles in 4 s
        tab = dsp.table(dsp.saw_harmonics(base, 1.3, 3500))
        w = TAU * (k + 1) / period_s
        freqs = [base * (1.0 + 0.01 * math.sin(w * i / RATE + k)) for i in range(period)]
        add(out, dsp.play_table(tab, freqs, 0.25 * k), 0, 0.5)
    out = dsp.cyclic(dsp.lowpass, out, 2500)
    air = dsp.crossfade_loop(dsp.bandpass(dsp.noise(period + 2000, rng), 500, 3000), period, 2000)
    return add(out, air, 0, 0.25)


def flyby(rng, dur, pass_t, tone_f, tone_harm, roar_fc, roar_gain, tone_gain, speed=0.25):
    """Something passing overhead: loudness swells to the pass and dies away, the sound darkens
    with distance and its pitch drops through the pass (Doppler, speed as a fraction of sound)."""
    n = samples(dur)
    dist = [math.sqrt(((i / RATE - pass_t) * 1.0) ** 2 + 0.35**2) for i in range(n)]
    loud = [0.35 / d for d in dist]
    dopp = [1.0 / (1.0 + speed * ((i / RATE - pass_t) / d)) for i, d in enumerate(dist)]
    out = zeros(n)
    tab = dsp.table(tone_harm)
    add(out, dsp.play_table(tab, [tone_f * k for k in dopp]), 0, tone_gain)
    hiss = dsp.noise(n, rng)
    roar = dsp.svf(hiss, [roar_fc * k * (0.4 + 0.6 * l) for k, l in zip(dopp, loud)], q=0.7)
    add(out, roar, 0, roar_gain)
    low = dsp.lowpass(dsp.lowpass(dsp.noise(n, rng), 140), 140)
    add(out, low, 0, roar_gain * 6.0)
    out = mul(out, loud)
    out = mul(out, env_points(n, [(0.0, 0.0), (0.6, 1.0), (dur - 0.8, 1.0), (dur, 0.0)]))
    return dsp.fades(dsp.soft_clip(out, 1.2), 0.01, 0.1)


def clip_sndjet(rng):  # jet bombers (aircraft types 1 to 3)
    return flyby(rng, 6.0, 2.8, 2300.0, [1.0, 0.3, 0.1], 3500, 1.6, 0.2, speed=0.35)


def clip_sndairplane(rng):  # propeller bombers (aircraft types 4 and 5)
    return flyby(rng, 6.0, 2.8, 96.0, dsp.saw_harmonics(96.0, 1.1, 2200), 1500, 0.9, 0.6, speed=0.2)


# --- interface -------------------------------------------------------------------------------


def ping(dur, partials, tau, attack=0.0005):
    n = samples(dur)
    out = zeros(n)
    for f, g, t in partials:
        add(out, mul([math.sin(TAU * f * i / RATE) for i in range(n)], env_decay(n, tau * t, attack)), 0, g)
    return out


def clip_click1(rng):  # menu buttons
    n = samples(0.08)
    x = ping(0.08, [(1850, 1.0, 1.0), (2770, 0.4, 0.6), (620, 0.6, 1.6)], 0.008)
    tick = mul(dsp.biquad(dsp.noise(n, rng), "hp", 3000), env_decay(n, 0.0015, attack=0.0002))
    return dsp.fades(add(x, tick, 0, 0.5), 0.0003, 0.01)


def clip_click2(rng):  # level list: a softer wooden tock
    n = samples(0.1)
    x = ping(0.1, [(980, 1.0, 1.0), (1470, 0.5, 0.7), (2450, 0.2, 0.4), (330, 0.5, 1.5)], 0.012)
    tick = mul(dsp.biquad(dsp.noise(n, rng), "bp", 2500, 1.0), env_decay(n, 0.002, attack=0.0002))
    return dsp.fades(add(x, tick, 0, 0.4), 0.0003, 0.015)


def brass_note(freq, dur, level=1.0, bright=1.0, release=0.15, vib=0.006, detune=0.0035, seed=0):
    """A brass-like voice: two slightly detuned saw-ish wavetables, a dark and a bright one mixed
    by the note's envelope (brass brightens as it gets louder), a small pitch scoop at the attack
    and a vibrato that grows in after a moment."""
    n = samples(dur + release)
    env = dsp.env_adsr(n, 0.045, 0.18, 0.72, release, dur)
    dark = dsp.table(dsp.saw_harmonics(freq, 2.2, 5000))
    brite = dsp.table(dsp.saw_harmonics(freq, 1.15, 5500))
    out = zeros(n)
    for k, d in enumerate((-detune, detune)):
        freqs = []
        for i in range(n):
            t = i / RATE
            scoop = 1.0 - 0.02 * math.exp(-t / 0.03)
            v = vib * min(1.0, max(0.0, (t - 0.25) / 0.3)) * math.sin(TAU * 5.2 * t + k)
            freqs.append(freq * (1.0 + d) * scoop * (1.0 + v))
        a = dsp.play_table(dark, freqs, 0.1 * k + 0.03 * seed)
        b = dsp.play_table(brite, freqs, 0.1 * k + 0.03 * seed)
        for i in range(n):
            e = env[i]
            m = min(1.0, e * bright)
            out[i] += (a[i] * (1.0 - m) + b[i] * m) * e * 0.5 * level
    return out


def midi_hz(m):
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


def snare(rng, level=1.0, tau=0.09):
    n = samples(0.35)
    rattle = dsp.bandpass(dsp.noise(n, rng), 1400, 6000, 1)
    body = dsp.sweep(n, 240, 185, 0.01)
    x = add(mul(rattle, env_decay(n, tau, attack=0.0008)), mul(body, env_decay(n, 0.04, attack=0.0008)), 0, 0.6)
    return scale(x, level)


def kick(rng, level=1.0, f=52.0, tau=0.3):
    n = samples(0.9)
    body = dsp.sweep(n, f * 2.2, f, 0.025)
    skin = dsp.lowpass(dsp.noise(n, rng), 400)
    x = add(mul(body, env_decay(n, tau, attack=0.002)), mul(skin, env_decay(n, 0.03)), 0, 1.5)
    return scale(x, level)


def cymbal(rng, level=1.0, tau=1.0):
    n = samples(3.0)
    x = dsp.lowpass(dsp.biquad(dsp.biquad(dsp.noise(n, rng), "hp", 4000), "hp", 4000), 9000)
    return scale(mul(x, env_decay(n, tau, attack=0.004)), level)


def clip_levelup(rng):  # reward granted, troop bought, rank gained: a short fanfare
    out = zeros(2.0)
    notes = [(0.00, 0.10, 67), (0.11, 0.10, 72), (0.22, 0.10, 76), (0.33, 0.9, 79)]
    for t, d, m in notes:
        add(out, brass_note(midi_hz(m), d, 0.9, 1.3), t)
    for m in (60, 64, 67, 72):  # the closing chord under the top note
        add(out, brass_note(midi_hz(m), 0.9, 0.45, 1.0, release=0.35, seed=m), 0.33)
    for k in range(4):
        add(out, snare(rng, 0.25 + 0.1 * k, 0.05), 0.0 + 0.055 * k)
    add(out, snare(rng, 0.6), 0.33)
    add(out, kick(rng, 0.8), 0.33)
    add(out, cymbal(rng, 0.2, 0.6), 0.33)
    # Sparkle: bell tones running up over the chord.
    for k, m in enumerate((84, 88, 91, 96)):
        add(out, ping(0.5, [(midi_hz(m), 1.0, 1.0), (midi_hz(m) * 2.01, 0.3, 0.5)], 0.12), 0.4 + 0.07 * k, 0.12)
    out = dsp.reverb(dsp.fit(out, samples(2.0)), 1.0, 0.3)
    return dsp.fades(dsp.fit(out, samples(2.0)), 0.001, 0.25)


def clip_failsound(rng):  # an army slot refuses the item: two falling, muted buzzes
    out = zeros(0.6)
    for t, f0, f1 in ((0.0, 233.0, 220.0), (0.2, 185.0, 165.0)):
        n = samples(0.3 if t == 0.0 else 0.38)
        tab = dsp.table([1.0, 0.0, 0.45, 0.0, 0.25, 0.0, 0.12, 0.0, 0.06])  # hollow, square-ish
        tone = dsp.play_table(tab, glide(n, f0, f1, 0.08))
        tone = dsp.lowpass(dsp.lowpass(tone, 1500), 1500)
        add(out, mul(tone, dsp.env_adsr(n, 0.01, 0.08, 0.6, 0.08, n / RATE - 0.08)), t)
    return dsp.fades(dsp.fit(out, samples(0.6)), 0.001, 0.03)


def clip_expsound(rng):  # experience bar filling: quick ticks rising in pitch over a shimmer
    dur = 2.8
    n = samples(dur)
    out = zeros(n)
    t = 0.0
    k = 0
    scale_steps = [0, 2, 4, 7, 9]  # pentatonic, so the run never sounds sour
    while t < dur - 0.15:
        j = k // 3
        f = midi_hz(min(96, 67 + 12 * (j // 5) + scale_steps[j % 5]))
        add(out, ping(0.12, [(f, 1.0, 1.0), (f * 2.0, 0.25, 0.5), (f * 3.01, 0.1, 0.3)], 0.025), t, 0.35)
        t += 0.07
        k += 1
    pad_f = glide(n, 300.0, 600.0, 1.5)
    pad = dsp.play_table(dsp.table([1.0, 0.3, 0.15]), pad_f)
    add(out, mul(pad, env_points(n, [(0.0, 0.0), (0.4, 0.12), (dur - 0.4, 0.12), (dur, 0.0)])))
    out = dsp.reverb(out, 0.9, 0.25)
    return dsp.fades(dsp.fit(out, n), 0.002, 0.3)


# --- voices: radio calls and death cries -----------------------------------------------------


def speak(text, voice, speed, pitch, amplitude=120):
    """espeak-ng renders the words at our rate (22050 Hz) into a temporary WAV file."""
    exe = shutil.which("espeak-ng")
    if exe is None:
        sys.exit("espeak-ng is needed for the radio calls (apt-get install espeak-ng)")
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "v.wav")
        subprocess.run([exe, "-v", voice, "-s", str(speed), "-p", str(pitch), "-a", str(amplitude),
                        "-w", path, text], check=True)
        x, rate = dsp.read_wav(path)
    if rate != RATE:
        sys.exit("espeak-ng wrote %d Hz, expected %d" % (rate, RATE))
    # Trim the silence espeak leaves around the words.
    lim = 0.01 * max(abs(v) for v in x)
    first = next(i for i, v in enumerate(x) if abs(v) > lim)
    last = len(x) - next(i for i, v in enumerate(reversed(x)) if abs(v) > lim)
    return x[max(0, first - 50) : last + 200]


def squelch(rng, dur, level=1.0):
    n = samples(dur)
    hiss = dsp.bandpass(dsp.noise(n, rng), 500, 4000, 1)
    env = env_points(n, [(0.0, 0.0), (0.004, 1.0), (dur * 0.5, 0.6), (dur, 0.0)])
    return scale(mul(hiss, env), level)


def radio(rng, voice, beep=True):
    """Voice through a field radio: key-up click and burst, narrow band, overdriven, hiss under
    the words, a closing squelch tail and, on some sets, a roger beep."""
    v = dsp.bandpass(voice, 380, 2900, 2)
    v = dsp.normalise(v, 0.0)
    v = dsp.soft_clip(v, 2.0)
    v = dsp.bandpass(v, 300, 3200, 1)
    lead = 0.09
    n = samples(lead) + len(v) + samples(0.32)
    out = zeros(n)
    click = mul(dsp.noise(samples(0.004), rng), [1.0] * samples(0.004))
    add(out, click, 0, 0.6)
    add(out, squelch(rng, 0.07, 0.35), 0)
    add(out, v, lead, 0.9)
    hiss = dsp.bandpass(dsp.noise(n, rng), 400, 3500, 1)
    add(out, hiss, 0, 0.05)
    end = samples(lead) + len(v)
    if beep:
        m = samples(0.09)
        add(out, mul([math.sin(TAU * 1320 * i / RATE) for i in range(m)],
                     dsp.env_adsr(m, 0.005, 0.01, 0.9, 0.01, 0.08)), end + samples(0.02), 0.25)
    add(out, squelch(rng, 0.16, 0.5), end + samples(0.13))
    return dsp.fades(dsp.fit(out, n), 0.001, 0.02)


RADIO_LINES = {
    # player's aircraft leaves the field
    "radiosound1": ("Air strike complete. Returning to base.", "en-us+m3", 160, 38, True),
    # artillery opens fire
    "radiosound3": ("Fire mission. Shot, over.", "en-gb+m2", 165, 32, True),
    # a player's soldier enters the field
    "radiosound4": ("Moving out!", "en-us+m7", 175, 45, False),
    "radiosound8": ("Roger that.", "en-gb-x-rp+m1", 165, 40, True),
    "radiosound9": ("On my way!", "en-us+m4", 175, 50, False),
    # the player orders the advance
    "radiosound5": ("All units advance!", "en-us+m1", 165, 35, True),
    "radiosound6": ("Go, go, go!", "en-gb+m6", 190, 55, False),
    "radiosound7": ("Move forward!", "en-us+m2", 170, 42, True),
}


def radio_line(key):
    def make(rng):
        text, voice, speed, pitch, beep = RADIO_LINES[key]
        return radio(rng, speak(text, voice, speed, pitch), beep)

    return make


def radio_click(kind):
    """Battle button presses: a press-to-talk click with a short burst of static."""

    def make(rng):
        n = samples(0.3 + 0.05 * kind)
        out = zeros(n)
        add(out, dsp.noise(samples(0.003), rng), 0, 0.8)
        add(out, squelch(rng, 0.05 + 0.04 * kind, 0.6), 0.002)
        add(out, dsp.bandpass(dsp.noise(n, rng), 400, 3500, 1), 0, 0.04)  # the open channel
        if kind == 2:
            for k, f in enumerate((1200.0, 1600.0)):
                m = samples(0.05)
                add(out, mul([math.sin(TAU * f * i / RATE) for i in range(m)],
                             dsp.env_adsr(m, 0.003, 0.01, 0.9, 0.01, 0.04)), 0.1 + 0.06 * k, 0.3)
        elif kind == 3:
            chirp = dsp.sweep(samples(0.08), 900.0, 1700.0, 0.03)
            add(out, mul(chirp, dsp.env_adsr(samples(0.08), 0.004, 0.01, 0.9, 0.01, 0.07)), 0.09, 0.3)
        add(out, dsp.noise(samples(0.002), rng), n - samples(0.08), 0.5)
        add(out, squelch(rng, 0.06, 0.3), n - samples(0.078))
        return dsp.fades(dsp.fit(dsp.bandpass(out, 250, 4500, 1), n), 0.0005, 0.01)

    return make


VOWELS = {  # formant frequencies and bandwidths (Hz) of a man's voice
    "a": ((800, 80), (1200, 90), (2500, 130), (3400, 180)),
    "u": ((650, 80), (1150, 90), (2400, 130), (3300, 180)),
    "o": ((560, 70), (880, 90), (2450, 130), (3300, 180)),
    "e": ((600, 70), (1800, 100), (2500, 130), (3400, 180)),
    "ae": ((900, 100), (1650, 110), (2500, 140), (3500, 190)),
}


def cry(rng, dur, pitch_pts, vowel_a, vowel_b, rough, breath, loud_pts):
    """A pained shout: a glottal buzz with jitter along a pitch contour, roughened by a
    half-frequency flutter, through four formants gliding from one vowel to another, with breath
    noise and a strained overdrive."""
    n = samples(dur)
    f0 = env_points(n, pitch_pts)
    jitter = dsp.lowpass(dsp.noise(n, rng), 30)
    freqs = [f * (1.0 + 0.8 * j) for f, j in zip(f0, jitter)]
    src = dsp.play_table(dsp.table(dsp.saw_harmonics(150.0, 1.0, 5000)), freqs)
    flutter = dsp.play_table(dsp.table([1.0]), [f * 0.5 for f in freqs])
    src = [s * (1.0 + rough * fl) for s, fl in zip(src, flutter)]
    src = add(src, dsp.noise(n, rng), 0, breath)
    mix = env_points(n, [(0.0, 0.0), (dur * 0.35, 0.0), (dur, 1.0)])
    out = zeros(n)
    for k in range(4):
        (fa, ba), (fb, bb) = VOWELS[vowel_a][k], VOWELS[vowel_b][k]
        cut = [fa + (fb - fa) * m for m in mix]
        q = fa / ba
        add(out, dsp.svf(src, cut, q=q, mode="bp"), 0, (1.0, 0.7, 0.35, 0.2)[k])
    out = mul(out, env_points(n, loud_pts))
    out = dsp.soft_clip(dsp.normalise(out, 0.0), 2.2)
    out = dsp.lowpass(out, 3800)
    return dsp.fades(out, 0.01, 0.08)


CRIES = [
    # duration, pitch contour, vowels, roughness, breath, loudness contour
    (0.75, [(0, 220), (0.15, 330), (0.75, 190)], "a", "u", 0.35, 0.06, [(0, 0), (0.04, 1), (0.45, 0.8), (0.75, 0)]),
    (0.45, [(0, 170), (0.1, 200), (0.45, 110)], "u", "o", 0.5, 0.08, [(0, 0), (0.03, 1), (0.25, 0.6), (0.45, 0)]),
    (0.95, [(0, 300), (0.2, 420), (0.6, 360), (0.95, 200)], "ae", "a", 0.25, 0.05, [(0, 0), (0.06, 1), (0.7, 0.7), (0.95, 0)]),
    (0.35, [(0, 150), (0.35, 95)], "u", "u", 0.6, 0.1, [(0, 0), (0.02, 1), (0.15, 0.7), (0.35, 0)]),
    (0.8, [(0, 250), (0.1, 280), (0.5, 240), (0.8, 150)], "a", "o", 0.3, 0.07, [(0, 0), (0.05, 1), (0.5, 0.75), (0.8, 0)]),
    (0.6, [(0, 200), (0.08, 260), (0.6, 140)], "e", "a", 0.4, 0.07, [(0, 0), (0.03, 1), (0.35, 0.7), (0.6, 0)]),
    (1.05, [(0, 180), (0.3, 210), (0.7, 160), (1.05, 100)], "o", "u", 0.45, 0.09, [(0, 0), (0.12, 1), (0.6, 0.6), (1.05, 0)]),
    (0.5, [(0, 340), (0.1, 380), (0.5, 230)], "ae", "e", 0.2, 0.05, [(0, 0), (0.03, 1), (0.3, 0.7), (0.5, 0)]),
    (0.7, [(0, 140), (0.05, 230), (0.7, 120)], "a", "u", 0.55, 0.08, [(0, 0), (0.04, 1), (0.4, 0.65), (0.7, 0)]),
]


def death_cry(k):
    def make(rng):
        return cry(rng, *CRIES[k])

    return make


# --- menu music ------------------------------------------------------------------------------

BPM = 100.0
BEAT = 60.0 / BPM
BAR = 4 * BEAT

CHORDS = {  # MIDI notes of each chord's pad voicing and its bass root
    "Dm": ((62, 65, 69), 38), "Bb": ((62, 65, 70), 34), "F": ((60, 65, 69), 41),
    "C": ((60, 64, 67), 36), "Gm": ((62, 67, 70), 43), "A": ((61, 64, 69), 45),
}
PROGRESSION = ["Dm", "Bb", "F", "C", "Dm", "Bb", "Gm", "A",
               "Bb", "F", "C", "Dm", "Gm", "Bb", "A", "A"]
MELODY = {  # bar -> (beat, length in beats, MIDI note)
    2: [(0, 0.75, 72), (0.75, 0.25, 72), (1, 1, 72), (2, 2, 69)],
    3: [(0, 0.75, 67), (0.75, 0.25, 67), (1, 1, 67), (2, 2, 64)],
    4: [(0, 1.5, 69), (1.5, 0.5, 69), (2, 1, 74), (3, 1, 69)],
    5: [(0, 1.5, 70), (1.5, 0.5, 69), (2, 1, 67), (3, 1, 65)],
    6: [(0, 1.5, 67), (1.5, 0.5, 69), (2, 1, 70), (3, 1, 74)],
    7: [(0, 2, 73), (2, 2, 69)],
    8: [(0, 1.5, 74), (1.5, 0.5, 72), (2, 1, 70), (3, 1, 74)],
    9: [(0, 1.5, 72), (1.5, 0.5, 69), (2, 2, 65)],
    10: [(0, 1, 67), (1, 0.5, 69), (1.5, 0.5, 70), (2, 1, 72), (3, 1, 76)],
    11: [(0, 3, 74), (3, 1, 69)],
    12: [(0, 1.5, 70), (1.5, 0.5, 69), (2, 1, 67), (3, 1, 70)],
    13: [(0, 1.5, 74), (1.5, 0.5, 72), (2, 1, 70), (3, 1, 77)],
    14: [(0, 2, 76), (2, 1, 73), (3, 1, 69)],
    15: [(0, 3, 69)],
}


def harmony_below(note, chord):
    """The highest chord tone at least a minor third under the melody note."""
    tones = [t + 12 * o for t in CHORDS[chord][0] for o in (-1, 0, 1)]
    below = [t for t in tones if t <= note - 3]
    return max(below)


def pad_chord(chord, dur, level, seed):
    n = samples(dur + 0.6)
    out = zeros(n)
    env = dsp.env_adsr(n, 0.35, 0.3, 0.85, 0.55, dur)
    for k, m in enumerate(CHORDS[chord][0]):
        f = midi_hz(m)
        tab = dsp.table(dsp.saw_harmonics(f, 1.6, 2500))
        for d in (-0.004, 0.0, 0.0045):
            add(out, dsp.play_table(tab, [f * (1 + d)] * n, 0.17 * k + d * 40 + 0.01 * seed), 0, 1.0)
    return mul(dsp.lowpass(out, 1400), [e * level for e in env])


def clip_menumusic(rng):
    """A looping military theme: a snare march with bass drum, low brass on the roots and fifths,
    a string-like pad, and a horn melody with a second horn under it in the second half."""
    bars = len(PROGRESSION)
    period = samples(bars * BAR)
    buf = zeros(period + samples(3.0))
    for b, chord in enumerate(PROGRESSION):
        t0 = b * BAR
        pad_level = 0.05 if b < 8 else 0.065
        add(buf, pad_chord(chord, BAR, pad_level, b), t0)
        root = CHORDS[chord][1]
        for beat, m in ((0, root), (2, root + 7)):
            add(buf, brass_note(midi_hz(m), BEAT * 1.1, 0.22, 0.8, release=0.12, vib=0.0, seed=b), t0 + beat * BEAT)
        for beat, m in ((1.5, root + 12), (3.5, root + 12)):
            add(buf, brass_note(midi_hz(m), BEAT * 0.35, 0.08, 0.7, release=0.08, vib=0.0), t0 + beat * BEAT)
        for beat, length, m in MELODY.get(b, []):
            add(buf, brass_note(midi_hz(m), length * BEAT * 0.92, 0.3, 1.0, seed=b), t0 + beat * BEAT)
            if b >= 8:
                h = harmony_below(m, chord)
                add(buf, brass_note(midi_hz(h), length * BEAT * 0.92, 0.17, 0.8, seed=b + 1), t0 + beat * BEAT)
        # Drums: march pattern in sixteenths, softer in the opening bars.
        pattern = "x..xx.x.x.xxx.x." if b % 4 != 3 else "x..xx.x.xxxxxxxx"
        drum = 0.6 if b < 4 else 0.85
        for s, c in enumerate(pattern):
            if c == "x":
                accent = 1.0 if s % 4 == 0 else 0.45
                add(buf, snare(rng, 0.12 * drum * accent), t0 + s * BEAT / 4)
        for beat in (0, 2):
            add(buf, kick(rng, 0.35 * drum), t0 + beat * BEAT)
        if b in (0, 8):
            add(buf, cymbal(rng, 0.05, 1.4), t0)
    # Timpani roll into the top of the loop.
    for k in range(16):
        t = (bars - 1) * BAR + 2 * BEAT + k * BEAT / 8
        add(buf, kick(rng, 0.08 + 0.012 * k, 73.4, 0.25), t)
    loop = dsp.fold_loop(buf, period)
    loop = dsp.reverb(loop, 1.4, 0.35, 0.45, cyclic=True)
    return dsp.cyclic(dsp.lowpass, loop, 7000)


# --- the catalogue ---------------------------------------------------------------------------

CLIPS = {
    "Sounds/click1": clip_click1,
    "Sounds/click2": clip_click2,
    "Sounds/levelup": clip_levelup,
    "Sounds/failsound": clip_failsound,
    "Sounds/expsound": clip_expsound,
    "Sounds/distance_gunshot": clip_distance_gunshot,
    "Sounds/AllSounds/shtbullet2": clip_shtbullet2,
    "Sounds/AllSounds/shtcommando": clip_shtcommando,
    "Sounds/AllSounds/shtsniper": clip_shtsniper,
    "Sounds/AllSounds/shtantitank": clip_shtantitank,
    "Sounds/AllSounds/shtcannon": clip_shtcannon,
    "Sounds/AllSounds/expbomb": clip_expbomb,
    "Sounds/AllSounds/expbomb3": clip_expbomb3,
    "Sounds/AllSounds/sndrocket": clip_sndrocket,
    "Sounds/AllSounds/sndcar": clip_sndcar,
    "Sounds/AllSounds/sndtank": clip_sndtank,
    "Sounds/AllSounds/sndhelicopter": clip_sndhelicopter,
    "Sounds/AllSounds/snddrone": clip_snddrone,
    "Sounds/AllSounds/sndjet": clip_sndjet,
    "Sounds/AllSounds/sndairplane": clip_sndairplane,
    "Sounds/AllSounds/radio1": radio_click(1),
    "Sounds/AllSounds/radio2": radio_click(2),
    "Sounds/AllSounds/radio3": radio_click(3),
    "Sounds/Explosions/grenade": clip_grenade,
    "Sounds/Explosions/airbomb": clip_airbomb,
    "Sounds/Explosions/rocket": clip_rocket_hit,
    "Sounds/Explosions/nuke": clip_nuke,
    "Sounds/Music/menumusic": clip_menumusic,
}
CLIPS.update({"Sounds/RadioSounds/" + k: radio_line(k) for k in sorted(RADIO_LINES)})
CLIPS.update({"Sounds/DyingSounds/dyingsound%d" % (k + 1): death_cry(k) for k in range(len(CRIES))})

# Clips the game plays on a looping source: no fades, their end runs on into their start.
LOOPS = {"Sounds/AllSounds/sndcar", "Sounds/AllSounds/sndtank", "Sounds/AllSounds/sndhelicopter",
         "Sounds/AllSounds/snddrone", "Sounds/Music/menumusic"}


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("only", nargs="*", help="make only clips whose resource path contains one of these")
    ap.add_argument("--out", default=str(REPO / "assets"), help="assets folder (default: the repository's)")
    args = ap.parse_args()
    out_dir = Path(args.out)
    for path, make in CLIPS.items():
        if args.only and not any(w.lower() in path.lower() for w in args.only):
            continue
        start = time.time()
        x = dsp.normalise(make(rng_for(path)), -1.0)
        file = out_dir / (path + ".wav")
        file.parent.mkdir(parents=True, exist_ok=True)
        dsp.write_wav(file, x)
        print("%-36s %6.2f s  (%.1f s to make)" % (path, len(x) / RATE, time.time() - start))


if __name__ == "__main__":
    main()
