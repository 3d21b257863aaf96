#!/usr/bin/env python3
"""Writes the in-stage guide icons, their pop-up and effect, the escorted
princess's health and mission mark, and the icons' art:
  resources/Prefabs_v2/HUD(InGame) Puzzle Navi/HUD(InGame) Guide Icon/GuideIcon_1..6   the bar's icons
  resources/Prefabs_v2/HUD(InGame) Puzzle Navi/HUD(InGame) Guide Icon/Location (Guide Icon)  the bar
  resources/Prefabs_v2/HUD(InGame) Puzzle Navi/Princess/Princess Status        her health
  resources/Prefabs_v2/HUD(InGame) Puzzle Navi/Main Mission/Mission-Princess   her mission mark
  resources/Prefabs_v2/HUD(InGame) Puzzle Navi/Boss/Boss Status                the boss's health
  resources/Prefabs_v2/HUD(InGame) Puzzle Navi/Boss/Boss Status (Stress)       its stress points
  resources/Prefabs_v2/HUD(InGame) Puzzle Navi/Boss/Mark (Boss-1..3)           the bosses' portraits
  resources/Prefabs_v2/Notification/Notification (GuideIcon Msg)                "+n" over an icon
  resources/Prefabs_v2/Fx/Fx GuideIcon (FilledUp)                               a bar filled up
  resources/Art/Guide/*.svg
Run with --check to verify the files are current."""
import json
import sys

from make_board_templates import write_files

INK, CREAM, GOLD = "#4a2b3a", "#fffdf4", "#ffd45a"
HUD = "Prefabs_v2/HUD(InGame) Puzzle Navi/"
GUIDE = HUD + "HUD(InGame) Guide Icon/"
CELL = 104  # the bar's cell width
BAR = (88, 20)  # an icon's bar, drawn at the size of its art
# The bar's icons in their order, with their art.
ICONS = [("Key", "Item/Key"), ("Summon", "Guide/Guide-Summon"), ("Log", "Item/Log"), ("Coin", "Item/Coin"),
         ("Wizard", "Guide/Guide-Wizard"), ("TorchLight", "Item/Torch")]


def sprite(name, image, size, depth, pos=(0, 0), extra=None):
    c = {"type": "Sprite", "image": image, "size": list(size), "depth": depth}
    c.update(extra or {})
    return {"name": name, "position": list(pos), "components": [c]}


def label(name, pos, size, font, depth, color=CREAM, align="Center"):
    return {"name": name, "position": list(pos),
            "components": [{"type": "Label", "size": list(size), "fontSize": font, "bold": True, "align": align,
                            "color": color, "outline": True, "outlineColor": INK, "depth": depth, "maxLines": 1}]}


def icon(name, kind, image, bar_width=BAR[0]):
    """A round medallion with the icon, a bar under it, a count at its top
    right and an anchor at its right for pop-ups (above it they would rise
    into the score bar)."""
    return {
        "name": name,
        "components": [{"type": "LumoUIGuideIcon", "kind": kind, "bar": "Bar", "count": "Count", "anchor": "Anchor"}],
        "children": [
            sprite("Frame", "Guide/Guide-Frame", (72, 72), 201, (0, 8)),
            sprite("Icon", image, (54, 54), 202, (0, 8)),
            {"name": "Bar", "position": [0, -38],
             "components": [{"type": "ProgressBar", "foreground": "Bar/Fill", "text": "None"}],
             "children": [sprite("Back", "Guide/Guide-Bar-Back", (bar_width, BAR[1]), 203),
                          sprite("Fill", "Guide/Guide-Bar-Fill", (bar_width, BAR[1]), 204, extra={"fillAmount": 0})]},
            label("Count", (30, 34), (56, 34), 24, 206),
            {"name": "Anchor", "position": [104, -2]},
        ],
    }


def guide_icon(i):
    kind, image = ICONS[i]
    return icon("GuideIcon_%d" % (i + 1), kind, image)


def guide_bar():
    names = ["GuideIcon_%d" % (i + 1) for i in range(len(ICONS))]
    return {
        "name": "Location (Guide Icon)",
        "position": [0, 372],
        # Kept below the top of the safe area, as the rest of the top HUD.
        "components": [{"type": "LumoUIGuide", "icons": names, "grid": "."},
                       {"type": "Grid", "cellSize": [CELL, 100], "center": True},
                       {"type": "Anchor", "side": "Top", "offset": [0, 372 - 640]}],
        # Hidden until the map asks for them.
        "children": [{"template": GUIDE + n, "active": False} for n in names],
    }


