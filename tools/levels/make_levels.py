#!/usr/bin/env python3
"""Writes the stage maps of the seven worlds from their design brief.

  resources/Maps/N.txt, N-K.txt      stages 11..380 (not 175; stages 1-10 and
                                     175 are drawn by hand and left alone)
  resources/Maps/RN.txt              the reward stages R1..R12

Usage: tools/levels/make_levels.py [--check | --summary] [RESOURCES_DIR]

--check writes nothing and exits 1 when a file differs from what the brief
makes (or is missing). --summary prints what every stage's maps hold (hand
drawn or not), one JSON object a line: its maps, goal, key or torch, partner,
crossings, monsters and obstacles, for the tables of missions and quests. The brief is WORLDS below: per world the pieces it
brings and the level each first appears on, the board sizes, colours and
moves. A level that needs a hand touch goes into OVERRIDES (tools/levels/
overrides.json): any of its fields replace what the brief would choose.
Every level is drawn from its own seeded random source, so changing one
level never moves another. See docs/levels.md.
"""
import json
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

# Cell codes (stage/LumoMapData.h).
HOLE, BLOCK, KNIGHT, PRINCESS, ROCK, CHECKPOINT, KEY, COIN, LOG = 0, 1, 2, 3, 4, 5, 6, 7, 8
RIVER, KEEPER, CASTLE, DOOR = 19, 20, 21, 22
RESCUER, WIZARD, MBOSS1, MBOSS2, MBOSS_FIELD = 43, 44, 45, 46, 48
PRINCESS2, KING, MERCHANT, CAMPFIRE, TORCH = 50, 51, 52, 53, 54
MONSTERS = list(range(9, 19))       # monster 1..10
BREAKABLE = list(range(23, 33))     # breakable obstacle 1..10
UNBREAKABLE = list(range(33, 43))   # unbreakable obstacle 1..10

GOAL_CODES = {"checkpoint": CHECKPOINT, "princess": PRINCESS, "rescuer": RESCUER, "king": KING,
              "merchant": MERCHANT, "campfire": CAMPFIRE, "mboss1": MBOSS1, "mboss2": MBOSS2}

# Scores of stage/LumoConfig.h, for the score bar.
SCORE_KEY, SCORE_MONSTER, SCORE_GOAL = 500, 800, 300
SCORE_OBSTACLE = [200, 150, 300, 200, 150, 300, 200, 150, 300, 150]

HAND_DRAWN = set(range(1, 11)) | {175}
WORLD_LAST = [60, 118, 175, 219, 250, 300, 380]
# The reward stages and the stage each follows (tools/content/make_worldmap.py).
REWARD_AFTER = {1: 15, 2: 35, 3: 55, 4: 90, 5: 130, 6: 160, 7: 185, 8: 205, 9: 235, 10: 265, 11: 290, 12: 320}
PRINCESS2_LAST = 174
MERCHANT_FIRST, MERCHANT_LAST = 176, 280

