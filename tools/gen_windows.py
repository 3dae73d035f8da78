#!/usr/bin/env python3
"""Writes the popup window templates of the farm, black market, shop, exchanger, gift,
setting and sign-in windows under resources/UI (Win_<Name>.json), and the sign-in day card
UI/Prefab/SignDay.json.

Standard library only; the output is the same on every run. Layout units are those of the
750-unit-wide UI; every panel fits a 750 x 1000 screen, every control a finger takes is at
least 88 units tall. Child names are the paths the window code looks up.
Usage: python3 tools/gen_windows.py [RESOURCES_DIR]
"""
import json
import os
import re
import sys

BROWN = "#5D4037FF"
LIGHT_BROWN = "#8D6E63FF"
PANEL = "#FFF3E0FF"
ROW = "#FFFFFFFF"
GREEN = "#5CC602FF"
GREEN_OUTLINE = "#006A00FF"
WHITE = "#FFFFFFFF"
SHADOW = "#00000066"


# ---- building blocks ----
def rect(pos=(0, 0), size=(0, 0), anchor=None, pivot=None):
    r = {"type": "RectTransform", "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if anchor:
        r["anchor"] = anchor
    if pivot:
        r["pivot"] = list(pivot)
    return r


def stretch():
    return rect((0, 0), (0, 0), "stretch")


def node(name, rt, comps=(), children=(), active=True):
    n = {"name": name, "components": [rt] + list(comps)}
    if children:
        n["children"] = list(children)
    if not active:
        n["active"] = False
    return n


def image(sprite=None, color=WHITE, raycast=False, **extra):
    c = {"type": "Image", "raycastTarget": raycast, "color": color}
    if sprite:
        c["sprite"] = sprite
    c.update(extra)
    return c


def text(s, size, color=BROWN, bold=False, align=None):
    c = {"type": "Text", "text": s, "fontSize": size, "color": color}
    if bold:
        c["bold"] = True
    if align:
        c["alignment"] = align
    return c


def outline(color=SHADOW, dist=(2, -2)):
    return {"type": "Outline", "effectColor": color, "effectDistance": list(dist)}


def button():
    return {"type": "Button"}


def window(name, info, children):
    return {
        "name": "Win_" + name,
        "components": [stretch(), {"type": name}, dict({"type": "WindowInfo"}, **info)],
        "children": children,
    }


# A popup that grows and shrinks by itself, holds no mask and keeps its own dimmer.
SELF_ANIMATED = {"windowType": "Modal", "openAnimType": "None", "closeAnimType": "None", "closeOnEmpty": False,
                 "mask": False, "group": 2}
# A popup that the manager animates and that sits on the shared mask.
MANAGED = {"windowType": "Modal", "openAnimType": "Scale", "closeAnimType": "Scale", "animTime": 0.25,
           "closeOnEmpty": False, "mask": True, "group": 2}


def blocker():
    """Dims the game behind the popup and keeps taps off the world and the HUD."""
    return node("blocker", stretch(), [image(color="#00000080", raycast=True), {"type": "PopupDimmer"}])


def panel(name, size, pos=(0, 0), children=()):
    return node(name, rect(pos, size), [image("Common/panel", PANEL, raycast=True)], children)


def title(s, y=-62, width=400):
    """The popup's title: one line, shrunk to fit its width, which keeps it clear of the close
    button (and, in the shop, of the Diamond balance) on every screen."""
    t = text(s, 50, BROWN, bold=True)
    t["shrinkToFit"] = True
    return node("title", rect((0, y), (width, 80), "top"), [t])


def close_button(name="btnClose", pos=(-52, -52), anchor="top-right"):
    return node(name, rect(pos, (96, 96), anchor), [image("Icons/close", raycast=True), button()])


def header(s, y=-62, width=400, close=True):
    """The header every popup has, as children of its panel: the title along the top and, with
    `close`, the close button in the panel's top-right corner (the popup's base class,
    windows/PopupWindow.h, looks it up and wires it). A popup whose close button sits outside its
    panel passes close=False and puts close_button(...) among the window's own children."""
    return [title(s, y, width)] + ([close_button()] if close else [])


def one_line(t):
    """A number that must never split across lines (a balance, a price): shrunk to fit instead."""
    t["shrinkToFit"] = True
    return t


def buy_button(icon, price_name="txtPrice", size=(210, 96), pos=(-125, 0), anchor="right", price="0"):
    """A green buy button with a currency icon and its price (face and outline recoloured in code)."""
    return node("btnBuy", rect(pos, size, anchor),
                [image("Common/round", GREEN, raycast=True), outline(GREEN_OUTLINE, (3, -3)), button()], [
                    node("icon", rect((-size[0] / 2 + 36, 0), (46, 46)), [image(icon)]),
                    node(price_name, rect((22, 0), (size[0] - 70, 60)),
                         [one_line(text(price, 34, WHITE, bold=True)), outline()]),
                ])


def row(name, pos, icon, icon_color, label, buy_icon, level_name="txtLevel", size=(650, 150)):
    """An upgrade row: icon, name, level, description and a buy button."""
    return node(name, rect(pos, size), [], [
        node("bg", stretch(), [image("Common/round", ROW)]),
        node("icon", rect((66, 0), (92, 92), "left"), [image(icon, icon_color)]),
        node("name", rect((128, 40), (290, 42), "left", (0, 0.5)), [text(label, 32, BROWN, True, "MiddleLeft")]),
        node(level_name, rect((128, 2), (290, 36), "left", (0, 0.5)), [text("Level 1", 27, LIGHT_BROWN, False,
                                                                             "MiddleLeft")]),
        node("txtDesc", rect((128, -38), (300, 40), "left", (0, 0.5)), [text("", 28, BROWN, False, "MiddleLeft")]),
        buy_button(buy_icon),
    ])


# ---- the windows ----
def farm(name):
    return window(name, SELF_ANIMATED, [
        blocker(),
        panel("Root", (690, 880), (0, 0), [
            *header("FARM", -58),
            node("UPGRADES", rect((0, -250), (650, 330)), [], [
                row("Duration", (0, 85), "Icons/clock", WHITE, "Faster Harvest", "Common/coin"),
                row("Quantity", (0, -85), "Common/coin", WHITE, "Bigger Harvest", "Common/coin"),
            ]),
        ]),
        # The collect area sits over the panel's upper half.
        node("GetArea", rect((0, 125), (650, 410)), [], [
            node("bg", stretch(), [image("Common/round", "#FFE0B2FF")]),
            node("barn", rect((-225, 60), (150, 150)), [image("Icons/barn")]),
            node("Rate", rect((0, 60), (270, 270)), [], [
                node("track", stretch(), [image("Common/ring", "#D7CCC8FF")]),
                node("imgRate", stretch(), [image("Common/ring", "#43A047FF", fillMethod="Radial360", fillOrigin=2,
                                                  fillAmount=0.0, fillClockwise=True)]),
                node("coin", rect((0, 40), (72, 72)), [image("Common/coin")]),
                node("txtCount", rect((0, -30), (220, 70)), [one_line(text("0", 52, BROWN, bold=True))]),
            ]),
            node("hint", rect((225, 60), (160, 120)), [text("Ready\nto collect", 26, LIGHT_BROWN)]),
            # Below grade 2 the farm produces nothing: this shows instead of the hint.
            node("txtOpens", rect((225, 60), (170, 150)), [text("The farm opens at level 2", 26, "#C62828FF",
                                                                bold=True)], active=False),
            node("btnCollect", rect((0, -140), (300, 100)),
                 [image("Common/round", GREEN, raycast=True), outline(GREEN_OUTLINE, (3, -3)), button()], [
                     node("label", stretch(), [text("COLLECT", 38, WHITE, bold=True), outline()]),
                 ]),
        ]),
    ])


def blackmarket(name):
    rows = [("Engine", "Icons/bolt", WHITE, "Engine"), ("Storage", "Icons/cargo", WHITE, "Storage"),
            ("Strong", "Icons/shield", WHITE, "Strong")]
    stars = [node("star%d" % (i + 1), rect((-120 + 60 * i, 0), (54, 54)), [image("Common/starw", "#0000006E")])
             for i in range(5)]
    return window(name, SELF_ANIMATED, [
        blocker(),
        panel("Root", (690, 900), (0, 0), [
            *header("BLACK MARKET", -58, 420, close=False),
            node("UPGRADES", rect((0, -205), (650, 470)), [], [
                row(n, (0, 155 - 155 * i), icon, color, label, "Common/fur", size=(650, 140))
                for i, (n, icon, color, label) in enumerate(rows)
            ]),
        ]),
        node("car", rect((0, 188), (650, 270)), [], [
            node("bg", stretch(), [image("Common/round", "#FFE0B2FF")]),
            node("icon", rect((-205, 20), (200, 150)), [image("Icons/car")]),
            node("name", rect((70, 92), (380, 46)), [text("Black-Market Car", 34, BROWN, bold=True)]),
            node("txtLevel", rect((70, 46), (380, 42)), [text("0 / 5", 32, LIGHT_BROWN)]),
            node("LevelStar", rect((70, -4), (300, 60)), [], stars),
            node("btnBuy", rect((70, -86), (260, 96)),
                 [image("Common/round", GREEN, raycast=True), outline(GREEN_OUTLINE, (3, -3)), button()], [
                     node("icon", rect((-90, 0), (46, 46)), [image("Common/coin")]),
                     node("txtPrice", rect((22, 0), (180, 60)), [one_line(text("50K", 34, WHITE, bold=True)),
                                                                 outline()]),
                 ]),
        ]),
        close_button("close", (275, 398), None),
    ])


SKILLS = [("Experience", "Icons/upgrade", "#7E57C2FF"), ("Catch Power", "Icons/bolt", WHITE),
          ("Gold Bonus", "Common/coin", WHITE)]
PACK_ICONS = {1: "Common/coin", 2: "Common/fur", 3: "Common/diamond"}
PAGE_TITLES = ["BONUS SKILLS", "GOLD", "FUR", "DIAMONDS"]


def shop_entry(name, pos, size, icon, icon_color=WHITE, caption=None, skill=False):
    """An entry: the object itself is the button; txtAdd, txtPay, imgPay and (skills) imgLevel."""
    w, h = size
    if skill:
        kids = [
            node("caption", rect((0, 52), (w - 14, 36)), [text(caption, 26, WHITE, bold=True)]),
            node("icon", rect((-w / 2 + 30, 16), (40, 40)), [image(icon, icon_color)]),
            node("imgLevel", rect((20, 16), (w - 64, 30)), [image("Common/round", "#00000040")], [
                node("txtLevel", stretch(), [text("Level 0/10", 22, "#FFE082FF")]),
            ]),
            node("txtAdd", rect((0, -22), (w - 12, 36)), [text("0%", 26, WHITE, bold=True)]),
        ]
    else:
        kids = [
            node("icon", rect((0, 36), (58, 58)), [image(icon, icon_color)]),
            node("txtAdd", rect((0, -14), (w - 10, 44)), [one_line(text("0", 34, WHITE, bold=True)), outline()]),
        ]
    kids.append(node("payBar", rect((0, -58), (w - 16, 40)), [image("Common/round", "#00000040")]))
    kids.append(node("imgPay", rect((-w / 2 + 30, -58), (30, 30)), [image("Common/diamond")]))
    kids.append(node("txtPay", rect((12, -58), (w - 40, 38)), [one_line(text("0", 25, WHITE, bold=True))]))
    return node(name, rect(pos, size), [image("Common/round", "#6D4C41FF", raycast=True), button()], kids)


def shop(name):
    pages = []
    counts = [3, 4, 4, 4]
    page_h = 198
    for i, n in enumerate(counts):
        w = 210 if i == 0 else 158
        gap = 12
        total = n * w + (n - 1) * gap
        entries = []
        for j in range(n):
            x = -total / 2 + w / 2 + j * (w + gap)
            if i == 0:
                cap, icon, col = SKILLS[j]
                entries.append(shop_entry("item%d" % (j + 1), (x, -22), (w, 150), icon, col, cap, skill=True))
            else:
                entries.append(shop_entry("item%d" % (j + 1), (x, -22), (w, 150), PACK_ICONS[i]))
        # The last child of a page is its heading, not an entry.
        entries.append(node("title", rect((-total / 2, 76), (total, 34), None, (0, 0.5)),
                            [text(PAGE_TITLES[i], 28, BROWN, True, "MiddleLeft")]))
        pages.append(node("page%d" % i, rect((0, 265 - i * page_h), (680, page_h)), [], entries))
    return window(name, MANAGED, [
        node("background", rect((0, 0), (710, 900)), [image("Common/panel", PANEL, raycast=True)], [
            *header("SHOP", -56, 220, close=False),
            node("Scroll", rect((0, -10), (690, 800)), [], pages),
        ]),
        node("diamond", rect((-225, 392), (210, 64)), [image("Common/round", "#5D4037FF")], [
            node("icon", rect((-72, 0), (54, 54)), [image("Common/diamond")]),
            node("txtDiamond", rect((26, 0), (140, 56)), [one_line(text("0", 34, WHITE, bold=True))]),
        ]),
        close_button("btnClose", (303, 398), None),
    ])


def exchanger(name):
    return window(name, SELF_ANIMATED, [
        blocker(),
        node("Root", stretch(), [], [
            panel("EXCHANGER", (640, 600), (0, 0), [
                *header("EXCHANGE"),
                node("options", rect((0, -40), (600, 460)), [], [
                    node("furBox", rect((-165, 90), (220, 200)), [image("Common/round", ROW)], [
                        node("icon", rect((0, 30), (110, 110)), [image("Common/fur")]),
                    ]),
                    node("txtFur", rect((-165, 20), (210, 60)), [one_line(text("0", 42, BROWN, bold=True))]),
                    node("arrow", rect((0, 90), (90, 90)), [image("Icons/exchange")]),
                    node("goldBox", rect((165, 90), (220, 200)), [image("Common/round", ROW)], [
                        node("icon", rect((0, 30), (110, 110)), [image("Common/coin")]),
                    ]),
                    node("txtGold", rect((165, 20), (210, 60)), [one_line(text("0", 42, BROWN, bold=True))]),
                    node("rate", rect((0, -50), (560, 44)), [text("1 Fur = 100 Gold", 30, LIGHT_BROWN)]),
                    node("btnExchange", rect((0, -150), (340, 104)),
                         [image("Common/round", GREEN, raycast=True), outline(GREEN_OUTLINE, (3, -3)), button()], [
                             node("label", stretch(), [text("EXCHANGE ALL", 36, WHITE, bold=True), outline()]),
                         ]),
                ]),
            ]),
        ]),
    ])


def gift(name):
    return window(name, SELF_ANIMATED, [
        blocker(),
        panel("Root", (620, 680), (0, 0), [
            *header("FREE GIFT"),
            node("imgBox", rect((0, 60), (520, 320)), [image("Common/round", "#FFE0B2FF")], [
                node("gift", rect((0, 50), (190, 190)), [image("Icons/gift")]),
                node("imgGold", rect((0, -105), (300, 80)), [image("Common/round", "#5D4037FF")], [
                    node("coin", rect((-100, 0), (62, 62)), [image("Common/coin")]),
                    node("txtGold", rect((30, 0), (200, 70)), [one_line(text("3000", 44, "#FFD23FFF", bold=True))]),
                ]),
            ]),
            node("hint", rect((0, -150), (560, 44)), [text("Watch a short video to collect", 28, LIGHT_BROWN)]),
            node("btnCollect", rect((0, -250), (360, 104)),
                 [image("Common/round", GREEN, raycast=True), outline(GREEN_OUTLINE, (3, -3)), button()], [
                     node("play", rect((-125, 0), (60, 60)), [image("Icons/play")]),
                     node("label", rect((30, 0), (240, 80)), [text("COLLECT", 38, WHITE, bold=True), outline()]),
                 ]),
        ]),
    ])


def switch_row(name, pos, icon, label, btn):
    """A setting row with a switch: the grey "off" track under the button, whose first child is
    the green "on" track (shown exactly when the setting is on)."""
    return node(name, rect(pos, (540, 130)), [image("Common/round", ROW)], [
        node("icon", rect((60, 0), (78, 78), "left"), [image(icon, BROWN)]),
        node("label", rect((118, 0), (220, 60), "left", (0, 0.5)), [text(label, 36, BROWN, True, "MiddleLeft")]),
        node("off", rect((-110, 0), (176, 92), "right"), [image("Common/round", "#BDBDBDFF")], [
            node("knob", rect((-44, 0), (76, 76)), [image("Common/circle", WHITE)]),
            node("label", rect((30, 0), (80, 50)), [text("OFF", 28, "#616161FF", bold=True)]),
        ]),
        node(btn, rect((-110, 0), (176, 92), "right"), [image("Common/round", "#FFFFFF00", raycast=True), button()], [
            node("on", stretch(), [image("Common/round", GREEN)], [
                node("knob", rect((44, 0), (76, 76)), [image("Common/circle", WHITE)]),
                node("label", rect((-30, 0), (80, 50)), [text("ON", 28, WHITE, bold=True)]),
            ]),
        ]),
    ])


def setting(name):
    return window(name, MANAGED, [
        panel("Root", (620, 480), (0, 0), [
            *header("SETTINGS"),
            switch_row("Sound", (0, 30), "Icons/sound", "Sound", "btnSound"),
            switch_row("Virate", (0, -125), "Icons/vibrate", "Vibration", "btnVirate"),
        ]),
    ])


def sign_card():
    """One day of the calendar (UI/Prefab/SignDay)."""
    return {
        "name": "SignDay",
        "components": [rect((0, 0), (150, 220)), image("Common/round", ROW)],
        "children": [
            node("txtDay", rect((0, -24), (140, 40), "top"), [text("Day 1", 28, BROWN, bold=True)]),
            node("coin", rect((0, 38), (56, 56)), [image("Common/coin")]),
            node("txtReward", rect((0, -6), (140, 40)), [text("0", 30, BROWN, bold=True)]),
            node("imgGet", stretch(), [image("Common/round", "#00000055")], [
                node("check", rect((0, -58), (72, 72)), [image("Icons/check")]),
            ]),
            node("btnCanGet", rect((0, -62), (136, 88)),
                 [image("Common/round", GREEN, raycast=True), outline(GREEN_OUTLINE, (3, -3)), button()], [
                     node("label", stretch(), [text("GET", 32, WHITE, bold=True), outline()]),
                 ]),
            node("btnLock", stretch(), [image("Common/round", "#00000070", raycast=True), button()], [
                node("lock", rect((0, -60), (64, 64)), [image("Icons/lock")]),
            ]),
        ],
    }


def sign(name):
    return window(name, MANAGED, [
        node("bg", rect((0, 0), (690, 620)), [image("Common/panel", PANEL, raycast=True)], [
            *header("DAILY REWARD", width=440, close=False),
        ]),
        node("panelDay", rect((0, -50), (654, 500)),
             [{"type": "CardGrid", "cellSize": [150, 220], "spacing": [18, 18], "columns": 4}], [
                 {"include": "UI/Prefab/SignDay", "name": "dayPrefab", "active": False},
             ]),
        close_button("btnClose", (293, 258), None),
    ])


# The popups this file writes, by window name (the window's class; its template is
# UI/Win_<name>): the one place the name is written here, each builder is handed it. Each must
# be a row of windows/WindowRegistration.cpp.
WINDOWS = {
    "FarmWindow": farm,
    "BlackmarketWindow": blackmarket,
    "ShopWindow": shop,
    "ExchangerWindow": exchanger,
    "GiftWindow": gift,
    "SettingWindow": setting,
    "SignWindow": sign,
}


def declared_windows():
    """The window names declared by the rows "  X(Name)" of windows/WindowRegistration.cpp."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "windows", "WindowRegistration.cpp")
    with open(path, encoding="utf-8") as f:
        return set(re.findall(r"^\s*X\((\w+)\)", f.read(), re.MULTILINE))


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources")
    declared = declared_windows()
    unknown = [name for name in WINDOWS if name not in declared]
    if unknown:
        raise SystemExit("gen_windows: %s not declared in windows/WindowRegistration.cpp" % ", ".join(unknown))
    out = {"UI/Win_" + name: build(name) for name, build in WINDOWS.items()}
    out["UI/Prefab/SignDay"] = sign_card()
    for path, tree in out.items():
        full = os.path.join(root, path + ".json")
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            json.dump(tree, f, indent=1, ensure_ascii=False)
            f.write("\n")
        print("wrote", path + ".json")


if __name__ == "__main__":
    main()