def princess_status():
    # Right of the score bar: the heart, her health bar and "hp/max".
    return {
        "name": "Princess Status",
        "position": [246, 470],
        "components": [{"type": "LumoUIGuideIcon", "kind": "Princess", "bar": "Bar", "count": "Count",
                        "anchor": "Anchor"}],
        "children": [
            sprite("Back", "UI/Bar_Back", (176, 56), 199, (14, 0), {"border": 20}),
            sprite("Frame", "Guide/Guide-Frame", (64, 64), 201, (-52, 0)),
            sprite("Icon", "Guide/Guide-Heart", (44, 44), 202, (-52, 1)),
            {"name": "Bar", "position": [36, -10],
             "components": [{"type": "ProgressBar", "foreground": "Bar/Fill", "text": "None"}],
             "children": [sprite("Back", "Guide/Guide-Bar-Back", BAR, 203),
                          sprite("Fill", "Guide/Guide-Bar-Fill", BAR, 204, extra={"fillAmount": 0})]},
            label("Count", (36, 12), (96, 26), 20, 206),
            {"name": "Anchor", "position": [-52, 40]},
        ],
    }


def boss_status():
    # Where Princess Status stands (a boss stage has no escort): the boss's
    # mark at the left ("Location (Mark)"), "hp/max" over its health bar and
    # the stress points under it ("Location (StressBar)").
    return {
        "name": "Boss Status",
        "position": [246, 470],
        "components": [{"type": "LumoUIGuideIcon", "kind": "Boss", "bar": "Bar", "count": "Count",
                        "anchor": "Anchor"}],
        "children": [
            sprite("Back", "UI/Bar_Back", (176, 72), 199, (14, -8), {"border": 20}),
            {"name": "Location (Mark)", "position": [-52, -6]},
            {"name": "Bar", "position": [36, -4],
             "components": [{"type": "ProgressBar", "foreground": "Bar/Fill", "text": "None"}],
             "children": [sprite("Back", "Guide/Guide-Bar-Back", BAR, 203),
                          sprite("Fill", "Boss/Boss-Bar-Fill", BAR, 204, extra={"fillAmount": 0})]},
            label("Count", (36, 16), (96, 26), 20, 206),
            {"name": "Location (StressBar)", "position": [36, -28]},
            {"name": "Anchor", "position": [-52, 40]},
        ],
    }


STRESS_GAP = 28  # between the stress points' centres
STRESS_SIZE = (24, 24)


def boss_stress():
    # Three sockets, each with its point over it. The stage shows a point
    # with SetActive; it pops in (its frames restart each time it shows).
    xs = [(i - 1) * STRESS_GAP for i in range(3)]
    slots = [sprite("Slot%d" % (i + 1), "Boss/Boss-Stress-Empty", STRESS_SIZE, 203, (x, 0)) for i, x in enumerate(xs)]
    points = []
    for i, x in enumerate(xs):
        point = sprite("StressPoint%d" % (i + 1), "Boss/Boss-Stress-Full", STRESS_SIZE, 204, (x, 0))
        point["active"] = False
        point["components"] += [
            {"type": "SpriteAnimation", "frames": ["Boss/Boss-Stress-Pop", "Boss/Boss-Stress-Full"],
             "framesPerSecond": 8, "loop": False},
            {"type": "FxCheck"}]
        points.append(point)
    return {
        "name": "Boss Status (Stress)",
        "components": [{"type": "GetStress", "StressPoint1": "StressPoint1", "StressPoint2": "StressPoint2",
                        "StressPoint3": "StressPoint3"}],
        "children": slots + points,
    }


def boss_mark(k):
    # A boss's portrait in its bezel, at the Boss Status's "Location (Mark)".
    return {"name": "Mark (Boss-%d)" % k,
            "children": [sprite("Portrait", "Boss/Boss-Mark-%d" % k, (52, 52), 201),
                         sprite("Frame", "Boss/Boss-Mark-Frame", (66, 66), 202)]}


def mission_princess():
    # The escort's mark at the left end of the guide icons' row.
    return {
        "name": "Mission-Princess",
        "position": [-312, 372],
        "children": [sprite("Frame", "Guide/Guide-Frame", (72, 72), 201, (0, 8)),
                     sprite("Princess", "Character/Princess2-Idle-1", (56, 56), 202, (0, 10)),
                     sprite("Flag", "Character/Flag", (34, 34), 203, (22, -20))],
    }