# =============================================================================
# The design brief (for designers)
# =============================================================================
#
# Each world: its stages, its character (the pieces its levels draw from),
# the pieces it brings with the level each is shown on alone ("intro"), the
# board sizes and colours over the world, and the stages whose goal or
# layout the story fixes. A piece introduced on level N appears from N on in
# the world's mix; the pieces of earlier worlds stay in the mix.
WORLDS = [
    {"name": "meadows", "stages": (1, 60),
     "sizes": (6, 8), "colours": (3, 4), "moves": (26, 34),
     "intro": {14: ("unbreakable", 34), 18: ("monster", 14), 22: ("breakable", 26),
               26: "rescuer", 30: "refill", 34: ("breakable", 27), 38: ("unbreakable", 35),
               45: ("monster", 15)},
     "mix": {"rock": 3, "monster": [9, 10, 11, 12, 13], "breakable": [23, 24, 25, 28], "unbreakable": [33]},
     "goals": {"checkpoint": 5, "princess": 3, "rescuer": 1},
     "story": {20: "mboss1", 32: "wizard", 40: "princess2", 50: "mboss2", 60: "mboss1"}},
    {"name": "coast", "stages": (61, 118),
     "sizes": (7, 8), "colours": (3, 4), "moves": (28, 36),
     "intro": {61: "river", 68: "logs", 74: ("monster", 16), 80: ("unbreakable", 36), 86: ("breakable", 29),
               100: ("unbreakable", 37), 110: ("monster", 17)},
     "mix": {"river": 3, "monster": [9, 10, 11, 12, 13, 14, 15], "breakable": [23, 24, 25, 26, 27, 28],
             "unbreakable": [33, 34, 35]},
     "goals": {"checkpoint": 4, "princess": 3, "rescuer": 2},
     "story": {75: "mboss1", 95: "wizard", 105: "princess2", 118: "mboss2"}},
    {"name": "mountains", "stages": (119, 175),
     "sizes": (7, 9), "colours": (4, 4), "moves": (30, 38),
     "intro": {119: "keeper", 126: "castle", 132: ("breakable", 30), 142: ("unbreakable", 38),
               150: ("monster", 18)},
     "mix": {"keeper": 3, "river": 1, "monster": [10, 11, 12, 13, 14, 15, 16, 17],
             "breakable": [24, 25, 26, 27, 28, 29], "unbreakable": [34, 35, 36, 37]},
     "goals": {"checkpoint": 4, "princess": 3, "rescuer": 2},
     "story": {140: "mboss1", 155: "wizard", 165: "mboss2", 174: "princess2"}},
    {"name": "desert", "stages": (176, 219),
     "sizes": (7, 9), "colours": (4, 4), "moves": (30, 38),
     "intro": {176: "merchant", 180: "campfire", 188: ("breakable", 31), 198: ("unbreakable", 39)},
     "mix": {"campfire": 3, "keeper": 1, "river": 1, "monster": [11, 12, 13, 14, 15, 16, 17, 18],
             "breakable": [25, 26, 27, 29, 30], "unbreakable": [34, 36, 37, 38]},
     "goals": {"checkpoint": 3, "merchant": 3, "campfire": 3},
     "story": {200: "mboss1", 210: "wizard", 219: "mboss2"}},
    {"name": "snow", "stages": (220, 250),
     "sizes": (7, 9), "colours": (4, 5), "moves": (30, 38),
     "intro": {220: "linked", 228: ("unbreakable", 40), 236: "linked3", 244: ("breakable", 32)},
     "mix": {"linked": 3, "keeper": 1, "river": 1, "campfire": 1, "monster": [12, 13, 14, 15, 16, 17, 18],
             "breakable": [26, 27, 29, 30, 31], "unbreakable": [35, 36, 38, 39]},
     "goals": {"checkpoint": 3, "merchant": 3, "rescuer": 1},
     "story": {240: "mboss1", 250: "mboss2"}},
    {"name": "markets", "stages": (251, 300),
     "sizes": (8, 9), "colours": (4, 5), "moves": (32, 40),
     "intro": {256: ("unbreakable", 41)},
     "mix": {"linked": 2, "keeper": 2, "river": 1, "campfire": 1, "monster": [12, 13, 14, 15, 16, 17, 18],
             "breakable": [27, 29, 30, 31, 32], "unbreakable": [36, 38, 39, 40]},
     "goals": {"merchant": 6, "checkpoint": 2, "rescuer": 1},
     "story": {270: "mboss1", 285: "wizard", 300: "finale"}},
    {"name": "islands", "stages": (301, 380),
     "sizes": (8, 10), "colours": (4, 5), "moves": (32, 42),
     "intro": {306: ("unbreakable", 42)},
     "mix": {"linked": 2, "keeper": 2, "river": 2, "campfire": 1, "monster": list(range(9, 19)),
             "breakable": list(range(23, 33)), "unbreakable": list(range(34, 42))},
     "goals": {"checkpoint": 3, "princess": 2, "rescuer": 2},
     "story": {330: "mboss1", 345: "wizard", 360: "mboss2", 370: "wizard", 380: "king"}},
]

# The reward stages: short bright levels heavy with monsters and breakables.
REWARDS = {n: {"world": w} for n, w in
           {1: 1, 2: 1, 3: 1, 4: 2, 5: 3, 6: 3, 7: 4, 8: 4, 9: 5, 10: 6, 11: 6, 12: 7}.items()}

# =============================================================================
# Drawing the levels
# =============================================================================


def world_of(stage):
    for w, last in enumerate(WORLD_LAST):
        if stage <= last:
            return w
    raise ValueError(stage)


def difficulty(stage, world):
    """0..1 through the world, with a breather after every hard stretch:
    each fifth level is eased and the level after a world's story level too."""
    first, last = world["stages"]
    t = (stage - first) / max(1, last - first)
    step = (stage - first) % 5
    wave = [0.0, 0.1, 0.2, 0.3, -0.25][step]
    if stage - 1 in world["story"]:
        wave = -0.25
    return max(0.0, min(1.0, 0.15 + 0.6 * t + wave))


