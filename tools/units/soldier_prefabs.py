#!/usr/bin/env python3
"""Writes the soldier prefabs, their animation controllers and the two ragdoll prefabs from the
part layout in layout.json (the same numbers as docs/art/units.md).

    python3 tools/units/soldier_prefabs.py

Outputs (do not edit them by hand):
  assets/Prefabs/Supports/Soldiers/soldier_type<N>.prefab.json
  assets/Animations/Soldiers/soldier_type<N>.anim.json
  assets/Prefabs/Other/ragdoll_body.prefab.json, ragdoll_bodyc.prefab.json
"""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

# Unit settings per type: walking speed, sight range, aiming spread, ragdoll; the gun's bullet,
# shots per burst and seconds between shots. Types 7 to 9 walk, see and aim with the defaults.
# A burst is shorter than the one-second target check, so a soldier in range fires every check.
SOLDIERS = {
    1: dict(runspeed=1.55, gorusmesafe=12, rndIsabet=1.8, ragdoll="ragdoll_body",
            bullet="bullet_soldier1", shots=3, wait=0.25),
    2: dict(runspeed=1.55, gorusmesafe=12, rndIsabet=1.8, ragdoll="ragdoll_body",
            bullet="bullet_soldier1", shots=3, wait=0.3),
    3: dict(runspeed=1.45, gorusmesafe=22, rndIsabet=0.45, ragdoll="ragdoll_body",
            bullet="bullet_soldier_sniper", shots=1, wait=0.2),
    4: dict(runspeed=1.7, gorusmesafe=18, rndIsabet=1.8, ragdoll="ragdoll_bodyc",
            bullet="bullet_soldier_commando", shots=6, wait=0.1),
    5: dict(runspeed=1.45, gorusmesafe=14.9, rndIsabet=0.75, ragdoll="ragdoll_body",
            bullet="bullet_soldier_machine", shots=8, wait=0.1),
    6: dict(runspeed=1.3, gorusmesafe=23, rndIsabet=0, ragdoll="ragdoll_body",
            bullet="bullet_antitank", shots=1, wait=0.2),
    7: dict(runspeed=2, gorusmesafe=12, rndIsabet=1.8, ragdoll="ragdoll_body",
            bullet="bullet_soldier1", shots=3, wait=0.25),
    8: dict(runspeed=2, gorusmesafe=12, rndIsabet=1.8, ragdoll="ragdoll_body",
            bullet="bullet_soldier_machine", shots=2, wait=0.35),
    9: dict(runspeed=2, gorusmesafe=12, rndIsabet=1.8, ragdoll="ragdoll_body",
            bullet="bullet_soldier_commando", shots=5, wait=0.12),
}

# Soldiers draw above the ground and its props, the selection marker just behind them.
SOLDIER_ORDER = 10
SELECTION_ORDER = 9
RAGDOLL_ORDER = 10
WALK_CYCLE = 0.5  # seconds; at 2 units a second a stride is about half a unit
# The parts are drawn for a soldier one unit tall; the battle's numbers (health bars at 2.06 above
# the feet, sight ranges, squad spacing) are made for one about 1.7 tall, so the prefabs scale the
# drawing, the gun's muzzle, the hit box and the ragdoll by this much.
SCALE = 1.7
POSE_TIME = 0.15  # kneeling down or getting up

LEGS = [("thigh_front", "thigh_back"), ("shin_front", "shin_back")]
HIP_GAP = 0.045  # front hip x minus back hip x


def r4(v):
    return round(v + 0.0, 4)


def vec(v):
    return [r4(x) for x in v]


def scaled(v):
    return [r4(x * SCALE) for x in v]


def rotate(v, degrees):
    a = math.radians(degrees)
    return (v[0] * math.cos(a) - v[1] * math.sin(a), v[0] * math.sin(a) + v[1] * math.cos(a))


def muzzle_at(soldier, pose):
    """Where the child "Gun" stands in a pose: the gun sprite's pivot plus the muzzle turned with
    the torso. The gun child itself never turns, so bullets leave along the soldier's aim."""
    gun = soldier["poses"][pose]["gun"]
    # The layout gives the muzzle in pixels from the gun's pivot, y down.
    m = rotate((soldier["muzzle"][0] / 100.0, -soldier["muzzle"][1] / 100.0), gun["rot"])
    return (gun["offset"][0] + m[0], gun["offset"][1] + m[1])


def swapped_legs(pose):
    """The second half of a stride: front and back legs exchange their angles."""
    out = {k: dict(v) for k, v in pose.items()}
    for front, back in LEGS:
        f, b = pose[front], pose[back]
        out[front] = {"offset": [b["offset"][0] + HIP_GAP, b["offset"][1]], "rot": b["rot"]}
        out[back] = {"offset": [f["offset"][0] - HIP_GAP, f["offset"][1]], "rot": f["rot"]}
    return out


