"""Synthesised sound effects and looping tunes, written as 16-bit mono WAV at 22,050 Hz."""

import math
import random
import struct
import wave

RATE = 22050


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix_into(buf, src, start=0, gain=1.0, wrap=False):
    """Adds src into buf from sample `start`; with wrap, samples past the end continue at the start
    (so a note's tail at the end of a loop sounds at its beginning and the loop is seamless)."""
    n = len(buf)
    for i, v in enumerate(src):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        buf[j] += v * gain


def env_exp(n, decay):
    """Exponential decay envelope over n samples; decay in 1/seconds."""
    return [math.exp(-decay * i / RATE) for i in range(n)]


def tone(freq, seconds, decay=8.0, wave_kind="sine", attack=0.004, freq_end=None, vibrato=0.0, vib_rate=6.0):
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    a_n = max(1, int(attack * RATE))
    for i in range(n):
        t = i / n
        f = freq if freq_end is None else freq * (freq_end / freq) ** t
        if vibrato:
            f *= 1.0 + vibrato * math.sin(2 * math.pi * vib_rate * i / RATE)
        phase += f / RATE
        p = phase % 1.0
        if wave_kind == "sine":
            v = math.sin(2 * math.pi * p)
        elif wave_kind == "square":
            v = 0.6 if p < 0.5 else -0.6
        elif wave_kind == "saw":
            v = 2.0 * p - 1.0
        else:  # triangle
            v = 4.0 * abs(p - 0.5) - 1.0
        amp = math.exp(-decay * i / RATE) * min(1.0, i / a_n)
        out.append(v * amp)
    return out


def noise(seconds, decay=20.0, seed=1, lowpass=0.5, attack=0.002):
    """Filtered white noise; lowpass 0..1 (one-pole smoothing factor, lower is darker)."""
    rnd = random.Random(seed)
    n = int(seconds * RATE)
    out = []
    y = 0.0
    a_n = max(1, int(attack * RATE))
    for i in range(n):
        y += lowpass * (rnd.uniform(-1.0, 1.0) - y)
        out.append(y * math.exp(-decay * i / RATE) * min(1.0, i / a_n))
    return out


def shaped_noise(seconds, shape, seed=1, lowpass_from=0.05, lowpass_to=0.6):
    """Noise whose loudness follows shape(t) and whose brightness sweeps (a whoosh)."""
    rnd = random.Random(seed)
    n = int(seconds * RATE)
    y = 0.0
    out = []
    for i in range(n):
        t = i / n
        k = lowpass_from + (lowpass_to - lowpass_from) * math.sin(math.pi * t)
        y += k * (rnd.uniform(-1.0, 1.0) - y)
        out.append(y * shape(t))
    return out


def normalise(buf, peak=0.85):
    m = max(1e-9, max(abs(v) for v in buf))
    return [v * peak / m for v in buf]


def fade_edges(buf, seconds=0.003):
    n = min(len(buf) // 2, int(seconds * RATE))
    for i in range(n):
        k = i / n
        buf[i] *= k
        buf[-1 - i] *= k
    return buf


def save_wav(path, buf):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v)) * 32767)) for v in buf))


# --- effects -----------------------------------------------------------------------------------

def click():
    buf = tone(1400, 0.05, decay=90, wave_kind="triangle")
    mix_into(buf, tone(2800, 0.03, decay=140), 0, 0.3)
    return fade_edges(normalise(buf, 0.7))


def popup_open():
    buf = silence(0.16)
    mix_into(buf, tone(660, 0.08, decay=35, wave_kind="triangle"), 0)
    mix_into(buf, tone(990, 0.1, decay=30, wave_kind="triangle"), int(0.05 * RATE))
    return fade_edges(normalise(buf, 0.7))


def tick():
    buf = tone(2100, 0.04, decay=160, wave_kind="square")
    mix_into(buf, noise(0.02, decay=300, seed=3, lowpass=0.9), 0, 0.6)
    return fade_edges(normalise(buf, 0.6))


def throw_whoosh():
    buf = shaped_noise(0.32, lambda t: math.sin(math.pi * t) ** 2, seed=5)
    return fade_edges(normalise(buf, 0.7))


def bounce():
    buf = tone(130, 0.25, decay=18, freq_end=70)
    mix_into(buf, noise(0.03, decay=120, seed=7, lowpass=0.35), 0, 0.8)
    mix_into(buf, tone(260, 0.08, decay=60), 0, 0.3)
    return fade_edges(normalise(buf, 0.9))


def rim_clang():
    buf = silence(0.6)
    for f, g, d in ((523, 1.0, 7), (1187, 0.6, 9), (1760, 0.45, 12), (2645, 0.3, 16), (3310, 0.2, 20)):
        mix_into(buf, tone(f, 0.6, decay=d), 0, g)
    mix_into(buf, noise(0.02, decay=200, seed=9, lowpass=0.9), 0, 0.8)
    return fade_edges(normalise(buf, 0.75))