def lerp(a, b, t):
    return a + (b - a) * t


class Level:
    """What one map of a stage holds before it is laid out."""

    def __init__(self):
        self.size = 7
        self.colours = 3
        self.moves = 30
        self.goal = "checkpoint"
        self.key = True
        self.partner = None        # "wizard" or "princess2"
        self.rocks = 0
        self.monsters = []
        self.breakables = []
        self.unbreakables = []
        self.holes = False
        self.river = False
        self.logs_needed = 0
        self.keeper = False
        self.coins_needed = 0
        self.castle = False
        self.refill_gaps = False
        self.near = False          # the crossing starts beside the knight
        self.princess_hp = 0
        self.boss_hp = 0
        self.summon = 0
        self.wizard = 0
        self.layout = 0            # another draw of the same brief (an override's last resort)

    def fields(self):
        return dict(self.__dict__)


def plan_stage(stage):
    """The maps of a stage (one, or two or three linked) as Level records,
    and a note of what the stage shows first."""
    w = world_of(stage)
    world = WORLDS[w]
    rng = random.Random("plan-%d" % stage)
    d = difficulty(stage, world)
    intro = world["intro"].get(stage)
    story = world["story"].get(stage)
    # What the world has brought so far (the mix already holds what the
    # earlier worlds brought).
    mix = {k: (list(v) if isinstance(v, list) else v) for k, v in world["mix"].items()}
    features = set()
    for n, what in sorted(world["intro"].items()):
        if n >= stage:
            break
        if isinstance(what, tuple):
            mix.setdefault(what[0], []).append(what[1])
        else:
            features.add(what)
    lv = Level()
    lv.size = int(round(lerp(world["sizes"][0], world["sizes"][1], min(1.0, d + rng.uniform(-0.2, 0.2)))))
    lv.colours = world["colours"][1] if d > 0.7 else world["colours"][0]
    # Longer ways on bigger boards.
    lv.moves = int(round(lerp(world["moves"][1], world["moves"][0], d))) + 3 * (lv.size - 7)
    goals = world["goals"]
    choices = [g for g, n in goals.items() for _ in range(n)]
    if stage > 280 or stage < MERCHANT_FIRST:
        choices = [g for g in choices if g != "merchant"] or ["checkpoint"]
    if "campfire" in goals and stage < 180:
        choices = [g for g in choices if g != "campfire"] or ["checkpoint"]
    if "rescuer" in goals and w == 0 and "rescuer" not in features:
        choices = [g for g in choices if g != "rescuer"]
    lv.goal = rng.choice(choices)
    lv.key = rng.random() < 0.8
    maps = 1

    def add_obstacles(scale):
        n = lv.size * lv.size
        lv.rocks = int(rng.random() < 0.6) * rng.randint(1, 1 + int(3 * scale)) if mix.get("rock") else 0
        pool_u = mix.get("unbreakable", [])
        pool_b = mix.get("breakable", [])
        pool_m = mix.get("monster", [])
        lv.unbreakables = [rng.choice(pool_u) for _ in range(int(scale * n / 18))] if pool_u else []
        lv.breakables = [rng.choice(pool_b) for _ in range(int(scale * n / 14))] if pool_b else []
        lv.monsters = [rng.choice(pool_m) for _ in range(int(0.5 + scale * 3))] if pool_m else []

    if intro is not None:
        # A new piece comes alone on an easy board.
        lv.size = world["sizes"][0]
        lv.colours = 3
        lv.moves = world["moves"][1] + 4
        lv.goal = "checkpoint"
        lv.key = False
        what = intro if not isinstance(intro, tuple) else intro[0]
        if what == "unbreakable":
            lv.unbreakables = [intro[1]] * 3
        elif what == "breakable":
            lv.breakables = [intro[1]] * 3
        elif what == "monster":
            lv.monsters = [intro[1]] * 2
            lv.summon = 30
        elif what == "rescuer":
            lv.goal = "rescuer"
        elif what == "refill":
            lv.refill_gaps = True
        elif what == "river":
            lv.river, lv.logs_needed, lv.near = True, 2, True
        elif what == "logs":
            lv.river, lv.logs_needed = True, 4
            lv.key = True
        elif what == "keeper":
            lv.keeper, lv.coins_needed, lv.near = True, 2, True
        elif what == "castle":
            lv.keeper, lv.coins_needed, lv.castle = True, 3, True
        elif what == "merchant":
            lv.goal = "merchant"
        elif what == "campfire":
            lv.goal, lv.key = "campfire", True
        elif what == "linked":
            maps = 2
        elif what == "linked3":
            maps = 3
    elif story in ("mboss1", "mboss2"):
        lv.goal = story
        lv.key = False
        lv.size = max(8, lv.size)
        lv.colours = world["colours"][0]
        lv.moves = world["moves"][1]
        lv.boss_hp = 8 + w
        lv.summon = 30 if w > 0 else 0
        lv.breakables = [rng.choice(mix["breakable"])]
    elif story in ("wizard", "princess2"):
        lv.partner = story
        lv.goal = "checkpoint" if story == "princess2" else "princess"
        lv.size = min(lv.size, 8)
        lv.colours = world["colours"][0]
        lv.moves = world["moves"][1]
        add_obstacles(0.3)
        lv.monsters = lv.monsters or [rng.choice(mix["monster"])]
        if story == "wizard":
            lv.wizard = 15
        else:
            lv.princess_hp = 3
    elif story == "king":
        # The finales are long (three maps), not dense: three colours.
        lv.goal, lv.key, lv.size = "king", True, 10
        lv.colours = 3
        maps = 3
    elif story == "finale":
        lv.goal, lv.key, lv.size = "princess", True, 9
        lv.colours = 3
        maps = 3
    else:
        add_obstacles(0.35 + 0.65 * d)
        lv.summon = 30 if lv.monsters and rng.random() < 0.5 else 0
        # The world's own pieces, one trick a level.
        tricks = [k for k in ("river", "keeper", "campfire", "linked") if k in mix or k in features]
        weights = [mix.get(k, 2) if isinstance(mix.get(k, 2), int) else 2 for k in tricks]
        trick = rng.choices(tricks, weights)[0] if tricks and rng.random() < 0.55 else None
        lv.near = d < 0.3
        if trick in ("river", "keeper"):
            # A crossing is the level's task: a key only on the harder ones,
            # and a few more moves.
            lv.key = lv.key and d > 0.5
            lv.moves += 4
        if trick == "river":
            lv.river, lv.logs_needed = True, rng.randint(2, 3 + int(2 * d))
        elif trick == "keeper":
            lv.keeper, lv.coins_needed = True, rng.randint(2, 3 + int(2 * d))
            lv.castle = "castle" in features or w >= 3
            lv.castle = lv.castle and rng.random() < 0.5
        elif trick == "campfire" and stage >= 180:
            lv.goal, lv.key = "campfire", True
        elif trick == "linked":
            three = "linked3" in features or w >= 5
            maps = 3 if three and rng.random() < 0.25 else 2
        lv.holes = rng.random() < 0.3  # shown on stages 3 and 5
        if "refill" in features or w > 0:
            lv.refill_gaps = rng.random() < 0.15
        if w <= 2 and stage <= PRINCESS2_LAST and rng.random() < 0.06 and not lv.river and not lv.keeper:
            lv.partner, lv.princess_hp = "princess2", 3
            lv.monsters = lv.monsters[:2]
    if maps > 1:
        # Linked maps are each a little smaller and shorter.
        lv.size = max(7, lv.size - 1)
        lv.moves = max(22, lv.moves - 6)
    # The override file has the last word.
    over = OVERRIDES.get(str(stage), {})
    maps = over.get("maps", maps)
    levels = []
    for k in range(maps):
        m = Level()
        m.__dict__.update(lv.fields())
        m.__dict__.update({f: v for f, v in over.items() if f != "maps" and not f.startswith("_")})
        if k < maps - 1 and m.goal not in ("checkpoint",):
            m.goal = "checkpoint"  # the story goal waits on the last map
        if k < maps - 1:
            m.partner = None
        if maps > 1 and k > 0:
            # Each later map of a chain brings something of the world.
            m.river = m.river or (k == 1 and "river" in mix and intro is None and rng.random() < 0.4)
            m.logs_needed = max(m.logs_needed, 2) if m.river else 0
        levels.append(m)
    return levels, intro