def tracks(parts, keys, soldier, gun_keys):
    """Position and rotation tracks for every part over (time, pose) keys, and the gun child's
    position over (time, point) keys."""
    out = []
    for part in parts:
        out.append({"path": "Body/" + part, "position": [[t, vec(p[part]["offset"])] for t, p in keys]})
        out.append({"path": "Body/" + part, "rotation": [[t, r4(p[part]["rot"])] for t, p in keys]})
    out.append({"path": "Gun", "position": [[t, scaled(g)] for t, g in gun_keys]})
    return out


def controller(name, soldier):
    poses = soldier["poses"]
    parts = sorted(soldier["parts"], key=lambda p: soldier["parts"][p]["order"])
    stand, sit, walk_a, walk_b = poses["stand"], poses["sit"], poses["walk_a"], poses["walk_b"]
    q = WALK_CYCLE / 4
    walk_keys = [(0, walk_a), (q, walk_b), (2 * q, swapped_legs(walk_a)), (3 * q, swapped_legs(walk_b)),
                 (WALK_CYCLE, walk_a)]
    walk_gun = [(0, muzzle_at(soldier, "walk_a")), (q, muzzle_at(soldier, "walk_b")),
                (2 * q, muzzle_at(soldier, "walk_a")), (3 * q, muzzle_at(soldier, "walk_b")),
                (WALK_CYCLE, muzzle_at(soldier, "walk_a"))]
    return {
        "_comment": f"Generated by tools/units/soldier_prefabs.py for {name}; do not edit.",
        "default": "Walk",
        "triggers": {"isRunning": "Walk", "isSitting": "Sit", "isStanding": "Stand"},
        "clips": [
            {"name": "Walk", "loop": True, "length": WALK_CYCLE,
             "tracks": tracks(parts, walk_keys, soldier, walk_gun)},
            {"name": "Sit", "length": POSE_TIME,
             "tracks": tracks(parts, [(0, stand), (POSE_TIME, sit)], soldier,
                              [(0, muzzle_at(soldier, "stand")), (POSE_TIME, muzzle_at(soldier, "sit"))])},
            {"name": "Stand", "length": POSE_TIME,
             "tracks": tracks(parts, [(0, sit), (POSE_TIME, stand)], soldier,
                              [(0, muzzle_at(soldier, "sit")), (POSE_TIME, muzzle_at(soldier, "stand"))])},
        ],
    }


def soldier_prefab(n, soldier):
    name = f"soldier_type{n}"
    s = SOLDIERS[n]
    sprites = f"Sprites/Units/Soldiers/{name}/"
    wide = n in (5, 8)
    parts = []
    for part, info in sorted(soldier["parts"].items(), key=lambda kv: kv[1]["order"]):
        # Walking is the first thing a new soldier does, so the parts start in the stride's pose.
        pose = soldier["poses"]["walk_a"][part]
        parts.append({
            "name": part,
            "position": vec(pose["offset"]) + [0],
            "rotation": [0, 0, r4(pose["rot"])],
            "components": [{"type": "SpriteRenderer", "sprite": sprites + part,
                            "sortingOrder": SOLDIER_ORDER + info["order"]}],
        })
    children = [{"name": "Body", "scale": [SCALE, SCALE, 1], "children": parts}]
    children.append({
        "name": "Gun",
        "position": scaled(muzzle_at(soldier, "walk_a")) + [0],
        "components": [{"type": "GunScript", "bulletName": s["bullet"], "shootCount": s["shots"],
                        "shootWaitTime": s["wait"]},
                       {"type": "AudioSource", "playOnAwake": False}],
    })
    children.append({
        "name": "selection", "active": False, "position": [0, r4(0.06 * SCALE), 0],
        "scale": [r4(0.55 * SCALE), r4(0.55 * SCALE), 1],
        "components": [{"type": "SpriteRenderer", "sprite": "Images/UI/selection",
                        "sortingOrder": SELECTION_ORDER}],
    })
    return {
        "_comment": "Generated by tools/units/soldier_prefabs.py; do not edit.",
        "name": name,
        "layer": "soldierleft",
        "components": [
            {"type": "SoldierScript", "runspeed": s["runspeed"], "gorusmesafe": s["gorusmesafe"],
             "rndIsabet": s["rndIsabet"], "strRagdoll": s["ragdoll"]},
            {"type": "Animator", "controller": f"Animations/Soldiers/{name}"},
            # Soldiers move by their transform; a body without gravity lets the triggers of
            # stop points, flags and bullets see them.
            {"type": "Rigidbody2D", "bodyType": "Dynamic", "gravityScale": 0, "freezeRotation": True},
            {"type": "BoxCollider2D", "isTrigger": True, "size": scaled([0.36 if wide else 0.3, 0.95]),
             "offset": scaled([0, 0.48])},
        ],
        "children": children,
    }


