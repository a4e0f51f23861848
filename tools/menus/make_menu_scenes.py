#!/usr/bin/env python3
"""Writes the menu scenes: assets/Scenes/LoginScene, TroopsScene, SlotsScene and SandboxScene
(.scene.json). The canvas matches the screen's height, so every layout is 1080 units tall and
1440 (4:3) to 2520 (21:9) units wide: content sits in the middle 1400 units, corner controls
are anchored to their corners.

Usage: make_menu_scenes.py [--out DIR]      (DIR defaults to assets/Scenes)
Standard library only; deterministic.
"""

import argparse
import json
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

PANEL, PANEL_LIGHT, FRAME = "#1F2A33EB", "#2E3D49", "#0F1519"
GOLD, GO, STOP, TEXT, MUTED = "#F2B134", "#4CAF50", "#D9453B", "#F4F1E8", "#9AA5AE"
# The sand of the menu backdrop (tools/menus/make_menu_art.py), for what lies below it on tall screens.
SAND = "#D9B77A"

KINDS = [("Soldier", 6), ("Vehicle", 5), ("Cannon", 5), ("Panzer", 5), ("Tank", 5), ("Helicopter", 5),
         ("Aircraft", 5), ("Ballistics", 5), ("Drone", 1)]
ITEMS = [f"{k}_Type{i}" for k, n in KINDS for i in range(1, n + 1)]

# The campaign mission whose victory opens each troop of the troops menu; None: no mission opens it.
# The first types of the machine kinds open at 9, 17, 25, 38, 51, 64 and 77; the others follow the
# levels at which the battle end announces a new troop, one lower.
MISSIONS = {
    "Soldier": [0, 2, 4, 7, 90],
    "Vehicle": [9, 10, 13, 15, 93],
    "Cannon": [17, 20, 23, 95, 98],
    "Panzer": [25, 27, 30, 33, 36],
    "Tank": [38, 40, 43, 46, 49],
    "Helicopter": [51, 53, 56, 59, 62],
    "Aircraft": [64, 66, 69, 72, 75],
    "Ballistics": [77, 79, 82, 85, 88],
    "Drone": [None, None, None, None, None],
}
GROUP_LABELS = ["SOLDIERS", "VEHICLES", "CANNONS", "PANZERS", "TANKS", "HELICOPTERS", "AIRCRAFT", "LAUNCHERS",
                "DRONES"]


def read_icons():
    """Item name to icon path, from the unit table that the game itself reads."""
    table = open(os.path.join(ROOT, "src", "settings", "table", "Units.cpp")).read()
    return dict(re.findall(r'"([A-Z][a-z]+_Type\d+)", "[^"]*",[^\n]*?"(SquareImages/[^"]+)"', table))


def read_names():
    """Item name to the troop's name, from the table the menus themselves read."""
    table = open(os.path.join(ROOT, "src", "menus", "TroopNames.cpp")).read()
    return dict(re.findall(r'\{"([A-Z][a-z]+_Type\d+)", "([^"]+)"\}', table))


ICONS = read_icons()
NAMES = read_names()
assert len(ITEMS) == 42 and all(i in ICONS for i in ITEMS), sorted(set(ITEMS) - set(ICONS))
assert all(i in NAMES for i in ITEMS), sorted(set(ITEMS) - set(NAMES))


def icon_path(item):
    return ICONS.get(item, "SquareImages/SqEmpty")


# --- nodes -----------------------------------------------------------------------------------------

def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=None, stretch=None):
    if stretch is not None:
        return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                "anchoredPosition": [0, 0], "sizeDelta": list(stretch)}
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot or (0.5, 0.5)), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def node(name, components, children=(), active=True, tag=None):
    n = {"name": name}
    if tag:
        n["tag"] = tag
    if not active:
        n["active"] = False
    n["components"] = components
    if children:
        n["children"] = list(children)
    return n


def image(sprite=None, color=None, ray=False, sliced=False, aspect=False):
    c = {"type": "Image"}
    if sprite:
        c["sprite"] = sprite
    if color:
        c["color"] = color
    c["raycastTarget"] = ray
    if sliced:
        c["imageType"] = "Sliced"
    if aspect:
        c["preserveAspect"] = True
    return c


def text(s, size=34, color=TEXT, font="Fonts/Heading", align="MiddleCenter", overflow=True):
    c = {"type": "Text", "text": s, "font": font, "fontSize": size, "color": color, "alignment": align,
         "raycastTarget": False}
    if overflow:
        c["horizontalOverflow"] = "Overflow"
    return c


def label(name, s, pos=(0, 0), box=(300, 60), anchor=(0.5, 0.5), **kw):
    return node(name, [rect(pos, box, anchor), text(s, **kw)])


def call(target, op, arg=None, component=None):
    c = {"target": {"ref": target}, "op": op}
    if arg is not None:
        c["arg"] = arg
    if component:
        c["component"] = component
    return c


PRESS = [{"type": "ButtonPressEffect"}]
SELECTED = {"selectedColor": [1.0, 0.86, 0.45, 1], "highlightedColor": [1.0, 0.95, 0.8, 1]}
# An add button that cannot be pressed (a troop not owned, or already in a slot) fades well back:
# the usual half-transparent tint left it as green as the working ones on the dark cards.
ADD_COLORS = dict(SELECTED, disabledColor=[0.5, 0.5, 0.5, 0.3])