def notification_msg():
    return {
        "name": "Notification (GuideIcon Msg)",
        "components": [{"type": "SelfDestroy", "after": 1.0}],
        "children": [{
            "name": "Label",
            "components": [
                {"type": "Label", "size": [140, 40], "fontSize": 28, "bold": True, "color": GOLD, "outline": True,
                 "outlineColor": INK, "depth": 220, "maxLines": 1},
                {"type": "TweenPosition", "from": [0, 0], "to": [0, 26], "duration": 0.9, "ease": "OutCubic"},
                {"type": "TweenAlpha", "from": 1, "to": 0, "duration": 0.3, "delay": 0.7}]}],
    }


def fx_filled_up():
    return {
        "name": "Fx GuideIcon (FilledUp)",
        "position": [0, 8],
        "components": [{"type": "SelfDestroy", "after": 0.6}],
        "children": [{
            "name": "Burst",
            "components": [
                {"type": "Sprite", "image": "Fx/Fx-Burst", "size": [120, 120], "depth": 205},
                {"type": "TweenScale", "from": [0.4, 0.4, 1], "to": [1.3, 1.3, 1], "duration": 0.5, "ease": "OutCubic"},
                {"type": "TweenAlpha", "from": 1, "to": 0, "duration": 0.3, "delay": 0.3}]}],
    }


SVG = ('<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}" '
       'stroke-linejoin="round" stroke-linecap="round">{body}</svg>\n')


def frame_svg():
    # A round wooden medallion with a cream face.
    return SVG.format(w=72, h=72, body=(
        '<defs><linearGradient id="w" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#b8794a"/>'
        '<stop offset="1" stop-color="#8a5330"/></linearGradient><radialGradient id="f" cx=".5" cy=".4" r=".6">'
        '<stop offset="0" stop-color="#fffdf4"/><stop offset="1" stop-color="#f1e2c4"/></radialGradient></defs>'
        '<circle cx="36" cy="37" r="33" fill="#4a2b3a" opacity=".25"/>'
        '<circle cx="36" cy="35" r="32" fill="url(#w)" stroke="#4a2b3a" stroke-width="3"/>'
        '<circle cx="36" cy="35" r="25" fill="url(#f)" stroke="#5e3a24" stroke-width="2"/>'
        '<path d="M19 20A22 22 0 0 1 38 12" fill="none" stroke="#e0a872" stroke-width="3" opacity=".8"/>'))


def summon_svg():
    # A fellow: a round-headed little helper in a green hood, waving.
    return SVG.format(w=64, h=64, body=(
        '<ellipse cx="32" cy="58" rx="18" ry="4" fill="#4a2b3a" opacity=".2"/>'
        '<path d="M16 56Q16 36 32 34Q48 36 48 56Z" fill="#5aa844" stroke="#4a2b3a" stroke-width="3"/>'
        '<path d="M45 42L55 30" fill="none" stroke="#4a2b3a" stroke-width="7"/>'
        '<path d="M45 42L55 30" fill="none" stroke="#5aa844" stroke-width="3.5"/>'
        '<circle cx="56" cy="28" r="4.5" fill="#ffd9b8" stroke="#4a2b3a" stroke-width="2.5"/>'
        '<path d="M14 28Q14 8 32 7Q50 8 50 28Q50 38 32 38Q14 38 14 28Z" fill="#3d8237" stroke="#4a2b3a" stroke-width="3"/>'
        '<circle cx="32" cy="27" r="11" fill="#ffd9b8" stroke="#4a2b3a" stroke-width="2.5"/>'
        '<circle cx="28" cy="26" r="2" fill="#4a2b3a"/><circle cx="36" cy="26" r="2" fill="#4a2b3a"/>'
        '<path d="M28.5 31Q32 34 35.5 31" fill="none" stroke="#4a2b3a" stroke-width="2"/>'
        '<path d="M32 7L35 1" fill="none" stroke="#4a2b3a" stroke-width="2.5"/>'
        '<circle cx="35.5" cy="1.8" r="2" fill="#ffd45a" stroke="#4a2b3a" stroke-width="1.5"/>'
        '<path d="M20 16Q24 11 29 10" fill="none" stroke="#8fd064" stroke-width="2.5"/>'))