def net_swish(seconds=0.35):
    return shaped_noise(seconds, lambda t: (1 - t) ** 2 * min(1.0, t * 20), seed=11, lowpass_from=0.3,
                        lowpass_to=0.8)


def net_swish_clip():
    buf = net_swish(0.45)
    return fade_edges(normalise(buf, 0.8))


def goal_two():
    buf = silence(0.5)
    mix_into(buf, net_swish(), 0, 0.8)
    mix_into(buf, tone(784, 0.3, decay=10, wave_kind="triangle"), int(0.08 * RATE), 0.6)
    mix_into(buf, tone(1047, 0.3, decay=10, wave_kind="triangle"), int(0.16 * RATE), 0.6)
    return fade_edges(normalise(buf, 0.8))


def goal_three():
    buf = silence(0.9)
    mix_into(buf, net_swish(), 0, 0.8)
    for k, f in enumerate((784, 988, 1175, 1568)):
        mix_into(buf, tone(f, 0.5, decay=7, wave_kind="triangle"), int((0.06 + 0.08 * k) * RATE), 0.55)
        mix_into(buf, tone(f * 2, 0.3, decay=12), int((0.06 + 0.08 * k) * RATE), 0.15)
    return fade_edges(normalise(buf, 0.85))


def whistle():
    n = int(0.9 * RATE)
    buf = tone(2900, 0.9, decay=0.6, vibrato=0.012, vib_rate=28, attack=0.02)
    rnd = random.Random(13)
    for i in range(n):
        trill = 0.75 + 0.25 * math.sin(2 * math.pi * 32 * i / RATE)
        release = min(1.0, (n - i) / (0.08 * RATE))
        buf[i] = (buf[i] * trill + rnd.uniform(-0.08, 0.08)) * release
    return fade_edges(normalise(buf, 0.6))


def pad_swing():
    buf = shaped_noise(0.5, lambda t: math.sin(math.pi * t), seed=17, lowpass_from=0.02, lowpass_to=0.2)
    mix_into(buf, tone(90, 0.5, decay=5, freq_end=60, wave_kind="triangle"), 0, 0.5)
    mix_into(buf, tone(400, 0.05, decay=80), int(0.42 * RATE), 0.4)
    return fade_edges(normalise(buf, 0.7))


def buzzer():
    buf = tone(150, 0.35, decay=3, wave_kind="square")
    mix_into(buf, tone(155, 0.35, decay=3, wave_kind="square"), 0, 0.8)
    return fade_edges(normalise(buf, 0.55))


def coin_chime():
    buf = silence(0.4)
    mix_into(buf, tone(1319, 0.12, decay=25, wave_kind="square"), 0, 0.5)
    mix_into(buf, tone(1976, 0.3, decay=10, wave_kind="square"), int(0.07 * RATE), 0.5)
    return fade_edges(normalise(buf, 0.5))


def unlock():
    buf = silence(0.7)
    for k, f in enumerate((523, 659, 784, 1047)):
        mix_into(buf, tone(f, 0.35, decay=9, wave_kind="triangle"), int(0.09 * k * RATE), 0.6)
    return fade_edges(normalise(buf, 0.75))


# --- looping tunes -----------------------------------------------------------------------------

NOTE = {n: i for i, n in enumerate(["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"])}


def hz(name):
    """'A4' -> 440 Hz."""
    pitch, octave = name[:-1], int(name[-1])
    return 440.0 * 2 ** ((NOTE[pitch] + 12 * (octave - 4) - 9) / 12.0)


def kick():
    return [v * 0.9 for v in tone(110, 0.18, decay=22, freq_end=45)]


def snare(seed):
    buf = noise(0.14, decay=28, seed=seed, lowpass=0.7)
    mix_into(buf, tone(190, 0.1, decay=35), 0, 0.4)
    return buf


def hat(seed):
    return noise(0.04, decay=110, seed=seed, lowpass=0.95)


