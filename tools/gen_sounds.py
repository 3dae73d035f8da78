#!/usr/bin/env python3
"""Synthesizes the game's sounds into resources/Sound/.

  bgm.ogg    the music: a 64-second piece in four sections of eight bars (A, B, A with the tune
             an octave up and a counter-line, a bridge that leads back), bass, chords,
             a plucked arpeggio, a tune and light drums; it joins its own start when it loops.
             Written as WAV, then encoded as Ogg Vorbis with oggenc (vorbis-tools, installed
             by tools/setup.sh); the .ogg is committed, so building needs no encoder.
  catch.wav  a short rising sweep (an animal is caught)
  sell.wav   a two-note chime (an animal is sold)
  coin.wav   a bright two-step ping (money reaches a counter)
  upgrade.wav a rising three-note arpeggio (an upgrade is bought)
  door.wav   a low rumble that falls away (a level door opens and sinks)

Every effect is levelled to be at least as loud as the music (RMS over its length, the
music's over the whole piece); the levels are printed. Standard library and oggenc only; the
output is the same on every run (oggenc is given a fixed stream serial).
Usage: python3 tools/gen_sounds.py [OUTPUT_DIR] [--no-ogg]   (--no-ogg: keep bgm.wav, skip oggenc)
"""
import array
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

RATE_BGM = 22050
RATE_FX = 22050
# The music's loudness (RMS over the piece) and the least an effect gets: a little above it.
MUSIC_RMS = 0.075
EFFECT_MIN_RMS = 0.1


def envelope(t, length, attack, release):
    """Linear attack, linear release, flat in between; 0 outside [0, length]."""
    if t < 0 or t >= length:
        return 0.0
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = min(1.0, (length - t) / release) if release > 0 else 1.0
    return min(a, r)


