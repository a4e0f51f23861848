#!/usr/bin/env python3
"""Tests of the battle simulator: the classifier on fixture outputs, a run against a stand-in game
that fails in every way the simulator looks for, the PNG it writes, and (with TV_SIMULATE_BINARY set
to the game) a short run of real battles."""
import importlib.machinery
import importlib.util
import io
import json
import os
import signal
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib
from contextlib import redirect_stdout

HERE = os.path.dirname(os.path.abspath(__file__))
_loader = importlib.machinery.SourceFileLoader("simulate", os.path.join(HERE, "simulate"))
_spec = importlib.util.spec_from_loader("simulate", _loader)
sim = importlib.util.module_from_spec(_spec)
_loader.exec_module(sim)

FAKE = os.path.join(HERE, "fixtures", "fake_game")

END = ('{"t":61.2,"event":"end","result":"victory","battle_time":61.2,'
       '"kills":{"left":{"Soldiers":9,"Vehicles":1},"right":{"Soldiers":4,"Vehicles":0}},"exp":900}')
SPAWN = '{"t":0.06,"event":"spawn","name":"soldier_type1(Clone)","side":"left","x":%s,"y":-2.64}'


def exited(code):
    return code << 8


def run_simulate(argv):
    out = io.StringIO()
    with redirect_stdout(out):
        code = sim.main(argv)
    return code, out.getvalue()


