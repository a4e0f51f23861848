#!/usr/bin/env python3
"""Wires the battle scene's result panel to the experience bar and the reward hook.

Idempotent: run it again and the scene stays the same. The scene is otherwise hand-kept.
"""
import json
import pathlib

SCENE = pathlib.Path(__file__).resolve().parents[2] / "assets/Scenes/MainScene.scene.json"


def child(node, name):
    return next(c for c in node.get("children", []) if c["name"] == name)


def comp(node, kind):
    return next(c for c in node["components"] if c["type"] == kind)


def ref(path):
    return {"ref": path}


def text(name, label, size=40, color="#F4F1E8"):
    return {"name": name, "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
         "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
        {"type": "Text", "text": label, "font": "Fonts/Heading", "fontSize": size, "color": color,
         "alignment": "MiddleCenter", "raycastTarget": False, "horizontalOverflow": "Overflow"}]}


def button(name, label, pos, size, sprite, calls, active=True):
    node = {"name": name, "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
         "anchoredPosition": pos, "sizeDelta": size},
        {"type": "Image", "sprite": sprite, "raycastTarget": True, "imageType": "Sliced"},
        {"type": "Button", "onClick": calls}], "children": [text("Text", label, 40 if size[1] > 60 else 30)]}
    if not active:
        node["active"] = False
    return node


def put(children, node, after=None):
    names = [c["name"] for c in children]
    if node["name"] in names:
        children[names.index(node["name"])] = node
    elif after in names:
        children.insert(names.index(after) + 1, node)
    else:
        children.append(node)


def main():
    scene = json.loads(SCENE.read_text())
    roots = scene["objects"]
    canvas = next(o for o in roots if o["name"] == "Canvas")
    panel = child(canvas, "PanelGameOver")
    bar = child(panel, "LevelBar")
    bar["tag"] = "LevelBarObject"
    base = "Canvas/PanelGameOver/"
    expbar = {"type": "ExpBarScript",
              "ExpBar": ref(base + "LevelBar/ExpBar"), "RankImage": ref(base + "LevelBar/RankImage"),
              "ExpBarText": ref(base + "LevelBar/ExpBarText"),
              "EarnedExpText": ref(base + "TextDetails/EarnedExpText/EarnedExpTextVal"),
              "RankText": ref(base + "LevelBar/RankText"), "imgFadeOut": ref("Canvas/ImgFadeOut"),
              "btnContinue": ref(base + "ButtonNext"), "btnClaim": ref(base + "ButtonClaim"),
              "btnDoubleExp": ref(base + "ButtonDoubleExp"), "expBarObject": ref(base + "LevelBar/ExpBar")}
    bar["components"] = [c for c in bar["components"] if c["type"] != "ExpBarScript"] + [expbar]

    double = child(panel, "ButtonDoubleExp")
    comp(double, "Button")["onClick"] = [{"target": ref("GameManager"), "op": "ShowRewarded"}]
    # its colours follow the remote setting "DoubleButtonType"
    design = {"type": "DesignTest", "btnText": ref(base + "ButtonDoubleExp/TextInfo"),
              "btnImage": ref(base + "ButtonDoubleExp")}
    double["components"] = [c for c in double["components"] if c["type"] != "DesignTest"] + [design]
    # Continue appears once the claim is taken; it keeps the experience and leads to the missions.
    nxt = child(panel, "ButtonNext")
    nxt["active"] = False
    comp(nxt, "Button")["onClick"] = [{"target": ref(base + "LevelBar"), "component": "ExpBarScript", "op": "Continue"}]
    claim = button("ButtonClaim", "CLAIM", [400, -448], [300, 96], "Images/UI/button_green",
                   [{"target": ref(base + "LevelBar"), "component": "ExpBarScript", "op": "UpdateBar", "arg": True}])
    put(panel["children"], claim, after="ButtonNext")

    dev = child(canvas, "DevTools")
    put(dev["children"], button("ButtonSaveMap", "SAVE", [210, 0], [140, 56], "Images/UI/button",
                                [{"target": ref("GameManager"), "op": "SaveMap"}]))

    fade = {"name": "ImgFadeOut", "active": False, "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
         "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
        {"type": "Image", "color": "#0F1519F2", "raycastTarget": True}]}
    put(canvas["children"], fade)

    manager = {"name": "RewardManager", "tag": "AdsManager", "components": [{"type": "RewardManager"}]}
    put(roots, manager, after="EventSystem")
    SCENE.write_text(json.dumps(scene, indent=1, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
