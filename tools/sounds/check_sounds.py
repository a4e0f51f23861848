#!/usr/bin/env python3
"""Measures every WAV under assets/Sounds: duration, peak and RMS level, clipping, the loudest
50 ms stretch, how much of the clip is near silence, and the seam of the looping clips.

    python3 tools/sounds/check_sounds.py              # table of all clips
    python3 tools/sounds/check_sounds.py --markdown   # the same as a Markdown table
    python3 tools/sounds/check_sounds.py --windows expbomb   # RMS per 50 ms of matching clips

Exits 1 when a clip clips, is silent, is too short or too long, or a loop has a seam.
"""
import argparse
import math
import os
import sys
from pathlib import Path

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import dsp  # noqa: E402
from make_sounds import LOOPS  # noqa: E402

REPO = Path(__file__).resolve().parents[2]
FULL = 32767 / 32768.0


def db(v):
    return 20.0 * math.log10(v) if v > 0 else -120.0


def windows(x, rate, ms=50):
    w = max(1, int(rate * ms / 1000))
    out = []
    for i in range(0, len(x) - w + 1, w):
        seg = x[i : i + w]
        out.append(math.sqrt(sum(v * v for v in seg) / w))
    return out


def seam(x):
    """How much bigger the jump from the last sample to the first is than a typical step between
    neighbouring samples (about 1 for a seamless loop; large for a click)."""
    steps = sorted(abs(x[i + 1] - x[i]) for i in range(len(x) - 1))
    typical = steps[int(0.9 * len(steps))] or 1e-9
    return abs(x[0] - x[-1]) / typical


def measure(path, name):
    x, rate = dsp.read_wav(path)
    peak = max(abs(v) for v in x)
    rms = math.sqrt(sum(v * v for v in x) / len(x))
    run = best = 0
    for v in x:
        run = run + 1 if abs(v) >= FULL else 0
        best = max(best, run)
    win = windows(x, rate)
    quiet = sum(1 for r in win if db(r) < -60) / max(1, len(win))
    m = {"name": name, "rate": rate, "seconds": len(x) / rate, "peak": db(peak), "rms": db(rms),
         "loudest": db(max(win) if win else 0), "quiet": quiet, "clipped": best,
         "loop": name in LOOPS, "seam": seam(x) if name in LOOPS else None}
    faults = []
    if best > 1:
        faults.append("clipped")
    if m["peak"] < -30:
        faults.append("too quiet")
    if not 0.05 <= m["seconds"] <= 180:
        faults.append("length")
    if quiet > 0.5:
        faults.append("mostly silent")
    if m["loop"] and m["seam"] > 3.0:
        faults.append("seam")
    m["faults"] = faults
    return m, x, rate


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--assets", default=str(REPO / "assets"))
    ap.add_argument("--markdown", action="store_true")
    ap.add_argument("--windows", metavar="WORD", help="print RMS per 50 ms for clips matching WORD")
    args = ap.parse_args()
    root = Path(args.assets)
    files = sorted((root / "Sounds").rglob("*.wav"))
    rows = []
    total = 0
    for f in files:
        name = str(f.relative_to(root).with_suffix("")).replace(os.sep, "/")
        m, x, rate = measure(f, name)
        total += f.stat().st_size
        rows.append(m)
        if args.windows and args.windows.lower() in name.lower():
            print(name)
            for i, r in enumerate(windows(x, rate)):
                level = db(r)
                print("  %5.2f s %7.1f dB %s" % (i * 0.05, level, "#" * max(0, int((level + 60) / 1.5))))
    if args.markdown:
        print("| Clip | Length (s) | Peak (dBFS) | RMS (dBFS) | Loudest 50 ms (dBFS) | Loop seam | Faults |")
        print("|---|---:|---:|---:|---:|---:|---|")
        for m in rows:
            seam_text = "%.2f" % m["seam"] if m["loop"] else ""
            print("| %s | %.2f | %.1f | %.1f | %.1f | %s | %s |" % (
                m["name"], m["seconds"], m["peak"], m["rms"], m["loudest"], seam_text,
                ", ".join(m["faults"]) or "none"))
    elif not args.windows:
        print("%-34s %7s %7s %7s %8s %6s %6s  %s" % ("clip", "sec", "peak", "rms", "loudest", "quiet", "seam",
                                                    "faults"))
        for m in rows:
            print("%-34s %7.2f %7.1f %7.1f %8.1f %5.0f%% %6s  %s" % (
                m["name"], m["seconds"], m["peak"], m["rms"], m["loudest"], 100 * m["quiet"],
                "%.2f" % m["seam"] if m["loop"] else "-", ", ".join(m["faults"]) or "ok"))
    print("%d clips, %.2f MB" % (len(rows), total / 1e6))
    return 1 if any(m["faults"] for m in rows) else 0


if __name__ == "__main__":
    sys.exit(main())
