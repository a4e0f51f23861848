#!/usr/bin/env python3
"""The layering check on a small tree (tests/layers/src) with forbidden and allowed includes."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
import check_layers  # noqa: E402

FIXTURE = os.path.join(ROOT, "tests", "layers", "src")
TABLE = os.path.join(ROOT, "cmake", "layers.txt")

# Every problem the tree holds, by file:line; any other line of the tree is allowed.
EXPECTED = {
    "battle/Upward.cpp:5": "battle may not include production/CreateManagerScript.h (battle builds on: settings, flow)",
    "machines/GunScript.cpp:3": "guns may not include combat/SoldierScript.h (guns builds on: battle, effects, flow)",
    "combat/Peeks.cpp:2": "combat may not include platform/render/detail/SdlRenderBackend.h (private to render)",
    "settings/Physics.cpp:2": "only src/platform may include <box2d/box2d.h>",
    "platform/core/Up.cpp:2": "core may not include settings/GameSettings.h (core builds on: no other library)",
    "platform/render/Public.h:3": "a public platform header may not include <SDL.h> (move it to a detail/ header)",
    "platform/render/Public.h:4": "a public platform header may not name SDL_Surface (move it to a detail/ header)",
    "platform/render/Public.h:5": "a public platform header may not name TTF_Font (move it to a detail/ header)",
    "platform/render/Public.h:6": "a public platform header may not name b2Body (move it to a detail/ header)",
    "platform/render/Draw.cpp:2": "render may not include platform/input/Input.h (render builds on: core, assets)",
}


def by_place(lines):
    out = {}
    for line in lines:
        place, _, message = line.partition(": ")
        out[os.path.relpath(place, FIXTURE)] = message
    return out


class CheckLayers(unittest.TestCase):
    def setUp(self):
        self.libs = check_layers.read_table(TABLE)

    def test_names_each_forbidden_include_and_nothing_else(self):
        problems, notes = check_layers.check(FIXTURE, self.libs)
        self.assertEqual(by_place(problems), EXPECTED)
        self.assertEqual(notes, [])

    def test_owners_follow_folders_and_file_lists(self):
        cases = {
            "machines/GunScript.h": "guns",
            "machines/Tank.h": "machines",
            "platform/render/detail/SdlWindow.h": "render",
            "platform/core/World.h": "core",
            "combat/SoldierScript.h": "combat",
            "app/App.h": "app",
        }
        for path, lib in cases.items():
            self.assertEqual(check_layers.owner(self.libs, path).name, lib, path)
        self.assertIsNone(check_layers.owner(self.libs, "glm/glm.hpp"))

    def test_known_lines_become_notes_and_stale_ones_are_said(self):
        known = {("platform/render/Public.h", "SDL.h"), ("platform/render/Gone.h", "SDL.h")}
        problems, notes = check_layers.check(FIXTURE, self.libs, known)
        expected = dict(EXPECTED)
        del expected["platform/render/Public.h:3"]
        self.assertEqual(by_place(problems), expected)
        self.assertEqual(len(notes), 2)
        self.assertIn("Public.h:3: known, left for now", notes[0])
        self.assertIn("Gone.h: the known exception for SDL.h no longer occurs", notes[1])

    def test_command_fails_on_the_tree_and_passes_once_fixed(self):
        run = subprocess.run([sys.executable, os.path.join(HERE, "check_layers.py"), "--src", FIXTURE,
                              "--known", ""], capture_output=True, text=True)
        self.assertEqual(run.returncode, 1)
        self.assertIn("Upward.cpp:5: battle may not include production/CreateManagerScript.h", run.stdout)
        with tempfile.TemporaryDirectory() as tmp:
            os.makedirs(os.path.join(tmp, "battle"))
            with open(os.path.join(tmp, "battle", "Fine.cpp"), "w") as f:
                f.write('#include "flow/SoundManager.h"\n#include "platform/core/World.h"\n')
            run = subprocess.run([sys.executable, os.path.join(HERE, "check_layers.py"), "--src", tmp,
                                  "--known", ""], capture_output=True, text=True)
            self.assertEqual(run.returncode, 0, run.stdout)


if __name__ == "__main__":
    unittest.main()