def tune(bpm, chords, bass_wave, lead_wave, lead, drums, bars_per_chord=1, swing=0.0):
    """A loop of len(chords) bars in 4/4. chords: root names with a quality, e.g. 'A3m';
    lead: per bar a list of 8 note names (or None); drums: a 16-step pattern string for kick (K),
    snare (S) and hat (h) with '.' for rest."""
    beat = 60.0 / bpm
    bar = 4 * beat
    bars = len(chords) * bars_per_chord
    n = int(round(bars * bar * RATE))
    buf = [0.0] * n
    step = bar / 16
    for b in range(bars):
        chord = chords[b // bars_per_chord]
        minor = chord.endswith("m")
        root = hz(chord.rstrip("m"))
        third = root * 2 ** ((3 if minor else 4) / 12)
        fifth = root * 2 ** (7 / 12)
        t0 = b * bar
        # Bass on the beats, octave jump on the offbeats.
        for q in range(8):
            f = root / 2 if q % 2 == 0 else root
            mix_into(buf, tone(f, beat * 0.45, decay=6, wave_kind=bass_wave), int((t0 + q * beat / 2) * RATE),
                     0.32, wrap=True)
        # Pad: the chord held softly across the bar.
        for f in (root, third, fifth):
            mix_into(buf, tone(f * 2, bar, decay=1.2, wave_kind="triangle", attack=0.05),
                     int(t0 * RATE), 0.07, wrap=True)
        # Lead melody: eight eighth notes.
        notes = lead[b % len(lead)]
        for q, name in enumerate(notes):
            if name:
                start = t0 + q * beat / 2 + (swing * beat / 2 if q % 2 else 0.0)
                mix_into(buf, tone(hz(name), beat * 0.5, decay=5, wave_kind=lead_wave), int(start * RATE),
                         0.18, wrap=True)
        for s, mark in enumerate(drums):
            start = int((t0 + s * step) * RATE)
            if mark == "K":
                mix_into(buf, kick(), start, 0.8, wrap=True)
            elif mark == "S":
                mix_into(buf, snare(b * 16 + s), start, 0.45, wrap=True)
            elif mark == "h":
                mix_into(buf, hat(b * 16 + s), start, 0.18, wrap=True)
    return normalise(buf, 0.7)


TUNES = {
    # Stage 1, the gym: bright major pop.
    "t1": dict(bpm=120, chords=["C4", "G3", "A3m", "F3"], bass_wave="triangle", lead_wave="square",
               lead=[["E5", None, "G5", "E5", "D5", None, "C5", None], ["D5", None, "B4", "D5", "G5", None, None, None],
                     ["C5", None, "E5", "A5", "G5", "E5", None, None], ["F5", "E5", "D5", None, "C5", None, "D5", None]],
               drums="K.h.S.h.K.hKS.h."),
    # Stage 2, the street: swung minor groove.
    "t2": dict(bpm=96, chords=["A3m", "A3m", "D4m", "E3"], bass_wave="square", lead_wave="triangle",
               lead=[["A4", None, "C5", "E5", None, "D5", "C5", None], ["E5", None, "G5", None, "E5", "D5", None, None],
                     ["F5", None, "D5", None, "A4", "C5", "D5", None], ["E5", "D5", "B4", None, "G#4", None, None, None]],
               drums="K..hS..hK.K.S.hh", swing=0.3),
    # Stage 3, the beach: light and bouncy.
    "t3": dict(bpm=110, chords=["F3", "C4", "G3", "C4"], bass_wave="triangle", lead_wave="triangle",
               lead=[["A5", "G5", "F5", None, "C5", None, "F5", None], ["G5", None, "E5", None, "C5", "D5", "E5", None],
                     ["D5", None, "B4", "D5", "G5", None, "F5", None], ["E5", None, "C5", None, None, None, "G4", None]],
               drums="K.h.S.hhK.h.S.h."),
    # Stage 4, the night: driving minor synth.
    "t4": dict(bpm=128, chords=["E3m", "C4", "D4", "B3m"], bass_wave="saw", lead_wave="square",
               lead=[["E5", "G5", "B5", "G5", "E5", "G5", "B5", "G5"], ["E5", "G5", "C6", "G5", "E5", "G5", "C6", "G5"],
                     ["F#5", "A5", "D6", "A5", "F#5", "A5", "D6", "A5"], ["D5", "F#5", "B5", "F#5", "D5", "F#5", "B5", None]],
               drums="KhhhShhhKhKhShhh"),
    # Stage 5, the ice: calm and glassy.
    "t5": dict(bpm=100, chords=["D4", "B3m", "G3", "A3"], bass_wave="sine", lead_wave="sine",
               lead=[["F#5", None, "A5", None, "D6", None, "A5", None], ["F#5", None, "D5", None, "B4", None, None, None],
                     ["G5", None, "B5", None, "D6", None, "B5", None], ["A5", None, "E5", None, "C#5", None, None, None]],
               drums="K...h...S...h.h."),
    # Stage 6, the golden arena: fanfare.
    "t6": dict(bpm=132, chords=["G3", "E3m", "C4", "D4"], bass_wave="saw", lead_wave="saw",
               lead=[["G5", None, "G5", "B5", "D6", None, "B5", None], ["E5", None, "G5", None, "B5", "A5", "G5", None],
                     ["E5", "G5", "C6", None, "B5", None, "A5", None], ["F#5", None, "A5", None, "D6", None, None, None]],
               drums="K.hhS.hhK.hKS.hh"),
    # The main menu.
    "menu": dict(bpm=104, chords=["F3", "G3", "E3m", "A3m"], bass_wave="triangle", lead_wave="triangle",
                 lead=[["C5", None, "F5", None, "A5", "G5", "F5", None], ["D5", None, "G5", None, "B5", "A5", "G5", None],
                       ["E5", None, "G5", None, "B5", None, "G5", "E5"], ["A5", None, "E5", None, "C5", None, None, None]],
                 drums="K...S..hK.h.S..."),
}


def music(name):
    return tune(**TUNES[name])
