#!/usr/bin/env python3
"""Writes the quests' screens and the stage HUD's mission slots:
  resources/Prefabs_v2/Popup/Quest/Quest.json            the quest screen over the world map: a tab for
                                                         the quests in progress and one for those done,
                                                         each a scrolling list (the code fills the grids)
  resources/Prefabs_v2/Popup/Quest/Quest-List.json       one quest in the list: in progress (its bar and
                                                         reward), ready to collect, or collected
  resources/Prefabs_v2/Popup/Quest/Quest (Add).json      "New quests!": the quest board and a way there
  resources/Prefabs_v2/Popup/Quest/Quest (InGame).json   a quest that moved on in a won stage: a slim
                                                         banner with its line and bar
  resources/Prefabs_v2/HUD(InGame) Puzzle Navi/Mission/Location (Mission).json   the stage's two
                                                         mission slots, right of the guide icons
  resources/Prefabs_v2/HUD(InGame) Puzzle Navi/Sub Mission/Mission-*.json,
  resources/Prefabs_v2/HUD(InGame) Puzzle Navi/Main Mission/Mission-*.json       the missions' icons,
                                                         drawn with the board's own pieces
  resources/Animators/Mission Slot.json                  a slot pops and shows its check mark
The quest art comes from tools/art/make_quest_art.py. Labels the code fills
have no text here; every other text comes from the localisation table, and
the script stops if a key it uses is missing there in one of the four
languages. Usage: tools/content/make_quest_templates.py [--check] [RESOURCES_DIR]"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))

from make_board_templates import dumps, tidy  # noqa: E402
from make_flow_templates import dim, faded, filled, hidden, ribbon_title, spring, window_parts  # noqa: E402
from make_popup_templates import CREAM, button as popup_button, sprite  # noqa: E402
from make_result_templates import (BUTTON_H, OUTLINED, SHADOW, action_button, art, faded_root,  # noqa: E402
                                   node, spring_window, sway, track, twinkles, window_frame, word,
                                   write_checked)
from make_ui_art import RAMP  # noqa: E402
from svg_kit import INK  # noqa: E402

QUEST = "Prefabs_v2/Popup/Quest/"
HUD = "Prefabs_v2/HUD(InGame) Puzzle Navi/"
ART = "Quest/"
FRAME = "Guide/Guide-Frame"     # the HUD's round wooden medallion
COIN = "UI/Icon_Gold"
SCROLL_ICON = "UI/Icon_Quest"
GREY = "#d6cfc6"                # a collected quest's plate, greyed
GREY_INK = "#8a7a80"
CLICK_REWARD = "Get quest reward"


def label(name, pos, size, font, depth, colour=INK, lines=1, **style):
    """A label the code fills; one line or more, cut with an ellipsis."""
    return filled(name, pos, size, font, depth, colour, lines, **dict({"wrap": True}, **style))


def bar(name, pos, width, fill, depth, root, height=40, scale=1.0):
    """A progress bar of the UI kit: its trough and horizontal fill (set by
    the code through the ProgressBar); a slim one is the kit's bar scaled
    down, so its 9-sliced ends keep their shape."""
    b = node(name, pos, components=[{"type": "ProgressBar", "foreground": root + name + "/Fill", "text": "None"}],
             children=[sprite("Back", "UI/Bar_Back", (width / scale, height), depth, extra={"border": 20}),
                       sprite("Fill", fill, (width / scale, height), depth + 1,
                              extra={"border": 20, "fillAmount": 0})])
    if scale != 1.0:
        b["scale"] = [scale, scale, 1]
    return b


def quest_badge(name, pos, size, depth, colour=None):
    """The quest scroll on the HUD's wooden medallion."""
    return node(name, pos, children=[art("Frame", FRAME, (size, size), depth, colour=colour),
                                     art("Scroll", SCROLL_ICON, (size * 0.7, size * 0.7), depth + 1, (0, 1),
                                         colour=colour)])


