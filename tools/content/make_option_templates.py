#!/usr/bin/env python3
"""Writes the player's settings popups:
  resources/Prefabs_v2/Popup/Worldmap/Worldmap(Option).json   the world map's options: three mute
                                                              toggles, the four languages, the title
                                                              screen and quitting the game
  resources/Prefabs_v2/Popup/SetLanguage/SetLanguage.json     the title's language choice
  resources/Prefabs_v2/Popup/Exit Game/ExitGame.json          the title's "quit the game?"
A language button hands the hook "Language set CODE"; its "Check" mark shows
on the language in use. Every other text comes from the localisation table,
and the script stops if a key it uses is missing there in one of the four
languages. Usage: tools/content/make_option_templates.py [--check] [RESOURCES_DIR]"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))

from make_board_templates import dumps, tidy  # noqa: E402
from make_popup_templates import button as popup_button, sprite  # noqa: E402
from make_result_templates import (ART, BUTTON_H, OUTLINED, TOGGLES, action_button, art,  # noqa: E402
                                   faded_root, mute_toggle, node, spring_window, window_frame, word,
                                   write_checked)
from make_popup_templates import CREAM  # noqa: E402

POPUP = "Prefabs_v2/Popup/"
# Each language by its own name, in its own script.
LANGUAGES = [("EN", "English"), ("KO", "한국어"), ("JA", "日本語"), ("TH", "ภาษาไทย")]
LANG_W, LANG_H = 250, 100


def language_button(code, name, pos, depth=30):
    b = popup_button("Lang %s" % code, pos, "UI/Button_Blue", (LANG_W, LANG_H), depth=depth, hook="OnChangeLang",
                     hook_text="Language set %s" % code)
    b["children"] = [
        node("Label", (-14, 5), components=[dict({"type": "Label", "text": name, "size": [LANG_W - 80, 56],
                                                  "fontSize": 32, "color": CREAM, "maxLines": 1,
                                                  "depth": depth + 1}, **OUTLINED)]),
        art("Check", "UI/Toggle_Check", (44, 44), depth + 2, (LANG_W / 2 - 36, 6), active=False),
    ]
    return b


def language_grid(y):
    """The four languages, two by two, under their heading."""
    dx, dy = LANG_W / 2 + 12, LANG_H / 2 + 10
    spots = [(-dx, dy), (dx, dy), (-dx, -dy), (dx, -dy)]
    return node("Languages", (0, y), children=[
        sprite("Inset", "UI/Panel_Inset", (560, 2 * LANG_H + 60), 11, (0, 0), {"border": 28})]
        + [language_button(code, name, spot) for (code, name), spot in zip(LANGUAGES, spots)])


OPTION_H = 980


def options_menu():
    sounds = node("Sounds", (0, 312), children=[sprite("Inset", "UI/Panel_Inset", (540, 236), 11,
                                                       (0, -22), {"border": 28})]
                  + [mute_toggle(n_, x, hook, icon, key)
                     for (n_, _, hook, icon, key), x in zip(OPTION_TOGGLES, (-172, 0, 172))])
    children = window_frame(OPTION_H, "Ribbon-Blue", "Settings") + [
        sounds,
        word("Language Heading", "Language", (0, 134), (400, 50), 32, 12, bold=True),
        language_grid(-30),
        action_button("Title Screen", (0, -238), "UI/Button_Gold", (440, BUTTON_H), "OnClickQuit",
                      "Option.TitleScreen", ART + "Icon-Map"),
        action_button("Quit Game", (0, -370), "UI/Button_Red", (440, BUTTON_H), "OnClickAppQuit",
                      "Option.QuitGame", "Intro/Icon-Exit"),
    ]
    root = faded_root("Worldmap(Option)", dict({"type": "LumoUISubMenu"},
                                               **{field: "Window/Sounds/" + n_ for n_, field, _, _, _ in OPTION_TOGGLES}))
    root["children"] = [spring_window(children)]
    return root


# The pause menu's toggles, with the options menu's field and hook names.
OPTION_TOGGLES = [(n_, {"uiToggleENV": "uiToggleEVS"}.get(field, field), {"OnClickENV": "OnClickEVSSound"}.get(hook, hook),
                   icon, key) for n_, field, hook, icon, key in TOGGLES]

LANGUAGE_H = 480


def language_popup():
    children = window_frame(LANGUAGE_H, "Ribbon-Blue", "Language", close_hook="OnClose") + [
        art("Globe", "UI/Icon_Language", (96, 96), 12, (0, 110)),
        language_grid(-60),
    ]
    root = faded_root("SetLanguage", {"type": "HuxUIPopupSetLanguage"})
    root["children"] = [spring_window(children)]
    return root


EXIT_H = 560


def exit_popup():
    children = window_frame(EXIT_H, "Ribbon-Red", "Exit.Title") + [
        art("Icon", "Intro/Icon-Exit", (128, 128), 12, (0, 120)),
        word("Body", "Exit.Body", (0, -10), (520, 100), 30, 12, 2, bold=True),
        action_button("Cancel", (-130, -170), "UI/Button_Blue", (240, BUTTON_H), "OnClickCancel", "Cancel"),
        action_button("Quit", (130, -170), "UI/Button_Red", (240, BUTTON_H), "OnClickOK", "Exit.Quit"),
    ]
    root = faded_root("ExitGame", {"type": "LumoUIPopupExit"})
    root["children"] = [spring_window(children)]
    return root


def templates():
    return {
        POPUP + "Worldmap/Worldmap(Option).json": options_menu(),
        POPUP + "SetLanguage/SetLanguage.json": language_popup(),
        POPUP + "Exit Game/ExitGame.json": exit_popup(),
    }


def main(argv):
    return write_checked(templates(), {rel: dumps(tidy(value)) + "\n" for rel, value in templates().items()}, argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
