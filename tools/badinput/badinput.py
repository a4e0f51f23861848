#!/usr/bin/env python3
"""Feeds the game bad input at each of its doors (the command line, the settings file, the assets)
and checks that every case ends with a clear message, the expected exit code and nothing lost.

  tools/badinput/badinput.py --binary build/src/app/tarvek-front            # check every case
  tools/badinput/badinput.py --binary ... --markdown docs/bad-input.md      # and write the table

A case fails when the exit code differs, the expected words are missing from the output, the
output is long enough to be a dump (over 4,000 characters), or a settings file that was there is
gone or changed without a copy kept aside byte for byte. Exit code 0 when all cases pass, 1 if not.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MAX_OUTPUT = 4000
SHORT = ["--headless", "--frames", "2"]


class Case:
    def __init__(self, door, what, args, code, words, settings=None, prepare=None, assets=None):
        self.door = door            # "command line", "settings file" or "assets"
        self.what = what            # what is wrong, as the table says it
        self.args = args            # after the binary; DATA and ASSETS are replaced by the case's folders
        self.code = code            # the exit code expected
        self.words = words          # words the output must hold (DATA stands for the data folder)
        self.settings = settings    # bytes written to DATA/settings.json first, if any
        self.prepare = prepare      # prepare(data_dir) for what bytes cannot say (FIFOs, links, folders)
        self.assets = assets        # assets(assets_dir): damages a copy of the assets


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if os.path.lexists(path):
        os.unlink(path)  # the copy is hard-linked to the real assets: never write through it
    with open(path, "wb") as f:
        f.write(data)


def asset(rel, data):
    return lambda root: write(os.path.join(root, rel), data)


def fifo(data):
    os.mkfifo(os.path.join(data, "settings.json"))


def folder(data):
    os.mkdir(os.path.join(data, "settings.json"))


def zero_link(data):
    os.symlink("/dev/zero", os.path.join(data, "settings.json"))


def blocked_save(data):
    os.mkdir(os.path.join(data, "settings.json.tmp"))


def cases():
    deep = b'{"format": 1, "keys": {"Deep": ' + b"[" * 100000 + b"]" * 100000 + b"}}"
    big = b'{"format": 1, "keys": {"PlayerName": "' + b"x" * (20 << 20) + b'"}}'
    battle = ["--headless", "--seconds", "20", "--autoplay", "--set", "Slot1=Soldier_Type1"]
    return [
        # The command line: refused before anything is opened, exit code 2.
        Case("command line", "seconds not a number", ["--headless", "--seconds", "abc"], 2,
             "'abc' is not a number of seconds from 0 to"),
        Case("command line", "seconds infinite", ["--headless", "--seconds", "inf"], 2,
             "'inf' is not a number of seconds"),
        Case("command line", "frames beyond 64 bits", ["--headless", "--frames", "18446744073709551616"], 2,
             "is not a frame count"),
        Case("command line", "negative seed", SHORT + ["--seed", "-1"], 2,
             "'-1' is not a seed: a whole number from 0 to"),
        Case("command line", "screenshot size with junk", ["--screenshot", "DATA/s.png", "--size", "10x10junk"], 2,
             "expected WxH"),
        Case("command line", "scene that does not exist", ["--headless", "--seconds", "1", "--scene", "NoSuchScene"],
             2, "scene 'NoSuchScene' not found"),
        Case("command line", "unknown option", ["--bogus"], 2, "--bogus"),
        Case("command line", "no end given when headless", ["--headless"], 2, "--seconds or --frames"),
        Case("command line", "empty data folder name", SHORT + ["--data-dir", ""], 2,
             "--data-dir: the folder name is empty"),
        Case("command line", "--set of a key the game does not store", SHORT + ["--set", "Level=10"], 2,
             "\"Level\" is not a key the game stores; did you mean \"ActiveLevel\"?"),
        Case("command line", "--set of a whole number with text", SHORT + ["--set", "ActiveLevel=banana"], 2,
             "\"ActiveLevel\" holds a whole number from -2147483648 to 2147483647, not \"banana\""),
        Case("command line", "--set beyond 32 bits", SHORT + ["--set", "PlayerExp=3000000000"], 2,
             "not \"3000000000\""),
        Case("command line", "--set of text that is not UTF-8", SHORT + ["--set", "PlayerName=\udcff"], 2,
             "the text for \"PlayerName\" is not UTF-8"),
        Case("command line", "--set without a value", SHORT + ["--set", "Slot1"], 2, "KEY=VALUE"),
        Case("command line", "assets folder that does not exist", SHORT + ["--assets", "DATA/none"], 2,
             "Directory does not exist"),
        # The settings file: the game starts from first-run values, names the file and keeps it aside.
        Case("settings file", "cut off mid-way", SHORT, 0, "DATA/settings.json",
             settings=b'{"format": 1, "keys": {"ActiveLevel": 4, "Pla'),
        Case("settings file", "empty", SHORT, 0, "DATA/settings.json", settings=b""),
        Case("settings file", "random bytes", SHORT, 0, "DATA/settings.json",
             settings=bytes(range(256)) * 4),
        Case("settings file", "a number too large for a double", SHORT, 0, "number overflow parsing '1e400'",
             settings=b'{"format": 1, "keys": {"ActiveLevel": 1e400}}'),
        Case("settings file", "nested 100,000 deep", SHORT, 0, "nested deeper than 64 levels",
             settings=deep),
        Case("settings file", "a whole number beyond 32 bits", SHORT, 0,
             "'PlayerExp' holds 3000000000, beyond a 32-bit integer; dropped",
             settings=b'{"format": 1, "keys": {"PlayerExp": 3000000000}}'),
        Case("settings file", "a key of the wrong type", SHORT, 0, "ActiveLevel",
             settings=b'{"format": 1, "keys": {"ActiveLevel": "ten"}}'),
        Case("settings file", "text that is not UTF-8", SHORT, 0, "DATA/settings.json",
             settings=b'{"format": 1, "keys": {"PlayerName": "\xff\xfe"}}'),
        Case("settings file", "20 MiB of text", SHORT, 0, "DATA/settings.json", settings=big),
        Case("settings file", "a FIFO in its place", SHORT, 0, "DATA/settings.json", prepare=fifo),
        Case("settings file", "a folder in its place", SHORT, 0, "DATA/settings.json", prepare=folder),
        Case("settings file", "a link to /dev/zero", SHORT, 0, "DATA/settings.json", prepare=zero_link),
        Case("settings file", "a folder where the save is written first", SHORT + ["--set", "ActiveLevel=3"], 0,
             "settings.json.tmp", prepare=blocked_save),
        # The assets: a damaged file is named with the place inside it; a battle goes on without
        # what it cannot load, a scene it cannot build is not started.
        Case("assets", "ProjectSettings.json missing", SHORT + ["--assets", "ASSETS"], 1,
             "no ProjectSettings.json in 'ASSETS'", assets=lambda root: os.unlink(os.path.join(root, "ProjectSettings.json"))),
        Case("assets", "ProjectSettings.json cut off", SHORT + ["--assets", "ASSETS"], 1,
             "ASSETS/ProjectSettings.json", assets=asset("ProjectSettings.json", b'{"layers": [')),
        Case("assets", "the battle scene cut off", SHORT + ["--scene", "MainScene", "--assets", "ASSETS"], 1,
             "ASSETS/Scenes/MainScene.scene.json", assets=asset("Scenes/MainScene.scene.json", b'{"objects": [')),
        Case("assets", "a flag animation cut off (inside the battle scene)",
             SHORT + ["--scene", "MainScene", "--assets", "ASSETS"], 1,
             "ASSETS/Prefabs/Grounds/flag.anim.json", assets=asset("Prefabs/Grounds/flag.anim.json", b"[")),
        Case("assets", "a unit's prefab cut off", battle + ["--assets", "ASSETS"], 0,
             "ASSETS/Prefabs/Supports/Soldiers/soldier_type1.prefab.json",
             assets=asset("Prefabs/Supports/Soldiers/soldier_type1.prefab.json", b'{"name": "soldier_type1", ')),
        Case("assets", "the health bar's prefab cut off", battle + ["--assets", "ASSETS"], 0,
             "ASSETS/Prefabs/Other/HealthBar.prefab.json",
             assets=asset("Prefabs/Other/HealthBar.prefab.json", b'{"name": "HealthBar", "components": [')),
        Case("assets", "a unit's picture that is not an SVG", battle + ["--assets", "ASSETS"], 0,
             "cannot read 'ASSETS/Sprites/Units/Soldiers/soldier_type1/arm_back.svg'",
             assets=asset("Sprites/Units/Soldiers/soldier_type1/arm_back.svg", b"\x89PNG\r\n\x1a\n junk")),
        Case("assets", "a picture's metadata with pixelsPerUnit 0", battle + ["--assets", "ASSETS"], 0,
             "arm_back.meta.json: /pixelsPerUnit: must be above 0",
             assets=asset("Sprites/Units/Soldiers/soldier_type1/arm_back.meta.json", b'{"pixelsPerUnit": 0}')),
    ]


def run_case(case, binary):
    with tempfile.TemporaryDirectory(prefix="tv-bad-") as tmp:
        data = os.path.join(tmp, "data")
        os.mkdir(data)
        assets = os.path.join(tmp, "assets")
        if case.assets:
            shutil.copytree(os.path.join(ROOT, "assets"), assets, copy_function=os.link)
            case.assets(assets)
        if case.settings is not None:
            write(os.path.join(data, "settings.json"), case.settings)
        if case.prepare:
            case.prepare(data)

        def place(text):
            return text.replace("DATA", data).replace("ASSETS", assets)

        args = [place(a) for a in case.args]
        if "--data-dir" not in case.args:
            args += ["--data-dir", data]
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        try:
            p = subprocess.run([binary] + args, capture_output=True, timeout=120, env=env,
                               stdin=subprocess.DEVNULL)
            out = (p.stdout + p.stderr).decode("utf-8", "replace")
            code = p.returncode
        except subprocess.TimeoutExpired:
            out, code = "(no end within 120 s)", None
        problems = []
        if code != case.code:
            problems.append(f"exit code {code}, expected {case.code}")
        if place(case.words) not in out:
            problems.append(f"the output lacks {case.words!r}")
        if len(out) > MAX_OUTPUT:
            problems.append(f"{len(out)} characters of output")
        if case.settings:
            problems += kept(data, case.settings)
        out = out.replace(data, "DATA").replace(assets, "ASSETS")
        out = re.sub(r"-\d{8}-\d{6}", "-YYYYMMDD-HHMMSS", out)  # the kept copies' time stamps
        return case, code, first_message(out, case.words), problems


def kept(data, before):
    """The settings file as it was, or a copy of it kept aside."""
    names = os.listdir(data)
    for name in names:
        if name == "settings.json" or name.startswith("settings.json.damaged-"):
            with open(os.path.join(data, name), "rb") as f:
                if f.read() == before:
                    return []
    return [f"the settings file's bytes were not kept (folder holds {sorted(names)})"]


def first_message(out, words):
    lines = [l for l in out.splitlines() if l.strip()]
    chosen = next((l for l in lines if words in l), lines[0] if lines else "(nothing)")
    chosen = re.sub(r"^\[(error|warning|warn|info)\] ", "", chosen)
    return chosen if len(chosen) <= 400 else chosen[:397] + "..."


def markdown(results):
    rows = ["| Door | Bad input | Exit code | Message |", "|---|---|---|---|"]
    for case, code, message, _ in results:
        cell = message.replace("|", "\\|")
        rows.append(f"| {case.door} | {case.what} | {code} | `{cell}` |")
    head = ("# Bad input at every door\n\n"
            "Written by `tools/badinput/badinput.py --markdown`, which also checks each row (exit code,\n"
            "message, the settings file kept byte for byte); the test command runs that check.\n"
            "`DATA` is the data folder, `ASSETS` a damaged copy of the assets. Exit code 0 means the game\n"
            "went on (from first-run values, or without the asset it could not load), 1 that it could not\n"
            "start the scene, 2 that the command line was refused before anything was opened.\n\n")
    return head + "\n".join(rows) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--binary", required=True)
    ap.add_argument("--markdown", help="write the table to this file")
    ap.add_argument("-j", type=int, default=4)
    opts = ap.parse_args()
    with ThreadPoolExecutor(max_workers=max(1, opts.j)) as pool:
        results = list(pool.map(lambda c: run_case(c, opts.binary), cases()))
    failed = 0
    for case, code, message, problems in results:
        if problems:
            failed += 1
            print(f"FAIL {case.door}: {case.what}: {'; '.join(problems)}\n     {message}")
    if opts.markdown:
        with open(opts.markdown, "w", encoding="utf-8") as f:
            f.write(markdown(results))
    print(f"{len(results) - failed} of {len(results)} cases as expected")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
