#!/usr/bin/env python3
"""The performance figures of the game, each printed beside its target.

Process figures run the game itself (start-up, whole headless battles); frame figures come from
the benchmark programs (battle frames at N units, Box2D's step in a battle against a plain world,
400 sprites in a window). Use a Release build. The machine may be shared: compare two builds by
running this twice, interleaved (--binary of each in turn), and read the ratios.

  bench/figures.py --build build-release
  bench/figures.py --build build-release --only launch,speed --repeat 5
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

GROUPS = ["launch", "window", "memory", "frames", "box2d", "speed", "draw"]


def run_timed(cmd, env=None, cpu=None):
    """Wall seconds, peak resident MiB and output of one process; its CPU seconds go into `cpu`."""
    start = time.perf_counter()
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env)
    out = proc.stdout.read()
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    code = os.waitstatus_to_exitcode(status)
    if cpu is not None:
        cpu.append(usage.ru_utime + usage.ru_stime)
    if code != 0:
        raise RuntimeError(f"{' '.join(cmd)} exited {code}:\n{out.decode(errors='replace')[-2000:]}")
    return wall, usage.ru_maxrss / 1024.0, out.decode(errors="replace")


def game_env():
    env = dict(os.environ)
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    return env


def line(name, value, target, ok):
    print(f"{name:<58} {value:>20}   target {target:<11} {'met' if ok else 'NOT MET'}", flush=True)


def launch(binary, repeat):
    walls, mems, cpus = [], [], []
    for _ in range(repeat):
        with tempfile.TemporaryDirectory() as data:
            wall, mib, _ = run_timed([binary, "--headless", "--frames", "1", "--data-dir", data], game_env(),
                                     cpus)
        walls.append(wall)
        mems.append(mib)
    wall, mib, cpu = statistics.median(walls), statistics.median(mems), statistics.median(cpus)
    line("headless launch to first step (--frames 1), median", f"{wall * 1000:.0f} ms, {mib:.0f} MiB",
         "<= 100 ms", wall <= 0.1)
    print(f"  (CPU time {cpu * 1000:.0f} ms: on a busy machine the wall time waits for a core)")


def window(binary, repeat):
    xvfb = shutil.which("xvfb-run")
    if not xvfb:
        print("windowed launch: skipped, no xvfb-run")
        return
    walls, mems, cpus = [], [], []
    for _ in range(repeat):
        with tempfile.TemporaryDirectory() as data:
            # xvfb-run's own start is timed apart and taken off.
            base_cpu = []
            base, _, _ = run_timed([xvfb, "-a", "-s", "-screen 0 1280x720x24", "true"], cpu=base_cpu)
            wall, mib, _ = run_timed([xvfb, "-a", "-s", "-screen 0 1280x720x24", binary, "--frames", "1",
                                      "--data-dir", data], game_env(), cpus)
        walls.append(max(0.0, wall - base))
        cpus[-1] = max(0.0, cpus[-1] - base_cpu[0])
        mems.append(mib)
    wall, mib, cpu = statistics.median(walls), statistics.median(mems), statistics.median(cpus)
    line("windowed launch to first frame (Xvfb), median", f"{wall * 1000:.0f} ms, {mib:.0f} MiB",
         "<= 300 ms", wall <= 0.3)
    print(f"  (CPU time {cpu * 1000:.0f} ms, the X server's included)")


def bench(program, flt, env=None):
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        wall, mib, _ = run_timed([program, f"--benchmark_filter={flt}", f"--benchmark_out={out.name}",
                                  "--benchmark_out_format=json"], env or game_env())
        with open(out.name) as f:
            text = f.read()
    if not text.strip():
        raise RuntimeError(f"{program}: no benchmark matches {flt}")
    report = json.loads(text)
    return [b for b in report["benchmarks"] if b.get("run_type", "iteration") == "iteration"], mib


def memory(build):
    runs, mib = bench(os.path.join(build, "bench", "battle_bench"), "BM_BattleFrame/400/")
    line("peak memory, headless battle at 400 units (process)", f"{mib:.0f} MiB", "<= 48 MiB", mib <= 48)


def frames(build, groups):
    program = os.path.join(build, "bench", "battle_bench")
    if "frames" in groups:
        runs, _ = bench(program, "BM_BattleFrame/")
        for r in runs:
            units = r["name"].split("/")[1]
            p99, mean = r["frame_p99_ms"], r["frame_mean_ms"]
            target = "<= 1.5 ms" if units == "400" else "-"
            line(f"frame without drawing at {units} units: p99 (mean)", f"{p99:.2f} ({mean:.2f}) ms", target,
                 units != "400" or p99 <= 1.5)
    # Timed apart from the frames: the plain copies leave the caches cold for the next frame.
    runs, _ = bench(program, "BM_BattleBox2D/")
    for r in runs:
        units = r["name"].split("/")[1]
        if "box2d_in_battle_over_plain" in r:
            ratio = r["box2d_in_battle_over_plain"]
            line(f"Box2D step in the battle / plain world, {units} units", f"{ratio:.2f}", "<= 1.25",
                 ratio <= 1.25)
            if "box2d_in_battle_over_still_copy" in r:
                print(f"  (over a copy whose code-moved bodies stand still: "
                      f"{r['box2d_in_battle_over_still_copy']:.2f})")


def speed(binary, levels):
    for level in levels:
        with tempfile.TemporaryDirectory() as data:
            events = os.path.join(data, "events.jsonl")
            cpu = []
            wall, _, _ = run_timed([binary, "--headless", "--autoplay", "--seed", "7", "--seconds", "900",
                                    "--data-dir", data, "--set", f"ActiveLevel={level}", "--set",
                                    "Slot1=Soldier_Type1", "--set", "Slot2=Soldier_Type2", "--events", events],
                                   game_env(), cpu)
            last = 0.0
            with open(events) as f:
                for text in f:
                    last = max(last, json.loads(text).get("t", 0.0))
        target = ">= 150x" if level == 50 else "-"
        line(f"whole headless level-{level} battle, game s per wall s", f"{last / wall:.0f}x "
             f"({last:.0f} s in {wall:.1f} s)", target, level != 50 or last / wall >= 150)
        print(f"  (per CPU second of the process: {last / cpu[0]:.0f}x)")


def draw(build):
    xvfb = shutil.which("xvfb-run")
    if not xvfb:
        print("window draw: skipped, no xvfb-run")
        return
    program = os.path.join(build, "bench", "render_bench")
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run([xvfb, "-a", "-s", "-screen 0 1280x720x24", program,
                        "--benchmark_filter=BM_DrawSpritesWindow", f"--benchmark_out={out.name}",
                        "--benchmark_out_format=json"], check=True, stdout=subprocess.DEVNULL)
        with open(out.name) as f:
            runs = json.load(f)["benchmarks"]
    for r in runs:
        if "frame_p99_ms" not in r:
            print(f"window draw: {r.get('error_message', 'no figure')}")
            continue
        p99 = r["frame_p99_ms"]
        line("400 sprites at 1280x720, window renderer (Xvfb), p99", f"{p99:.2f} ms", "<= 8 ms", p99 <= 8)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default="build", help="build folder with src/app/tarvek-front and bench/")
    ap.add_argument("--binary", help="the game (default: BUILD/src/app/tarvek-front)")
    ap.add_argument("--only", default=",".join(GROUPS), help="comma-separated: " + ", ".join(GROUPS))
    ap.add_argument("--repeat", type=int, default=5, help="runs of each start-up figure (median)")
    ap.add_argument("--levels", default="1,50,100", help="levels of the whole-battle speed")
    a = ap.parse_args()
    binary = a.binary or os.path.join(a.build, "src", "app", "tarvek-front")
    groups = [g for g in a.only.split(",") if g]
    unknown = [g for g in groups if g not in GROUPS]
    if unknown:
        ap.error(f"unknown group(s): {', '.join(unknown)}")
    if not os.access(binary, os.X_OK):
        ap.error(f"no game at {binary}")
    for g in groups:
        if g == "launch":
            launch(binary, a.repeat)
        elif g == "window":
            window(binary, a.repeat)
        elif g == "memory":
            memory(a.build)
        elif g == "frames" or g == "box2d":
            if g == "frames" or "frames" not in groups:
                frames(a.build, groups)
        elif g == "speed":
            speed(binary, [int(x) for x in a.levels.split(",")])
        elif g == "draw":
            draw(a.build)
    return 0


if __name__ == "__main__":
    sys.exit(main())