def wizard_svg():
    # The wizard's hat and staff star, readable at a glance.
    return SVG.format(w=64, h=64, body=(
        '<ellipse cx="32" cy="57" rx="24" ry="5" fill="#4a2b3a" opacity=".2"/>'
        '<path d="M6 50Q32 40 58 50Q56 56 32 56Q8 56 6 50Z" fill="#6a4bc4" stroke="#4a2b3a" stroke-width="3"/>'
        '<path d="M16 49L30 8Q33 4 36 9L48 49Q32 45 16 49Z" fill="#7f5fdc" stroke="#4a2b3a" stroke-width="3"/>'
        '<path d="M19 41Q32 37 45 41L47 47Q32 43 17 47Z" fill="#ffd45a" stroke="#4a2b3a" stroke-width="2"/>'
        '<path d="M33 18L34.6 22.4L39 24L34.6 25.6L33 30L31.4 25.6L27 24L31.4 22.4Z" fill="#fffdf4"/>'
        '<path d="M50 8L51.8 12.2L56 14L51.8 15.8L50 20L48.2 15.8L44 14L48.2 12.2Z" fill="#ffd45a" '
        'stroke="#4a2b3a" stroke-width="1.5"/>'
        '<path d="M24 32L29 14" fill="none" stroke="#b9a2f2" stroke-width="2.5"/>'))


def heart_svg():
    # The escorted princess's health: a red heart under a small crown.
    return SVG.format(w=64, h=64, body=(
        '<defs><linearGradient id="h" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ff7a8a"/>'
        '<stop offset="1" stop-color="#d9364f"/></linearGradient></defs>'
        '<ellipse cx="32" cy="59" rx="18" ry="4" fill="#4a2b3a" opacity=".2"/>'
        '<path d="M32 56C14 44 7 35 7 26C7 18 13 13 20 13C26 13 30 17 32 21C34 17 38 13 44 13C51 13 57 18 57 26'
        'C57 35 50 44 32 56Z" fill="url(#h)" stroke="#4a2b3a" stroke-width="3.5"/>'
        '<path d="M15 24Q15 18 21 18" fill="none" stroke="#fffdf4" stroke-width="3" opacity=".8"/>'
        '<path d="M22 14L22 4L27 9L32 2L37 9L42 4L42 14Z" fill="#ffd45a" stroke="#4a2b3a" stroke-width="2.5"/>'
        '<circle cx="32" cy="10" r="1.8" fill="#d9364f"/>'))


def bar_svg(fill):
    w, h = BAR
    if not fill:
        return SVG.format(w=w, h=h, body=(
            '<rect x="1.5" y="1.5" width="%g" height="%g" rx="%g" fill="#6b4127" stroke="#4a2b3a" stroke-width="3"/>'
            '<rect x="5" y="%g" width="%g" height="2" rx="1" fill="#8c5a33"/>' % (w - 3, h - 3, (h - 3) / 2, h - 6, w - 10)))
    return SVG.format(w=w, h=h, body=(
        '<defs><linearGradient id="f" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8fd064"/>'
        '<stop offset=".65" stop-color="#5aa844"/><stop offset="1" stop-color="#3d8237"/></linearGradient></defs>'
        '<rect x="4" y="4" width="%g" height="%g" rx="%g" fill="url(#f)"/>'
        '<rect x="8" y="6" width="%g" height="3" rx="1.5" fill="#fffdf4" opacity=".6"/>' % (w - 8, h - 8, (h - 8) / 2, w - 16)))


def files():
    out = {}
    for i in range(len(ICONS)):
        out[GUIDE + "GuideIcon_%d.json" % (i + 1)] = guide_icon(i)
    out[GUIDE + "Location (Guide Icon).json"] = guide_bar()
    out[HUD + "Princess/Princess Status.json"] = princess_status()
    out[HUD + "Main Mission/Mission-Princess.json"] = mission_princess()
    out[HUD + "Boss/Boss Status.json"] = boss_status()
    out[HUD + "Boss/Boss Status (Stress).json"] = boss_stress()
    for k in range(1, 4):
        out[HUD + "Boss/Mark (Boss-%d).json" % k] = boss_mark(k)
    out["Prefabs_v2/Notification/Notification (GuideIcon Msg).json"] = notification_msg()
    out["Prefabs_v2/Fx/Fx GuideIcon (FilledUp).json"] = fx_filled_up()
    text = {rel: json.dumps(data, ensure_ascii=False, indent=2) + "\n" for rel, data in out.items()}
    text["Art/Guide/Guide-Frame.svg"] = frame_svg()
    text["Art/Guide/Guide-Summon.svg"] = summon_svg()
    text["Art/Guide/Guide-Wizard.svg"] = wizard_svg()
    text["Art/Guide/Guide-Heart.svg"] = heart_svg()
    text["Art/Guide/Guide-Bar-Back.svg"] = bar_svg(False)
    text["Art/Guide/Guide-Bar-Fill.svg"] = bar_svg(True)
    return text


def main(argv):
    return write_files(files(), argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
