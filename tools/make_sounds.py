#!/usr/bin/env python3
"""Writes the game's sound clips to content/sounds/ as 22050 Hz mono 16-bit WAV files.

Every clip is synthesised from tones, noise and envelopes, each from its own seeded
random stream, so running this again writes the same bytes. The names here are the
resource names the game loads ("sounds/<name>"); keep them in step with SoundRecords.h.

    python3 tools/make_sounds.py [output folder]
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 22050
PEAK = 0.8  # of full scale, leaving headroom for voices mixed together
TAU = 2 * math.pi


def frames(seconds):
    return int(seconds * RATE)


def silence(seconds):
    return [0.0] * frames(seconds)


def mix(*layers):
    out = [0.0] * max(len(layer) for layer in layers)
    for layer in layers:
        for i, v in enumerate(layer):
            out[i] += v
    return out


def concat(*parts):
    out = []
    for part in parts:
        out.extend(part)
    return out


def scale(samples, gain):
    return [v * gain for v in samples]


def envelope(n, attack, release, shape=1.0):
    """Linear attack over `attack` seconds, then a fall to 0 at the end shaped by `shape`
    (1 linear, larger falls faster at first); `release` seconds of the end fade fully."""
    a = max(1, frames(attack))
    r = max(1, frames(release))
    out = []
    for i in range(n):
        g = min(1.0, i / a)
        left = n - i
        if left < r:
            g *= (left / r) ** shape
        out.append(g)
    return out


def decay(n, seconds):
    """Exponential fall to 1/e after `seconds`."""
    k = 1.0 / max(1, frames(seconds))
    return [math.exp(-i * k) for i in range(n)]


def apply(samples, gains):
    return [v * g for v, g in zip(samples, gains)]


def glide(start, end, n, curve=1.0):
    """Frequency per frame moving from start to end (curve > 1 lingers near start)."""
    return [start + (end - start) * ((i / max(1, n - 1)) ** curve) for i in range(n)]


def oscillate(freqs, harmonics=(1.0,), vibrato=(0.0, 0.0), phase=0.0):
    """A tone following `freqs` (Hz per frame) made of the given harmonic amplitudes;
    vibrato is (rate in Hz, depth as a fraction of the frequency)."""
    rate, depth = vibrato
    out = []
    p = phase
    for i, f in enumerate(freqs):
        if depth:
            f *= 1 + depth * math.sin(TAU * rate * i / RATE)
        p += f / RATE
        v = 0.0
        for h, amp in enumerate(harmonics, start=1):
            if amp and f * h < RATE / 2:
                v += amp * math.sin(TAU * p * h)
        out.append(v)
    return out


def noise(n, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def lowpass(samples, cutoff):
    """One-pole low-pass; `cutoff` in Hz, a number or a list per frame."""
    out = []
    y = 0.0
    for i, v in enumerate(samples):
        c = cutoff[i] if isinstance(cutoff, list) else cutoff
        alpha = 1 - math.exp(-TAU * c / RATE)
        y += alpha * (v - y)
        out.append(y)
    return out


def highpass(samples, cutoff):
    low = lowpass(samples, cutoff)
    return [v - l for v, l in zip(samples, low)]


def tremolo(samples, rate, depth, rng=None):
    """Amplitude roughness: a growl is a voice whose loudness flutters quickly."""
    out = []
    p = rng.random() if rng else 0.0
    for i, v in enumerate(samples):
        out.append(v * (1 - depth + depth * (0.5 + 0.5 * math.sin(TAU * (p + rate * i / RATE)))))
    return out


def distort(samples, drive):
    return [math.tanh(v * drive) / math.tanh(drive) for v in samples]


SAW = tuple(1.0 / h for h in range(1, 16))
BRIGHT = tuple(1.0 / h ** 0.7 for h in range(1, 20))
HOLLOW = (1.0, 0.0, 0.33, 0.0, 0.2, 0.0, 0.14)


def voice(seconds, start, end, rng, harmonics=SAW, curve=1.0, attack=0.03, release=0.2, shape=1.5,
          vibrato=(0.0, 0.0), flutter=(0.0, 0.0), breath=0.0, cutoff=3000.0, drive=1.0):
    """A cry: a gliding harmonic tone with flutter, breath noise and a body filter."""
    n = frames(seconds)
    tone = oscillate(glide(start, end, n, curve), harmonics, vibrato, rng.random())
    if flutter[1]:
        tone = tremolo(tone, flutter[0], flutter[1], rng)
    if breath:
        tone = mix(tone, scale(highpass(noise(n, rng), 400), breath))
    tone = lowpass(tone, cutoff)
    if drive != 1.0:
        tone = distort(tone, drive)
    return apply(tone, envelope(n, attack, release, shape))


def thud(seconds, freq, rng, click=0.3):
    """A body blow: a falling low sine with a click of noise at its start."""
    n = frames(seconds)
    body = apply(oscillate(glide(freq, freq * 0.5, n)), decay(n, seconds / 4))
    hit = apply(lowpass(noise(n, rng), 2500), decay(n, 0.012))
    return mix(body, scale(hit, click))


def note(freq, seconds, harmonics=(1.0, 0.3, 0.1), ring=0.25, attack=0.005):
    n = frames(seconds)
    return apply(oscillate([freq] * n, harmonics), [e * d for e, d in zip(envelope(n, attack, 0.03), decay(n, ring))])


# Interface and event sounds.

def button_click(rng):
    n = frames(0.06)
    tick = apply(oscillate(glide(1800, 900, n), (1.0, 0.2)), decay(n, 0.012))
    snap = apply(highpass(noise(n, rng), 2000), decay(n, 0.004))
    return mix(tick, scale(snap, 0.4))


def event(rng):
    return mix(concat(note(784, 0.12), note(1047, 0.35, ring=0.12)),
               scale(concat(silence(0.12), note(1319, 0.35, ring=0.1)), 0.5))


def unlock(rng):
    chord = [523, 659, 784, 1047]
    parts = [concat(silence(0.07 * i), note(f, 0.7 - 0.07 * i, (1.0, 0.4, 0.2, 0.1), ring=0.3)) for i, f in enumerate(chord)]
    n = frames(0.7)
    shimmer = apply(oscillate([2093] * n, (1.0,), (9, 0.01)), [e * 0.15 for e in envelope(n, 0.25, 0.4)])
    return mix(*parts, shimmer)


def coin_tick(rng):
    # Short enough to loop as a counter's tick.
    return mix(note(2637, 0.08, (1.0, 0.0, 0.3), ring=0.015), scale(note(3951, 0.08, (1.0,), ring=0.01), 0.4))


def level_up(rng):
    steps = [523, 659, 784, 1047, 1319]
    run = concat(*[note(f, 0.09, (1.0, 0.5, 0.25), ring=0.06) for f in steps[:-1]], note(steps[-1], 0.6, (1.0, 0.5, 0.25), ring=0.25))
    return mix(run, scale(concat(silence(0.36), note(784, 0.6, ring=0.3)), 0.5))


def wave_horn(rng):
    n = frames(1.0)
    horn = voice(1.0, 196, 220, rng, BRIGHT, curve=0.3, attack=0.08, release=0.35, vibrato=(5, 0.006), cutoff=1800)
    fifth = scale(voice(1.0, 294, 330, rng, BRIGHT, curve=0.3, attack=0.12, release=0.35, vibrato=(5, 0.006), cutoff=1800), 0.5)
    drum = concat(thud(0.3, 90, rng, 0.5), thud(0.3, 90, rng, 0.5), silence(0.4))
    return mix(horn, fifth, scale(drum[:n], 0.8))


def call_animal(rng):
    # Two rising whistles, the way a rider calls a horse.
    def whistle(start, end, seconds):
        return voice(seconds, start, end, rng, (1.0, 0.05), curve=0.6, attack=0.02, release=0.08, breath=0.05, cutoff=6000)
    return concat(whistle(1400, 2300, 0.25), silence(0.08), whistle(1500, 2600, 0.35))


def end_music(rng):
    # A short phrase that ends on its opening chord, so it can loop.
    melody = [(659, 0.2), (784, 0.2), (880, 0.2), (784, 0.2), (659, 0.2), (587, 0.2), (523, 0.4)]
    bass = [(131, 0.8), (175, 0.4), (196, 0.4)]
    lead = concat(*[note(f, d, (1.0, 0.35, 0.15, 0.05), ring=0.18) for f, d in melody])
    low = concat(*[note(f, d, (1.0, 0.5, 0.2), ring=0.35) for f, d in bass])
    return mix(scale(lead, 0.7), scale(low, 0.6))


# The player character.

def player_hit(rng):
    grunt = voice(0.3, 210, 150, rng, SAW, attack=0.01, release=0.15, breath=0.15, cutoff=1600, flutter=(30, 0.3))
    return mix(grunt, scale(thud(0.3, 110, rng, 0.6), 0.7))


def player_death(rng):
    groan = voice(1.0, 190, 90, rng, SAW, curve=0.7, attack=0.02, release=0.6, breath=0.2, cutoff=1300, flutter=(22, 0.35))
    fall = concat(silence(0.55), thud(0.45, 70, rng, 0.8))
    return mix(groan, scale(fall, 0.8))


# Animal voices: one family of three cries per kind of body, shared by similar kinds.

def family(name, attack, hit, death):
    return {f"{name}_attack": attack, f"{name}_hit": hit, f"{name}_death": death}


def horse_attack(rng):
    return voice(0.7, 520, 380, rng, BRIGHT, attack=0.02, release=0.35, vibrato=(11, 0.05), breath=0.12, cutoff=3500, flutter=(14, 0.4))


def horse_hit(rng):
    return voice(0.35, 600, 430, rng, BRIGHT, attack=0.01, release=0.2, vibrato=(13, 0.06), breath=0.2, cutoff=3000)


def horse_death(rng):
    return mix(voice(1.2, 560, 200, rng, BRIGHT, curve=0.8, attack=0.02, release=0.8, vibrato=(9, 0.07), breath=0.15, cutoff=2600, flutter=(10, 0.5)),
               scale(concat(silence(0.8), thud(0.4, 60, rng, 0.7)), 0.8))


def bigcat_attack(rng):
    return voice(0.8, 150, 95, rng, SAW, curve=0.5, attack=0.05, release=0.4, breath=0.35, cutoff=1200, flutter=(28, 0.5), drive=2.5)


def bigcat_hit(rng):
    return voice(0.35, 320, 180, rng, SAW, attack=0.01, release=0.2, breath=0.4, cutoff=2200, flutter=(35, 0.4), drive=2.0)


def bigcat_death(rng):
    return voice(1.3, 140, 60, rng, SAW, curve=0.6, attack=0.04, release=0.9, breath=0.35, cutoff=900, flutter=(18, 0.6), drive=2.0)


def grazer_attack(rng):
    return voice(0.45, 700, 560, rng, HOLLOW, attack=0.02, release=0.2, vibrato=(8, 0.04), breath=0.1, cutoff=3500)


def grazer_hit(rng):
    return voice(0.3, 850, 600, rng, HOLLOW, attack=0.01, release=0.15, vibrato=(10, 0.05), breath=0.2, cutoff=3500)


def grazer_death(rng):
    return voice(1.0, 760, 300, rng, HOLLOW, curve=0.7, attack=0.02, release=0.7, vibrato=(7, 0.06), breath=0.15, cutoff=2800, flutter=(8, 0.3))


def heavy_attack(rng):
    return mix(voice(0.8, 110, 85, rng, SAW, curve=0.5, attack=0.06, release=0.35, breath=0.3, cutoff=800, flutter=(12, 0.3), drive=1.8),
               scale(thud(0.3, 55, rng, 0.6), 0.6))


def heavy_hit(rng):
    return voice(0.4, 160, 110, rng, SAW, attack=0.01, release=0.2, breath=0.3, cutoff=1000, flutter=(16, 0.3), drive=1.5)


def heavy_death(rng):
    return mix(voice(1.2, 120, 55, rng, SAW, curve=0.6, attack=0.04, release=0.8, breath=0.3, cutoff=700, flutter=(10, 0.4), drive=1.5),
               scale(concat(silence(0.85), thud(0.35, 45, rng, 0.9)), 0.9))


def elephant_attack(rng):
    return voice(0.9, 420, 620, rng, BRIGHT, curve=0.4, attack=0.05, release=0.4, vibrato=(6, 0.03), breath=0.1, cutoff=3000, drive=3.0)


def elephant_hit(rng):
    return voice(0.4, 500, 380, rng, BRIGHT, attack=0.02, release=0.2, breath=0.15, cutoff=2500, drive=2.5)


def elephant_death(rng):
    return mix(voice(1.3, 480, 150, rng, BRIGHT, curve=0.8, attack=0.04, release=0.9, vibrato=(5, 0.05), breath=0.1, cutoff=2200, drive=2.5),
               scale(concat(silence(0.9), thud(0.4, 40, rng, 1.0)), 0.9))


def gorilla_attack(rng):
    # Chest beats under a bark.
    beats = concat(*[concat(thud(0.1, 140, rng, 0.2), silence(0.02)) for _ in range(5)])
    bark = concat(silence(0.1), voice(0.4, 230, 160, rng, SAW, attack=0.01, release=0.2, breath=0.3, cutoff=1400, flutter=(25, 0.4), drive=2.0))
    return mix(scale(beats, 0.9), scale(bark, 0.8))


def gorilla_hit(rng):
    return voice(0.3, 280, 190, rng, SAW, attack=0.01, release=0.15, breath=0.3, cutoff=1600, flutter=(30, 0.4), drive=1.8)


def gorilla_death(rng):
    return voice(1.1, 240, 90, rng, SAW, curve=0.7, attack=0.03, release=0.7, breath=0.3, cutoff=1200, flutter=(20, 0.5), drive=1.6)


def hyena_attack(rng):
    # The cackle: quick rising yelps.
    yelps = [voice(0.09, 700 + 60 * i, 900 + 60 * i, rng, HOLLOW, attack=0.01, release=0.04, breath=0.1, cutoff=4000) for i in range(5)]
    return concat(*[concat(y, silence(0.03)) for y in yelps])


def hyena_hit(rng):
    return voice(0.3, 1000, 650, rng, HOLLOW, attack=0.01, release=0.15, vibrato=(14, 0.05), breath=0.15, cutoff=4000)


def hyena_death(rng):
    return voice(1.0, 900, 350, rng, HOLLOW, curve=0.6, attack=0.02, release=0.7, vibrato=(12, 0.08), breath=0.2, cutoff=3000, flutter=(9, 0.3))


def crocodile_attack(rng):
    n = frames(0.6)
    hiss = apply(lowpass(highpass(noise(n, rng), 1500), 6000), envelope(n, 0.08, 0.25))
    snap = concat(silence(0.45), thud(0.15, 300, rng, 1.0))
    return mix(scale(hiss, 0.6), snap)


def crocodile_hit(rng):
    return voice(0.35, 90, 70, rng, SAW, attack=0.01, release=0.2, breath=0.5, cutoff=700, flutter=(20, 0.5), drive=2.0)


def crocodile_death(rng):
    n = frames(1.0)
    rumble = voice(1.0, 80, 45, rng, SAW, attack=0.03, release=0.6, breath=0.4, cutoff=600, flutter=(15, 0.5), drive=2.0)
    hiss = apply(highpass(noise(n, rng), 2000), envelope(n, 0.3, 0.6))
    return mix(rumble, scale(hiss, 0.25))


def spider_attack(rng):
    clicks = concat(*[concat(apply(highpass(noise(frames(0.012), rng), 3000), decay(frames(0.012), 0.003)), silence(0.035)) for _ in range(8)])
    n = len(clicks)
    hiss = apply(highpass(noise(n, rng), 4000), envelope(n, 0.05, 0.15))
    return mix(clicks, scale(hiss, 0.3))


def spider_hit(rng):
    return voice(0.2, 2400, 1700, rng, (1.0, 0.3), attack=0.005, release=0.1, breath=0.3, cutoff=6000)


def spider_death(rng):
    n = frames(0.8)
    squeal = voice(0.8, 2600, 900, rng, (1.0, 0.3), curve=0.7, attack=0.01, release=0.5, vibrato=(20, 0.05), breath=0.2, cutoff=6000)
    crackle = apply(highpass(noise(n, rng), 3000), [d * (1 if rng.random() < 0.15 else 0.1) for d in decay(n, 0.3)])
    return mix(squeal, scale(crackle, 0.3))


CLIPS = {
    "button_click": button_click,
    "event": event,
    "unlock": unlock,
    "coin_tick": coin_tick,
    "level_up": level_up,
    "wave": wave_horn,
    "call_animal": call_animal,
    "end_music": end_music,
    "player_hit": player_hit,
    "player_death": player_death,
    **family("horse", horse_attack, horse_hit, horse_death),
    **family("bigcat", bigcat_attack, bigcat_hit, bigcat_death),
    **family("grazer", grazer_attack, grazer_hit, grazer_death),
    **family("heavy", heavy_attack, heavy_hit, heavy_death),
    **family("elephant", elephant_attack, elephant_hit, elephant_death),
    **family("gorilla", gorilla_attack, gorilla_hit, gorilla_death),
    **family("hyena", hyena_attack, hyena_hit, hyena_death),
    **family("crocodile", crocodile_attack, crocodile_hit, crocodile_death),
    **family("spider", spider_attack, spider_hit, spider_death),
}


def to_pcm(samples):
    peak = max((abs(v) for v in samples), default=0.0)
    gain = PEAK / peak if peak > 0 else 0.0
    # A few frames of fade at each end so no clip starts or stops with a click.
    edge = min(frames(0.004), len(samples) // 2)
    out = bytearray()
    for i, v in enumerate(samples):
        g = gain * min(1.0, i / edge if edge else 1.0, (len(samples) - 1 - i) / edge if edge else 1.0)
        out += struct.pack("<h", max(-32767, min(32767, round(v * g * 32767))))
    return bytes(out)


def write(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.setcomptype("NONE", "not compressed")
        w.writeframes(to_pcm(samples))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "content", "sounds")
    os.makedirs(folder, exist_ok=True)
    total = 0
    for name, make in CLIPS.items():
        # Seeding with text is stable across runs and Python versions (it hashes with SHA-512).
        path = os.path.join(folder, name + ".wav")
        write(path, make(random.Random("wildride-sound-" + name)))
        size = os.path.getsize(path)
        total += size
        print(f"{name}.wav {size} bytes")
    print(f"{len(CLIPS)} clips, {total} bytes")


if __name__ == "__main__":
    main()
