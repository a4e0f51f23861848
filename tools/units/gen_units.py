#!/usr/bin/env python3
"""Generates the unit, wreck and projectile art of Tarvek Front (standard library only).

Run from anywhere: python3 tools/units/gen_units.py
Writes assets/Sprites/Units/**, assets/Sprites/Projectiles/**, tools/units/layout.json and
docs/art/units.md. The output is deterministic; commit it together with this script.
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))

import soldiers  # noqa: E402
import vehicles  # noqa: E402
import tanks  # noqa: E402
import artillery  # noqa: E402
import air  # noqa: E402
import projectiles  # noqa: E402
import docs  # noqa: E402

UNITS = os.path.join(REPO, "assets", "Sprites", "Units")
PROJ = os.path.join(REPO, "assets", "Sprites", "Projectiles")


def main():
    layout = {"soldiers": {}, "ragdolls": {}}
    for st in soldiers.STYLES:
        recs = soldiers.build_soldier(os.path.join(UNITS, "Soldiers"), st)
        lay = soldiers.soldier_layout(st)
        layout["soldiers"]["soldier_type%d" % st.number] = {
            "role": st.role,
            "parts": {n: {"size": [recs[n]["w"], recs[n]["h"]], "pivot": recs[n]["pivot"],
                          "offset": [lay[n][0] / 100.0, -lay[n][1] / 100.0],
                          "order": soldiers.ORDER.index(n)} for n in soldiers.ORDER},
            "muzzle": list(soldiers.GUNS[st.gun]["muzzle"]),
            "poses": {pn: {n: {"offset": [round(p[0] / 100.0, 4), round(-p[1] / 100.0, 4)], "rot": r}
                           for n, (p, r) in soldiers.pose(st, ps).items()}
                      for pn, ps in soldiers.POSES.items()},
        }
    for name, st in soldiers.RAGDOLLS:
        recs = soldiers.build_ragdoll(os.path.join(UNITS, "Ragdolls"), name, st)
        layout["ragdolls"][name] = {
            "parts": {n: {"size": [r["w"], r["h"]], "pivot": r["pivot"],
                          "offset": [soldiers.RAG_LAYOUT[n][0] / 100.0, -soldiers.RAG_LAYOUT[n][1] / 100.0]}
                      for n, r in recs.items()},
            "joints": {j: {"a": a, "anchorA": [pa[0] / 100.0, -pa[1] / 100.0],
                           "b": b, "anchorB": [pb[0] / 100.0, -pb[1] / 100.0]}
                       for j, (a, pa, b, pb) in soldiers.RAG_JOINTS.items()}}
    layout["machines"] = {}
    layout["machines"].update(vehicles.build(UNITS))
    layout["machines"].update(tanks.build(UNITS))
    layout["machines"].update(artillery.build(UNITS))
    layout["machines"].update(air.build(UNITS))
    layout["projectiles"] = projectiles.build(PROJ)
    with open(os.path.join(HERE, "layout.json"), "w") as f:
        json.dump(layout, f, indent=1, sort_keys=True)
        f.write("\n")
    os.makedirs(os.path.join(REPO, "docs", "art"), exist_ok=True)
    with open(os.path.join(REPO, "docs", "art", "units.md"), "w") as f:
        f.write(docs.render(layout))


if __name__ == "__main__":
    main()