def plan_reward(n):
    w = REWARDS[n]["world"] - 1
    world = WORLDS[w]
    rng = random.Random("reward-%d" % n)
    lv = Level()
    lv.size = world["sizes"][1]
    lv.colours = world["colours"][0]
    lv.moves = world["moves"][1] + 6
    lv.goal = rng.choice(["checkpoint", "princess"])
    lv.key = True
    mix = world["mix"]
    lv.monsters = [rng.choice(mix["monster"]) for _ in range(3 + w // 2)]
    lv.breakables = [rng.choice(mix["breakable"]) for _ in range(4 + w)]
    lv.summon = 20
    return [lv]


# ----------------------------------------------------------------- layout

def neighbours(x, y, n):
    for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1)):
        if 0 <= x + dx < n and 0 <= y + dy < n:
            yield x + dx, y + dy


PASSABLE = {BLOCK, KEY, TORCH, COIN, LOG, RIVER, DOOR, KEEPER} | set(MONSTERS) | set(BREAKABLE)


def reach(grid, n, start):
    """The cells the knight could walk to in principle: over blocks and what
    clears or opens (monsters, breakables, logs, coins, a river at its bridge,
    doors), never through rocks, walls, holes or the other figures."""
    seen = {start}
    todo = [start]
    while todo:
        x, y = todo.pop()
        for c in neighbours(x, y, n):
            if c not in seen and grid[c[1]][c[0]] in PASSABLE:
                seen.add(c)
                todo.append(c)
    return seen


