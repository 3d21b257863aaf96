#!/usr/bin/env python3
"""Writes the combat effects and their animations:

  resources/Prefabs_v2/Fx/Damage/Fx Break(Monster).json        a defeated monster bursts
  resources/Prefabs_v2/Fx/Damage/Fx Break(Obstacle).json       a broken obstacle shatters
  resources/Prefabs_v2/Fx/MonsterAttack/Fx MonsterAttack-1.json  a monster's claws on a block
  resources/Prefabs_v2/Fx/Boss/Fx Monster-Damage.json          the flash on a struck piece
  resources/Prefabs_v2/Fx/Boss/Fx Damage Counter.json          "-1" floating up
  resources/Prefabs_v2/Fx/Fx_Fellow Attack.json                the fellow's arrow
  resources/Prefabs_v2/Fx/Fx_Wizard Attack.json                the wizard's spell
  resources/Prefabs_v2/Fx/Fx-Summons Show.json                 the fellow is summoned
  resources/Prefabs_v2/Fx/Boss/Fx Boss2-MoveDust.json          a mid-boss leaves the ground
  resources/Prefabs_v2/Fx/Boss/Fx Boss-Dust.json               the boss takes off or lands
  resources/Prefabs_v2/Fx/Boss/Fx Boss1-Bullet.json            mid-boss 1's rolling stone
  resources/Prefabs_v2/Fx/Boss/Fx Boss2-Bullet.json            mid-boss 2's water bubble
  resources/Prefabs_v2/Fx/Boss/Fx Boss-Damage.json             the boss's claw over the knight
  resources/Prefabs_v2/Fx/Boss/Fx Boss1-Damage.json            the stone's hit on the knight
  resources/Prefabs_v2/Fx/Boss/Fx Boss2-Damage.json            the bubble's splash on the knight
  resources/Prefabs_v2/Fx/Fx-Helper (Hammer).json             the hammer booster's swing
  resources/Prefabs_v2/Fx/Fx-Helper (Sword).json              the sword booster's slash along a row
  resources/Prefabs_v2/Fx/Fx-Helper (SleepPill).json          the pill's flight and burst
  resources/Prefabs_v2/Fx/Fx-Helper (SleepPill) Stun.json     the sleep marker over a monster
  resources/Animators/<same names>.json

Usage: tools/content/make_combat_effects.py [--check] [RESOURCES_DIR]

Every effect is a root (the game places and scales it) with one animated
child "Fx" that carries the Animator and the end hook; the hook removes the
root, so each effect goes by itself at the end of its animation. The
projectiles' root moves (LumoFellowAttack) and the animator plays the
flight until "AttackFx_Arrived", then the hit. Depths are above every piece
of a board (at most 47) and the boss art (48).

The bosses' shots and claw carry LumoBossAttack and their animator on the
root (the stage creates them inside the boss's "Location (Bullet)" and over
the knight, so the end hook is SelfDestroy's "Destroy" on the root itself):
the shot's child "Bullet" flies, and "BulletArrived" plays the hit, which
calls "KnightDamage" (the sparks over the knight) and removes the effect.

The boosters' effects end through EndOfEffect's "Finish_Fx", which removes
the booster effect that plays (the hammer's or the sword's root, marked by
LumoHelperHammer; the pill's, marked by HelperSleepPill): their animated
child "Fx" carries the Animator, the hooks the stage waits on (ItemUse's
"DestroyViaHammer" or "DestroyViaSword" at the blow and "HelperEffectBrake"
when the swing is over; StunEffect's "Stun" and "ReachStop") and
EndOfEffect. The pill's "Bullet" flies (the stage adds HelperSleepPill,
which spins and sizes the pill sprite in it, so no clip touches those); on
"SleepPillReach" the capsule bursts ("Break", which takes the monster's
size). The sleep marker floats its "z"s until the stage removes it.
"""
import sys

from make_board_templates import dumps, tidy, write_files

FX_DEPTH = 50
COUNTER_DEPTH = 56
INK = "#4a2b3a"


def sprite(image, size, depth=FX_DEPTH, **extra):
    c = {"type": "Sprite", "image": image, "size": list(size), "depth": depth}
    c.update(extra)
    return c


def node(name, components=None, children=None, active=True, position=None):
    n = {"name": name}
    if not active:
        n["active"] = False
    if position:
        n["position"] = list(position)
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def effect(name, controller, children, end_hook="EndOfEffect", root_components=None, fx_components=None):
    hook_component = {"EndOfEffect": "LumoDestroyFx", "OnDeleteFx": "LumoBlockBreak"}[end_hook]
    fx = node("Fx", [{"type": "Animator", "controller": "Animators/" + controller}, {"type": hook_component}]
              + (fx_components or []), children)
    return node(name, root_components, [fx])


def track(path, prop, keys):
    t = {"path": path} if path else {}
    t["property"] = prop
    t["keys"] = [list(k) for k in keys]
    return t