def write(path, rate, samples):
    frames = bytearray()
    for s in samples:
        v = max(-1.0, min(1.0, s))
        frames += struct.pack('<h', int(round(v * 32767)))
    with wave.open(path, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


# ---- the music ------------------------------------------------------------------------------
BPM = 120.0
BEAT = 60.0 / BPM
BAR = 4 * BEAT
NOTE = {n: i for i, n in enumerate(["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"])}


def freq(name, octave):
    return 440.0 * 2.0 ** ((NOTE[name] + 12 * (octave + 1) - 69) / 12.0)


# Chords as (root, tones) per bar, eight bars a section.
CHORDS = {"C": ("C", ["C", "E", "G"]), "Am": ("A", ["A", "C", "E"]), "F": ("F", ["F", "A", "C"]),
          "G": ("G", ["G", "B", "D"]), "Em": ("E", ["E", "G", "B"]), "Dm": ("D", ["D", "F", "A"]),
          "G7": ("G", ["G", "B", "F"])}
SECTIONS = [
    ("A", ["C", "Am", "F", "G", "C", "Am", "F", "G"]),
    ("B", ["F", "G", "Em", "Am", "F", "G", "C", "C"]),
    ("A2", ["C", "Am", "F", "G", "C", "Am", "Dm", "G"]),
    ("Bridge", ["Am", "F", "C", "G", "Dm", "F", "G", "G7"]),
]
# The tune of section A, a note a beat (None: rest), two bars a row; section B has its own.
TUNE_A = [("E", 5), ("G", 5), ("C", 6), ("G", 5), ("A", 5), None, ("E", 5), ("C", 5),
          ("F", 5), ("A", 5), ("C", 6), ("A", 5), ("G", 5), ("B", 4), ("D", 5), None,
          ("E", 5), ("G", 5), ("E", 5), ("C", 5), ("A", 4), ("C", 5), ("E", 5), None,
          ("F", 5), ("E", 5), ("D", 5), ("C", 5), ("D", 5), None, ("G", 4), None]
TUNE_B = [("A", 5), None, ("C", 6), ("A", 5), ("G", 5), None, ("B", 5), ("D", 6),
          ("G", 5), ("E", 5), ("B", 4), ("E", 5), ("A", 5), ("E", 5), ("C", 5), None,
          ("F", 5), ("A", 5), ("C", 6), ("D", 6), ("B", 5), ("G", 5), ("D", 5), None,
          ("E", 5), ("G", 5), ("C", 6), None, ("C", 6), None, None, None]
TUNE_BRIDGE = [("C", 5), ("E", 5), ("A", 5), None, ("C", 5), ("F", 5), ("A", 5), None,
               ("E", 5), ("G", 5), ("C", 6), None, ("D", 5), ("G", 5), ("B", 5), None,
               ("D", 5), ("F", 5), ("A", 5), ("F", 5), ("C", 5), ("F", 5), ("A", 5), ("C", 6),
               ("B", 5), ("G", 5), ("D", 5), ("B", 4), ("D", 5), ("F", 5), ("G", 5), None]


class Track:
    """A mono buffer as long as the piece; notes that run past the end wrap to the start, so
    the loop joins without a click."""

    def __init__(self, seconds, rate):
        self.rate = rate
        self.n = int(round(seconds * rate))
        self.buf = array.array("d", [0.0]) * self.n

    def add(self, start, length, fn):
        i0 = int(round(start * self.rate))
        count = int(length * self.rate)
        buf, n, rate = self.buf, self.n, self.rate
        for j in range(count):
            buf[(i0 + j) % n] += fn(j / rate)


def pluck(f, level, decay):
    w = 2 * math.pi * f
    return lambda t: level * math.exp(-t * decay) * (math.sin(w * t) + 0.25 * math.sin(2 * w * t)) * min(1.0, t * 400)


def lead(f, level, length):
    w = 2 * math.pi * f

    def fn(t):
        vib = 1.0 + 0.004 * math.sin(2 * math.pi * 5.5 * t) * min(1.0, t * 3)
        env = min(1.0, t * 60) * min(1.0, (length - t) * 12) * (0.75 + 0.25 * math.exp(-t * 4))
        return level * env * (math.sin(w * vib * t) + 0.3 * math.sin(2 * w * vib * t) + 0.1 * math.sin(3 * w * t))
    return fn


def bass(f, level, length):
    w = 2 * math.pi * f
    return lambda t: level * min(1.0, t * 80) * min(1.0, (length - t) * 20) * (
        math.sin(w * t) + 0.2 * math.sin(2 * w * t))


def pad(freqs, level, length):
    ws = [2 * math.pi * f for f in freqs]
    return lambda t: level * min(1.0, t * 4, (length - t) * 4) * sum(
        math.sin(w * t) + 0.2 * math.sin(w * 1.003 * t) for w in ws)


def kick(level):
    return lambda t: level * math.exp(-t * 18) * math.sin(2 * math.pi * (50 + 90 * math.exp(-t * 30)) * t)


class Noise:
    """A fixed linear congruential sequence: the same hats on every run."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return self.state / 0x3FFFFFFF - 1.0


def hat(level, noise, decay=60.0):
    samples = [noise.next() for _ in range(int(RATE_BGM * 0.08))]
    return lambda t: level * math.exp(-t * decay) * samples[min(len(samples) - 1, int(t * RATE_BGM))]


def bgm():
    bars = sum(len(chords) for _, chords in SECTIONS)
    length = bars * BAR
    tr = Track(length, RATE_BGM)
    noise = Noise(20240611)
    bar = 0
    for name, chords in SECTIONS:
        tune = {"A": TUNE_A, "A2": TUNE_A, "B": TUNE_B, "Bridge": TUNE_BRIDGE}[name]
        for k, chord in enumerate(chords):
            t0 = bar * BAR
            root, tones = CHORDS[chord]
            # bass: root on 1 and 3, the fifth or the octave on the off-beat of 4
            for beat, (note, octv) in ((0, (root, 2)), (2, (root, 2)), (3.5, (tones[2], 2))):
                tr.add(t0 + beat * BEAT, BEAT * (0.45 if beat == 3.5 else 1.4), bass(freq(note, octv), 0.16, BEAT * 1.4))
            # chords: a soft pad, held for the bar (quieter in the first section)
            tr.add(t0, BAR, pad([freq(x, 4) for x in tones], 0.025 if name == "A" else 0.035, BAR))
            # arpeggio: eighth notes up and down the chord (from the second section on, and
            # in the last four bars of the first)
            if name != "A" or k >= 4:
                order = [0, 1, 2, 1, 0, 2, 1, 2] if name != "Bridge" else [2, 1, 0, 1, 2, 1, 0, 1]
                for e in range(8):
                    tr.add(t0 + e * BEAT / 2, 0.45, pluck(freq(tones[order[e]], 5), 0.06, 9.0))
            # the tune: a note a beat; an octave up in the third section, with a counter-line
            row = tune[(k % 8) * 4:(k % 8) * 4 + 4]
            for beat, note in enumerate(row):
                if note is None:
                    continue
                octv = note[1] + (1 if name == "A2" else 0)
                held = BEAT * (1.8 if beat == 3 or (beat + 1 < 4 and row[beat + 1] is None) else 0.9)
                tr.add(t0 + beat * BEAT, held, lead(freq(note[0], octv - 1), 0.11 if name != "A2" else 0.08, held))
                if name == "A2":
                    tr.add(t0 + beat * BEAT, held, lead(freq(tones[(beat + k) % 3], 4), 0.05, held))
            # drums: kick on 1 and 3 (and 2 and 4 in the bridge's last two bars), hats on the off-beats
            kicks = [0, 2] if not (name == "Bridge" and k >= 6) else [0, 1, 2, 3]
            if name != "A" or k >= 4:
                for beat in kicks:
                    tr.add(t0 + beat * BEAT, 0.3, kick(0.35))
                for e in range(8):
                    if e % 2 == 1 or name == "B":
                        tr.add(t0 + e * BEAT / 2, 0.08, hat(0.035 if e % 2 else 0.02, noise))
            bar += 1
    return list(tr.buf)


def rms(samples):
    return math.sqrt(sum(x * x for x in samples) / max(1, len(samples)))


def level_to(samples, target):
    """Scales the samples to RMS `target`, keeping the peak at most 0.95."""
    r = rms(samples)
    peak = max(abs(x) for x in samples) or 1.0
    g = min(target / r if r > 0 else 1.0, 0.95 / peak)
    return [x * g for x in samples]


def sweep(length, f0, f1, level):
    n = int(RATE_FX * length)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE_FX
        f = f0 + (f1 - f0) * (t / length)
        phase += 2 * math.pi * f / RATE_FX
        out.append(level * math.sin(phase) * envelope(t, length, 0.01, length * 0.6))
    return out


def chime(notes, note_len, level):
    out = []
    for f in notes:
        n = int(RATE_FX * note_len)
        for i in range(n):
            t = i / RATE_FX
            decay = math.exp(-6.0 * t / note_len)
            s = math.sin(2 * math.pi * f * t) + 0.3 * math.sin(2 * math.pi * 2 * f * t)
            out.append(level * s * decay * envelope(t, note_len, 0.005, 0.02))
    return out


def rumble(length, f0, f1, level):
    # A falling tone with a rough second partial; the decay leaves it at zero.
    n = int(RATE_FX * length)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE_FX
        f = f0 + (f1 - f0) * (t / length)
        phase += 2 * math.pi * f / RATE_FX
        s = math.sin(phase) + 0.35 * math.sin(2.01 * phase) + 0.15 * math.sin(3.03 * phase)
        out.append(level * s * math.exp(-2.5 * t / length) * envelope(t, length, 0.02, 0.2))
    return out


def encode_ogg(wav_path, ogg_path):
    if not shutil.which("oggenc"):
        sys.exit("gen_sounds: oggenc is missing (vorbis-tools; bash tools/setup.sh installs it)")
    subprocess.run(["oggenc", "--quiet", "-q", "1", "--serial", "1", "--discard-comments", "-o", ogg_path, wav_path],
                   check=True)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    keep_wav = "--no-ogg" in sys.argv[1:]
    out_dir = args[0] if args else os.path.join(root, 'resources', 'Sound')
    os.makedirs(out_dir, exist_ok=True)
    music = level_to(bgm(), MUSIC_RMS)
    music_rms = rms(music)
    if keep_wav:
        write(os.path.join(out_dir, 'bgm.wav'), RATE_BGM, music)
    else:
        with tempfile.TemporaryDirectory() as tmp:
            wav = os.path.join(tmp, 'bgm.wav')
            write(wav, RATE_BGM, music)
            encode_ogg(wav, os.path.join(out_dir, 'bgm.ogg'))
        if os.path.exists(os.path.join(out_dir, 'bgm.wav')):
            os.remove(os.path.join(out_dir, 'bgm.wav'))
    effects = {
        'catch': sweep(0.25, 300.0, 900.0, 0.5),
        'sell': chime([659.25, 880.0], 0.15, 0.4),
        'coin': chime([987.77, 1318.51], 0.08, 0.4),
        'upgrade': chime([523.25, 659.25, 783.99], 0.09, 0.4),
        'door': rumble(0.8, 140.0, 60.0, 0.45),
    }
    print("music: %.1f s, RMS %.3f" % (len(music) / RATE_BGM, music_rms))
    for name, samples in effects.items():
        if rms(samples) < EFFECT_MIN_RMS:
            samples = level_to(samples, EFFECT_MIN_RMS)
        write(os.path.join(out_dir, name + '.wav'), RATE_FX, samples)
        print("%-8s %.2f s, RMS %.3f, peak %.2f" % (name, len(samples) / RATE_FX, rms(samples),
                                                    max(abs(x) for x in samples)))


if __name__ == '__main__':
    main()