def touches(cells, target, n):
    return any(c in cells for c in neighbours(target[0], target[1], n))


def layout(lv, rng):
    """A grid (rows of codes) for one map, or None when this draw fails."""
    n = lv.size
    g = [[BLOCK] * n for _ in range(n)]
    fixed = set()

    def put(x, y, code):
        g[y][x] = code
        fixed.add((x, y))

    # A crossing (a river, or a wall with its door) stands as a column, so
    # new blocks still fall on both sides; the knight starts on one side
    # and the goal waits on the other.
    crossing = lv.river or lv.keeper
    cols = []
    if crossing:
        # The knight's side at least three columns wide, or groups beside
        # him stay too small to walk on.
        # A castle's tower tops the wall left of the goal (see below).
        left_knight = rng.random() < 0.5 or lv.castle
        if lv.river and lv.keeper:
            cols = [3, n - 2] if left_knight else [1, n - 4]
        else:
            cols = [rng.randint(3, n - 3)] if left_knight else [rng.randint(2, n - 4)]
        lo, hi = (min(cols) + 1, n - 1) if left_knight else (0, max(cols) - 1)
        k_lo, k_hi = (0, min(cols) - 1) if left_knight else (max(cols) + 1, n - 1)
    else:
        lo, hi, k_lo, k_hi = 1, n - 2, 0, n - 1
    # The goal at the top, the knight at the bottom.
    if lv.goal in ("mboss1", "mboss2"):
        gx = rng.randint(max(lo, 0), min(hi, n - 2) - 1) if crossing else rng.randint(1, n - 3)
        gx = max(0, min(n - 2, gx))
        goal = (gx, 1)
        put(gx, 1, MBOSS1 if lv.goal == "mboss1" else MBOSS2)
        put(gx + 1, 1, MBOSS_FIELD)
    elif crossing and lv.near and lv.keeper and not lv.river:
        # The door opens low beside the knight: the goal waits low on the
        # far side, so the way through the door is the way on.
        gx = hi if left_knight else lo
        goal = (gx, n - 1)
        put(gx, n - 1, GOAL_CODES[lv.goal])
    else:
        gx = rng.randint(lo, hi)
        goal = (gx, 0)
        put(gx, 0, GOAL_CODES[lv.goal])
    # Off the corners where the side allows: a cornered knight has two
    # neighbours and waits long for a group to open.
    kx = rng.randint(k_lo + 1, k_hi - 1) if k_hi - k_lo >= 2 else rng.randint(k_lo, k_hi)
    if crossing and lv.near:
        # An easy crossing: the knight starts on the bank (or below the
        # keeper) with what it takes beside him.
        first = min(cols) if left_knight else max(cols)
        kx = first - 1 if left_knight else first + 1
    knight = (kx, n - 1)
    put(kx, n - 1, KNIGHT)
    if lv.partner:
        side = [c for c in neighbours(goal[0], goal[1], n) if c not in fixed and c[0] not in cols]
        px, py = rng.choice(side)
        put(px, py, WIZARD if lv.partner == "wizard" else PRINCESS2)

    knight_side = range(k_lo, k_hi + 1)
    if lv.river:
        rx = cols[0] if not lv.keeper or not left_knight else cols[-1]
        if lv.keeper:
            rx = cols[0] if left_knight else cols[-1]
        for y in range(n):
            if (rx, y) not in fixed:
                put(rx, y, RIVER)
        # The logs stand in a stack on the bank, so he meets them on his way.
        bank = rx - 1 if left_knight else rx + 1
        # At the top of the bank: the knight makes for the goal and ends
        # up there, and the stack falls to him as he climbs.
        # Logs clear in pairs: an odd need gets one more, so a stack split
        # in two still clears.
        stack = lv.logs_needed + lv.logs_needed % 2
        top = 0
        if lv.near and bank == kx:
            top = n - 1 - stack
        for y in range(top, top + stack):
            if (bank, y) not in fixed:
                put(bank, y, LOG)
    if lv.keeper:
        wx = [c for c in cols if not lv.river or c != rx][0] if len(cols) > 1 else cols[0]
        # The door near the top, where the knight arrives on his way to the
        # goal; the keeper stands beside it on his side, and the fee lies in
        # a stack below the keeper, on the knight's way up.
        dy = rng.randint(0, 1)
        near = lv.near and kx in (wx - 1, wx + 1)
        if near:
            dy = n - 2
        wall = UNBREAKABLE[rng.randint(0, 3)]
        if lv.castle:
            dy = max(dy, 1)
        for y in range(n):
            if (wx, y) not in fixed:
                put(wx, y, DOOR if y == dy else wall)
        if lv.castle and goal[1] == 0 and wx < goal[0]:
            # The castle's tower on the wall, before the goal in reading
            # order (the footsteps aim at the last of the castle and the
            # goals), over a column the wall caps anyway.
            put(wx, 0, CASTLE)
        kxk = wx - 1 if left_knight else wx + 1
        if lv.river and kxk == rx:
            kxk = wx + 1 if left_knight else wx - 1
        ky = dy
        if (kxk, ky) not in fixed:
            put(kxk, ky, KEEPER)
        if near:
            # The fee stacked beside the knight, away from the wall.
            cx = kx - 1 if left_knight else kx + 1
            for y in range(n - 1, n - 1 - lv.coins_needed, -1):
                if 0 <= cx < n and (cx, y) not in fixed:
                    put(cx, y, COIN)
        else:
            for y in range(ky + 1, ky + 1 + lv.coins_needed):
                if y < n - 1 and (kxk, y) not in fixed:
                    put(kxk, y, COIN)

    free = [(x, y) for y in range(1, n - 1) for x in range(n) if (x, y) not in fixed]
    # Keep the knight's first steps and the goal's side clear.
    near = set(neighbours(*knight, n)) | set(neighbours(*goal, n)) | {knight, goal}
    free = [c for c in free if c not in near]
    rng.shuffle(free)

    key = None
    if lv.key:
        candidates = [c for c in free if 1 <= c[1] <= n - 3]
        if crossing:
            candidates = [c for c in candidates if c[0] in knight_side] or candidates
        if candidates:
            key = candidates[0]
            free.remove(key)
            put(key[0], key[1], TORCH if lv.goal == "campfire" else KEY)

    def spaced(c):
        # Pieces that never fall stop the new blocks in their column; the
        # cells below are filled sideways from a neighbour column, so no
        # two of them stand side by side or corner to corner.
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                x, y = c[0] + dx, c[1] + dy
                if 0 <= x < n and 0 <= y < n and (dx or dy) and g[y][x] not in (BLOCK, LOG, COIN):
                    return False
        return True

    def take(code):
        for i in range(len(free) - 1, -1, -1):
            if spaced(free[i]):
                c = free.pop(i)
                put(c[0], c[1], code)
                return True
        return False  # the board is full enough

    for code in lv.monsters:
        take(code)
    for code in lv.breakables:
        take(code)
    for code in lv.unbreakables:
        take(code)
    for _ in range(lv.rocks):
        take(ROCK)
    if lv.holes:
        # Cut the top corners (never the goal's row neighbours).
        for x in (0, n - 1):
            if (x, 0) not in fixed and rng.random() < 0.8:
                put(x, 0, HOLE)
                if (x, 1) not in fixed and rng.random() < 0.5:
                    put(x, 1, HOLE)

    # Reachable in principle: the key, the goal, the keeper and the partner.
    cells = reach(g, n, knight)
    targets = [goal]
    if key:
        targets.append(key)
    for y in range(n):
        for x in range(n):
            if g[y][x] == KEEPER or g[y][x] in (WIZARD, PRINCESS2):
                targets.append((x, y))
    if not all(touches(cells, t, n) for t in targets):
        return None
    # The knight must start with open cells beside him.
    open_cells = sum(1 for c in neighbours(*knight, n) if g[c[1]][c[0]] in (BLOCK, LOG, COIN))
    if open_cells < (1 if lv.near else 2):
        return None
    return g


