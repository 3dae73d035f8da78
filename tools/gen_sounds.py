#!/usr/bin/env python3
"""Synthesizes the game's small sound clips into resources/Sound/ (16-bit mono WAV).

  bgm.wav    a calm four-second loop (soft pentatonic arpeggio over a low drone)
  catch.wav  a short rising sweep (an animal is caught)
  sell.wav   a two-note chime (an animal is sold)
  coin.wav   a bright two-step ping (money reaches a counter)
  upgrade.wav a rising three-note arpeggio (an upgrade is bought)
  door.wav   a low rumble that falls away (a level door opens and sinks)

Standard library only; the output is the same on every run.
Usage: python3 tools/gen_sounds.py [OUTPUT_DIR]
"""
import math
import os
import struct
import sys
import wave

RATE_BGM = 11025
RATE_FX = 22050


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


def bgm():
    # Eight notes of 0.5 s over a drone; every voice ends at zero, so the loop joins cleanly.
    length = 4.0
    n = int(RATE_BGM * length)
    melody = [261.63, 329.63, 392.00, 440.00, 392.00, 329.63, 293.66, 329.63]
    step = length / len(melody)
    out = []
    for i in range(n):
        t = i / RATE_BGM
        k = int(t / step)
        local = t - k * step
        tone = math.sin(2 * math.pi * melody[k] * t) * envelope(local, step, 0.04, 0.3)
        # The drone's period divides the loop length, so it is continuous across the seam.
        drone = math.sin(2 * math.pi * 65.0 * t) * 0.5 + math.sin(2 * math.pi * 130.0 * t) * 0.2
        fade = envelope(t, length, 0.05, 0.05)
        out.append(0.22 * tone + 0.12 * drone * fade)
    return out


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


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, 'resources', 'Sound')
    os.makedirs(out_dir, exist_ok=True)
    write(os.path.join(out_dir, 'bgm.wav'), RATE_BGM, bgm())
    write(os.path.join(out_dir, 'catch.wav'), RATE_FX, sweep(0.25, 300.0, 900.0, 0.5))
    write(os.path.join(out_dir, 'sell.wav'), RATE_FX, chime([659.25, 880.0], 0.15, 0.4))
    write(os.path.join(out_dir, 'coin.wav'), RATE_FX, chime([987.77, 1318.51], 0.08, 0.4))
    write(os.path.join(out_dir, 'upgrade.wav'), RATE_FX, chime([523.25, 659.25, 783.99], 0.09, 0.4))
    write(os.path.join(out_dir, 'door.wav'), RATE_FX, rumble(0.8, 140.0, 60.0, 0.45))


if __name__ == '__main__':
    main()