# ================================================================ the screen

SCREEN = (660, 1100)           # the window; the design screen is 720 x 1280
WINDOW_Y = -24
TAB = (280, 96)
TAB_Y = SCREEN[1] / 2 - 118
VIEW = (584, 850)              # the lists' visible area
VIEW_Y = -66
CELL = (560, 150)              # one quest's cell in a list
ROW = (560, 140)
TABS = [("Pending", "Tab Pending", "OnClickList", "Quest.Pending", SCROLL_ICON, -TAB[0] / 2 - 8),
        ("Complete", "Tab Complete", "OnClickComplete", "Quest.Completed", "UI/Toggle_Check", TAB[0] / 2 + 8)]


def tab_button(name, x, hook, key, icon, depth=30):
    """A blue tab with its icon and name; the page it opens draws the
    green "chosen" face over it (between the face and the words)."""
    b = popup_button(name, (x, TAB_Y), "UI/Button_Blue", TAB, None, depth=depth, hook=hook)
    b["children"] = [
        art("Icon", icon, (52, 52), depth + 2, (-TAB[0] / 2 + 46, 6)),
        word("Label", key, (24, 5), (TAB[0] - 100, 56), 30, depth + 2, 1, CREAM, **OUTLINED),
    ]
    return b


def page(name, tab_x, empty_key, empty_icon):
    """A page of the screen: the chosen look of its tab, the list (a vertical
    grid the code fills, scrolled inside a clip) and the hint shown while the
    list is empty."""
    root = "Window/Pages/%s/" % name
    grid = node("Grid", (0, VIEW[1] / 2 - CELL[1] / 2 - 6), components=[
        {"type": "Grid", "arrangement": "Vertical", "cellSize": list(CELL)}])
    scroll = node("Scroll", (0, VIEW_Y), components=[
        {"type": "Panel", "clip": True, "clipSize": list(VIEW)},
        {"type": "BoxCollider2D", "size": list(VIEW), "depth": 19},
        {"type": "ScrollView", "content": root + "Scroll/Grid", "movement": "Vertical"},
    ], children=[grid])
    empty = node("Empty", (0, VIEW_Y + 60), children=[
        art("Icon", empty_icon, (150, 150), 12, (0, 60), colour="#ffffffa0"),
        word("Label", empty_key, (0, -70), (460, 90), 30, 12, 2, GREY_INK, bold=True),
    ])
    chosen = node("Tab", (tab_x, TAB_Y), children=[
        sprite("Chosen", "UI/Button_Green", TAB, 31, extra={"border": 40})])
    return node(name, children=[chosen, scroll, empty])


def quest_screen():
    w, h = SCREEN
    tabs = [tab_button(n_, x, hook, key, icon) for _, n_, hook, key, icon, x in TABS]
    pages = node("Pages", children=[
        page("Pending", TABS[0][5], "Quest.NoneInProgress", SCROLL_ICON),
        hidden(page("Complete", TABS[1][5], "Quest.NoneCompleted", ART + "Quest-Seal")),
    ])
    inset = sprite("Inset", "UI/Panel_Inset", (VIEW[0] + 20, VIEW[1] + 20), 11, (0, VIEW_Y), {"border": 28})
    window = spring(window_parts(SCREEN, ribbon_title("Quest.Title"), "OnClickClose", "Ribbon-Blue")
                    + tabs + [inset, pages], (0, WINDOW_Y))
    grids = {"uiGridList": "Window/Pages/Pending/Scroll/Grid", "uiGridComplete": "Window/Pages/Complete/Scroll/Grid",
             "goPending": "Window/Pages/Pending", "goComplete": "Window/Pages/Complete"}
    return faded("Quest", [dict({"type": "LumoUIQuest"}, **grids)], [dim(), window])


# ============================================================ one quest's row