def button(name, pos, size, caption=None, sprite="Images/UI/button", calls=(), anchor=(0.5, 0.5), font_size=40,
           children=(), active=True, glyph=None, tag=None, extra=(), colors=SELECTED):
    kids = []
    if glyph:
        kids.append(node("Glyph", [rect((0, 0), (size[1] * 0.6, size[1] * 0.6)), image(glyph, aspect=True)]))
    if caption is not None:
        kids.append(node("Text", [rect(stretch=(-16, 0)), text(caption, font_size)]))
    kids.extend(children)
    comps = [rect(pos, size, anchor), image(sprite, ray=True, sliced=True),
             {"type": "Button", "colors": colors, "onClick": list(calls)}]
    comps.extend(extra)
    return node(name, comps, kids, active=active, tag=tag)


def window(name, size, title, children, active=False, dim=True):
    """A modal panel: a dark veil over the screen that takes presses, a framed window on it."""
    body = node("Window", [rect((0, 0), size), image("Images/UI/panel", "#1F2A33", ray=True, sliced=True)],
                [BACKING, node("Frame", [rect(stretch=(0, 0)), image("Images/UI/frame", GOLD, sliced=True)]),
                 label("Title", title, (0, size[1] / 2 - 60), (size[0] - 80, 80), font="Fonts/Stencil", size=52,
                       color=GOLD)] + list(children))
    comps = [rect(stretch=(0, 0))]
    if dim:
        comps.append(image(color="#0A0E12B8", ray=True))
    return node(name, comps, [body], active=active)


# The panel sprite is see-through by a few percent; a modal window must hide what lies behind it.
BACKING = node("Backing", [rect(stretch=(-14, -14)), image(color="#1F2A33")])


def hint(name, s, pos, size=(520, 110), anchor=(0.5, 0.5), arrow=None, active=False, font_size=32):
    """A tutorial hint: a gold-framed card with an arrow pointing at what it asks for."""
    kids = [node("Frame", [rect(stretch=(0, 0)), image("Images/UI/frame", GOLD, sliced=True)]),
            node("Text", [rect(stretch=(-36, -16)), text(s, font_size, TEXT, "Fonts/Condensed", overflow=False)])]
    if arrow:
        dx, dy, rot = arrow
        way = {0: "down", 180: "up", 90: "right", -90: "left"}[rot]
        kids.append(node("Pointer", [rect((dx, dy), (72, 72)), image("Images/Menus/pointer_" + way)]))
    return node(name, [rect(pos, size, anchor), image("Images/UI/panel", "#1F2A33F5", sliced=True)], kids,
                active=active)


def back_button(calls):
    return button("ButtonBack", (130, -70), (200, 90), "BACK", "Images/UI/button_red", calls, anchor=(0, 1),
                  font_size=38)


def title(s):
    return node("Title", [rect((0, -70), (760, 130), (0.5, 1)), image("Images/Menus/title_plate")],
                [node("Text", [rect(stretch=(0, 0)), text(s, 70, GOLD, "Fonts/Stencil")])])


def scene(objects_before, canvas_children, keys_back, comment):
    objects = [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": 5.4, "backgroundColor": "#8EC5E8"},
                        {"type": "AudioListener"}]},
        {"prefab": "Prefabs/Other/MainAudio", "name": "MainAudio"},
    ] + objects_before + [
        {"name": "MenuKeys", "components": [{"type": "MenuKeys", "onBack": keys_back}, {"type": "MenuRehearsal"}]},
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        # The layout's 1440 x 1080 (content in the middle 1400) is whole on every screen; wider screens
        # show more of the backdrop, taller ones more sky and, below the backdrop, more sand.
        node("Canvas", [{"type": "Canvas", "referenceResolution": [1440, 1080], "screenMatchMode": "Expand"},
                        rect(stretch=(0, 0))],
             [node("Background", [rect((0, 0), (2520, 1080)), image("Images/Menus/menu_background")]),
              # Over the backdrop's bottom 6 units, where its picture ends in an outline.
              node("Ground", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.5],
                               "pivot": [0.5, 0.5], "anchoredPosition": [0, -267], "sizeDelta": [0, -534]},
                              image(color=SAND)])] +
             canvas_children),
    ]
    return {"_comment": comment, "objects": objects}


def entry_card(name, item, pos, size, add_calls, tag=None, add_name="ButtonAdd"):
    """A troop card: its picture, its item name and a round add button at the top right."""
    w, h = size
    kids = [
        node("ImageSq", [rect((0, 10), (w - 24, w - 24)), image(icon_path(item), "#D4C1A0", aspect=True)]),
        # "TextType" names the card's item for the add button; the player reads "TextName".
        node("TextType", [rect((0, -h / 2 + 18), (w, 28)), text(item, 15, TEXT, "Fonts/Condensed")], active=False),
        node("TextName", [rect((0, -h / 2 + 18), (w, 28)), text(NAMES[item], 15, TEXT, "Fonts/Condensed")]),
        button(add_name, (w / 2 - 22, h / 2 - 22), (52, 52), None, "Images/UI/button_green", add_calls,
               children=[node("ImagePlus", [rect((0, 0), (30, 30)), image("Images/Menus/plus")])],
               colors=ADD_COLORS),
    ]
    return node(name, [rect(pos, size), image("Images/UI/panel_light", ray=True, sliced=True),
                       {"type": "Button", "colors": SELECTED}], kids, tag=tag)