def one_clip(length, tracks, end_hook="EndOfEffect", events=()):
    return {"parameters": [],
            "clips": {"Play": {"length": length,
                               "events": list(events) + [{"time": length, "hook": end_hook}],
                               "tracks": tracks}},
            "states": [{"name": "Play", "clip": "Play"}], "entry": "Play", "transitions": []}


def scale(path, keys):
    return track(path, "scale", [(t, [s[0], s[1], 1] if isinstance(s, list) else [s, s, 1]) for t, s in keys])


# ---------------------------------------------------------------- the effects

def break_monster():
    """A puff of the monster's stars and a ring in a random colour."""
    t = effect("Fx Break(Monster)", "Fx Break(Monster)", [
        node("Ring", [sprite("Fx/Fx-Ring", (148, 148), FX_DEPTH), {"type": "LumoFxBreakCircle"}]),
        node("Puff", [sprite("Fx/Fx-Break-Monster", (96, 96), FX_DEPTH + 1)]),
    ], end_hook="OnDeleteFx")
    a = one_clip(0.55, [
        scale("Ring", [(0, 0.3), (0.35, 1.15)]), track("Ring", "alpha", [(0, 1), (0.2, 1), (0.4, 0)]),
        scale("Puff", [(0, 0.5), (0.12, 1.15), (0.55, 1.3)]), track("Puff", "rotation", [(0, 0), (0.55, 25)]),
        track("Puff", "alpha", [(0, 1), (0.3, 1), (0.55, 0)])], end_hook="OnDeleteFx")
    return t, a


def break_obstacle():
    """Stone chips fly apart and fall, over a dust ring."""
    t = effect("Fx Break(Obstacle)", "Fx Break(Obstacle)", [
        node("Dust", [sprite("Fx/Fx-Burst", (120, 120), FX_DEPTH, color="#d8c8b0ff")]),
        node("Chips", [sprite("Fx/Fx-Break-Obstacle", (96, 96), FX_DEPTH + 1)]),
    ], end_hook="OnDeleteFx")
    a = one_clip(0.55, [
        scale("Dust", [(0, 0.4), (0.35, 1.1)]), track("Dust", "alpha", [(0, 0.9), (0.35, 0)]),
        scale("Chips", [(0, 0.6), (0.15, 1.15), (0.55, 1.3)]),
        track("Chips", "position", [(0, [0, 0]), (0.15, [0, 4]), (0.55, [0, -14])]),
        track("Chips", "rotation", [(0, 0), (0.55, -20)]),
        track("Chips", "alpha", [(0, 1), (0.35, 1), (0.55, 0)])], end_hook="OnDeleteFx")
    return t, a


def monster_attack():
    """The claws rake the block: they snap open, hold, fade."""
    t = effect("Fx MonsterAttack-1", "Fx MonsterAttack-1", [
        node("Claw", [sprite("Fx/Fx-MonsterAttack", (84, 84))])])
    a = one_clip(0.45, [
        scale("Claw", [(0, 0.4), (0.1, 1.18), (0.18, 1), (0.45, 1.05)]),
        track("Claw", "position", [(0, [10, 10]), (0.1, [0, 0])]),
        track("Claw", "alpha", [(0, 1), (0.28, 1), (0.45, 0)])])
    return t, a


def monster_damage():
    """The hit flash: a star that bursts and fades."""
    t = effect("Fx Monster-Damage", "Fx Monster-Damage", [
        node("Flash", [sprite("Fx/Fx-Damage", (84, 84))])])
    a = one_clip(0.4, [
        scale("Flash", [(0, 0.4), (0.08, 1.2), (0.16, 1), (0.4, 0.9)]),
        track("Flash", "rotation", [(0, 0), (0.4, 20)]),
        track("Flash", "alpha", [(0, 1), (0.2, 1), (0.4, 0)])])
    return t, a


def damage_counter():
    """"-1" pops over the piece, floats up and fades."""
    label = {"type": "Label", "text": "-1", "size": [90, 50], "fontSize": 34, "bold": True, "color": "#ff5a4aff",
             "outline": True, "outlineColor": INK, "depth": COUNTER_DEPTH, "maxLines": 1}
    t = effect("Fx Damage Counter", "Fx Damage Counter", [node("Count", [label], position=(0, 24))],
               root_components=[{"type": "LumoDamageCount", "nDamage": 1, "damageCount": "Fx/Count"}])
    a = one_clip(0.9, [
        scale("Count", [(0, 0.3), (0.1, 1.25), (0.2, 1)]),
        track("Count", "position", [(0, [0, 24]), (0.2, [0, 38]), (0.9, [0, 62])]),
        track("Count", "alpha", [(0, 1), (0.6, 1), (0.9, 0)])])
    return t, a


