#!/usr/bin/env python3
"""Composes the radio's menu tracks and writes them to assets/media/music/ (which the game's
embedded services serve) as MPEG audio (through the lame encoder: apt-get install lame). Each
track is a chord loop with a bass line, a plucked melody drawn from the chord's notes and a drum
beat, all synthesised here from a seed, so the game ships no recorded music. Run it after changing a track: scripts/make_music.py
"""

import math
import os
import random
import struct
import subprocess
import tempfile
import wave

RATE = 32000
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "media", "music")

# Semitones above A; a chord is a root and a minor or major third.
TRACKS = {
    "CityDrive": dict(bpm=112, chords=[(0, "m"), (8, ""), (3, ""), (10, "")], seed=11, bars=16),
    "NightRun": dict(bpm=96, chords=[(5, "m"), (1, ""), (8, ""), (3, "")], seed=23, bars=16),
}


def note(semitones, octave):
    return 220.0 * 2 ** (semitones / 12 + octave - 1)


def add(buf, start, samples, gain):
    for i, s in enumerate(samples):
        if 0 <= start + i < len(buf):
            buf[start + i] += s * gain


def pluck(freq, length):
    n = int(length * RATE)
    return [math.sin(2 * math.pi * freq * i / RATE) * math.exp(-i / RATE * 6) *
            (1 + 0.3 * math.sin(4 * math.pi * freq * i / RATE)) for i in range(n)]


def bass(freq, length):
    n = int(length * RATE)
    return [(2 * ((freq * i / RATE) % 1.0) - 1) * min(1.0, i / 200) * math.exp(-i / RATE * 2) for i in range(n)]


def pad(freqs, length):
    n = int(length * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / 0.3) * min(1.0, (length - t) / 0.3)
        out.append(env * sum(math.sin(2 * math.pi * f * t) for f in freqs) / len(freqs))
    return out


def kick():
    n = int(0.25 * RATE)
    return [math.sin(2 * math.pi * (50 + 90 * math.exp(-i / RATE * 30)) * i / RATE) * math.exp(-i / RATE * 12) for i in range(n)]


def hat(rng):
    n = int(0.05 * RATE)
    return [(rng.random() * 2 - 1) * math.exp(-i / RATE * 80) for i in range(n)]


def compose(track):
    rng = random.Random(track["seed"])
    beat = 60.0 / track["bpm"]
    bar = 4 * beat
    total = int(track["bars"] * bar * RATE) + RATE
    left, right = [0.0] * total, [0.0] * total
    k, h = kick(), None
    for b in range(track["bars"]):
        root, kind = track["chords"][b % len(track["chords"])]
        third = 3 if kind == "m" else 4
        tones = [root, root + third, root + 7]
        start = int(b * bar * RATE)
        chord = pad([note(t, 1) for t in tones], bar)
        add(left, start, chord, 0.12)
        add(right, start, chord, 0.12)
        for q in range(4):
            at = start + int(q * beat * RATE)
            line = bass(note(root, 0) * (2 if q == 2 else 1), beat * 0.9)
            add(left, at, line, 0.18)
            add(right, at, line, 0.18)
            if q in (0, 2):
                add(left, at, k, 0.5)
                add(right, at, k, 0.5)
            h = hat(rng)
            add(left, at + int(beat * RATE / 2), h, 0.12)
            add(right, at + int(beat * RATE / 2), h, 0.16)
        for e in range(8):  # eighth notes of melody, some rests
            if rng.random() < 0.3:
                continue
            t = rng.choice(tones) + 12 * rng.choice((1, 1, 2))
            at = start + int(e * beat / 2 * RATE)
            mel = pluck(note(t, 1), beat)
            pan = 0.35 + 0.3 * rng.random()
            add(left, at, mel, 0.2 * (1 - pan))
            add(right, at, mel, 0.2 * pan)
    peak = max(max(abs(s) for s in left), max(abs(s) for s in right))
    return [s * 0.85 / peak for s in left], [s * 0.85 / peak for s in right]


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, track in TRACKS.items():
        left, right = compose(track)
        with tempfile.NamedTemporaryFile(suffix=".wav") as tmp:
            with wave.open(tmp.name, "wb") as w:
                w.setnchannels(2)
                w.setsampwidth(2)
                w.setframerate(RATE)
                w.writeframes(b"".join(struct.pack("<hh", int(a * 32767), int(b * 32767)) for a, b in zip(left, right)))
            path = os.path.join(OUT, f"{name}.mp3")
            subprocess.run(["lame", "--quiet", "-b", "96", "--tt", name, "--ta", "Redline", tmp.name, path], check=True)
        print(f"{path}: {len(left) / RATE:.1f} s")


if __name__ == "__main__":
    main()