def grid_positions(n, cols, cell, origin):
    out = []
    for i in range(n):
        r, c = divmod(i, cols)
        out.append((origin[0] + c * cell[0], origin[1] - r * cell[1]))
    return out


# --- LoginScene ------------------------------------------------------------------------------------

def login_scene():
    L = "Canvas/"
    menu_x = 0
    menu = node("Menu", [rect((menu_x, -40), (520, 560))], [
        button("ButtonMissions", (0, 195), (480, 110), "MISSIONS", "Images/UI/button_green",
               [call("MenuControl", "LoadMissionsScene")], font_size=52, extra=PRESS),
        button("ButtonTroops", (0, 65), (480, 110), "TROOPS", "Images/UI/button",
               [call("MenuControl", "LoadTroopsScene")], font_size=52, extra=PRESS, children=[
                   node("CheckNew", [rect((210, 40), (110, 46)), image("Images/UI/button_red", sliced=True),
                                     {"type": "CheckNew"}],
                        [node("Text", [rect(stretch=(0, 0)), text("NEW", 30)])])]),
        button("ButtonTeam", (0, -65), (480, 110), "ARMY SLOTS", "Images/UI/button",
               [call("MenuControl", "LoadSlotsScene")], font_size=52, extra=PRESS),
        button("ButtonSandbox", (0, -195), (480, 110), "SANDBOX", "Images/UI/button",
               [call("MenuControl", "LoadSandboxScene")], font_size=52, extra=PRESS),
    ])
    profile_card = button("ButtonProfile", (300, -90), (520, 130), None, "Images/UI/button",
                          [call("LoginScene", "ShowHideProfile")], anchor=(0, 1), children=[
                              node("ImageFlagMain", [rect((-180, 0), (120, 90)),
                                                     image("Prefabs/flags_style1_small/EmptyFlag", aspect=True)]),
                              node("TextProfileName", [rect((60, 22), (320, 50)),
                                                       text("", 40, TEXT, align="MiddleLeft")]),
                              node("TextPlayerCountry", [rect((60, -26), (320, 40)),
                                                         text("", 28, MUTED, "Fonts/Condensed", "MiddleLeft")]),
                          ])
    corner = [
        button("ButtonSettings", (-90, -90), (110, 110), None, "Images/UI/button",
               [call("LoginScene", "ShowHideSettings")], anchor=(1, 1), glyph="Images/Menus/gear"),
        button("ButtonAbout", (-220, -90), (110, 110), "?", "Images/UI/button",
               [call("LoginScene", "ShowHideAboutGame")], anchor=(1, 1), font_size=60),
        label("TextVersion", "V 1.0.0", (150, 40), (280, 40), (0, 0), size=26, color=MUTED,
              font="Fonts/Condensed", align="MiddleLeft"),
    ]
    # Below the row of the profile card and the corner buttons, which it would cover on a 16:9 screen.
    logo = node("Logo", [rect((0, -250), (780, 160), (0.5, 1)), image("Images/Menus/title_plate"),
                         {"type": "CanvasGroup", "alpha": 0}, {"type": "ImageFader", "fadeDuration": 0.4}],
                [node("Text", [rect(stretch=(0, 0)), text("TARVEK FRONT", 84, GOLD, "Fonts/Stencil")])])

    edit_name = node("ImgEditName", [rect((0, -20), (760, 330)), image("Images/UI/panel", "#1F2A33", ray=True,
                                                                         sliced=True)], [
        BACKING,
        node("Frame", [rect(stretch=(0, 0)), image("Images/UI/frame", GOLD, sliced=True)]),
        label("Label", "YOUR NAME", (0, 110), (600, 60), font="Fonts/Stencil", size=40, color=GOLD),
        node("InputFieldName", [rect((0, 20), (600, 90)), image("Images/UI/panel_light", ray=True, sliced=True),
                                {"type": "InputField", "characterLimit": 16, "colors": SELECTED,
                                 "textComponent": {"ref": L + "PanelProfile/Window/ImgEditName/InputFieldName/Text"},
                                 "placeholder": {"ref": L + "PanelProfile/Window/ImgEditName/InputFieldName/Placeholder"}}],
             [node("Placeholder", [rect(stretch=(-40, -10)), text("Enter a name", 38, MUTED, "Fonts/Condensed",
                                                                   "MiddleLeft")]),
              node("Text", [rect(stretch=(-40, -10)), text("", 38, TEXT, "Fonts/Condensed", "MiddleLeft")])]),
        button("ButtonSaveName", (0, -100), (300, 90), "SAVE", "Images/UI/button_green",
               [call("LoginScene", "SaveName")]),
    ], active=False)
    edit_country = node("ImgEditCountry", [rect((0, -20), (760, 330)), image("Images/UI/panel", "#1F2A33",
                                                                               ray=True, sliced=True)], [
        BACKING,
        node("Frame", [rect(stretch=(0, 0)), image("Images/UI/frame", GOLD, sliced=True)]),
        label("Label", "YOUR COUNTRY", (0, 110), (600, 60), font="Fonts/Stencil", size=40, color=GOLD),
        node("ImageFlagEdit", [rect((-250, 20), (110, 82)), image("Prefabs/flags_style1_small/EmptyFlag",
                                                                  aspect=True)]),
        node("DropdownCountry", [rect((60, 20), (460, 90)), image("Images/UI/panel_light", ray=True, sliced=True),
                                 {"type": "Dropdown", "itemHeight": 60, "maxVisibleItems": 7, "colors": SELECTED,
                                  "captionText": {"ref": L + "PanelProfile/Window/ImgEditCountry/DropdownCountry/Label"}}],
             [node("Label", [rect(stretch=(-80, 0)), text("", 34, TEXT, "Fonts/Condensed", "MiddleLeft")]),
              node("Arrow", [rect((-36, 0), (40, 40), (1, 0.5)), image("Images/UI/arrow_right")])]),
        button("ButtonSaveCountry", (0, -100), (300, 90), "SAVE", "Images/UI/button_green",
               [call("LoginScene", "SaveCountry")]),
    ], active=False)
    profile = window("PanelProfile", (900, 640), "PROFILE", [
        node("ProfileFlag", [rect((-300, 120), (150, 112)), image("Prefabs/flags_style1_small/EmptyFlag",
                                                                  aspect=True)]),
        label("NameLabel", "NAME", (-110, 150), (200, 50), font="Fonts/Stencil", size=32, color=MUTED,
              align="MiddleLeft"),
        label("TextProfileName", "", (130, 150), (300, 60), size=46, align="MiddleLeft"),
        button("ButtonPlayerName", (340, 150), (110, 80), None, "Images/UI/button",
               [call("LoginScene", "EditName")], glyph="Images/Menus/pencil"),
        label("CountryLabel", "COUNTRY", (-110, 60), (200, 50), font="Fonts/Stencil", size=32, color=MUTED,
              align="MiddleLeft"),
        label("TextCountryName", "", (130, 60), (300, 60), size=40, align="MiddleLeft"),
        button("ButtonPlayerCountry", (340, 60), (110, 80), None, "Images/UI/button",
               [call("LoginScene", "EditCountry")], glyph="Images/Menus/pencil"),
        button("ButtonCloseProfile", (0, -240), (320, 96), "CLOSE", "Images/UI/button_red",
               [call("LoginScene", "ShowHideProfile")]),
        edit_name, edit_country,
    ])
    def switch(name, y, label_text, is_on, handler_type, op):
        return [label(name.replace("Toggle", "") + "Label", label_text, (-120, y), (300, 60), font="Fonts/Stencil",
                      size=40, align="MiddleLeft"),
                node(name, [rect((180, y), (100, 100)), image("Images/UI/panel_light", ray=True, sliced=True),
                            {"type": "Toggle", "isOn": is_on, "colors": SELECTED,
                             "graphic": {"ref": L + f"PanelSettings/Window/{name}/Checkmark"},
                             "onValueChanged": [call(L + f"PanelSettings/Window/{name}", op)]},
                            {"type": handler_type}],
                     [node("Checkmark", [rect(stretch=(-24, -24)), image("Images/UI/check")])])]

    # Offline: no connection check at start and no remote switches, for a player with no network.
    settings = window("PanelSettings", (760, 680), "SETTINGS",
                      switch("ToggleSound", 150, "SOUND", True, "ToogleSounds", "SoundOnOff") +
                      switch("ToggleOffline", 30, "OFFLINE", False, "OfflineToggle", "OfflineOnOff") + [
        button("ButtonReset", (0, -110), (420, 96), "RESET GAME", "Images/UI/button_red",
               [call("LoginScene", "ShowResetPanel")]),
        button("ButtonCloseSettings", (0, -240), (320, 96), "CLOSE", "Images/UI/button",
               [call("LoginScene", "ShowHideSettings")]),
    ])
    about = window("PanelAboutGame", (1100, 660), "ABOUT THE GAME", [
        node("Text", [rect((0, 10), (960, 380)), text(
            "Lead your army across twenty maps and two hundred missions. Spend power to send troops from your "
            "slots, take the bases one by one and plant your flag at the enemy's home. Every victory pays "
            "experience: higher ranks open more army slots, and new troop types open as the campaign goes on. "
            "In the sandbox you build the enemy's army yourself.", 34, TEXT, "Fonts/Condensed", "UpperLeft",
            overflow=False)]),
        button("ButtonCloseAbout", (0, -250), (320, 96), "CLOSE", "Images/UI/button",
               [call("LoginScene", "ShowHideAboutGame")]),
    ])
    reset = window("PanelReset", (820, 480), "RESET GAME", [
        node("Text", [rect((0, 30), (700, 160)), text(
            "All progress, troops and settings will be lost. Start again from the first mission?", 34, TEXT,
            "Fonts/Condensed", overflow=False)]),
        button("ButtonResetYes", (-170, -150), (300, 96), "RESET", "Images/UI/button_red",
               [call("LoginScene", "ResetGame")]),
        button("ButtonResetNo", (170, -150), (300, 96), "CANCEL", "Images/UI/button",
               [call("LoginScene", "HideResetPanel")]),
    ])
    chooser = window("PanelChooseCountry", (900, 560), "WELCOME, COMMANDER", [
        label("Ask", "Which country do you fight for?", (0, 140), (800, 60), size=36, font="Fonts/Condensed"),
        node("ImageCountry", [rect((-270, 20), (150, 112)), image("Prefabs/flags_style1_small/EmptyFlag",
                                                                  aspect=True)]),
        node("DropdownChoose", [rect((80, 10), (460, 90)), image("Images/UI/panel_light", ray=True, sliced=True),
                                {"type": "Dropdown", "itemHeight": 60, "maxVisibleItems": 6, "colors": SELECTED,
                                 "captionText": {"ref": L + "PanelChooseCountry/Window/DropdownChoose/Label"},
                                 "onValueChanged": [call(L + "PanelChooseCountry", "OnCountryValueChanged")]}],
             [node("Label", [rect(stretch=(-80, 0)), text("", 34, TEXT, "Fonts/Condensed", "MiddleLeft")]),
              node("Arrow", [rect((-36, 0), (40, 40), (1, 0.5)), image("Images/UI/arrow_right")])]),
        button("ButtonChooseDone", (0, -180), (320, 96), "OK", "Images/UI/button_green",
               [call(L + "PanelChooseCountry", "OnCountryValueChanged"),
                call(L + "PanelChooseCountry", "SetActive", False), call("LoginScene", "GetSettings")]),
        hint("TutorialObject1", "Pick your country from the list.", (80, -85), (460, 70), font_size=28),
        hint("TutorialObject2", "Well done! Press OK.", (360, -180), (300, 90), arrow=(-190, 0, -90), font_size=28),
    ])
    chooser["components"].append({
        "type": "ChooseCountry",
        "imageCounty": {"ref": L + "PanelChooseCountry/Window/ImageCountry"},
        "dropdownCounty": {"ref": L + "PanelChooseCountry/Window/DropdownChoose"},
        "tutorialObject1": {"ref": L + "PanelChooseCountry/Window/TutorialObject1"},
        "tutorialObject2": {"ref": L + "PanelChooseCountry/Window/TutorialObject2"}})

    hints = node("Hints", [rect(stretch=(0, 0))], [
        # Beside the profile card, in its row: below it lies the title.
        hint("TotorialTextProfile", "Open your profile here.", (840, -90), (480, 90), (0, 1), (-276, 0, -90)),
        hint("TotorialTextEditName", "Open the profile and give yourself a name.", (860, -90), (520, 110), (0, 1),
             (-296, 0, -90)),
        hint("TotorialTextEditCountry", "Now choose the country you fight for.", (860, -90), (520, 110), (0, 1),
             (-296, 0, -90)),
        hint("TotorialTextEditTroops", "Take your first troop in TROOPS.", (-500, 25), (420, 110), arrow=(250, 0, 90)),
        hint("TotorialTextEditTeam", "Put it into your army in ARMY SLOTS.", (-500, -105), (420, 110),
             arrow=(250, 0, 90)),
        hint("TotorialTextReady", "Ready! Start your first mission.", (-500, 155), (420, 110), arrow=(250, 0, 90)),
    ])
    tutorial_fields = {
        "TotorialTextProfile": "Hints/TotorialTextProfile", "TotorialTextEditTroops": "Hints/TotorialTextEditTroops",
        "TotorialTextEditTeam": "Hints/TotorialTextEditTeam", "TotorialTextReady": "Hints/TotorialTextReady",
        "TotorialTextEditName": "Hints/TotorialTextEditName",
        "TotorialTextEditCountry": "Hints/TotorialTextEditCountry",
        "btnSaveName": "PanelProfile/Window/ImgEditName/ButtonSaveName",
        "btnSaveCountry": "PanelProfile/Window/ImgEditCountry/ButtonSaveCountry",
        "buttonTroops": "Menu/ButtonTroops", "buttonTeam": "Menu/ButtonTeam", "buttonMissions": "Menu/ButtonMissions",
        "buttonProfile": "ButtonProfile", "buttonPlayerName": "PanelProfile/Window/ButtonPlayerName",
        "buttonPlayerCountry": "PanelProfile/Window/ButtonPlayerCountry",
        "buttonCloseProfile": "PanelProfile/Window/ButtonCloseProfile",
    }
    tutorial = {"name": "Tutorial", "tag": "TutorialObject", "components": [
        dict({"type": "TutorialScript"}, **{k: {"ref": L + v} for k, v in tutorial_fields.items()})]}
    login = {"name": "LoginScene", "components": [
        {"type": "LoginSceneScript", "PanelSettings": {"ref": L + "PanelSettings"},
         "PanelAboutGame": {"ref": L + "PanelAboutGame"}, "PanelProfile": {"ref": L + "PanelProfile"},
         "PanelReset": {"ref": L + "PanelReset"},
         "dropdownCountry": {"ref": L + "PanelProfile/Window/ImgEditCountry/DropdownCountry"},
         "DropdownCountry": {"ref": L + "PanelProfile/Window/ImgEditCountry/DropdownCountry"},
         "ImgEditName": {"ref": L + "PanelProfile/Window/ImgEditName"},
         "ImgEditCountry": {"ref": L + "PanelProfile/Window/ImgEditCountry"},
         "TextPlayerCountry": {"ref": L + "ButtonProfile/TextPlayerCountry"},
         "InputPlayerName": {"ref": L + "PanelProfile/Window/ImgEditName/InputFieldName"},
         "imageFlagEdit": {"ref": L + "PanelProfile/Window/ImgEditCountry/ImageFlagEdit"},
         "imageFlagMain": {"ref": L + "ButtonProfile/ImageFlagMain"},
         "btnAboutGame": {"ref": L + "ButtonAbout"},
         "panelChooseCountry": {"ref": L + "PanelChooseCountry"},
         "textProfileName": {"ref": L + "ButtonProfile/TextProfileName"},
         "textCountryName": {"ref": L + "PanelProfile/Window/TextCountryName"},
         "textVersion": {"ref": L + "TextVersion"},
         "profileFlagImage": {"ref": L + "PanelProfile/Window/ProfileFlag"}},
        {"type": "LoginScript"}]}
    objects = [login, {"name": "MenuControl", "components": [{"type": "MenuControl"}, {"type": "SaveSceneName"}]},
               tutorial]
    canvas = [logo, profile_card, menu] + corner + [hints, profile, settings, about, reset, chooser]
    return scene(objects, canvas, [call("LoginScene", "Back")],
                 "The main menu. Generated by tools/menus/make_menu_scenes.py; do not edit.")