def projectile(name, flight, hit):
    """A shot: LumoFellowAttack moves the root to its target; "Particle"
    takes the target's scale; the animator flies "Shot" until arrival, then
    plays the hit and removes the effect."""
    shot_image, shot_size, spin = flight
    t = node(name, [{"type": "LumoFellowAttack", "ANIMATOR": "Fx", "fxParticle": "Fx/Particle"}], [
        node("Fx", [{"type": "Animator", "controller": "Animators/" + name}, {"type": "LumoDestroyFx"}], [
            node("Particle", None, [
                node("Shot", [sprite(shot_image, shot_size, FX_DEPTH + 1)]),
                node("Glow", [sprite("Fx/Fx-Burst", (48, 48), FX_DEPTH)]),
                node("Hit", [sprite(hit, (74, 74), FX_DEPTH + 2)], active=False),
            ])])])
    fly = [track("Particle/Shot", "active", [(0, True)]), track("Particle/Hit", "active", [(0, False)]),
           track("Particle/Glow", "alpha", [(0, 0.5), (0.1, 0.9), (0.2, 0.5)])]
    if spin:
        fly.append(track("Particle/Shot", "rotation", [(0, 0), (0.2, -120)]))
    else:
        fly.append(scale("Particle/Shot", [(0, [1, 1]), (0.1, [1.1, 0.9]), (0.2, [1, 1])]))
    a = {"parameters": [{"name": "AttackFx_Arrived", "type": "trigger"}],
         "clips": {
             "Fly": {"length": 0.2, "loop": True, "tracks": fly},
             "Hit": {"length": 0.3, "events": [{"time": 0.3, "hook": "EndOfEffect"}], "tracks": [
                 track("Particle/Shot", "active", [(0, False)]), track("Particle/Hit", "active", [(0, True)]),
                 scale("Particle/Hit", [(0, 0.4), (0.08, 1.15), (0.3, 0.9)]),
                 track("Particle/Hit", "alpha", [(0, 1), (0.15, 1), (0.3, 0)]),
                 scale("Particle/Glow", [(0, 1), (0.2, 2.4)]),
                 track("Particle/Glow", "alpha", [(0, 0.9), (0.25, 0)])]}},
         "states": [{"name": "Fly", "clip": "Fly"}, {"name": "Hit", "clip": "Hit"}], "entry": "Fly",
         "transitions": [{"from": "Fly", "to": "Hit", "conditions": [{"param": "AttackFx_Arrived"}]}]}
    return t, a


SUMMONS_SHOWED = 0.45  # the fellow appears as the light peaks


def summons_show():
    """A ring of light gathers and flashes; at its peak the fellow appears
    ("SummonsShowed" sets "isSummonShowed"), then the light fades."""
    t = effect("Fx-Summons Show", "Fx-Summons Show", [
        node("Ring", [sprite("Fx/Fx-Burst", (148, 148))]),
        node("Sparkle", [sprite("Monster/Fellow-Appear-1", (74, 74), FX_DEPTH + 1),
                         {"type": "SpriteAnimation", "frames": ["Monster/Fellow-Appear-1", "Fx/Fx-Spell"],
                          "framesPerSecond": 8, "loop": True},
                         {"type": "FxCheck"}]),
    ], fx_components=[{"type": "LumoSummonsShow"}])
    a = one_clip(0.9, [
        scale("Ring", [(0, 1.3), (SUMMONS_SHOWED, 0.5), (0.9, 1.4)]),
        track("Ring", "rotation", [(0, 0), (0.9, 120)]),
        track("Ring", "alpha", [(0, 0), (0.2, 0.9), (SUMMONS_SHOWED, 1), (0.9, 0)]),
        scale("Sparkle", [(0, 0.3), (SUMMONS_SHOWED, 1.3), (0.9, 0.6)]),
        track("Sparkle", "alpha", [(0, 1), (0.6, 1), (0.9, 0)])],
        events=[{"time": SUMMONS_SHOWED, "hook": "SummonsShowed"}])
    a["parameters"] = [{"name": "isSummonShowed", "type": "bool", "default": False}]
    return t, a


# ---------------------------------------------------------------- the bosses'

CELL = 74
BOSS_DUST_DEPTH = 49  # in front of the boss art's feet (48), under the shots