def boss_points(g, n, rng):
    """Four point sets of two side-by-side block cells for the mid-boss."""
    sets = []
    tries = 0
    while len(sets) < 4 and tries < 500:
        tries += 1
        x, y = rng.randint(0, n - 2), rng.randint(1, n - 3)
        if g[y][x] in (BLOCK, MBOSS1, MBOSS2) and g[y][x + 1] in (BLOCK, MBOSS_FIELD):
            pts = "%d%d %d%d" % (x, y, x + 1, y)
            if pts not in sets:
                sets.append(pts)
    return sets


def most_bonus(lv, g):
    """Score of the pieces that score once: keys, monsters, breakables, goal."""
    s = SCORE_GOAL
    for row in g:
        for c in row:
            if c in (KEY, TORCH):
                s += SCORE_KEY
            elif c in MONSTERS:
                s += SCORE_MONSTER
            elif c in BREAKABLE:
                s += SCORE_OBSTACLE[c - BREAKABLE[0]]
    return s


def map_text(lv, g, max_score, boss_sets):
    n = lv.size
    colours = [1 if i < lv.colours else 0 for i in range(10)]
    create = [1 if x < n else 0 for x in range(10)]
    if lv.refill_gaps:
        # The edge columns bring no new blocks (the board empties there),
        # unless the knight or the goal stands in one or beside it.
        busy = set()
        for y in range(n):
            for x in range(n):
                if g[y][x] not in (BLOCK, LOG, COIN, HOLE) and not (BREAKABLE[0] <= g[y][x] <= UNBREAKABLE[-1]) \
                        and not (MONSTERS[0] <= g[y][x] <= MONSTERS[-1]) and g[y][x] != ROCK:
                    busy.update((x - 1, x, x + 1))
        for x in (0, n - 1):
            if x not in busy:
                create[x] = 0
    lines = [
        "Size %d" % n,
        "CheckBlock " + " ".join(map(str, colours)),
        "CreateBlock " + " ".join(map(str, create)),
        "LMT %d" % lv.moves,
        "MaxScore %d" % max_score,
        "MaxBossHp %d" % lv.boss_hp,
        "MaxPrincessHp %d" % lv.princess_hp,
        "MaxSummon %d" % lv.summon,
        "MaxWizard %d" % lv.wizard,
        "Score 30 60 90",
        "C_LOG %d" % lv.logs_needed,
        "C_COIN %d" % lv.coins_needed,
        "LOG %d" % (2 if lv.river else 0),
        "COIN %d" % (2 if lv.keeper else 0),
    ]
    for k, pts in enumerate(boss_sets):
        lines.append("MBossPoint %d %s" % (k, pts))
    for y in range(10):
        row = [(g[y][x] if x < n and y < n else 0) for x in range(10)]
        lines.append(" ".join(map(str, row)))
    return "\n".join(lines) + "\n"