# --- TroopsScene -----------------------------------------------------------------------------------

def troops_scene():
    L = "Canvas/"
    panels = []
    for g, (kind, count) in enumerate(KINDS):
        buttons = []
        for b in range(5):
            name = "ButtonItem" if b == 0 else f"ButtonItem{b + 1}"
            item = f"{kind}_Type{b + 1}"
            mission = MISSIONS[kind][b]
            real = b < count
            # ItemButtonScript reads "Available" as mission 0: open from the start.
            rank_text = "Locked" if mission is None else "Available" if mission == 0 else f"Mission {mission}"
            sq = icon_path(item) if real else "SquareImages/SqEmpty"
            buttons.append(node(name, [
                rect((-520 + b * 260, 0), (230, 250)), image("Images/UI/panel_light", ray=True, sliced=True),
                {"type": "Button", "colors": SELECTED, "onClick": [call("TroopsMenu", "SelectButton")]},
                {"type": "ItemButtonScript", "itemName": item if real else ""}], [
                node("ImageSq", [rect((0, 22), (180, 180)), image(sq, aspect=True)]),
                node("TextRank", [rect((0, -100), (220, 40)), text(rank_text, 28, TEXT, "Fonts/Condensed")]),
                node("ImageLock", [rect((70, 90), (64, 64)), image("Images/UI/panel", PANEL, sliced=True)],
                     [node("Mark", [rect((0, 0), (48, 48)), image("Images/approvedicon")])], active=False),
            ], tag="buttonitem"))
        panels.append(node(f"ImageChooseItem{g + 1}", [rect((0, 0), (1320, 270))], buttons, active=g == 0))
    lights = node("Lights", [rect((0, 330), (1320, 56))], [
        node(f"Light{g + 1}", [rect((-586 + g * 146.5, 0), (140, 50)), image("Images/UI/panel_light", "#676767",
                                                                             sliced=True)],
             [node("Text", [rect(stretch=(0, 0)), text(GROUP_LABELS[g], 22, TEXT, "Fonts/Condensed")])])
        for g in range(9)], tag="Lights")
    board = node("Board", [rect((0, 60), (1400, 800))], [
        node("Back", [rect((0, 130), (1400, 420)), image("Images/UI/panel", PANEL, sliced=True)]),
        lights,
        node("Panels", [rect((0, 140), (1320, 270))], panels),
        button("ButtonPanelLeft", (-650, 140), (70, 140), None, "Images/UI/button",
               [call("TroopsMenu", "RightLeftButton", False)], glyph="Images/UI/arrow_left"),
        button("ButtonPanelRight", (650, 140), (70, 140), None, "Images/UI/button",
               [call("TroopsMenu", "RightLeftButton", True)], glyph="Images/UI/arrow_right"),
        node("Selected", [rect((0, -210), (900, 240)), image("Images/UI/panel", PANEL, sliced=True)], [
            node("Preview", [rect((-300, 0), (200, 200)), image("SquareImages/SqEmpty", aspect=True)]),
            label("TextSelected", "", (60, 60), (460, 60), size=46, align="MiddleLeft"),
            button("ButtonPrevious", (-70, -50), (100, 90), None, "Images/UI/button",
                   [call("TroopsMenu", "GoPrevious")], glyph="Images/UI/arrow_left"),
            button("ButtonNext", (50, -50), (100, 90), None, "Images/UI/button",
                   [call("TroopsMenu", "GoNext")], glyph="Images/UI/arrow_right"),
            button("ButtonGet", (260, -50), (260, 90), "GET", "Images/UI/button_green",
                   [call("TroopsMenu", "GetItem")], active=False),
            button("ButtonGetRewarded", (260, -50), (260, 90), "GET  \u25B6", "Images/UI/button_green",
                   [call("TroopsMenu", "GetItemRewarded")], active=False),
            button("ButtonRate", (260, -50), (260, 90), "RATE US", "Images/UI/button",
                   [call("Canvas/ShareAndRate", "RateUs"), call("TroopsMenu", "RateItem")], active=False),
        ]),
    ])
    hints = [
        # Under the cards, pointing up at the grenadier: above them lie the group lights and the title.
        hint("TextTutorial", "Take the grenadier: select it and press GET.", (-100, 4), (700, 64),
             arrow=(-160, 48, 180), font_size=30),
        # Where the first hint was, under the cards: beside the back button lies the title.
        hint("ItemTutorialBack", "Well done! Press BACK to return to the menu.", (-100, 4), (700, 64),
             font_size=30),
    ]
    menu = {"name": "TroopsMenu", "tag": "TroopsMenuObject", "components": [dict(
        {"type": "TroopsMenu", "imageItem": "Images/UI/panel_light", "imageItemSelected": "Images/Menus/card_selected",
         "buttonGet": {"ref": L + "Board/Selected/ButtonGet"},
         "buttonGetRewarded": {"ref": L + "Board/Selected/ButtonGetRewarded"},
         "buttonRate": {"ref": L + "Board/Selected/ButtonRate"},
         "TextTutorial": {"ref": L + "TextTutorial"}, "itemTutorialBack": {"ref": L + "ItemTutorialBack"},
         "preview": {"ref": L + "Board/Selected/Preview"}, "textSelected": {"ref": L + "Board/Selected/TextSelected"}},
        **{f"ImageChooseItem{g + 1}": {"ref": L + f"Board/Panels/ImageChooseItem{g + 1}"} for g in range(9)})]}
    canvas = [title("TROOPS"), back_button([call("MenuControl", "LoadLoginScene")]), board] + hints + [
        {"prefab": "Prefabs/Other/ShareAndRate", "name": "ShareAndRate"}]
    # the rewarded claim goes through the reward hook, as the result panel's double reward does
    rewards = {"name": "RewardManager", "tag": "AdsManager", "components": [{"type": "RewardManager"}]}
    objects = [menu, {"name": "MenuControl", "components": [{"type": "MenuControl"}]}, rewards]
    return scene(objects, canvas, [call("MenuControl", "LoadLoginScene")],
                 "The troops menu. Generated by tools/menus/make_menu_scenes.py; do not edit.")