def dust_cloud(name, cells, puff, spread, length):
    """Puffs round the floor of a boss's area (the root is at its anchor,
    the area's top-left cell): they burst out sideways, rise and fade."""
    cols, rows = cells
    cx = (cols - 1) * CELL / 2
    floor = CELL / 2 - rows * CELL + puff[1] * 0.3
    spots = [("Left", -spread, 0.9), ("Right", spread, 0.9), ("BackLeft", -spread * 0.45, 0.7),
             ("BackRight", spread * 0.45, 0.7), ("Middle", 0, 1.0)]
    kids = []
    tracks = []
    for k, (part, dx, size) in enumerate(spots):
        w, h = puff[0] * size, puff[1] * size
        at = [cx + dx * 0.35, floor + (6 if "Back" in part else 0)]
        out = [cx + dx, floor + (14 if "Back" in part else 6)]
        kids.append(node(part, [sprite("Boss/Boss-Dust", (w, h), BOSS_DUST_DEPTH - (1 if "Back" in part else 0),
                                       flipX=dx < 0)], position=at))
        delay = 0.04 * (k % 3)
        tracks += [track(part, "position", [(0, at), (delay, at), (length * 0.7, out)]),
                   scale(part, [(0, 0.4), (delay + 0.12, 1.05), (length, 1.25)]),
                   track(part, "alpha", [(0, 0), (delay, 0.95), (length * 0.5, 0.85), (length, 0)])]
    return effect(name, name, kids), one_clip(length, tracks)


def boss_shot(name, check, ball, trail, tint, charge=None):
    """A mid-boss's shot: the ball ("Bullet", which LumoBossAttack flies)
    spins with its trail behind it; mid-boss 2's first gathers water
    ("Charge", then "StartMove"); on "BulletArrived" it bursts in a ring of
    its colour, calls "KnightDamage" and goes. Mid-boss 1's leaves at once
    (the stage also sets "AttackTime", so the shot flies either way)."""
    kids = [node("Trail", [sprite(trail, (60, 26), FX_DEPTH)], position=(26, 0)),
            node("Ball", [sprite(ball, (44, 44), FX_DEPTH + 1)]),
            node("Ring", [sprite("Fx/Fx-Ring", (96, 96), FX_DEPTH + 2, color=tint)], active=False)]
    if charge:
        kids.insert(0, node("Charge", [sprite(charge, (84, 84), FX_DEPTH)], active=False))
    t = node(name, [{"type": "Animator", "controller": "Animators/" + name},
                    {"type": "LumoBossAttack", "EffectCheck": check, "Anim": ".", "Particle": "Bullet",
                     "AttackTime": False},
                    {"type": "SelfDestroy", "after": 0}],
             [node("Bullet", None, kids)])
    fly = {"length": 0.4, "loop": True, "tracks": [
        track("Bullet/Ball", "active", [(0, True)]), track("Bullet/Trail", "active", [(0, True)]),
        track("Bullet/Ring", "active", [(0, False)]),
        track("Bullet/Ball", "rotation", [(0, 0), (0.4, 360)]),
        scale("Bullet/Ball", [(0, 1)]),
        scale("Bullet/Trail", [(0, [1, 1]), (0.2, [1.12, 0.85]), (0.4, [1, 1])]),
        track("Bullet/Trail", "alpha", [(0, 0.85), (0.2, 0.6), (0.4, 0.85)])]}
    hit = {"length": 0.35, "events": [{"time": 0.02, "hook": "KnightDamage"}, {"time": 0.35, "hook": "Destroy"}],
           "tracks": [
               track("Bullet/Trail", "active", [(0, False)]), track("Bullet/Ring", "active", [(0, True)]),
               scale("Bullet/Ball", [(0, 1), (0.08, [1.3, 0.75]), (0.18, 0.2)]),
               track("Bullet/Ball", "alpha", [(0, 1), (0.18, 0)]),
               scale("Bullet/Ring", [(0, 0.3), (0.3, 1.1)]),
               track("Bullet/Ring", "alpha", [(0, 1), (0.15, 1), (0.35, 0)])]}
    clips = {"Fly": fly, "Hit": hit}
    states = [{"name": "Fly", "clip": "Fly"}, {"name": "Hit", "clip": "Hit"}]
    transitions = [{"from": "Any", "to": "Hit", "conditions": [{"param": "BulletArrived"}], "toSelf": False}]
    if charge:
        # The claws gather a swirl of water; the bubble swells in it and leaves.
        clips["Charge"] = {"length": BOSS2_CHARGE, "events": [{"time": BOSS2_CHARGE, "hook": "StartMove"}],
                           "tracks": [
                               track("Bullet/Charge", "active", [(0, True), (BOSS2_CHARGE, False)]),
                               track("Bullet/Trail", "active", [(0, False)]),
                               track("Bullet/Ring", "active", [(0, False)]),
                               scale("Bullet/Charge", [(0, 1.3), (BOSS2_CHARGE, 0.5)]),
                               track("Bullet/Charge", "rotation", [(0, 0), (BOSS2_CHARGE, -240)]),
                               track("Bullet/Charge", "alpha", [(0, 0), (0.15, 1), (BOSS2_CHARGE, 0.6)]),
                               scale("Bullet/Ball", [(0, 0.2), (BOSS2_CHARGE - 0.05, 1.15), (BOSS2_CHARGE, 1)]),
                               track("Bullet/Ball", "alpha", [(0, 0.4), (0.2, 1)])]}
        states.insert(0, {"name": "Charge", "clip": "Charge"})
        transitions.append({"from": "Charge", "to": "Fly", "exitTime": 1})
        entry = "Charge"
    else:
        fly_start = dict(fly, loop=False, length=0.1, events=[{"time": 0, "hook": "StartMove"}])
        clips["Launch"] = fly_start
        states.insert(0, {"name": "Launch", "clip": "Launch"})
        transitions.append({"from": "Launch", "to": "Fly", "exitTime": 1})
        entry = states[0]["name"]
    a = {"parameters": [{"name": "BulletArrived", "type": "trigger"}], "clips": clips, "states": states,
         "entry": entry, "transitions": transitions}
    return t, a


