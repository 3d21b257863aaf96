#!/usr/bin/env python3
"""Writes the in-stage HUD templates: the score bar, the goal line and the
stage navigator for stages of 1 to 5 maps (resources/Prefabs_v2/HUD(InGame) Puzzle Navi/).

Usage: make_hud_templates.py [--check] [OUT_DIR]; --check writes nothing and
exits 1 when a file is missing or differs from what this script would write."""
import json
import os
import sys

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "resources", "Prefabs_v2", "HUD(InGame) Puzzle Navi")
INK, CREAM = "#4a2b3a", "#fffdf4"
BAR = 300  # width of the score bar's fill


def label(name, pos, size, font, align="Center", depth=203, bold=True):
    return {"name": name, "position": pos,
            "components": [{"type": "Label", "size": size, "fontSize": font, "bold": bold, "align": align,
                            "color": CREAM, "outline": True, "outlineColor": INK, "depth": depth, "maxLines": 1}]}


def sprite(name, image, pos, size, depth, border=None, extra=None):
    c = {"type": "Sprite", "image": image, "size": size, "depth": depth}
    if border is not None:
        c["border"] = border
    c.update(extra or {})
    return {"name": name, "position": pos, "components": [c]}


def score_bar():
    steps = [sprite("GS_Step" if i < 2 else "GS_Step (3th)", "UI/Icon_Star", [0, 0], [34, 34] if i < 2 else [44, 44], 204)
             for i in range(3)]
    return {"name": "Gold Star Progress", "position": [-110, 470],
            "components": [{"type": "LumoUIScore", "fill": "Bar/Fill", "score": "Score",
                            "steps": ["Bar/Steps/GS_Step", "Bar/Steps/GS_Step1", "Bar/Steps/GS_Step (3th)"], "barWidth": BAR}],
            "children": [
                {"name": "Bar", "children": [
                    sprite("Back", "UI/Bar_Back", [0, 0], [BAR, 40], 200, 20),
                    sprite("Fill", "UI/Bar_Fill_Gold", [0, 0], [BAR, 40], 201, 20, {"fillAmount": 0}),
                    {"name": "Steps", "children": [dict(steps[0]), dict(steps[1], name="GS_Step1"), steps[2]]}]},
                label("Score", [BAR / 2 + 90, 0], [160, 44], 30, "Left")]}


def caption(name, pos, key, width=110):
    """A small word under a number that says what it counts."""
    c = label(name, pos, [width, 24], 18)
    c["components"].append({"type": "Localize", "key": key})
    return c


def navigator(maps):
    """The stage's number over its stops (one per map, the knight's marker on
    the current one); the moves left at the left, the footsteps a clear
    beside the knight makes at the right, each with the word of what it is."""
    gap = 70
    first = -gap * (maps - 1) / 2
    stops = [sprite("Stop%d" % i, "UI/Switch_Knob", [first + gap * i, 0], [34, 34], 201) for i in range(maps)]
    return {"name": "%dPuzzle Navigator" % maps, "position": [0, 560],
            "components": [{"type": "Sprite", "image": "UI/Panel_Wood", "size": [660, 104], "border": 32, "depth": 200},
                           {"type": "LumoUINavi", "stops": ["Stops/Stop%d" % i for i in range(maps)], "marker": "Knight",
                            "moves": "Moves/Label", "foot": "Foot/Label", "level": "Level"}],
            "children": [
                label("Level", [0, 30], [240, 28], 20),
                {"name": "Stops", "position": [0, -8], "children": stops},
                sprite("Knight", "Character/Knight-Idle-1", [0, -8], [56, 56], 202),
                {"name": "Moves", "position": [-250, 8], "children": [
                    sprite("Icon", "Result/Hourglass", [-40, 0], [44, 44], 201),
                    label("Label", [28, 0], [90, 46], 34),
                    caption("Caption", [0, -32], "Hud.Moves")]},
                {"name": "Foot", "position": [250, 8], "children": [
                    sprite("Icon", "Board/FootStep", [-36, 0], [46, 46], 201),
                    label("Label", [28, 0], [80, 46], 30),
                    caption("Caption", [0, -32], "Hud.Steps")]}]}


def goal():
    """The goal line the stage puts just under its board: a wooden strip
    with the map's goal in words (the stage sets its text key)."""
    text = label("Text", [0, 0], [620, 34], 22)
    text["components"][0]["wrap"] = True
    text["components"].append({"type": "Localize", "key": ""})
    return {"name": "Goal", "position": [0, -360],
            "components": [{"type": "LumoUIGoal", "text": "Text"}],
            "children": [sprite("Back", "UI/Panel_Wood", [0, 0], [660, 42], 200, 18), text]}


def write(name, data, out, check, stale):
    path = os.path.join(out, name + ".json")
    text = json.dumps(data, ensure_ascii=False, indent=2) + "\n"
    old = None
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            old = f.read()
    if old == text:
        return
    if check:
        stale.append(path)
        return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    check = "--check" in sys.argv[1:]
    rest = [a for a in sys.argv[1:] if a != "--check"]
    out = rest[0] if rest else ROOT
    stale = []
    write("Gold Star/Gold Star Progress", score_bar(), out, check, stale)
    write("Goal/Goal", goal(), out, check, stale)
    for maps in range(1, 6):
        write("%dPuzzle Navigator" % maps, navigator(maps), out, check, stale)
    for path in stale:
        print("not current: " + path)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
