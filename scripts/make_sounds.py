#!/usr/bin/env python3
"""Synthesises the game's sound clips into assets/sounds/ (16-bit mono WAV, 44.1 kHz).

Every clip is made here from oscillators, noise and envelopes, so the game ships no recorded
sound and needs no licence beyond the repository's own. Seeded, so a rerun writes the same
bytes. Run it after changing a recipe: scripts/make_sounds.py
"""

import math
import os
import random
import struct
import wave

RATE = 44100
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sounds")


def seconds(s):
    return int(s * RATE)


def envelope(n, attack, release):
    """Linear attack and release (in samples) around a flat top."""
    env = []
    for i in range(n):
        a = min(1.0, i / attack) if attack > 0 else 1.0
        r = min(1.0, (n - 1 - i) / release) if release > 0 else 1.0
        env.append(min(a, r))
    return env


def lowpass(samples, cutoff):
    """One-pole low-pass: takes the hiss off noise."""
    k = 1.0 - math.exp(-2.0 * math.pi * cutoff / RATE)
    out, y = [], 0.0
    for x in samples:
        y += k * (x - y)
        out.append(y)
    return out


def normalise(samples, peak=0.8):
    top = max(abs(s) for s in samples) or 1.0
    return [s * peak / top for s in samples]


def engine(n, base, rng, loop):
    """A four-stroke hum: a pulse train at the firing rate with a few harmonics and a little
    roughness. For a loop the frequency is rounded so whole cycles fill the clip."""
    if loop:
        base = round(base * n / RATE) * RATE / n
    out = []
    for i in range(n):
        t = i / RATE
        phase = 2 * math.pi * base * t
        s = (math.sin(phase) + 0.6 * math.sin(2 * phase) + 0.35 * math.sin(3 * phase)
             + 0.2 * math.sin(5 * phase))
        s *= 0.75 + 0.25 * math.sin(phase / 2)
        out.append(s + 0.08 * (rng.random() * 2 - 1))
    return out


def engine_start(rng):
    n = seconds(1.2)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        # Cranks at 12 Hz, catches at 0.5 s and revs to idle.
        f = 12.0 if t < 0.5 else 30.0 + 25.0 * math.exp(-(t - 0.5) * 4)
        phase += 2 * math.pi * f / RATE
        crank = (math.sin(phase) > 0.7) * 0.8 if t < 0.5 else 0.0
        run = 0.0 if t < 0.5 else (math.sin(phase) + 0.5 * math.sin(2 * phase) + 0.3 * math.sin(3 * phase))
        out.append(crank + run + 0.1 * (rng.random() * 2 - 1))
    env = envelope(n, seconds(0.01), seconds(0.2))
    return [s * e for s, e in zip(lowpass(out, 2500), env)]


def brake(rng):
    n = seconds(0.8)
    out = []
    for i in range(n):
        t = i / RATE
        squeal = math.sin(2 * math.pi * (2400 + 80 * math.sin(2 * math.pi * 7 * t)) * t)
        out.append(0.5 * squeal + 0.5 * (rng.random() * 2 - 1))
    env = envelope(n, seconds(0.03), seconds(0.4))
    return [s * e for s, e in zip(lowpass(out, 6000), env)]


def hit(rng):
    n = seconds(0.45)
    out = []
    for i in range(n):
        t = i / RATE
        thump = math.sin(2 * math.pi * (90 - 50 * t) * t) * math.exp(-t * 14)
        crunch = (rng.random() * 2 - 1) * math.exp(-t * 22)
        out.append(thump + 0.7 * crunch)
    return lowpass(out, 4000)


def click(_rng):
    n = seconds(0.06)
    return [math.sin(2 * math.pi * 1800 * i / RATE) * math.exp(-i / RATE * 90) for i in range(n)]


def whoosh(rng):
    n = seconds(0.6)
    noise = [rng.random() * 2 - 1 for _ in range(n)]
    env = [math.sin(math.pi * i / n) ** 2 for i in range(n)]
    return [s * e for s, e in zip(lowpass(noise, 1500), env)]


def ambience(rng):
    """Wind with a few bird chirps; loops (both ends fade to the same wind level)."""
    n = seconds(6.0)
    wind = lowpass([rng.random() * 2 - 1 for _ in range(n)], 400)
    gust = [0.6 + 0.4 * math.sin(2 * math.pi * i / n) for i in range(n)]
    out = [w * g for w, g in zip(wind, gust)]
    for start in (0.8, 2.6, 4.1):
        s0 = seconds(start)
        for k in range(3):
            c0 = s0 + seconds(0.12 * k)
            for j in range(seconds(0.08)):
                t = j / RATE
                f = 3200 + 1400 * t / 0.08
                out[c0 + j] += 0.25 * math.sin(2 * math.pi * f * t) * math.sin(math.pi * t / 0.08)
    return out


def chime(_rng):
    """The ad card's start: two bell tones."""
    n = seconds(0.9)
    out = []
    for i in range(n):
        t = i / RATE
        a = math.sin(2 * math.pi * 880 * t) * math.exp(-t * 5)
        b = math.sin(2 * math.pi * 1318.5 * t) * math.exp(-max(0.0, t - 0.18) * 5) * (t > 0.18)
        out.append(a + b)
    return out


def speaker(_rng):
    """A map speaker's loop: a four-note bass line with a soft pad; a whole bar, so it loops."""
    n = seconds(2.4)
    notes = (55.0, 65.41, 73.42, 61.74)
    step = n // len(notes)
    out = []
    for i in range(n):
        t = i / RATE
        f = notes[min(i // step, len(notes) - 1)]
        within = (i % step) / RATE
        pluck = math.exp(-within * 6)
        bass = (math.sin(2 * math.pi * f * t) + 0.4 * math.sin(2 * math.pi * 2 * f * t)) * pluck
        pad = 0.15 * math.sin(2 * math.pi * 220 * t) * (0.5 + 0.5 * math.sin(2 * math.pi * t / 2.4))
        out.append(bass + pad)
    return out


def write(name, samples):
    path = os.path.join(OUT, name)
    data = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in normalise(samples))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)
    print(f"{path}: {len(samples) / RATE:.2f} s")


def main():
    os.makedirs(OUT, exist_ok=True)
    rng = random.Random(20270102)
    write("EngineStart.wav", engine_start(rng))
    write("EngineIdle.wav", engine(seconds(1.0), 38.0, rng, loop=True))
    write("Brake.wav", brake(rng))
    write("Hit.wav", hit(rng))
    write("Click.wav", click(rng))
    write("Whoosh.wav", whoosh(rng))
    write("Ambience.wav", ambience(rng))
    write("AdChime.wav", chime(rng))
    write("SpeakerLoop.wav", speaker(rng))


if __name__ == "__main__":
    main()