def score_bar(levels, grids):
    """MaxScore: the bar a good game fills. Blocks score about 8 each, a move
    clears a handful, the one-off pieces score once, and a share of the moves
    is left at the end to become bonus pieces at twenty times. The factor is
    fitted to the built-in player's won games: a middling win scores about
    three quarters of the bar (two stars), a quick clean one passes 90%."""
    total = 0
    for lv, g in zip(levels, grids):
        per_move = 8 * (4 + lv.size // 2)
        total += lv.moves * per_move + most_bonus(lv, g)
    total += 0.3 * levels[-1].moves * 8 * 20
    if levels[-1].goal in ("mboss1", "mboss2"):
        total *= 0.7  # a boss fight leaves fewer moves for the bonus
    return int(round(total * 1.15 / 100.0)) * 100


def build_stage(key, levels):
    # A "layout" override draws the same brief again from another seed.
    redraw = levels[0].layout
    rng = random.Random("layout-%s" % key if not redraw else "layout-%s-%d" % (key, redraw))
    grids = []
    for lv in levels:
        for _ in range(2000):
            g = layout(lv, rng)
            if g is not None:
                break
        else:
            raise SystemExit("level %s: no layout meets the brief" % key)
        grids.append(g)
    # The solver's scores set the bar once they are fitted (fit_scores.py);
    # until then the estimate from the pieces and the moves.
    max_score = FITTED_SCORES.get(key) or max(1000, score_bar(levels, grids))
    texts = []
    for lv, g in zip(levels, grids):
        sets = boss_points(g, lv.size, rng) if lv.goal in ("mboss1", "mboss2") else []
        texts.append(map_text(lv, g, max_score, sets))
    return texts


def load_overrides():
    path = os.path.join(HERE, "overrides.json")
    if not os.path.exists(path):
        return {}
    with open(path) as f:
        data = json.load(f)
    return {k: v for k, v in data.items() if not k.startswith("_")}


OVERRIDES = load_overrides()


def load_fitted_scores():
    path = os.path.join(HERE, "scores.json")
    if not os.path.exists(path):
        return {}
    with open(path) as f:
        return {k: int(v) for k, v in json.load(f).items() if not k.startswith("_")}


FITTED_SCORES = load_fitted_scores()


def all_files():
    """Every generated map: file name (no folder) -> text."""
    out = {}
    for stage in range(1, 381):
        if stage in HAND_DRAWN:
            continue
        levels, _ = plan_stage(stage)
        texts = build_stage(str(stage), levels)
        if len(texts) == 1:
            out["%d.txt" % stage] = texts[0]
        else:
            for k, t in enumerate(texts):
                out["%d-%d.txt" % (stage, k + 1)] = t
    for n in sorted(REWARDS):
        texts = build_stage("R%d" % n, plan_reward(n))
        out["R%d.txt" % n] = texts[0]
    return out


def introductions():
    """(stage, what) for every level that brings a piece or a rule."""
    out = []
    for world in WORLDS:
        for n, what in sorted(world["intro"].items()):
            out.append((n, what))
    return out


GOAL_NAMES = {v: k for k, v in GOAL_CODES.items()}
GOAL_NAMES[47] = "boss"


def summary(folder):
    """What each stage's map texts hold, in play order."""
    names = [f[:-4] for f in os.listdir(folder) if f.endswith(".txt")]
    stages = {}
    for name in names:
        stem, _, index = name.partition("-")
        stages.setdefault(stem, []).append((int(index or 0), name))
    def order(stem):
        return (stem.startswith("R"), int(stem.lstrip("R")))
    out = []
    for stem in sorted(stages, key=order):
        record = {"stage": stem, "maps": len(stages[stem]), "goal": None, "key": False, "torch": False,
                  "partner": None, "river": False, "keeper": False, "monsters": 0, "breakables": 0}
        for _, name in sorted(stages[stem]):
            with open(os.path.join(folder, name + ".txt")) as f:
                text = f.read()
            size = int(text.split("Size", 1)[1].split()[0])
            rows = [l.split() for l in text.splitlines() if l.strip() and l.strip()[0].isdigit()][:size]
            for row in rows:
                for c in map(int, row[:size]):
                    if c in GOAL_NAMES:
                        record["goal"] = GOAL_NAMES[c]
                    record["key"] |= c == KEY
                    record["torch"] |= c == TORCH
                    record["river"] |= c == RIVER
                    record["keeper"] |= c == KEEPER
                    record["monsters"] += c in MONSTERS
                    record["breakables"] += c in BREAKABLE
                    if c in (WIZARD, PRINCESS2):
                        record["partner"] = "wizard" if c == WIZARD else "princess2"
        out.append(record)
    return out


def main(argv):
    check = "--check" in argv
    args = [a for a in argv if not a.startswith("--")]
    resources = args[0] if args else os.path.join(ROOT, "resources")
    folder = os.path.join(resources, "Maps")
    if "--summary" in argv:
        for record in summary(folder):
            print(json.dumps(record))
        return 0
    files = all_files()
    # A generated stage is one text or one chain: a stale text of the other
    # form (or a longer chain) would be played instead, so it goes.
    generated_stages = set()
    for name in files:
        generated_stages.add(name.split(".")[0].split("-")[0])
    stale = []
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        stem = name.split(".")[0]
        if name.endswith(".txt") and name not in files and stem.split("-")[0] in generated_stages:
            stale.append(name)
    differ = []
    for name, text in sorted(files.items()):
        path = os.path.join(folder, name)
        old = None
        if os.path.exists(path):
            with open(path) as f:
                old = f.read()
        if old != text:
            differ.append(name)
            if not check:
                with open(path, "w") as f:
                    f.write(text)
    if not check:
        for name in stale:
            os.remove(os.path.join(folder, name))
    if check:
        for name in differ + stale:
            print("differs: Maps/" + name)
        return 1 if differ or stale else 0
    print("%d map texts, %d written, %d removed" % (len(files), len(differ), len(stale)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