TEXT_LEFT = -162               # where a row's words start, right of its badge
SUBJECT = (392, 56)            # two lines of the quest's line
SUBJECT_Y = 37
BADGE_X = -214
LOWER_Y = -30                  # the row's lower line: bar, reward, button
COLLECT = (550, 92)            # drawn at COLLECT_SCALE, so it fits under two lines and keeps its bevel
COLLECT_SCALE = 0.74


def collect_button():
    """The big green "Collect" button, with the reward on a wooden tag at
    its right end; the reward's own cue plays on its click."""
    w, _ = COLLECT
    b = popup_button("Collect", (TEXT_LEFT + w * COLLECT_SCALE / 2, LOWER_Y), "UI/Button_Green", COLLECT, None,
                     depth=26, hook="OnClickReward")
    b["scale"] = [COLLECT_SCALE, COLLECT_SCALE, 1]
    b["components"][3]["cue"] = CLICK_REWARD
    tag_x = w / 2 - 100
    b["children"] = [
        word("Label", "Quest.Collect", (-80, 5), (320, 64), 40, 27, 1, CREAM, **OUTLINED),
        node("Price", (tag_x, 5), children=[
            sprite("Tag", "UI/Panel_Wood", (170, 70), 27, extra={"border": 32}),
            art("Coin", COIN, (56, 56), 28, (-46, 0)),
            label("Label", (22, 0), (90, 52), 34, 28, CREAM, align="Left", **OUTLINED),
        ]),
    ]
    return b


def quest_row():
    w, h = ROW
    subject_x = TEXT_LEFT + SUBJECT[0] / 2
    progress = node("Progress", children=[
        bar("Bar", (TEXT_LEFT + 150, LOWER_Y), 300, "UI/Bar_Fill_Green", 25, "Progress/"),
        label("Rate", (TEXT_LEFT + 150, LOWER_Y + 1), (120, 36), 22, 27, CREAM, **OUTLINED),
        node("Gold", (0, LOWER_Y), children=[
            art("Coin", COIN, (48, 48), 25, (184, 0)),
            label("Label", (246, 0), (64, 40), 26, 25, INK, align="Left", bold=True),
        ]),
    ])
    complete = hidden(node("Complete", children=[
        art("Glow", "Result/Star-Glow", (170, 170), 21, (BADGE_X, 4), colour="#ffffffd0"),
        collect_button(),
        *twinkles([(BADGE_X - 40, 44, 28, 0), (BADGE_X + 40, -42, 22, 0.5)], 24),
    ]))
    reward = hidden(node("Reward", children=[
        sprite("Cover", "UI/List_Row", ROW, 30, extra={"border": 32, "color": GREY}),
        quest_badge("Badge", (BADGE_X, 4), 96, 31, colour="#c9c1b8"),
        label("Title", (subject_x, SUBJECT_Y), SUBJECT, 23, 33, GREY_INK, 2, align="Left", bold=True,
              lineSpacing=0.9),
        art("Check", "UI/Toggle_Check", (44, 44), 33, (TEXT_LEFT + 22, LOWER_Y)),
        word("Msg", "Quest.Done", (TEXT_LEFT + 52 + 130, LOWER_Y), (260, 44), 28, 33, 1, RAMP["green"][3],
             bold=True, align="Left"),
        # The seal stamped at the row's right end, over the line's end.
        art("Seal", ART + "Quest-Seal", (92, 92), 34, (ROW[0] / 2 - 62, -14), rotation=-12),
    ]))
    fields = {"goProgress": "Progress", "goComplete": "Complete", "goReward": "Reward", "uiLabelSubject": "Subject",
              "uiProgressRate": "Progress/Rate", "uiLabelProgressGold": "Progress/Gold/Label",
              "uiLabelCompleteGold": "Complete/Collect/Price/Label", "uiLabelTitle": "Reward/Title",
              "uiLabelMsg": "Reward/Msg", "uiProgressBar": "Progress/Bar"}
    return node("Quest-List", components=[dict({"type": "LumoUIQuestItem"}, **fields)], children=[
        sprite("Plate", "UI/List_Row", ROW, 20, extra={"border": 32}),
        quest_badge("Badge", (BADGE_X, 4), 96, 22),
        # On the plate, not in a page: the quest's line shows in every state
        # (a collected quest's grey cover hides it under its own).
        label("Subject", (subject_x, SUBJECT_Y), SUBJECT, 23, 24, INK, 2, align="Left", bold=True, lineSpacing=0.9),
        progress, complete, reward,
    ])


