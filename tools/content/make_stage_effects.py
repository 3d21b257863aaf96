#!/usr/bin/env python3
"""Writes the stage's full-screen effects and their animations:
  resources/Prefabs_v2/Block Refresh/Block Refresh.json          the whole board is reshuffled
  resources/Prefabs_v2/Popup/LevelResult/Fx-LevelClear (Prefab).json   the stage is won
Each animation ends by calling its object's end hook ("Destroy" for the
refresh, "Finish_Game" for the level-clear effect, which the stage then removes).
Run with --check to verify the files are current."""
import json
import sys

from make_board_templates import write_files

INK, CREAM, GOLD = "#4a2b3a", "#fffdf4", "#ffd45a"


def sprite(name, image, size, depth, pos=(0, 0), extra=None):
    c = {"type": "Sprite", "image": image, "size": list(size), "depth": depth}
    c.update(extra or {})
    return {"name": name, "position": list(pos), "components": [c]}


def track(path, prop, keys):
    return {"path": path, "property": prop, "keys": keys}


def block_refresh():
    return {
        "name": "Block Refresh",
        "components": [{"type": "Animator", "controller": "Animators/Block Refresh"},
                       {"type": "SelfDestroy", "after": 0}],
        "children": [
            sprite("Glow", "UI/Shadow_Soft", (520, 520), 10, extra={"color": "#1a102000"}),
            sprite("Swirl", "Fx/Fx-Refresh", (360, 360), 11),
            {"name": "Text", "position": [0, -230], "components": [
                {"type": "Label", "size": [600, 70], "fontSize": 44, "bold": True, "color": CREAM, "outline": True,
                 "outlineColor": INK, "depth": 12, "maxLines": 1},
                {"type": "Localize", "key": "Stage.Shuffle"}]},
        ],
    }


def block_refresh_animator():
    end = 1.4
    return {
        "parameters": [],
        "clips": {"Refresh": {
            "length": end,
            "events": [{"time": end, "hook": "Destroy", "text": "Disappear"}],
            "tracks": [
                track("Glow", "alpha", [[0, 0], [0.2, 0.55], [1.1, 0.55], [end, 0]]),
                track("Swirl", "scale", [[0, [0, 0, 1]], [0.25, [1.1, 1.1, 1]], [0.35, [1, 1, 1]], [1.1, [1, 1, 1]],
                                         [end, [0.2, 0.2, 1]]]),
                track("Swirl", "rotation", [[0, 0], [end, -540]]),
                track("Swirl", "alpha", [[0, 1], [1.1, 1], [end, 0]]),
                track("Text", "scale", [[0, [0, 0, 1]], [0.3, [0, 0, 1]], [0.42, [1.12, 1.12, 1]], [0.5, [1, 1, 1]]]),
                track("Text", "alpha", [[0, 1], [1.1, 1], [end, 0]]),
            ]}},
        "states": [{"name": "Refresh", "clip": "Refresh"}],
        "entry": "Refresh",
        "transitions": [],
    }


def level_clear():
    return {
        "name": "Fx-LevelClear (Prefab)",
        "components": [{"type": "Animator", "controller": "Animators/Fx-LevelClear"}, {"type": "EndOfEffect"}],
        "children": [
            sprite("Dim", "UI/Shadow_Soft", (1400, 900), 1, extra={"color": "#1a102000"}),
            sprite("Burst", "Fx/Fx-Burst", (520, 520), 2, (0, 40), {"color": "#ffffff00"}),
            sprite("Star", "UI/Icon_Star", (150, 150), 4, (0, 120)),
            sprite("Ribbon", "UI/Ribbon", (600, 150), 3, (0, -10)),
            {"name": "Text", "position": [0, 0], "components": [
                {"type": "Label", "size": [460, 80], "fontSize": 54, "bold": True, "color": CREAM, "outline": True,
                 "outlineColor": INK, "depth": 5, "maxLines": 1},
                {"type": "Localize", "key": "Stage.LevelClear"}]},
        ],
    }


def level_clear_animator():
    end = 2.2
    return {
        "parameters": [],
        "clips": {"Clear": {
            "length": end,
            "events": [{"time": end, "hook": "Finish_Game", "text": "Clear"}],
            "tracks": [
                track("Dim", "alpha", [[0, 0], [0.25, 0.5], [1.8, 0.5], [end, 0]]),
                track("Ribbon", "scale", [[0, [0, 1, 1]], [0.22, [1.08, 1, 1]], [0.3, [1, 1, 1]], [1.8, [1, 1, 1]],
                                          [end, [1.06, 0, 1]]]),
                track("Text", "scale", [[0, [0, 0, 1]], [0.2, [0, 0, 1]], [0.34, [1.15, 1.15, 1]], [0.44, [1, 1, 1]],
                                        [1.8, [1, 1, 1]], [end, [1, 0, 1]]]),
                track("Star", "scale", [[0, [0, 0, 1]], [0.35, [0, 0, 1]], [0.5, [1.3, 1.3, 1]], [0.62, [1, 1, 1]]]),
                track("Star", "position", [[0.35, [0, 70]], [0.62, [0, 120]], [1.8, [0, 126]], [end, [0, 200]]]),
                track("Star", "alpha", [[0, 1], [1.8, 1], [end, 0]]),
                track("Burst", "alpha", [[0, 0], [0.4, 0], [0.55, 0.9], [1.4, 0.4], [end, 0]]),
                track("Burst", "rotation", [[0, 0], [end, 90]]),
                track("Burst", "scale", [[0.4, [0.4, 0.4, 1]], [0.7, [1, 1, 1]], [end, [1.2, 1.2, 1]]]),
            ]}},
        "states": [{"name": "Clear", "clip": "Clear"}],
        "entry": "Clear",
        "transitions": [],
    }


FILES = {
    "Prefabs_v2/Block Refresh/Block Refresh.json": block_refresh,
    "Animators/Block Refresh.json": block_refresh_animator,
    "Prefabs_v2/Popup/LevelResult/Fx-LevelClear (Prefab).json": level_clear,
    "Animators/Fx-LevelClear.json": level_clear_animator,
}


def main(argv):
    return write_files({rel: json.dumps(make(), ensure_ascii=False, indent=2) + "\n" for rel, make in FILES.items()},
                       argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