def read_png(data):
    """Checks the PNG's structure (signature, chunk CRCs, IHDR, IDAT size); returns (width, height, rows)."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "PNG signature"
    pos, chunks = 8, []
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        assert crc == zlib.crc32(kind + body), f"CRC of {kind}"
        chunks.append((kind, body))
        pos += 12 + length
    assert [k for k, _ in chunks][0] == b"IHDR" and chunks[-1][0] == b"IEND"
    width, height, depth, colour, _, _, _ = struct.unpack(">IIBBBBB", chunks[0][1])
    assert (depth, colour) == (8, 2), "8-bit RGB"
    raw = zlib.decompress(b"".join(b for k, b in chunks if k == b"IDAT"))
    assert len(raw) == height * (1 + 3 * width), "IDAT holds every row"
    rows = [raw[y * (1 + 3 * width) + 1:(y + 1) * (1 + 3 * width)] for y in range(height)]
    return width, height, rows


class Classifier(unittest.TestCase):
    def test_each_failure_is_named(self):
        cases = [
            # name, status, timed out, output, event log, the problems expected
            ("clean victory", exited(0), False, "", SPAWN % "6.0" + "\n" + END, []),
            ("segfault", signal.SIGSEGV, False, "", SPAWN % "6.0", ["crash"]),
            ("abort", signal.SIGABRT, False, "", "", ["crash"]),
            ("hang", signal.SIGKILL, True, "", SPAWN % "6.0", ["hang"]),
            ("asan", exited(1), False, "==12==ERROR: AddressSanitizer: heap-use-after-free on address",
             SPAWN % "6.0", ["exit", "sanitizer", "no_end"]),
            ("ubsan after the end", exited(0), False, "src/x.cpp:3:4: runtime error: load of misaligned address",
             END, ["sanitizer"]),
            ("leak", exited(23), False, "==9==ERROR: LeakSanitizer: detected memory leaks", END,
             ["exit", "sanitizer"]),
            ("no end", exited(0), False, "", SPAWN % "6.0", ["no_end"]),
            ("nan position", exited(0), False, "", SPAWN % "NaN" + "\n" + END, ["nan"]),
            ("infinite position", exited(0), False, "", SPAWN % "-Infinity" + "\n" + END, ["nan"]),
            ("null position (the game's NaN)", exited(0), False, "", SPAWN % "null" + "\n" + END, ["nan"]),
            ("position as text", exited(0), False, "", SPAWN % '"6"' + "\n" + END, ["nan"]),
            ("torn log line", exited(0), False, "", '{"t":0.06,"event":"sp\n' + END, ["bad_log"]),
            ("error exit", exited(2), False, "--seed: not a number", "", ["exit", "no_end"]),
        ]
        for name, status, timed_out, output, log, expected in cases:
            with self.subTest(name):
                c = sim.classify(status, timed_out, output, log, 300)
                self.assertEqual([p["kind"] for p in c["problems"]], expected)

    def test_the_end_gives_result_length_and_kills(self):
        c = sim.classify(exited(0), False, "", SPAWN % "1.0" + "\n" + END, 300)
        self.assertEqual((c["result"], c["battle_time"], c["kills"]), ("victory", 61.2, {"left": 10, "right": 4}))
        self.assertIsNone(sim.classify(exited(0), False, "", SPAWN % "1.0", 300)["result"])

    def test_a_battle_without_end_says_why(self):
        death = '{"t":%s,"event":"death","name":"soldier_type1(Clone)","side":"right","x":40.0,"y":-1.0}'
        fight = SPAWN % "6.0" + "\n" + death % "280.0"
        quiet = SPAWN % "6.0" + "\n" + death % "100.0" + "\n" + SPAWN.replace("0.06", "299.5") % "7.0"
        cases = [
            ("infantry still fighting", ["Soldier_Type1"], fight, "still fighting: 1 deaths"),
            ("a fight long over", ["Tank_Type2"], quiet, "stalled"),
            ("strikes and aircraft only", ["Aircraft_Type1", "Cannon_Type3"], fight, "no ground troop"),
            ("the transport helicopter lands troops", ["Helicopter_Type5"], quiet, "stalled"),
        ]
        for name, army, log, why in cases:
            with self.subTest(name):
                [p] = sim.classify(exited(0), False, "", log, 300, army)["problems"]
                self.assertEqual(p["kind"], "no_end")
                self.assertIn(why, p["detail"])

    def test_levels(self):
        self.assertEqual(sim.parse_levels("1-3,7,10-11"), [1, 2, 3, 7, 10, 11])
        for bad in ["0-3", "3-1", "a", "1-", ""]:
            with self.subTest(bad), self.assertRaises(ValueError):
                sim.parse_levels(bad)

    def test_memory_outliers_are_flagged(self):
        results = [{"peak_rss_kb": kb, "problems": []} for kb in (100_000, 104_000, 98_000, 400_000, 112_000)]
        memory = sim.flag_memory(results)
        self.assertEqual([bool(r["problems"]) for r in results], [False, False, False, True, False])
        self.assertEqual(memory["median_kb"], 104_000)

    def test_armies_fill_slots_with_the_asked_items(self):
        import argparse
        a = argparse.Namespace(levels="1-4", seed=3, armies=2, seeds=3, battles=0, versus=0.0, max_slots=4,
                               items="soldiers")
        grid = sim.plan(a)
        self.assertEqual(len(grid), 4 * 2 * 3)
        self.assertEqual(len({sim.army_label(b["army"]) for b in grid}), 2, "the same armies on every level")
        a = argparse.Namespace(levels="1-200", seed=3, armies=0, seeds=1, battles=500, versus=0.5, max_slots=10,
                               items="soldiers")
        battles = sim.plan(a)
        self.assertEqual({b["level"] for b in battles}, set(range(1, 201)))
        self.assertEqual(len({b["seed"] for b in battles}), 500)
        self.assertTrue(all(1 <= len(b["army"]) <= 10 and set(b["army"]) <= set(sim.SOLDIERS) for b in battles))
        versus = [b for b in battles if b["versus"]]
        self.assertTrue(150 < len(versus) < 350)
        cmd = sim.command("game", versus[0], "/d", "/e", 300)
        self.assertIn("VSMode=1", cmd)
        self.assertIn(f"EnemySlot1={versus[0]['versus']['army'][0]}", cmd)
        # Every troop type: machines too, on both sides, each labelled by its kind's letter.
        a.items = "all"
        mixed = sim.plan(a)
        used = {item for b in mixed for item in b["army"] + (b["versus"]["army"] if b["versus"] else [])}
        self.assertEqual(used, set(sim.SOLDIERS + sim.MACHINES))
        self.assertEqual(len(sim.SOLDIERS + sim.MACHINES), 42)
        self.assertEqual(sim.army_label(["Tank_Type3", "Soldier_Type1", "Drone_Type1"]), "D1+S1+T3")


class FakeGame(unittest.TestCase):
    """The stand-in game fails one way per seed (see fixtures/fake_game)."""

    def test_every_failure_is_reported(self):
        with tempfile.TemporaryDirectory() as d:
            report, png = os.path.join(d, "report.json"), os.path.join(d, "chart.png")
            code, out = run_simulate(["--binary", FAKE, "--levels", "1", "--battles", "7", "--seed", "1",
                                      "--timeout", "3", "--game-seconds", "300", "-j", "7",
                                      "--report", report, "--png", png, "--keep", os.path.join(d, "kept")])
            self.assertEqual(code, 1)
            with open(report) as f:
                r = json.load(f)
            kinds = {b["seed"]: [p["kind"] for p in b["problems"]] for b in r["results"]}
            self.assertEqual(kinds, {1: [], 2: ["crash"], 3: ["hang"], 4: ["nan"], 5: ["exit", "sanitizer", "no_end"],
                                     6: ["no_end"], 7: ["nan"]})
            self.assertEqual(r["failed"], 6)
            self.assertEqual(r["problems"], {"crash": 1, "hang": 1, "nan": 2, "exit": 1, "sanitizer": 1, "no_end": 2})
            self.assertIn("FAIL level 1 seed 2: crash: killed by signal 11 (SIGSEGV)", out)
            hang = next(b for b in r["results"] if b["seed"] == 3)
            self.assertLess(hang["wall_seconds"], 10, "killed at the limit, not waited for")
            self.assertTrue(os.path.exists(os.path.join(hang["kept"], "events.jsonl")), "the failed battle is kept")
            # Seeds 1, 4 and 7 ended (two victories, a defeat); the table counts those.
            (row,) = r["by_level"]
            self.assertEqual((row["battles"], row["ended"], row["wins"]), (7, 3, 2))
            self.assertAlmostEqual(row["mean_length"], 40.5)
            self.assertAlmostEqual(row["mean_kills"], 1)
            self.assertAlmostEqual(row["mean_losses"], 3)
            with open(png, "rb") as f:
                read_png(f.read())

    def test_a_clean_run_exits_zero(self):
        code, out = run_simulate(["--binary", FAKE, "--levels", "1-5", "--battles", "5", "--seed", "1",
                                  "--armies", "1", "--seeds", "1", "-j", "5"])
        self.assertEqual(code, 0, out)
        self.assertIn("5 battles (0 versus)", out)
        self.assertIn("0 failed", out)

    def test_a_soak_stops_starting_battles_at_its_duration(self):
        with tempfile.TemporaryDirectory() as d:
            report = os.path.join(d, "report.json")
            code, _ = run_simulate(["--binary", FAKE, "--levels", "1", "--battles", "200", "--seed", "100",
                                    "--armies", "1", "--seeds", "200", "-j", "1", "--duration", "0.5",
                                    "--report", report])
            self.assertEqual(code, 0)
            with open(report) as f:
                played = json.load(f)["battles"]
            self.assertGreaterEqual(played, 1)
            self.assertLess(played, 200)

    def test_bad_arguments(self):
        for argv in (["--levels", "0"], ["--versus", "2"], ["--binary", "/nonexistent/game"]):
            with self.subTest(argv):
                self.assertEqual(run_simulate(["--binary", FAKE] + argv if argv[0] != "--binary" else argv)[0], 2)


class Chart(unittest.TestCase):
    def test_bars_are_drawn_to_their_height(self):
        rows = [{"key": i + 1, "win_rate": w, "mean_length": 50.0 + i, "mean_kills": 3.0, "mean_losses": 1.0}
                for i, w in enumerate([1.0, 0.5, 0.0, None])]
        width, height, pixels = read_png(sim.draw_chart(rows, rows[:2]))
        self.assertGreater(width, 100)
        self.assertGreater(height, 400)

        def coloured_rows(x):  # the rows of the first panel in which column x is the win-rate green
            return sum(1 for y in range(0, 250) if tuple(pixels[y][3 * x:3 * x + 3]) == (60, 150, 70))
        bar = 24  # the widest bar, for four levels
        full, half, empty = (coloured_rows(60 + i * bar + bar // 2) for i in range(3))
        self.assertEqual(full, 150)
        self.assertEqual(half, 75)
        self.assertEqual(empty, 0)


@unittest.skipUnless(os.environ.get("TV_SIMULATE_BINARY"), "TV_SIMULATE_BINARY names the game")
class RealBattles(unittest.TestCase):
    def test_a_short_soak(self):
        with tempfile.TemporaryDirectory() as d:
            report, png = os.path.join(d, "report.json"), os.path.join(d, "chart.png")
            code, out = run_simulate(["--binary", os.environ["TV_SIMULATE_BINARY"], "--levels", "1-3",
                                      "--battles", "6", "--seed", "40", "--timeout", "60",
                                      "--game-seconds", "300", "-j", "2", "--max-slots", "3",
                                      "--report", report, "--png", png])
            self.assertEqual(code, 0, out)
            with open(report) as f:
                r = json.load(f)
            self.assertEqual((r["battles"], r["failed"], r["problems"]), (6, 0, {}))
            self.assertEqual([row["key"] for row in r["by_level"]], [1, 2, 3])
            self.assertEqual([row["battles"] for row in r["by_level"]], [2, 2, 2])
            for b in r["results"]:
                self.assertIn(b["result"], ("victory", "defeat"))
                self.assertGreater(b["battle_time"], 0)
                self.assertGreater(b["peak_rss_kb"], 1000)
                self.assertIn(f"--seed {b['seed']}", b["command"])
                self.assertIn('--data-dir "$(mktemp -d)"', b["command"], "pasted into a shell, it plays again")
            # The printed command plays the same battle again.
            first = r["results"][0]
            subprocess.run(["bash", "-c", first["command"] + " > /dev/null 2>&1"], cwd=d, check=True)
            with open(os.path.join(d, "events.jsonl")) as f:
                events, _ = sim.parse_events(f.read())
            end = next(e for e in events if e["event"] == "end")
            self.assertEqual((end["result"], end["battle_time"]), (first["result"], first["battle_time"]))
            self.assertIn("level", out)
            width, height, _ = read_png(open(png, "rb").read())
            self.assertGreater(width * height, 0)


if __name__ == "__main__":
    unittest.main()