# ========================================================== new quests popup

NEW_H = 800


def new_quest_popup():
    picture = node("Picture", (0, 150), children=[
        sprite("Inset", "UI/Panel_Inset", (480, 260), 11, extra={"border": 28}),
        art("Glow", "Result/Star-Glow", (320, 320), 12, (0, 6), colour="#ffffffc0"),
        art("Shadow", SHADOW, (260, 36), 12, (0, -98)),
        node("Board", (0, 0), components=[sway((0, 6), 1.1, pos=(0, 0))], children=[
            art("Sprite", ART + "Quest-Board", (276, 230), 13)]),
        *twinkles([(-170, 70, 40, 0), (176, 20, 32, 0.45), (-150, -80, 26, 0.8)], 14),
    ])
    children = window_frame(NEW_H, "Ribbon-Red", "Quest.NewTitle") + [
        picture,
        word("Body", "Quest.NewBody", (0, -76), (520, 110), 30, 12, 2, bold=True),
        action_button("See Quests", (0, -262), "UI/Button_Green", (400, BUTTON_H), "OnClickQuest", "Quest.Open",
                      SCROLL_ICON, icon_size=64),
    ]
    root = faded_root("Quest (Add)", {"type": "LumoUIPopupNewQuest"})
    root["children"] = [spring_window(children)]
    return root


# ======================================================= the stage's banner

BANNER = (600, 90)


def in_game_quest():
    """A slim wooden banner: the quest's badge at its left, its line and bar
    beside it; cream words outlined in ink read over the clear effect's
    burst as well as over the board. It springs in from a little to the
    left; the code places it."""
    w, h = BANNER
    left = -w / 2 + 96
    text_w = 420
    banner = node("Banner", components=[
        {"type": "TweenPosition", "from": [-40, 0], "to": [0, 0], "duration": 0.35, "ease": "BackOut",
         "ignoreTimeScale": True}], children=[
        art("Shadow", SHADOW, (w - 20, 34), 9, (0, -h / 2 - 2)),
        sprite("Plate", "UI/Panel_Wood", BANNER, 10, extra={"border": 32}),
        quest_badge("Badge", (-w / 2 + 34, 2), 88, 11),
        label("Label", (left + text_w / 2, 14), (text_w, 36), 24, 13, CREAM, align="Left", **OUTLINED),
        bar("Bar", (left + text_w / 2, -20), text_w, "UI/Bar_Fill_Gold", 12, "Banner/", scale=0.55),
    ])
    return node("Quest (InGame)", components=[
        {"type": "LumoUIInGameQuest", "uiProgressBar": "Banner/Bar", "uiLabel": "Banner/Label"},
        {"type": "Panel", "alpha": 0},
        {"type": "TweenAlpha", "from": 0, "to": 1, "duration": 0.25, "ignoreTimeScale": True}], children=[banner])


# ========================================================= the mission slots

MISSION = HUD + "Mission/"
SLOT_X = 52
PLATE = 84
ICON = 60
LOCATION = (250, 372)         # right of the guide icons' row, as the top HUD stays below the safe area