BOSS2_CHARGE = 0.45  # mid-boss 2's charge-up before its bubble leaves
BOSS_CLAW_SLASH = 0.12  # the claw's strike: the knight's damage look


def boss_claw():
    """The boss's claw over the knight: three slashes rake down, the knight
    takes the blow at the slash ("KnightToDamageAnim"), a flash, gone."""
    t = node("Fx Boss-Damage", [{"type": "Animator", "controller": "Animators/Fx Boss-Damage"},
                                {"type": "LumoBossAttack", "EffectCheck": "BossEffect", "Anim": "."},
                                {"type": "SelfDestroy", "after": 0}],
             [node("Flash", [sprite("Fx/Fx-Damage", (84, 84), FX_DEPTH)]),
              node("Claw", [sprite("Boss/Boss-Claw", (104, 104), FX_DEPTH + 1)])])
    s_ = BOSS_CLAW_SLASH
    a = {"parameters": [],
         "clips": {"Play": {"length": 0.55,
                            "events": [{"time": s_, "hook": "KnightToDamageAnim"}, {"time": 0.55, "hook": "Destroy"}],
                            "tracks": [
                                track("Claw", "position", [(0, [22, 22]), (s_, [0, 0]), (0.3, [-3, -3])]),
                                scale("Claw", [(0, [0.5, 1.2]), (s_, [1.1, 1.1]), (0.25, 1)]),
                                track("Claw", "alpha", [(0, 0.3), (0.06, 1), (0.35, 1), (0.55, 0)]),
                                scale("Flash", [(0, 0.2), (s_, 0.3), (s_ + 0.08, 1.2), (0.45, 0.9)]),
                                track("Flash", "alpha", [(0, 0), (s_, 0), (s_ + 0.04, 1), (0.45, 0)])]}},
         "states": [{"name": "Play", "clip": "Play"}], "entry": "Play", "transitions": []}
    return t, a


def boss_sparks(name, art, tint):
    """Hit sparks over the knight: a burst with a ring of the shot's colour."""
    t = effect(name, name, [
        node("Ring", [sprite("Fx/Fx-Ring", (110, 110), FX_DEPTH, color=tint)]),
        node("Sparks", [sprite(art, (84, 84), FX_DEPTH + 1)])])
    a = one_clip(0.45, [
        scale("Ring", [(0, 0.3), (0.3, 1.05)]), track("Ring", "alpha", [(0, 1), (0.15, 1), (0.35, 0)]),
        scale("Sparks", [(0, 0.4), (0.08, 1.2), (0.18, 1), (0.45, 1.1)]),
        track("Sparks", "rotation", [(0, 0), (0.45, -15)]),
        track("Sparks", "alpha", [(0, 1), (0.25, 1), (0.45, 0)])])
    return t, a


STONE_TINT, WATER_TINT = "#c98a4eff", "#6bb8e0ff"


# ---------------------------------------------------------------- the boosters'

BOOSTER_DEPTH = 52  # over the pieces' own break effects (50, 51)
GOLD_TINT, LILAC_TINT = "#ffd65cff", "#b9a6f2ff"
CLEAR = "#ffffff00"  # hidden until the clip shows it


def booster(name, children, fx_components, root_components=None):
    fx = node("Fx", [{"type": "Animator", "controller": "Animators/" + name}] + fx_components
              + [{"type": "EndOfEffect"}], children)
    return node(name, root_components, [fx])


def with_scale(n, s):
    n["scale"] = [s, s, 1]
    return n


def booster_clip(length, tracks, events):
    return {"parameters": [],
            "clips": {"Play": {"length": length, "events": events + [{"time": length, "hook": "Finish_Fx"}],
                               "tracks": tracks}},
            "states": [{"name": "Play", "clip": "Play"}], "entry": "Play", "transitions": []}


# The hammer: its art (96 x 150) stands upright, the grip's end at y 146 and
# the head's middle at y 32. "Swing" turns it about the grip from a wind-up
# to the cell: at 90 degrees the head lies across the piece's upper half.
HAMMER_SIZE = (88, 138)
_K = HAMMER_SIZE[1] / 150
HAMMER_GRIP = round((146 - 75) * _K, 1)    # the sprite's centre above the grip
HAMMER_REACH = round((146 - 32) * _K, 1)   # the grip to the head's middle
HAMMER_PIVOT = (HAMMER_REACH, 40)
HAMMER_HIT, HAMMER_DONE, HAMMER_END = 0.35, 0.5, 0.8


