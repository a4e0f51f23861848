#!/usr/bin/env python3
"""Writes the prefabs of the ground machines (transport vehicles, tanks, panzers) and the effects
their drive and wreck use, from the part layout in layout.json (the same numbers as
docs/art/units.md).

    python3 tools/units/machine_prefabs.py

Outputs (do not edit them by hand):
  assets/Prefabs/Supports/Vehicles/vehicle_type<N>.prefab.json
  assets/Prefabs/Supports/Tanks/tank_type<N>.prefab.json
  assets/Prefabs/Supports/Panzers/panzer_type<N>.prefab.json
  assets/Prefabs/Explotions/CarDust, VehicleBurnEffect, CarImpact (.prefab.json)
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

# Machines draw in front of the infantry (10 and up) and behind the bullets' explosions.
ORDER = 30

# Transports: light ones are fast and fragile, the big carriers slower (health is in the unit
# table). motorSpeed is the wheel motor in degrees a second; the wheel radius makes the speed.
VEHICLES = {
    1: dict(motorSpeed=1000, mass=6, torque=900),
    2: dict(motorSpeed=930, mass=8, torque=1200),
    3: dict(motorSpeed=860, mass=10, torque=1500),
    4: dict(motorSpeed=800, mass=13, torque=2000),
    5: dict(motorSpeed=760, mass=16, torque=2600),
}

# Tanks are the slow heavy hitters: long sight, big shells, slow reloads. Panzers are the lighter
# assault guns: quicker, shorter sighted, faster reloading with smaller shells and a longer burst
# from the roof gun. reload is the main gun's GunScript.shootWaitTime.
TANKS = {
    1: dict(motorSpeed=640, gorusmesafe=32, bullet="bullet_tank1b", reload=2.5, mg="bullet_soldier_machine",
            shots=5, gap=0.15, mass=22, torque=3000),
    2: dict(motorSpeed=600, gorusmesafe=35, bullet="bullet_tank2b", reload=3, mg="bullet_soldier_machine",
            shots=5, gap=0.15, mass=26, torque=3600),
    3: dict(motorSpeed=560, gorusmesafe=37, bullet="bullet_tank3b", reload=3.4, mg="bullet_soldier_machine",
            shots=6, gap=0.14, mass=30, torque=4200),
    4: dict(motorSpeed=520, gorusmesafe=39, bullet="bullet_tank4b", reload=3.8, mg="bullet_soldier_machine",
            shots=6, gap=0.14, mass=34, torque=4800),
    5: dict(motorSpeed=480, gorusmesafe=41, bullet="bullet_tank5b", reload=4.2, mg="bullet_soldier_machine",
            shots=7, gap=0.13, mass=40, torque=5600),
}
PANZERS = {
    1: dict(motorSpeed=760, gorusmesafe=28, bullet="bullet_tank1", reload=1.8, mg="bullet_soldier_commando",
            shots=6, gap=0.12, mass=18, torque=2800),
    2: dict(motorSpeed=720, gorusmesafe=30, bullet="bullet_tank2", reload=2, mg="bullet_soldier_commando",
            shots=6, gap=0.12, mass=20, torque=3100),
    3: dict(motorSpeed=680, gorusmesafe=31, bullet="bullet_tank3", reload=2.2, mg="bullet_soldier_machine",
            shots=7, gap=0.12, mass=23, torque=3500),
    4: dict(motorSpeed=650, gorusmesafe=32, bullet="bullet_tank4", reload=2.4, mg="bullet_soldier_machine",
            shots=7, gap=0.11, mass=26, torque=3900),
    5: dict(motorSpeed=620, gorusmesafe=34, bullet="bullet_tank5", reload=2.6, mg="bullet_soldier_machine",
            shots=8, gap=0.11, mass=30, torque=4400),
}

FOLDERS = {"vehicle": ("Vehicles", VEHICLES), "tank": ("Tanks", TANKS), "panzer": ("Panzers", PANZERS)}
EMBLEM = (0.34, 0.23)  # the flag picture's size on a transport's side
FLAG_SIZE = (0.8, 0.6)  # a small flag sprite at its pixels per unit


def r4(v):
    return round(v + 0.0, 4)


def vec(v, z=0):
    return [r4(v[0]), r4(v[1]), z]


def sprite_renderer(path, order):
    return {"type": "SpriteRenderer", "sprite": path, "sortingOrder": ORDER + int(round(order))}


def wheel_node(part, sprites, radius, mass):
    comps = [sprite_renderer(sprites + part["file"], part["order"])]
    if part.get("burnt"):
        comps.append({"type": "WreckSprite", "burntSprite": sprites + part["burnt"]})
    comps += [
        {"type": "Rigidbody2D", "bodyType": "Dynamic", "mass": r4(mass), "angularDrag": 0.05},
        {"type": "CircleCollider2D", "radius": r4(radius), "friction": 1.0},
    ]
    return {"name": part["name"], "position": vec(part["local"]), "components": comps}


def joint(part, torque):
    return {
        "type": "WheelJoint2D",
        "connectedBody": {"ref": part["name"]},
        "anchor": [r4(part["local"][0]), r4(part["local"][1])],
        "connectedAnchor": [0.0, 0.0],
        "autoConfigureConnectedAnchor": False,
        "useMotor": True,
        "motor": {"motorSpeed": 0, "maxMotorTorque": torque},
        "suspension": {"dampingRatio": 0.8, "frequency": 6, "angle": 90},
    }


def part_node(part, sprites, extra_children=(), tag=None):
    comps = [sprite_renderer(sprites + part["file"], part["order"])]
    if part.get("burnt"):
        comps.append({"type": "WreckSprite", "burntSprite": sprites + part["burnt"]})
    node = {"name": part["name"], "position": vec(part["local"]), "components": comps}
    if tag:
        node["tag"] = tag
    if extra_children:
        node["children"] = list(extra_children)
    return node


def hull_colliders(colliders):
    out = []
    for c in colliders:
        if "size" not in c:
            continue
        box = {"size": [r4(c["size"][0]), r4(c["size"][1])], "offset": [r4(c["centre"][0]), r4(c["centre"][1])]}
        out.append(dict({"type": "BoxCollider2D", "friction": 0.4}, **box))
        # The trigger area that bullets meet.
        out.append(dict({"type": "BoxCollider2D", "isTrigger": True}, **box))
    return out


def wheel_radius(layout):
    return next(c["radius"] for c in layout["colliders"] if "radius" in c)


# The selection corners (Images/UI/selection, 1.28 x 0.48 units) under the machine's feet, as wide as
# its widest box: transports, tanks and panzers answer the player's orders, so they can be selected.
def selection_node(layout):
    width = max(c["size"][0] for c in layout["colliders"] if "size" in c) + 0.3
    return {"name": "selection", "active": False, "position": [0, 0.12, 0],
            "scale": [r4(width / 1.28), 1.2, 1],
            "components": [sprite_renderer("Images/UI/selection", ORDER - 2)]}


def vehicle_prefab(n, layout):
    name = f"vehicle_type{n}"
    s = VEHICLES[n]
    sprites = f"Sprites/Units/Vehicles/{name}/"
    wheels = [p for p in layout["parts"] if p["name"].startswith("wheel")]
    body = next(p for p in layout["parts"] if p["name"] == "body")
    arma = next(p for p in layout["points"] if p["name"] == "Arma")
    radius = wheel_radius(layout)
    comps = [
        {"type": "VehicleScript", "gorusmesafe": 20, "motorSpeed": s["motorSpeed"]},
        {"type": "Rigidbody2D", "bodyType": "Dynamic", "mass": s["mass"], "angularDrag": 2},
    ] + hull_colliders(layout["colliders"]) + [joint(w, s["torque"]) for w in wheels] + [
        {"type": "AudioSource", "loop": True, "playOnAwake": False},
        {"type": "CarSound"},
    ]
    children = [part_node(body, sprites)]
    children += [wheel_node(w, sprites, radius, s["mass"] * 0.06) for w in wheels]
    children.append({
        "name": "Arma",
        "position": vec(arma["local"], -0.2),
        "scale": [r4(EMBLEM[0] / FLAG_SIZE[0]), r4(EMBLEM[1] / FLAG_SIZE[1]), 1],
        "components": [{"type": "ArmaScript"},
                       {"type": "SpriteRenderer", "sprite": "Prefabs/flags_style1_small/Turkey",
                        "sortingOrder": ORDER + 5}],
    })
    children.append(selection_node(layout))
    return {"_comment": f"Generated by tools/units/machine_prefabs.py ({layout['role']}); do not edit.",
            "name": name, "layer": "carleft", "components": comps, "children": children}


def tank_prefab(kind, n, layout):
    name = f"{kind}_type{n}"
    folder, table = FOLDERS[kind]
    s = table[n]
    sprites = f"Sprites/Units/{folder}/{name}/"
    parts = {p["name"]: p for p in layout["parts"]}
    points = layout["points"]
    wheels = [p for p in layout["parts"] if p["name"].startswith("wheel")]
    radius = wheel_radius(layout)
    main_gun = next(p for p in points if p["name"] == "Gun" and p["parent"] == "Namlu")
    second_gun = next(p for p in points if p["name"] == "Gun" and p["parent"] == "Silah")
    pivot2 = next(p for p in points if p["name"] == "Pivot2")

    namlu = part_node(parts["Namlu"], sprites, [{
        "name": "Gun", "position": vec(main_gun["local"]),
        "components": [{"type": "GunScript", "shootCount": 1, "shootWaitTime": s["reload"]}],
    }])
    crew = part_node(parts["crew"], sprites, tag="carsoldier")
    pivot = part_node(parts["Pivot"], sprites, [namlu, crew])
    silah = part_node(parts["Silah"], sprites, [{
        "name": "Gun", "position": vec(second_gun["local"]),
        "components": [{"type": "GunScript", "bulletName": s["mg"], "shootCount": s["shots"],
                        "shootWaitTime": s["gap"]},
                       {"type": "AudioSource", "playOnAwake": False}],
    }])
    silah["position"] = [0, 0, 0]
    pivot_two = {"name": "Pivot2", "position": vec(pivot2["local"]), "children": [silah]}

    comps = [
        {"type": "TankScript", "gorusmesafe": s["gorusmesafe"], "motorSpeed": s["motorSpeed"],
         "bulletName": s["bullet"]},
        {"type": "Rigidbody2D", "bodyType": "Dynamic", "mass": s["mass"], "angularDrag": 3},
    ] + hull_colliders(layout["colliders"]) + [joint(w, s["torque"]) for w in wheels] + [
        {"type": "AudioSource", "loop": True, "playOnAwake": False},
        {"type": "CarSound"},
    ]
    children = [part_node(parts["track"], sprites)]
    children += [wheel_node(w, sprites, radius, s["mass"] * 0.03) for w in wheels]
    children += [part_node(parts["body"], sprites), pivot, pivot_two, selection_node(layout)]
    return {"_comment": f"Generated by tools/units/machine_prefabs.py ({layout['role']}); do not edit.",
            "name": name, "layer": "carleft", "components": comps, "children": children}


def particles(name, sprite, order, **kw):
    ps = {"type": "ParticleSystem", "startColor": "#FFFFFF", "angle": 90, "gravity": [0.0, 0.0],
          "sprite": sprite, "sortingOrder": order}
    ps.update(kw)
    return {"name": name, "components": [ps]}


def effects():
    dust = particles("CarDust", "Sprites/Effects/dust_1", ORDER - 1, duration=1, looping=True,
                     simulationSpace="World", startLifetime=[0.6, 1.1], startSpeed=[0.2, 0.6],
                     startSize=[0.35, 0.6], startRotation=[0, 360], angularVelocity=[-30, 30],
                     spread=70, radius=0.25, rateOverTime=9, drag=1.2,
                     sizeOverLifetime=[[0, 0.6], [1, 1.8]],
                     colorOverLifetime=[[0, "#B59A73B0"], [1, "#B59A7300"]])
    dust["position"] = [0, 0.1, 0]
    burn = particles("VehicleBurnEffect", "Sprites/Effects/flame_1", ORDER + 12, duration=1, looping=True,
                     simulationSpace="World", startLifetime=[0.4, 0.8], startSpeed=[0.4, 1.0],
                     startSize=[0.3, 0.6], startRotation=[-15, 15], angularVelocity=[0, 0], spread=30,
                     radius=0.25, rateOverTime=14, drag=0.5, sizeOverLifetime=[[0, 1], [1, 0.3]],
                     colorOverLifetime=[[0, "#FFF2B0"], [0.4, "#FF8A2A"], [1, "#C9301C00"]])
    smoke = particles("Smoke", "Sprites/Effects/smoke_2", ORDER + 11, duration=1, looping=True,
                      simulationSpace="World", startLifetime=[1.4, 2.4], startSpeed=[0.6, 1.2],
                      startSize=[0.4, 0.8], startRotation=[0, 360], angularVelocity=[-20, 20], spread=25,
                      radius=0.2, rateOverTime=6, gravity=[0.25, 0.3], drag=0.4,
                      sizeOverLifetime=[[0, 0.6], [1, 2.4]],
                      colorOverLifetime=[[0, "#2E2B28C0"], [1, "#5A5A5A00"]])
    smoke["position"] = [0, 0.3, 0]
    burn["children"] = [smoke]
    impact = particles("CarImpact", "Sprites/Effects/flash_1", ORDER + 14, duration=0.15, looping=False,
                       destroyWhenDone=True, startLifetime=0.15, startSpeed=0.0, startSize=1.8,
                       startRotation=[0, 360], angularVelocity=[0, 0], spread=0, radius=0.0,
                       bursts=[{"time": 0, "count": 1}], sizeOverLifetime=[[0, 0.6], [1, 1.4]],
                       colorOverLifetime=[[0, "#FFFFFF"], [1, "#FFB02E00"]])
    impact["children"] = [
        particles("Debris", "Sprites/Effects/debris_2", ORDER + 13, duration=1, looping=False,
                  destroyWhenDone=True, startLifetime=[0.6, 1.0], startSpeed=[2.0, 4.5], startSize=[0.12, 0.25],
                  startRotation=[0, 360], angularVelocity=[-360, 360], spread=120, radius=0.3,
                  bursts=[{"time": 0, "count": 10}], gravity=[0.0, -9.8], drag=0.2,
                  colorOverLifetime=[[0, "#3A3A3A"], [1, "#3A3A3A00"]]),
        particles("Fireballs", "Sprites/Effects/fireball_2", ORDER + 13, duration=0.6, looping=False,
                  destroyWhenDone=True, startLifetime=[0.3, 0.6], startSpeed=[1.0, 3.0], startSize=[0.4, 0.8],
                  startRotation=[0, 360], angularVelocity=[0, 0], spread=360, radius=0.3,
                  bursts=[{"time": 0, "count": 7}], drag=2, sizeOverLifetime=[[0, 0.6], [1, 1.4]],
                  colorOverLifetime=[[0, "#FFF2B0"], [0.3, "#FFB02E"], [1, "#C9301C00"]]),
    ]
    return {"CarDust": dust, "VehicleBurnEffect": burn, "CarImpact": impact}


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    with open(os.path.join(HERE, "layout.json")) as f:
        machines = json.load(f)["machines"]
    for n in range(1, 6):
        write(os.path.join(ASSETS, "Prefabs/Supports/Vehicles", f"vehicle_type{n}.prefab.json"),
              vehicle_prefab(n, machines[f"vehicle_type{n}"]))
        for kind in ("tank", "panzer"):
            folder = FOLDERS[kind][0]
            write(os.path.join(ASSETS, "Prefabs/Supports", folder, f"{kind}_type{n}.prefab.json"),
                  tank_prefab(kind, n, machines[f"{kind}_type{n}"]))
    for name, data in effects().items():
        data = dict({"_comment": "Generated by tools/units/machine_prefabs.py; do not edit."}, **data)
        write(os.path.join(ASSETS, "Prefabs/Explotions", f"{name}.prefab.json"), data)


if __name__ == "__main__":
    main()