def mission_slot(name, x):
    path = name
    return node(name, (x, 0), components=[
        {"type": "LumoUIMissionSlot", "uiLabelCount": path + "/Count", "animator": path},
        {"type": "Animator", "controller": "Animators/Mission Slot"},
    ], children=[
        art("Plate", FRAME, (PLATE, PLATE), 201, (0, 2)),
        # The code puts the mission's icon here (at the slot's origin, depth 203).
        label("Count", (24, -28), (64, 34), 24, 206, CREAM, align="Right", bold=True, outline=True,
              outlineColor=INK),
        hidden(art("Done", "UI/Toggle_Check", (44, 44), 207, (26, 24))),
    ])


def mission_location():
    x, y = LOCATION
    return node("Location (Mission)", LOCATION, components=[
        {"type": "LumoUIMission"},
        {"type": "Anchor", "side": "Top", "offset": [x, y - 640]},
    ], children=[mission_slot("Slot 1", -SLOT_X), mission_slot("Slot 2", SLOT_X)])


def mission_slot_animator():
    """"MissionComplete": the slot pops and its check mark springs in, and
    stays so."""
    return {
        "parameters": [{"name": "MissionComplete", "type": "trigger"}],
        "clips": {
            "Idle": {"length": 0.1, "tracks": []},
            "Complete": {"length": 0.5, "tracks": [
                track("", "scale", [[0, [1, 1, 1]], [0.14, [1.25, 1.25, 1]], [0.26, [0.94, 0.94, 1]],
                                    [0.36, [1, 1, 1]]]),
                track("Done", "active", [[0, True]]),
                track("Done", "scale", [[0, [0, 0, 1]], [0.16, [0, 0, 1]], [0.3, [1.25, 1.25, 1]],
                                        [0.42, [1, 1, 1]]]),
            ]},
        },
        "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Complete", "clip": "Complete"}],
        "entry": "Idle",
        "transitions": [{"from": "Any", "to": "Complete", "conditions": [{"param": "MissionComplete"}],
                         "toSelf": False}],
    }


# The missions' icons: the pieces the board draws them with.
SUB_MISSIONS = ([("Mission-Key", "Item/Key"), ("Mission-DoorKeeper", "Terrain/DoorKeeper-Idle-1"),
                 ("Mission-Bridge", "Terrain/Bridge-H"), ("Mission-Fellow", "Monster/Fellow-Idle-1")]
                + [("Mission-Obstacle-%d" % k, "Obstacle/Obstacle-Break-%d" % k) for k in range(1, 11)]
                # The game loads the fourth monster's icon by this name, space and all.
                + [("Mission -Monster4" if k == 4 else "Mission-Monster%d" % k, "Monster/Monster-%d-Idle-1" % k)
                   for k in range(1, 11)])
MAIN_MISSIONS = [("Mission-CheckPoint", "Character/Flag"), ("Mission-Rescuer", "Character/Rescuer-Idle-1"),
                 ("Mission (Empty)", "Result/Star-Socket"), ("Mission-Camp", "Character/CampFire-Lit-1"),
                 ("Mission-Trader", "Character/Merchant-Idle-1"), ("Mission-King", "Character/King-Idle-1")]


def mission_icon(name, image):
    return node(name, components=[{"type": "Sprite", "image": image, "size": [ICON, ICON], "depth": 203}])


# ================================================================= the files

def templates():
    out = {
        QUEST + "Quest.json": quest_screen(),
        QUEST + "Quest-List.json": quest_row(),
        QUEST + "Quest (Add).json": new_quest_popup(),
        QUEST + "Quest (InGame).json": in_game_quest(),
        MISSION + "Location (Mission).json": mission_location(),
    }
    for name, image in SUB_MISSIONS:
        out[HUD + "Sub Mission/%s.json" % name] = mission_icon(name, image)
    for name, image in MAIN_MISSIONS:
        out[HUD + "Main Mission/%s.json" % name] = mission_icon(name, image)
    return out


def animators():
    return {"Animators/Mission Slot.json": mission_slot_animator()}


def main(argv):
    data = dict(templates())
    data.update(animators())
    return write_checked(templates(), {rel: dumps(tidy(value)) + "\n" for rel, value in data.items()}, argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