# --- SlotsScene ------------------------------------------------------------------------------------

def slot_row(name_fn, frame_fn, y, cell=132, size=120):
    xs = [(-4.5 + i) * cell for i in range(10)]
    return xs, [frame_fn(i, (x, y), size) for i, x in enumerate(xs)]


def slots_scene():
    L = "Canvas/"
    xs = [(-4.5 + i) * 134 for i in range(10)]
    backs = node("SlotBacks", [rect((0, 290), (1360, 150))], [
        node(f"Back{i + 1}", [rect((x, 0), (122, 122)), image("Images/UI/panel", PANEL_LIGHT, sliced=True)],
             [label("Number", str(i + 1), (-42, 42), (40, 30), size=24, color=MUTED)])
        for i, x in enumerate(xs)])
    frames = node("ImageSlots", [rect((0, 290), (1360, 150))], [
        node(f"Slot{i + 1}", [rect((x, 0), (122, 122)), image("Images/UI/panel_light", sliced=True)], [
            node("ImageSq", [rect((0, 6), (100, 100)), image("SquareImages/SqEmpty", aspect=True)]),
            node("TextType", [rect((0, -72), (130, 26)), text("", 17, TEXT, "Fonts/Condensed")], active=False),
            node("TextName", [rect((0, -72), (130, 26)), text("", 17, TEXT, "Fonts/Condensed")]),
            button("ButtonRemove", (46, 46), (44, 44), None, "Images/UI/button_red",
                   [call("SlotControl", "RemoveItem")], children=[
                       node("ImageMinus", [rect((0, 0), (26, 26)), image("Images/Menus/minus")])]),
        ], active=False) for i, x in enumerate(xs)])
    locks = node("Locks", [rect((0, 290), (1360, 150)), {"type": "LockButtonsScript"}], [
        node(f"Button{i + 1}", [rect((x, 0), (122, 122)), image("Images/UI/panel", "#0F1519E0", ray=True, sliced=True)],
             [node("Lock", [rect((0, 8), (64, 64)), image("Images/UI/lock")]),
              label("Rank", f"RANK {i + 1}", (0, -40), (120, 26), size=20, color=MUTED, font="Fonts/Condensed")])
        for i, x in enumerate(xs) if i >= 1])
    cols, cell = 11, (126, 140)
    pos = grid_positions(len(ITEMS), cols, cell, (-(cols - 1) * cell[0] / 2, 1.5 * cell[1]))
    entries = [entry_card(f"Entry{item}", item, p, (118, 132), [call("SlotControl", "AddItem")], tag="buttonitem")
               for item, p in zip(ITEMS, pos)]
    troops = node("Troops", [rect((0, -140), (1420, 640)), image("Images/UI/panel", PANEL, sliced=True)], [
        label("Label", "YOUR TROOPS", (0, 290), (600, 50), font="Fonts/Stencil", size=34, color=GOLD),
        node("Entries", [rect((0, -20), (1400, 590))], entries)])
    hints = [
        hint("TextTutorial", "Press + on the grenadier to put him into your army.", (0, -10), (640, 100),
             arrow=(-200, -90, 0)),
        # Between the title row and the slots, pointing up at the back button.
        hint("ItemTutorialBack", "Your army is ready. Go back to the menu.", (320, -174), (600, 60), (0, 1),
             arrow=(-190, 58, 180), font_size=28),
    ]
    control = {"name": "SlotControl", "components": [
        {"type": "SlotSceneControl", "TextTutorial": {"ref": L + "TextTutorial"},
         "itemTutorialBack": {"ref": L + "ItemTutorialBack"}}]}
    content = node("Content", [rect((0, -40), (1440, 1000))], [backs, frames, locks, troops])
    canvas = [title("ARMY SLOTS"), back_button([call("MenuControl", "LoadLoginScene")]), content] + hints
    objects = [control, {"name": "MenuControl", "components": [{"type": "MenuControl"}]}]
    return scene(objects, canvas, [call("MenuControl", "LoadLoginScene")],
                 "The army slots. Generated by tools/menus/make_menu_scenes.py; do not edit.")


