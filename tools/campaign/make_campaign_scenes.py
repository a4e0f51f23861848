#!/usr/bin/env python3
"""Writes the campaign's scenes (do not edit the output; change this file and run it again):

  assets/Scenes/MissionsScene.scene.json     the mission chooser: 21 pages, 200 level buttons
  assets/Scenes/GameOpeningScene.scene.json  the mission's title card before the battle

Layout is on the 1920x1080 canvas; everything hangs from an edge or the centre so that the
scenes hold from 4:3 to 21:9.
"""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
TEXT = "#F4F1E8"
GOLD = "#F2B134"
MUTED = "#9AA5AE"


def rt(pos=(0, 0), size=(100, 100), amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch():
    return rt((0, 0), (0, 0), (0, 0), (1, 1))


def node(name, comps, children=None, active=True, tag=None):
    n = {"name": name}
    if tag:
        n["tag"] = tag
    n["components"] = comps
    if children:
        n["children"] = children
    if not active:
        n["active"] = False
    return n


def image(sprite=None, color=None, raycast=False, kind=None, aspect=False):
    c = {"type": "Image"}
    if sprite:
        c["sprite"] = sprite
    if color:
        c["color"] = color
    c["raycastTarget"] = raycast
    if kind:
        c["imageType"] = kind
    if aspect:
        c["preserveAspect"] = True
    return c


def text(value, size=40, color=TEXT, font="Fonts/Heading", align="MiddleCenter"):
    return {"type": "Text", "text": value, "font": font, "fontSize": size, "color": color,
            "alignment": align, "raycastTarget": False, "horizontalOverflow": "Overflow"}


def label(name, value, size=40, color=TEXT, font="Fonts/Heading", rect=None, align="MiddleCenter"):
    return node(name, [rect or stretch(), text(value, size, color, font, align)])


def call(target, op, arg=None, component=None):
    c = {"target": {"ref": target}, "op": op}
    if component:
        c["component"] = component
    if arg is not None:
        c["arg"] = arg
    return c


def button(name, caption, rect, calls, sprite="Images/UI/button", size=40, children=None, active=True):
    kids = [label("Text", caption, size)] if caption else []
    return node(name, [rect, image(sprite, raycast=True, kind="Sliced"), {"type": "Button", "onClick": calls}],
                kids + (children or []), active)


def glyph_button(name, glyph, rect, calls):
    return node(name, [rect, image("Images/UI/button", raycast=True, kind="Sliced"), {"type": "Button", "onClick": calls}],
                [node("Glyph", [rt((0, 0), (64, 64)), image(glyph, aspect=True)])])


def common_roots(manager):
    return [
        node("Main Camera", [{"type": "Camera", "orthographicSize": 5.5, "backgroundColor": "#1F2A33"},
                             {"type": "AudioListener"}], tag="MainCamera"),
        manager,
        node("RewardManager", [{"type": "RewardManager"}], tag="AdsManager"),
        node("AudioSource", [{"type": "AudioSource", "playOnAwake": False}], tag="AudioSource"),
        {"prefab": "Prefabs/Other/MainAudio", "name": "MainAudio"},
        node("EventSystem", [{"type": "EventSystem"}]),
    ]


def canvas(children):
    return node("Canvas", [{"type": "Canvas", "referenceResolution": [1920, 1080], "screenMatchMode": "Expand"},
                           stretch()], children)


PAGE_W, PAGE_H, PAGE_GAP = 560, 336, 620


def page(n):
    free = n == 21
    sprite = "Images/Campaign/freemode" if free else f"Images/Missions/SelectedMissions/mission{n}"
    caption = "FREE MODE" if free else f"MAP {n}"
    levels = "LEVELS 201+" if free else f"LEVELS {10 * n - 9}-{10 * n}"
    return node(f"Level{n}", [rt(((n - 11) * PAGE_GAP, 0), (PAGE_W, PAGE_H)), image(sprite, raycast=True)], [
        node("Frame", [stretch(), image("Images/Campaign/page_frame", kind="Sliced")]),
        node("Caption", [rt((0, 24), (PAGE_W - 40, 70), (0.5, 0), pivot=(0.5, 0)),
                         image("Images/UI/panel", color="#1F2A33D0", kind="Sliced")],
             [label("Text", caption, 44, GOLD)]),
        label("Levels", levels, 28, TEXT, "Fonts/InterfaceBold",
              rt((0, -20), (PAGE_W, 40), (0.5, 1), pivot=(0.5, 1))),
    ])


BUTTON_GAP = 150


def level_group(n):
    kids = []
    for i in range(10):
        level = 10 * (n - 1) + i + 1
        x = (i - 4.5) * BUTTON_GAP
        kids.append(node(f"LevelButton{level}", [
            rt((x, 0), (120, 120)), image(color="#FFFFFF00", raycast=True), {"type": "Button"}], [
            node("Image", [stretch(), image("Images/buttonlevel", color="#FFFFFF")]),
            # a dark face inside the ring, so that the yellow and grey numbers read on it
            node("Face", [rt((0, 0), (88, 88)), image("Images/buttonlevel", color="#1F2A33")]),
            label("Text", str(level), 44, "#5B5B5B"),
        ], tag="levelbutton"))
    return node(f"Mission{n}Group", [rt((0, 0), (1500, 140))], kids, active=False)


def lines():
    kids = [node(f"Line{i}", [rt(((i - 5) * BUTTON_GAP, 0), (BUTTON_GAP - 110, 8)), image(color=GOLD)])
            for i in range(1, 10)]
    return node("Lines", [rt((0, -250), (1500, 140))], kids)


def missions_scene():
    manager = node("MissionsManager", [{"type": "MissionsScript", "imageFade": {"ref": "Canvas/ImageFade"},
                                        "textMission": {"ref": "Canvas/TopBar/TextMission"},
                                        "itemTutorial": {"ref": "Canvas/ItemTutorial"}},
                                       # the troops and slots menus go back to the menu they came from
                                       {"type": "SaveSceneName"}])
    maps = [node(f"Map{n}", [stretch(), image("Images/Campaign/freemode" if n == 21 else
                                              f"Images/Missions/SelectedMissions/mission{n}", color="#FFFFFF40")],
                 active=False) for n in range(1, 22)]
    content_comp = {"type": "SwipeMenu", "scrollbar": {"ref": "Canvas/Pages/Scrollbar"}}
    for n in range(1, 21):
        content_comp[f"Mission{n}Group"] = {"ref": f"Canvas/LevelButtons/Mission{n}Group"}
    for n in range(1, 10):
        content_comp[f"Line{n}"] = {"ref": f"Canvas/Lines/Line{n}"}
    for n in range(1, 22):
        content_comp[f"Map{n}"] = {"ref": f"Canvas/Maps/Map{n}"}
    pages = node("Pages", [rt((0, 110), (0, 420), (0, 0.5), (1, 0.5)),
                           {"type": "ScrollRect", "content": {"ref": "Canvas/Pages/Viewport/Content"},
                            "viewport": {"ref": "Canvas/Pages/Viewport"}, "vertical": False,
                            "movementType": "Clamped", "inertia": False,
                            "horizontalScrollbar": {"ref": "Canvas/Pages/Scrollbar"}},
                           image(color="#00000000", raycast=True)], [
        node("Viewport", [stretch(), {"type": "RectMask2D"}], [
            node("Content", [rt((0, 0), (20 * PAGE_GAP, 0), (0, 0), (1, 1), (0, 0.5)), content_comp],
                 [page(n) for n in range(1, 22)]),
        ]),
        node("Scrollbar", [rt((0, -14), (-480, 14), (0, 0), (1, 0), (0.5, 1)),
                           image("Images/UI/bar_background", raycast=True, kind="Sliced"),
                           {"type": "Scrollbar", "direction": "LeftToRight",
                            "handleRect": {"ref": "Canvas/Pages/Scrollbar/Sliding Area/Handle"}}], [
            node("Sliding Area", [stretch()], [
                node("Handle", [stretch(), image("Images/UI/bar_fill", color=GOLD, kind="Sliced")])])]),
    ])
    arrows = [
        glyph_button("ButtonPreviousPage", "Images/UI/arrow_left", rt((70, 110), (110, 110), (0, 0.5)),
                     [call("Canvas/Pages/Viewport/Content", "PreviousPage")]),
        glyph_button("ButtonNextPage", "Images/UI/arrow_right", rt((-70, 110), (110, 110), (1, 0.5)),
                     [call("Canvas/Pages/Viewport/Content", "NextPage")]),
    ]
    top = node("TopBar", [rt((0, 0), (0, 130), (0, 1), (1, 1), (0.5, 1)),
                          image("Images/UI/panel", color="#1F2A33E0", kind="Sliced")], [
        button("ButtonBack", "BACK", rt((40, 0), (220, 90), (0, 0.5), pivot=(0, 0.5)),
               [call("MissionsManager", "Back")], "Images/UI/button_red"),
        label("TextMission", "MISSION 1", 64, GOLD, rect=rt((0, 0), (900, 100))),
        node("RankGroup", [rt((-40, 0), (520, 100), (1, 0.5), pivot=(1, 0.5)),
                           {"type": "FillExpBarScript", "TextExp": {"ref": "Canvas/TopBar/RankGroup/TextExp"},
                            "TextPlayerRank": {"ref": "Canvas/TopBar/RankGroup/TextPlayerRank"},
                            "ImageExp": {"ref": "Canvas/TopBar/RankGroup/ImageExp"},
                            "ImageRank": {"ref": "Canvas/TopBar/RankGroup/ImageRank"}}], [
            node("ImageRank", [rt((40, 0), (84, 84), (0, 0.5)), image("Images/Ranks/rank1", aspect=True)]),
            label("TextPlayerRank", "Rank 1", 36, GOLD, rect=rt((100, 22), (200, 44), (0, 0.5), pivot=(0, 0.5)),
                  align="MiddleLeft"),
            node("ExpBackground", [rt((100, -20), (400, 26), (0, 0.5), pivot=(0, 0.5)),
                                   image("Images/UI/bar_background", kind="Sliced")]),
            node("ImageExp", [rt((104, -20), (392, 18), (0, 0.5), pivot=(0, 0.5)),
                              {"type": "Image", "sprite": "Images/UI/bar_fill", "color": GOLD, "raycastTarget": False,
                               "fillMethod": "Horizontal", "fillOrigin": 0, "imageType": "Filled"}]),
            label("TextExp", "0 / 1800", 24, TEXT, "Fonts/InterfaceBold",
                  rect=rt((300, -20), (400, 30), (0, 0.5))),
        ]),
    ])
    bottom = node("BottomBar", [rt((0, 0), (0, 150), (0, 0), (1, 0), (0.5, 0))], [
        button("ButtonTroops", "TROOPS", rt((40, 0), (300, 100), (0, 0.5), pivot=(0, 0.5)),
               [call("MissionsManager", "Troops")]),
        button("ButtonSlots", "SLOTS", rt((370, 0), (300, 100), (0, 0.5), pivot=(0, 0.5)),
               [call("MissionsManager", "Team")]),
        button("ButtonPlay", "PLAY", rt((-40, 0), (380, 116), (1, 0.5), pivot=(1, 0.5)),
               [call("MissionsManager", "Play")], "Images/UI/button_green", 56),
    ])
    tutorial = node("ItemTutorial", [rt((-60, 180), (620, 90), (1, 0), pivot=(1, 0)),
                                     image("Images/UI/panel", color="#1F2A33F0", kind="Sliced")],
                    [label("Text", "PICK LEVEL 1, THEN PRESS PLAY", 34, GOLD)], active=False)
    free_hint = label("FreeModeHint", "COMPOSE THE ENEMY'S ARMY AND PICK A MAP", 40, TEXT,
                      rect=rt((0, -250), (1400, 80)))
    maps[20]["children"] = [free_hint]
    fade = node("ImageFade", [stretch(), image(color="#0F1519F0", raycast=True)], active=False)
    kids = [
        node("Backdrop", [stretch(), image("Images/Campaign/menu_backdrop")]),
        node("Maps", [stretch()], maps),
        top, pages, *arrows,
        node("LevelButtons", [rt((0, -250), (1500, 140))], [level_group(n) for n in range(1, 21)]),
        lines(), bottom, tutorial, fade,
    ]
    return {"objects": common_roots(manager) + [canvas(kids)]}


def flag_side(name, x):
    return node(name, [rt((x, 0), (300, 225)), image("Prefabs/flags_style1_small/EmptyFlag", aspect=True)], [
        node("Frame", [rt((0, 0), (316, 241)), image("Images/UI/frame", kind="Sliced")]),
        label("TextCountry", "", 40, TEXT, rect=rt((0, -170), (520, 60))),
    ])


def opening_scene():
    manager = node("LoadMissionManager", [{"type": "LoadMissionScript",
                                           "textMissionNo": {"ref": "Canvas/Card/TextMissionNo"},
                                           "VSObject": {"ref": "Canvas/VSObject"},
                                           "mapPicture": {"ref": "Canvas/MapPicture"}}])
    card = node("Card", [rt((0, 250), (1100, 200)), image("Images/UI/panel", kind="Sliced")], [
        node("Frame", [stretch(), image("Images/UI/frame", color=GOLD, kind="Sliced")]),
        label("TextMissionNo", "MISSION 1", 110, GOLD),
    ])
    vs = node("VSObject", [rt((0, -120), (1200, 400))], [
        flag_side("ImageLeft", -380),
        label("TextVS", "VS", 120, GOLD, rect=rt((0, 0), (240, 160))),
        flag_side("ImageRight", 380),
    ], active=False)
    hint = label("TextGetReady", "GET READY", 44, MUTED, rect=rt((0, 90), (800, 60), (0.5, 0)))
    # the battle's map behind the card, dimmed; the versus banner stands on it
    picture = node("MapPicture", [rt((0, -40), (1500, 900)),
                                  image("Images/Missions/SelectedMissions/mission1", color="#FFFFFF59", aspect=True)])
    kids = [node("Backdrop", [stretch(), image("Images/Campaign/menu_backdrop")]), picture, card, vs, hint]
    return {"objects": common_roots(manager) + [canvas(kids)]}


def main():
    for name, scene in (("MissionsScene", missions_scene()), ("GameOpeningScene", opening_scene())):
        path = ROOT / "assets" / "Scenes" / f"{name}.scene.json"
        path.write_text(json.dumps(scene, indent=1, ensure_ascii=False) + "\n")
        print("wrote", path.relative_to(ROOT))


if __name__ == "__main__":
    main()
