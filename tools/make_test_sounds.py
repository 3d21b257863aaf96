#!/usr/bin/env python3
"""Writes the engine's test sounds into resources/Sounds/Test/.

    tools/make_test_sounds.py [OUTPUT_FOLDER]

Every sound is synthesised here (sines with envelopes), 16-bit mono WAV:
  SFX Click.wav   40 ms soft click, 44100 Hz
  SFX Chime.wav   0.4 s two-note chime with decay, 44100 Hz
  BGM Test-1.wav  2 s gentle pad that loops without a seam, 22050 Hz
  BGM Test-2.ogg  2 s pad of another chord, Ogg Vorbis (only when sox is
                  installed; it encodes a WAV written by this script)
The output is deterministic for the WAV files; re-run it after changing a
sound and commit the results.
"""
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import wave


def write_wav(path, rate, samples):
    """Writes float samples in -1..1 as 16-bit mono PCM."""
    frames = bytearray()
    for s in samples:
        v = max(-1.0, min(1.0, s))
        frames += struct.pack("<h", int(round(v * 32767)))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


def click(rate=44100, seconds=0.040):
    n = int(round(rate * seconds))
    out = []
    for i in range(n):
        t = i / rate
        attack = min(1.0, t / 0.001)
        decay = math.exp(-t / 0.006)
        # Fade the last 5 ms to silence so the sound ends without a tick.
        tail = min(1.0, (seconds - t) / 0.005)
        tone = 0.6 * math.sin(2 * math.pi * 1800 * t) + 0.4 * math.sin(2 * math.pi * 900 * t)
        out.append(0.5 * attack * decay * tail * tone)
    return out


def bell(t, freq):
    """One struck note: a fundamental with two softer, faster-fading partials."""
    if t < 0:
        return 0.0
    attack = min(1.0, t / 0.004)
    return attack * (
        0.70 * math.exp(-t / 0.18) * math.sin(2 * math.pi * freq * t)
        + 0.20 * math.exp(-t / 0.08) * math.sin(2 * math.pi * 2.0 * freq * t)
        + 0.10 * math.exp(-t / 0.05) * math.sin(2 * math.pi * 3.01 * freq * t)
    )


def chime(rate=44100, seconds=0.4):
    n = int(round(rate * seconds))
    out = []
    for i in range(n):
        t = i / rate
        tail = min(1.0, (seconds - t) / 0.02)
        s = 0.45 * bell(t, 1046.5) + 0.45 * bell(t - 0.12, 1318.5)  # C6 then E6
        out.append(tail * s)
    return out


def pad(freqs, rate=22050, seconds=2.0):
    """A soft chord. Every frequency is a multiple of 1/seconds, so the end of
    the sound meets its start and the loop has no seam."""
    n = int(round(rate * seconds))
    step = 1.0 / seconds
    freqs = [round(f / step) * step for f in freqs]
    out = []
    for i in range(n):
        t = i / rate
        swell = 0.75 + 0.25 * math.sin(2 * math.pi * step * t)  # one slow swell per loop
        s = sum(math.sin(2 * math.pi * f * t) + 0.3 * math.sin(2 * math.pi * 2 * f * t) for f in freqs)
        out.append(0.18 * swell * s / len(freqs))
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources", "Sounds", "Test")
    os.makedirs(out_dir, exist_ok=True)

    write_wav(os.path.join(out_dir, "SFX Click.wav"), 44100, click())
    write_wav(os.path.join(out_dir, "SFX Chime.wav"), 44100, chime())
    write_wav(os.path.join(out_dir, "BGM Test-1.wav"), 22050, pad([220.0, 277.5, 329.5]))  # A major

    sox = shutil.which("sox")
    if sox:
        with tempfile.TemporaryDirectory() as tmp:
            src = os.path.join(tmp, "pad.wav")
            write_wav(src, 22050, pad([196.0, 246.5, 293.5]))  # G major
            subprocess.run([sox, src, "-C", "2", os.path.join(out_dir, "BGM Test-2.ogg")], check=True)
    else:
        print("sox is not installed: BGM Test-2.ogg left as it is", file=sys.stderr)

    for name in sorted(os.listdir(out_dir)):
        print(f"{name}: {os.path.getsize(os.path.join(out_dir, name))} bytes")


if __name__ == "__main__":
    main()