def hammer():
    """A big mallet pops in over the cell, winds up, comes down on the piece
    ("DestroyViaHammer"), bounces, rests ("HelperEffectBrake") and fades; a
    burst of sparks and a gold ring at the blow."""
    h = HAMMER_HIT
    t = booster("Fx-Helper (Hammer)", [
        node("Ring", [sprite("Fx/Fx-Ring", (120, 120), BOOSTER_DEPTH, color=GOLD_TINT[:7] + "00")], position=(0, 2)),
        node("Sparks", [sprite("Fx/Booster-Spark", (96, 96), BOOSTER_DEPTH + 2)], position=(0, 6), active=False),
        node("Swing", None, [node("Hammer", [sprite("Fx/Booster-Hammer", HAMMER_SIZE, BOOSTER_DEPTH + 1)],
                                  position=(0, HAMMER_GRIP))], position=HAMMER_PIVOT),
    ], [{"type": "ItemUse"}], root_components=[{"type": "LumoHelperHammer"}])
    a = booster_clip(HAMMER_END, [
        track("Swing", "rotation", [(0, 10), (0.08, 0), (0.25, -32), (h - 0.04, 40), (h, 92), (h + 0.06, 76),
                                    (h + 0.12, 90), (HAMMER_END, 88)]),
        scale("Swing", [(0, 0.6), (0.08, 1.05), (0.12, 1)]),
        track("Swing/Hammer", "alpha", [(0, 0), (0.06, 1), (0.55, 1), (HAMMER_END, 0)]),
        track("Sparks", "active", [(0, False), (h, True)]),
        scale("Sparks", [(0, 0.3), (h, 0.3), (h + 0.08, 1.25), (h + 0.3, 1.1)]),
        track("Sparks", "rotation", [(0, 0), (h, 0), (HAMMER_END, 30)]),
        track("Sparks", "alpha", [(0, 1), (h + 0.12, 1), (h + 0.32, 0)]),
        scale("Ring", [(0, 0.3), (h, 0.3), (h + 0.3, 1.15)]),
        track("Ring", "alpha", [(0, 0), (h, 0), (h + 0.02, 0.95), (h + 0.35, 0)])],
        [{"time": h, "hook": "DestroyViaHammer"}, {"time": HAMMER_DONE, "hook": "HelperEffectBrake"}])
    return t, a


# The sword sweeps left to right along the row of three cells centred on
# the tapped piece; its trail unrolls behind it and each cell glints as the
# blade passes.
SWORD_SIZE = (150, 41)
SWORD_HIT, SWORD_DONE, SWORD_END = 0.35, 0.5, 0.8


def sword():
    """The sword appears at the row's left end raised, draws back, slashes
    across the three cells ("DestroyViaSword" as it crosses the middle one),
    comes to rest ("HelperEffectBrake") and fades with its trail."""
    h = SWORD_HIT
    sparks = [("Spark-L", -CELL, h - 0.05), ("Spark-C", 0, h), ("Spark-R", CELL, h + 0.05)]
    kids = [node("Trail", [sprite("Fx/Booster-SwordTrail", (240, 80), BOOSTER_DEPTH, fillAmount=0)],
                 position=(0, 6))]
    kids += [node(part, [sprite("Fx/Booster-SlashSpark", (64, 64), BOOSTER_DEPTH + 2, color=CLEAR)], position=(x, 0))
             for part, x, _ in sparks]
    kids.append(node("Blade", [sprite("Fx/Booster-Sword", SWORD_SIZE, BOOSTER_DEPTH + 1, color=CLEAR)],
                     position=(-150, 40)))
    t = booster("Fx-Helper (Sword)", kids, [{"type": "ItemUse"}], root_components=[{"type": "LumoHelperHammer"}])
    tracks = [
        track("Blade", "position", [(0, [-150, 40]), (0.22, [-168, 50]), (h - 0.06, [-70, 12]), (h, [10, 0]),
                                    (h + 0.08, [140, -14]), (SWORD_DONE, [156, -18])]),
        track("Blade", "rotation", [(0, 30), (0.22, 42), (h - 0.06, 8), (h, -4), (h + 0.08, -20),
                                    (SWORD_DONE, -24)]),
        track("Blade", "alpha", [(0, 0), (0.08, 1), (0.55, 1), (0.7, 0)]),
        track("Trail", "fill", [(0, 0), (h - 0.1, 0), (h + 0.08, 1)]),
        track("Trail", "alpha", [(0, 1), (h + 0.12, 1), (SWORD_END, 0)]),
    ]
    for part, _, at_ in sparks:
        tracks += [scale(part, [(0, 0.3), (at_, 0.3), (at_ + 0.08, 1.2), (at_ + 0.3, 0.9)]),
                   track(part, "alpha", [(0, 0), (at_, 0), (at_ + 0.02, 1), (at_ + 0.3, 0)])]
    a = booster_clip(SWORD_END, tracks,
                     [{"time": h, "hook": "DestroyViaSword"}, {"time": SWORD_DONE, "hook": "HelperEffectBrake"}])
    return t, a