RAGDOLL_PARTS = {
    # part: (collider, mass, parent, sorting step from the torso)
    "torso": (("box", 0.18, 0.34), 1.0, None, 0),
    "head": (("circle", 0.09), 0.35, "torso", 1),
    "upper_arm": (("box", 0.08, 0.16), 0.2, "torso", 2),
    "forearm": (("box", 0.07, 0.17), 0.15, "upper_arm", 3),
    "thigh": (("box", 0.11, 0.23), 0.35, "torso", 1),
    "shin": (("box", 0.1, 0.22), 0.25, "thigh", 1),
}
JOINT_OF = {"head": "neck", "upper_arm": "shoulder", "forearm": "elbow", "thigh": "hip", "shin": "knee"}


def collider(shape):
    if shape[0] == "circle":
        return {"type": "CircleCollider2D", "radius": shape[1], "friction": 0.8}
    return {"type": "BoxCollider2D", "size": [shape[1], shape[2]], "friction": 0.8}


def ragdoll_prefab(name, rag):
    sprites = f"Sprites/Units/Ragdolls/{name}/"

    def body(part, mass):
        return [{"type": "Rigidbody2D", "mass": mass, "angularDrag": 0.8, "drag": 0.1},
                collider(RAGDOLL_PARTS[part][0])]

    def limb(part, node_name, order):
        shape, mass, parent, _ = RAGDOLL_PARTS[part]
        j = rag["joints"][JOINT_OF[part]]
        parent_ref = "" if parent == "torso" else parent if node_name == part else parent + "_back"
        return {
            "name": node_name, "layer": "ragdoll",
            "position": vec(rag["parts"][part]["offset"]) + [0],
            "components": [{"type": "SpriteRenderer", "sprite": sprites + part, "sortingOrder": order}]
            + body(part, mass)
            + [{"type": "WheelJoint2D", "connectedBody": {"ref": parent_ref}, "anchor": j["anchorB"],
                "connectedAnchor": j["anchorA"], "autoConfigureConnectedAnchor": False,
                # A rigid axle and no motor: the wheel joint serves as a plain hinge.
                "suspension": {"frequency": 0}}],
        }

    children = []
    for part in ("thigh", "shin", "upper_arm", "forearm"):
        children.append(limb(part, part + "_back", RAGDOLL_ORDER - 1))
    for part in ("thigh", "shin", "head", "upper_arm", "forearm"):
        children.append(limb(part, part, RAGDOLL_ORDER + RAGDOLL_PARTS[part][3]))
    return {
        "_comment": "Generated by tools/units/soldier_prefabs.py; do not edit.",
        "name": name,
        "layer": "ragdoll",
        "scale": [SCALE, SCALE, 1],
        "components": [{"type": "RagdollScript"},
                       {"type": "SpriteRenderer", "sprite": sprites + "torso", "sortingOrder": RAGDOLL_ORDER}]
        + body("torso", RAGDOLL_PARTS["torso"][1]),
        "children": children,
    }


def dumps(v, indent=0):
    """JSON with one key or list item a line, but short lists (vectors, animation keys) inline."""
    pad = " " * indent
    if isinstance(v, dict):
        items = [f'{pad} {json.dumps(k)}: {dumps(x, indent + 1).lstrip()}' for k, x in v.items()]
        return pad + "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(v, list):
        flat = json.dumps(v)
        if not any(isinstance(x, dict) for x in v) and len(flat) <= 60:
            return pad + flat.replace(",", ", ").replace(",  ", ", ")
        return pad + "[\n" + ",\n".join(dumps(x, indent + 1) for x in v) + "\n" + pad + "]"
    return pad + json.dumps(v)


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(dumps(data) + "\n")


def main():
    layout = json.load(open(os.path.join(HERE, "layout.json")))
    for n in SOLDIERS:
        name = f"soldier_type{n}"
        soldier = layout["soldiers"][name]
        write(os.path.join(ASSETS, "Prefabs", "Supports", "Soldiers", name + ".prefab.json"),
              soldier_prefab(n, soldier))
        write(os.path.join(ASSETS, "Animations", "Soldiers", name + ".anim.json"), controller(name, soldier))
    for name, rag in layout["ragdolls"].items():
        write(os.path.join(ASSETS, "Prefabs", "Other", name + ".prefab.json"), ragdoll_prefab(name, rag))


if __name__ == "__main__":
    main()