# --- SandboxScene ----------------------------------------------------------------------------------

def sandbox_scene():
    L = "Canvas/"
    chooser = node("Choices", [rect((-500, 235), (400, 330)), image("Images/UI/panel", PANEL, sliced=True)], [
        label("CountryLabel", "ENEMY COUNTRY", (0, 135), (360, 44), font="Fonts/Stencil", size=30, color=GOLD),
        node("ImageFlag", [rect((-130, 75), (90, 68)), image("Prefabs/flags_style1_small/EmptyFlag", aspect=True)]),
        node("DropdownFlags", [rect((50, 75), (250, 70)), image("Images/UI/panel_light", ray=True, sliced=True),
                               {"type": "Dropdown", "itemHeight": 56, "maxVisibleItems": 6, "colors": SELECTED,
                                "captionText": {"ref": L + "Content/Choices/DropdownFlags/Label"},
                                "onValueChanged": [call("Sandbox", "UpdateFlag")]}],
             [node("Label", [rect(stretch=(-60, 0)), text("", 28, TEXT, "Fonts/Condensed", "MiddleLeft")]),
              node("Arrow", [rect((-26, 0), (32, 32), (1, 0.5)), image("Images/UI/arrow_right")])]),
        label("MapLabel", "MAP", (0, 10), (360, 44), font="Fonts/Stencil", size=30, color=GOLD),
        node("ImageMap", [rect((0, -70), (220, 124)), image("Images/Missions/SelectedMissions/mission1",
                                                            aspect=True)]),
        label("TextMap", "Map1", (0, -145), (300, 36), size=30),
        button("ButtonMapLeft", (-155, -70), (64, 110), None, "Images/UI/button",
               [call("Sandbox", "SwitchMapLeft")], glyph="Images/UI/arrow_left"),
        button("ButtonMapRight", (155, -70), (64, 110), None, "Images/UI/button",
               [call("Sandbox", "SwitchMapRight")], glyph="Images/UI/arrow_right"),
    ])
    fx = [(-2 + i % 5) * 150 for i in range(10)]
    fy = [50 if i < 5 else -90 for i in range(10)]
    frames = [label("SlotsLabel", "ENEMY ARMY", (0, 135), (600, 44), font="Fonts/Stencil", size=30, color=GOLD)]
    for i in range(10):
        frames.append(node(f"Button{i + 1}", [rect((fx[i], fy[i]), (124, 124)),
                                              image("Images/UI/panel_light", PANEL_LIGHT, sliced=True)], [
            node("ImageSq", [rect((0, 8), (96, 96)), image("SquareImages/SqEmpty", aspect=True)], active=False),
            node("TextType", [rect((0, -50), (140, 24)), text("", 16, TEXT, "Fonts/Condensed")], active=False),
            node("TextName", [rect((0, -50), (140, 24)), text("", 16, TEXT, "Fonts/Condensed")]),
            button("ButtonRemove", (44, 44), (42, 42), None, "Images/UI/button_red",
                   [call("Sandbox", "RemoveEnemyItem")], active=False, children=[
                       node("ImageMinus", [rect((0, 0), (24, 24)), image("Images/Menus/minus")])]),
            label("Number", str(i + 1), (-44, 44), (36, 30), size=22, color=MUTED),
        ]))
    slots = node("ButtonSlots", [rect((210, 235), (820, 330)), image("Images/UI/panel", PANEL, sliced=True)], frames)
    cols, cell = 11, (126, 116)
    pos = grid_positions(len(ITEMS), cols, cell, (-(cols - 1) * cell[0] / 2, 1.5 * cell[1]))
    entries = [entry_card(f"Entry{item}", item, p, (118, 110), [call("Sandbox", "AddEnemyItem")])
               for item, p in zip(ITEMS, pos)]
    troops = node("Troops", [rect((0, -205), (1420, 500)), image("Images/UI/panel", PANEL, sliced=True)], [
        node("ButtonItems", [rect((0, 0), (1400, 480))], entries)])
    start = button("ButtonForward", (-170, -70), (280, 100), "BATTLE!", "Images/UI/button_green",
                   [call("Sandbox", "ForwardButton")], anchor=(1, 1), font_size=48)
    sandbox = {"name": "Sandbox", "components": [
        {"type": "SandboxManager", "drpFlags": {"ref": L + "Content/Choices/DropdownFlags"},
         "imageFlag": {"ref": L + "Content/Choices/ImageFlag"}, "imageMap": {"ref": L + "Content/Choices/ImageMap"},
         "textMap": {"ref": L + "Content/Choices/TextMap"}, "buttonItems": {"ref": L + "Content/Troops/ButtonItems"},
         "buttonSlots": {"ref": L + "Content/ButtonSlots"}}]}
    content = node("Content", [rect((0, 0), (1440, 1080))], [chooser, slots, troops])
    canvas = [title("SANDBOX"), back_button([call("Sandbox", "BackButton")]), content, start]
    return scene([sandbox], canvas, [call("Sandbox", "BackButton")],
                 "The sandbox. Generated by tools/menus/make_menu_scenes.py; do not edit.")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(ROOT, "assets", "Scenes"))
    a = ap.parse_args()
    for name, build in (("LoginScene", login_scene), ("TroopsScene", troops_scene), ("SlotsScene", slots_scene),
                        ("SandboxScene", sandbox_scene)):
        with open(os.path.join(a.out, name + ".scene.json"), "w") as f:
            json.dump(build(), f, indent=1, ensure_ascii=False)
            f.write("\n")


if __name__ == "__main__":
    main()