PILL_STUN, PILL_STOP, PILL_END = 0.1, 0.45, 0.6
PILL_START_SCALE = 0.75  # it swells on the way up (HelperSleepPill)


def sleep_pill():
    """The pill flies in a glow ("Fly", a loop; HelperSleepPill moves
    "Bullet", spins and sizes the pill). On "SleepPillReach" ("Reach") the
    capsule breaks in two and bursts in sleep dust: the marker goes on the
    monster at "Stun", the stage goes on at "ReachStop"."""
    bullet = "Sprite (SleepPill) Bullet"  # HelperSleepPill finds the pill by this name
    b = "Bullet/Break/"
    t = booster("Fx-Helper (SleepPill)", [node("Bullet", None, [
        node("Glow", [sprite("Fx/Booster-PillGlow", (84, 84), BOOSTER_DEPTH - 1)]),
        with_scale(node(bullet, [sprite("Fx/Booster-Pill", (58, 34), BOOSTER_DEPTH + 1)]), PILL_START_SCALE),
        node("Break", None, [
            node("Ring", [sprite("Fx/Fx-Ring", (110, 110), BOOSTER_DEPTH - 1, color=LILAC_TINT)]),
            node("Puff", [sprite("Fx/Booster-SleepPuff", (96, 96), BOOSTER_DEPTH)]),
            node("Shell-1", [sprite("Fx/Booster-PillShell-1", (32, 32), BOOSTER_DEPTH + 2)], position=(-6, 0)),
            node("Shell-2", [sprite("Fx/Booster-PillShell-2", (32, 32), BOOSTER_DEPTH + 2)], position=(6, 0)),
        ], active=False)])], [{"type": "StunEffect"}])
    fly = {"length": 0.6, "loop": True, "tracks": [
        track("Bullet/" + bullet, "active", [(0, True)]), track("Bullet/Break", "active", [(0, False)]),
        scale("Bullet/Glow", [(0, 0.9), (0.3, 1.15), (0.6, 0.9)]),
        track("Bullet/Glow", "alpha", [(0, 0.65), (0.3, 1), (0.6, 0.65)]),
        track("Bullet/Glow", "rotation", [(0, 0), (0.6, -90)])]}
    e = PILL_END
    reach = {"length": e, "events": [{"time": PILL_STUN, "hook": "Stun"}, {"time": PILL_STOP, "hook": "ReachStop"},
                                      {"time": e, "hook": "Finish_Fx"}], "tracks": [
        track("Bullet/" + bullet, "active", [(0, False)]), track("Bullet/Break", "active", [(0, True)]),
        scale("Bullet/Glow", [(0, 1.1), (0.25, 2.2)]), track("Bullet/Glow", "alpha", [(0, 1), (0.25, 0)]),
        scale(b + "Ring", [(0, 0.3), (0.3, 1.1)]), track(b + "Ring", "alpha", [(0, 0.9), (0.4, 0)]),
        scale(b + "Puff", [(0, 0.3), (0.18, 1.1), (e, 1.3)]),
        track(b + "Puff", "rotation", [(0, 0), (e, 20)]),
        track(b + "Puff", "alpha", [(0, 1), (0.35, 1), (e, 0)]),
        track(b + "Shell-1", "position", [(0, [-6, 0]), (0.2, [-30, 16]), (0.5, [-40, -8])]),
        track(b + "Shell-1", "rotation", [(0, 0), (0.5, 130)]),
        track(b + "Shell-1", "alpha", [(0, 1), (0.3, 1), (0.5, 0)]),
        track(b + "Shell-2", "position", [(0, [6, 0]), (0.2, [30, 18]), (0.5, [40, -6])]),
        track(b + "Shell-2", "rotation", [(0, 0), (0.5, -130)]),
        track(b + "Shell-2", "alpha", [(0, 1), (0.3, 1), (0.5, 0)])]}
    a = {"parameters": [{"name": "SleepPillReach", "type": "trigger"}],
         "clips": {"Fly": fly, "Reach": reach},
         "states": [{"name": "Fly", "clip": "Fly"}, {"name": "Reach", "clip": "Reach"}], "entry": "Fly",
         "transitions": [{"from": "Fly", "to": "Reach", "conditions": [{"param": "SleepPillReach"}]}]}
    return t, a


STUN_LOOP = 1.8  # one "z" sets off every third of it
STUN_RISE = 1.2  # each floats this long, then (hidden) goes back down


STUN_Z = 30      # the "z" at full size


def sleep_marker():
    """Three "z"s rise one after the other from the monster's head, up and to
    the right, growing ("z z Z") and fading, in a loop; the stage removes
    the marker when the monster wakes. The marker sits 50 px above the
    monster's middle, so the "z"s start on its head."""
    # (phase, position, scale, alpha) of one "z"'s round trip; linear between.
    trip = [(0, (4, -30), 0.5, 0), (0.25, (9, -22), 0.7, 1), (0.7, (18, -8), 0.95, 1),
            (STUN_RISE, (26, 8), 1.15, 0), (STUN_LOOP, (4, -30), 0.5, 0)]

    def at(phase):
        for (p0, x0, s0, a0), (p1, x1, s1, a1) in zip(trip, trip[1:]):
            if p0 <= phase <= p1:
                f = (phase - p0) / (p1 - p0)
                return ([x0[0] + (x1[0] - x0[0]) * f, x0[1] + (x1[1] - x0[1]) * f], s0 + (s1 - s0) * f,
                        a0 + (a1 - a0) * f)
        raise ValueError(phase)

    kids, tracks = [], []
    for k, part in enumerate(("Z1", "Z2", "Z3")):
        start = k * STUN_LOOP / 3
        times = sorted({0, STUN_LOOP} | {round((start + p) % STUN_LOOP, 4) for p, *_ in trip})
        keys = [(tt, at((tt - start) % STUN_LOOP)) for tt in times]
        kids.append(node(part, [sprite("Fx/Booster-Z", (STUN_Z, STUN_Z), FX_DEPTH + 5)],
                         position=keys[0][1][0]))
        tracks += [track(part, "position", [(tt, v[0]) for tt, v in keys]),
                   scale(part, [(tt, v[1]) for tt, v in keys]),
                   track(part, "alpha", [(tt, v[2]) for tt, v in keys])]
    name = "Fx-Helper (SleepPill) Stun"
    t = node(name, [{"type": "Animator", "controller": "Animators/" + name}], kids)
    a = {"parameters": [], "clips": {"Float": {"length": STUN_LOOP, "loop": True, "idle": True, "tracks": tracks}},
         "states": [{"name": "Float", "clip": "Float"}], "entry": "Float", "transitions": []}
    return t, a

EFFECTS = {
    "Damage/Fx Break(Monster)": break_monster,
    "Damage/Fx Break(Obstacle)": break_obstacle,
    "MonsterAttack/Fx MonsterAttack-1": monster_attack,
    "Boss/Fx Monster-Damage": monster_damage,
    "Boss/Fx Damage Counter": damage_counter,
    "Fx_Fellow Attack": lambda: projectile("Fx_Fellow Attack", ("Fx/Fx-Arrow", (44, 14), False), "Fx/Fx-Damage"),
    "Fx_Wizard Attack": lambda: projectile("Fx_Wizard Attack", ("Fx/Fx-Spell", (40, 40), True), "Fx/Fx-Burst"),
    "Fx-Summons Show": summons_show,
    "Boss/Fx Boss2-MoveDust": lambda: dust_cloud("Fx Boss2-MoveDust", (2, 1), (64, 42), 70, 0.6),
    "Boss/Fx Boss-Dust": lambda: dust_cloud("Fx Boss-Dust", (3, 2), (96, 62), 112, 0.7),
    "Boss/Fx Boss1-Bullet": lambda: boss_shot("Fx Boss1-Bullet", "MBoss1Effect", "Boss/Boss1-Bullet",
                                              "Boss/Boss1-Trail", STONE_TINT),
    "Boss/Fx Boss2-Bullet": lambda: boss_shot("Fx Boss2-Bullet", "MBoss2Effect", "Boss/Boss2-Bullet",
                                              "Boss/Boss2-Trail", WATER_TINT, charge="Boss/Boss2-Charge"),
    "Boss/Fx Boss-Damage": boss_claw,
    "Boss/Fx Boss1-Damage": lambda: boss_sparks("Fx Boss1-Damage", "Boss/Boss1-Spark", STONE_TINT),
    "Boss/Fx Boss2-Damage": lambda: boss_sparks("Fx Boss2-Damage", "Boss/Boss2-Spark", WATER_TINT),
    "Fx-Helper (Hammer)": hammer,
    "Fx-Helper (Sword)": sword,
    "Fx-Helper (SleepPill)": sleep_pill,
    "Fx-Helper (SleepPill) Stun": sleep_marker,
}


def all_files():
    files = {}
    for path, make in EFFECTS.items():
        template, anim = make()
        files["Prefabs_v2/Fx/%s.json" % path] = template
        files["Animators/%s.json" % path.split("/")[-1]] = anim
    return {p: dumps(tidy(v)) + "\n" for p, v in sorted(files.items())}


def main(argv):
    return write_files(all_files(), argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
