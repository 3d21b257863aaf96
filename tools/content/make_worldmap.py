#!/usr/bin/env python3
"""Writes the world map: the scene, the seven world panels and the map's
templates, from the level layout below.

  resources/Scenes/Worldmap.json                     the world map scene
  resources/Prefabs_v2/Worldmap/World/WorldMap N.json  a world panel: its picture
                                                     in tiles, the level positions
                                                     in stretches, the two locks
  resources/Prefabs_v2/Worldmap/*.json               the level marker, the clear
                                                     mark, the knight's and the
                                                     escorts' markers, the boss
                                                     mark, the tap blocker, the
                                                     locks, the status bar
  resources/Prefabs_v2/Fx/Fx Navi(*).json            the escorts' teleport puffs
  resources/Animators/Worldmap-*.json                their animations

Usage: tools/content/make_worldmap.py [--check] [RESOURCES_DIR]

To move levels or locks, edit LAYOUT and run this script and
tools/art/make_worldmap_art.py (the pictures draw the path through the
same positions). The script refuses a layout that breaks the rules below.
"""
import json
import math
import os
import re
import sys

# =============================================================================
# The level layout (for designers)
# =============================================================================

TILE_W, TILE_H = 1000, 1280  # one tile of a world's picture (overscanned for wide screens)

# Each world: its stages, the reward stages (after the stage named) and the
# locks (before the stage named). Stretch 2W-1 runs up to the first lock,
# 2W up to the second, 2W+1 to the end of the world.
WORLDS = {
    1: {"stages": (1, 60), "rewards": {15: 1, 35: 2, 55: 3}, "locks": {21: 1, 41: 2}},
    2: {"stages": (61, 118), "rewards": {90: 4}, "locks": {81: 3, 101: 4}},
    3: {"stages": (119, 175), "rewards": {130: 5, 160: 6}, "locks": {138: 5, 157: 6}},
    4: {"stages": (176, 219), "rewards": {185: 7, 205: 8}, "locks": {191: 7, 206: 8}},
    5: {"stages": (220, 250), "rewards": {235: 9}, "locks": {231: 9, 241: 10}},
    6: {"stages": (251, 300), "rewards": {265: 10, 290: 11}, "locks": {268: 11, 285: 12}},
    7: {"stages": (301, 380), "rewards": {320: 12}, "locks": {327: 13, 354: 14}},
}

# Where the stops (levels and locks) sit in each world's picture, in play
# order: name, x, y in the world's own units (x from the middle of the
# screen, y from the bottom of the world upwards; a tile is 1280 high).
# "world N tiles T" starts a world that is T tiles high. Neighbours stay
# SPACING apart, inside X_LIMIT, and clear of the status bar at both ends.
LAYOUT = """
world 1  tiles 5
    1        -99   250    2          2   324    3        104   400    4        183   496
    5        159   613    6         67   699    7        -35   773    8       -134   851
    9       -201   954    10      -147  1062    11       -45  1132    12        65  1195
    13       171  1262    14       249  1360    15       199  1470    R1       101  1547
    16        -6  1615    17      -111  1685    18      -200  1773    19      -201  1892
    20      -114  1982    Lock-1   -12  2053    21        94  2124    22       189  2205
    23       226  2321    24       149  2418    25        45  2490    26       -60  2556
    27      -164  2631    28      -228  2735    29      -170  2841    30       -69  2916
    31        35  2986    32       130  3070    33       143  3188    34        59  3281
    35       -42  3357    R2      -141  3432    36      -221  3530    37      -189  3643
    38       -87  3716    39        23  3776    40       133  3836    Lock-2   235  3910
    41       257  4023    42       162  4102    43        50  4160    44       -64  4215
    45      -175  4275    46      -265  4361    47      -229  4476    48      -134  4557
    49       -28  4627    50        77  4697    51       171  4781    52       199  4897
    53       130  5000    54        35  5083    55       -63  5162    R3      -150  5254
    56      -179  5373    57      -142  5493    58       -83  5604    59       -26  5717
    60         0  5839
world 2  tiles 5
    61       -75   250    62        16   335    63       111   420    64       187   519
    65       186   640    66       112   740    67        18   826    68       -73   913
    69      -137  1019    70      -109  1138    71       -21  1225    72        77  1306
    73       161  1400    74       167  1521    75        93  1620    76        -1  1707
    77       -89  1794    78      -145  1906    79      -108  2024    80       -25  2118
    Lock-3    65  2207    81       137  2309    82       135  2431    83        56  2529
    84       -40  2612    85      -130  2698    86      -184  2809    87      -131  2919
    88       -36  3001    89        62  3080    90       136  3181    R4        97  3295
    91         1  3377    92       -99  3451    93      -184  3544    94      -170  3663
    95       -84  3753    96        15  3832    97       106  3918    98       141  4035
    99        82  4145    100       -6  4235    Lock-4   -93  4326    101     -152  4436
    102     -115  4551    103      -22  4635    104       79  4711    105      169  4800
    106      180  4918    107      100  5015    108        3  5094    109      -94  5176
    110     -158  5281    111     -117  5397    112      -27  5484    113       68  5568
    114      142  5669    115      132  5790    116       64  5895    117      -17  5993
    118      -83  6099
world 3  tiles 5
    119       94   250    120       -2   332    121      -95   415    122     -165   518
    123     -134   633    124      -37   713    125       69   784    126      167   860
    127      215   972    128      152  1078    129       57  1160    130      -44  1237
    R5      -137  1321    131     -188  1433    132     -129  1540    133      -30  1619
    134       71  1695    135      154  1787    136      139  1908    137       53  1997
    Lock-5   -47  2076    138     -141  2158    139     -203  2266    140     -146  2371
    141      -42  2440    142       67  2502    143      173  2571    144      237  2675
    145      179  2784    146       85  2866    147      -15  2943    148     -107  3030
    149     -143  3146    150      -67  3243    151       36  3316    152      139  3388
    153      224  3481    154      202  3597    155      109  3683    156        6  3755
    Lock-6   -97  3829    157     -179  3923    158     -166  4042    159      -79  4133
    160       20  4211    R6       117  4291    161      187  4393    162      156  4511
    163       66  4598    164      -34  4674    165     -130  4756    166     -194  4862
    167     -149  4974    168      -53  5054    169       52  5127    170      148  5208
    171      194  5321    172      157  5440    173       92  5549    174       30  5658
    175        0  5779
world 4  tiles 4
    176      145   250    177       60   340    178      -39   419    179     -129   508
    180     -142   627    181      -60   720    182       41   795    183      141   872
    184      216   972    185      187  1090    R7       100  1181    186        4  1263
    187      -82  1354    188     -114  1472    189      -54  1581    190       32  1674
    Lock-7   107  1774    191      109  1894    192       23  1987    193      -76  2063
    194     -169  2147    195     -201  2263    196     -122  2358    197      -20  2431
    198       84  2504    199      168  2597    200      154  2718    201       78  2816
    202      -11  2906    203      -89  3005    204     -110  3126    205      -46  3233
    R8        39  3326    Lock-8   111  3428    206      110  3552    207       42  3657
    208      -42  3751    209     -116  3852    210     -135  3973    211      -65  4076
    212       30  4158    213      126  4240    214      203  4340    215      185  4458
    216       92  4544    217       -9  4618    218     -103  4702    219     -130  4819
world 5  tiles 3
    220       33   250    221      -56   337    222     -140   432    223     -169   550
    224     -106   658    225      -15   745    226       77   831    227      146   935
    228      122  1053    229       30  1140    230      -68  1217    Lock-9  -153  1310
    231     -148  1430    232      -66  1525    233       32  1606    234      125  1691
    235      183  1800    R9       140  1915    236       50  2002    237      -45  2085
    238     -120  2185    239     -110  2307    240      -37  2409    Lock-10   48  2503
    241      117  2608    242      114  2730    243       35  2826    244      -59  2911
    245     -139  3008    246     -140  3129    247      -65  3229    248       24  3318
    249      100  3417    250      104  3539
world 6  tiles 4
    251     -194   250    252      -94   324    253       14   392    254      117   463
    255      193   561    256      148   673    257       49   752    258      -54   824
    259     -145   910    260     -146  1028    261      -57  1116    262       46  1189
    263      147  1266    264      216  1367    265      160  1474    R10       55  1543
    266      -55  1605    267     -161  1674    Lock-11 -225  1776    268     -152  1875
    269      -46  1943    270       61  2007    271      161  2085    272      179  2200
    273       93  2292    274       -8  2365    275     -108  2441    276     -179  2544
    277     -127  2652    278      -24  2726    279       82  2792    280      184  2869
    281      221  2981    282      138  3073    283       33  3142    284      -74  3207
    Lock-12 -174  3284    285     -206  3399    286     -130  3498    287      -31  3575
    288       71  3650    289      161  3738    290      182  3856    R11       97  3948
    291       -5  4021    292     -105  4098    293     -164  4204    294     -104  4313
    295       -8  4392    296       95  4466    297      189  4549    298      228  4663
    299      145  4755    300       38  4819
world 7  tiles 6
    301       24   250    302      130   315    303      220   403    304      192   519
    305       96   599    306       -9   665    307     -116   734    308     -212   815
    309     -234   931    310     -146  1021    311      -40  1089    312       68  1154
    313      168  1229    314      215  1340    315      143  1438    316       39  1512
    317      -68  1576    318     -174  1644    319     -267  1731    320     -268  1847
    R12     -172  1925    321      -61  1987    322       51  2044    323      160  2111
    324      234  2208    325      179  2317    326       80  2393    Lock-13  -26  2460
    327     -133  2530    328     -226  2613    329     -239  2729    330     -142  2807
    331      -32  2865    332       84  2921    333      192  2983    334      270  3078
    335      212  3187    336      113  3262    337        5  3328    338     -101  3395
    339     -198  3475    340     -233  3590    341     -151  3682    342      -45  3750
    343       63  3813    344      167  3887    345      223  3994    346      143  4087
    347       36  4149    348      -79  4207    349     -187  4266    350     -279  4353
    351     -238  4464    352     -136  4533    353      -24  4595    Lock-14   87  4656
    354      186  4733    355      199  4848    356      112  4939    357        8  5010
    358      -97  5080    359     -190  5163    360     -208  5279    361     -115  5361
    362       -4  5424    363      107  5485    364      208  5560    365      219  5674
    366      126  5756    367       17  5821    368      -91  5882    369     -195  5955
    370     -239  6066    371     -153  6154    372      -46  6217    373       65  6279
    374      168  6352    375      202  6468    376      172  6590    377      121  6704
    378       64  6818    379       19  6936    380        0  7058

"""

SPACING = (110, 140)     # distance between neighbouring stops
X_LIMIT = 290            # |x| of a stop: its marker stays on a 720-wide screen
BOTTOM_CLEAR = 230       # the lowest stop above the world's bottom (the bottom bar)
TOP_CLEAR = 260          # the highest stop below the world's top (the top bar and the knight's pin)
BOSS_TOP_CLEAR = 420     # room for the boss mark over the boss's level


class Stop:
    """A level or a lock on the path: kind is "stage", "reward" or "lock"."""

    def __init__(self, name, x, y):
        self.name, self.x, self.y = name, x, y
        if name.startswith("Lock-"):
            self.kind, self.number = "lock", int(name[5:])
        elif name.startswith("R"):
            self.kind, self.number = "reward", int(name[1:])
        else:
            self.kind, self.number = "stage", int(name)

    @property
    def object_name(self):
        return {"stage": "Level-%d", "reward": "Level-R-%d", "lock": "Lock-%d"}[self.kind] % self.number


class World:
    def __init__(self, number, tiles):
        self.number, self.tiles, self.stops = number, tiles, []

    @property
    def height(self):
        return self.tiles * TILE_H

    def stretches(self):
        """[(stretch number, [level stops])]: a lock starts the next stretch."""
        out = [(2 * self.number - 1, [])]
        for s in self.stops:
            if s.kind == "lock":
                out.append((out[-1][0] + 1, []))
            else:
                out[-1][1].append(s)
        return out

    def locks(self):
        return [s for s in self.stops if s.kind == "lock"]

    def find(self, name):
        return next(s for s in self.stops if s.name == name)


def expected_order(number):
    rule = WORLDS[number]
    first, last = rule["stages"]
    out = []
    for stage in range(first, last + 1):
        if stage in rule["locks"]:
            out.append("Lock-%d" % rule["locks"][stage])
        out.append(str(stage))
        if stage in rule["rewards"]:
            out.append("R%d" % rule["rewards"][stage])
    return out


def parse_layout(text=LAYOUT):
    """The worlds of the layout table, checked; raises ValueError naming
    the faults."""
    worlds, faults, world = {}, [], None
    for line_no, line in enumerate(text.splitlines(), 1):
        line = line.split("#")[0].strip()
        if not line:
            continue
        m = re.fullmatch(r"world (\d+)\s+tiles (\d+)", line)
        if m:
            world = World(int(m.group(1)), int(m.group(2)))
            worlds[world.number] = world
            continue
        if world is None:
            faults.append("line %d: a stop before the first \"world\" line" % line_no)
            continue
        cells = line.split()
        if len(cells) % 3:
            faults.append("line %d: stops are NAME X Y" % line_no)
            continue
        for i in range(0, len(cells), 3):
            try:
                world.stops.append(Stop(cells[i], int(cells[i + 1]), int(cells[i + 2])))
            except ValueError:
                faults.append("line %d: bad stop %s" % (line_no, " ".join(cells[i:i + 3])))
    if sorted(worlds) != sorted(WORLDS):
        faults.append("the layout needs worlds %s" % sorted(WORLDS))
    for number, world in sorted(worlds.items()):
        if number not in WORLDS:
            continue
        names = [s.name for s in world.stops]
        if names != expected_order(number):
            faults.append("world %d: the stops must be, in order: %s" % (number, " ".join(expected_order(number))))
            continue
        last = world.stops[-1]
        top = BOSS_TOP_CLEAR if number == 3 else TOP_CLEAR
        for s in world.stops:
            if abs(s.x) > X_LIMIT:
                faults.append("world %d: %s is %d across (at most %d)" % (number, s.name, s.x, X_LIMIT))
            if s.y < BOTTOM_CLEAR or s.y > world.height - (top if s is last else TOP_CLEAR):
                faults.append("world %d: %s at height %d is under the status bar" % (number, s.name, s.y))
        for a, b in zip(world.stops, world.stops[1:]):
            d = math.hypot(b.x - a.x, b.y - a.y)
            if not SPACING[0] <= d <= SPACING[1]:
                faults.append("world %d: %s and %s are %.1f apart (%d to %d)" % (number, a.name, b.name, d,
                                                                                 *SPACING))
        if not faults:
            samples = path_samples(world)
            for lock in world.locks():
                dx, dy = keeper_offset(world, lock)
                gap = min(math.hypot(x - lock.x - dx, y - lock.y - dy) for x, y in samples)
                if gap < KEEPER_CLEAR:
                    faults.append("world %d: the door keeper of %s stands on the path (%.0f from it, at least %d)"
                                  % (number, lock.name, gap, KEEPER_CLEAR))
    if faults:
        raise ValueError("\n".join(faults))
    return worlds


# =============================================================================
# The path through the stops (the pictures draw the same curve)
# =============================================================================

def catmull(points, closed=False):
    """Cubic Bezier segments (p0, c1, c2, p1) of a Catmull-Rom curve through the points."""
    pts = list(points)
    count = len(pts) if closed else len(pts) - 1
    out = []
    for i in range(count):
        p0 = pts[(i - 1) % len(pts)] if closed or i > 0 else pts[0]
        p1, p2 = pts[i], pts[(i + 1) % len(pts)]
        p3 = pts[(i + 2) % len(pts)] if closed or i + 2 < len(pts) else p2
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        out.append((p1, c1, c2, p2))
    return out


def bezier(seg, t):
    (x0, y0), (x1, y1), (x2, y2), (x3, y3) = seg
    u = 1 - t
    return (u * u * u * x0 + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t * t * t * x3,
            u * u * u * y0 + 3 * u * u * t * y1 + 3 * u * t * t * y2 + t * t * t * y3)


def path_points(world):
    """The path's corner points in world units: the stops, with a lead-in
    from the world's bottom edge and a lead-out towards its top."""
    first, second = world.stops[0], world.stops[1]
    last, before = world.stops[-1], world.stops[-2]
    lead_in = (first.x - (second.x - first.x) * 0.6, -40)
    top = world.height + 40
    lead_out = (last.x + (last.x - before.x) * 0.3, min(top, last.y + 170))
    pts = [lead_in] + [(s.x, s.y) for s in world.stops] + [lead_out]
    if lead_out[1] < top:
        pts.append((lead_out[0] * 0.5, top))
    return pts


def path_samples(world, step=6):
    out = []
    for seg in catmull(path_points(world)):
        count = max(4, int(math.dist(seg[0], seg[3]) / step))
        out.extend(bezier(seg, k / count) for k in range(count))
    return out


KEEPER_GAP = 84          # the door keeper stands this far beside his lock
KEEPER_CLEAR = 60        # and at least this far from any part of the path


def keeper_offset(world, lock):
    """Where the door keeper stands from his lock: across the path, on the
    side towards the middle of the screen."""
    i = world.stops.index(lock)
    a, b = world.stops[i - 1], world.stops[i + 1]
    tx, ty = b.x - a.x, b.y - a.y
    length = math.hypot(tx, ty)
    nx, ny = -ty / length, tx / length
    if nx * lock.x > 0 or (abs(lock.x) < 40 and ny < 0):
        nx, ny = -nx, -ny
    return round(nx * KEEPER_GAP), round(ny * KEEPER_GAP)


# =============================================================================
# Templates
# =============================================================================

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_board_templates import dumps, tidy, write_files  # noqa: E402
from make_result_templates import check_texts  # noqa: E402

INK, CREAM, GOLD = "#4a2b3a", "#fffdf4", "#ffe27a"
WM = "Prefabs_v2/Worldmap/"
ART = "Worldmap/"
WOOD_CUE = "Button (Wood)"

# Depths inside a world panel (the markers' own depths are set by the code
# from 35 up).
TILE_DEPTH, LOCK_DEPTH, LEVEL_DEPTH, BOSS_DEPTH, NAVI_SHADOW_DEPTH, TALK_DEPTH = 0, 9, 10, 30, 32, 40
HUD_DEPTH, UI_DEPTH, POPUP_DEPTH = 400, 500, 300
BADGE, REWARD_BADGE = 88, 96
NAVI_ANCHOR_Y = 30        # the pin's tip stands this far over a level's middle
NAVI_FRAME = (100, 136)   # the pin image; its tip is 6 units over the image's bottom
NAVI_RING_Y = 20          # the ring's middle over the image's middle


def node(name, pos=None, components=None, children=None, active=True):
    out = {"name": name}
    if not active:
        out["active"] = False
    if pos is not None and list(pos) != [0, 0]:
        out["position"] = list(pos)
    if components:
        out["components"] = list(components)
    if children:
        out["children"] = list(children)
    return out


def sprite(name, image, size, depth, pos=None, active=True, **extra):
    c = {"type": "Sprite", "image": image, "size": list(size), "depth": depth}
    c.update(extra)
    return node(name, pos, [c], active=active)


def label(name, pos, size, font, depth, colour=CREAM, key=None, active=True, **extra):
    c = {"type": "Label", "size": list(size), "fontSize": font, "bold": True, "color": colour, "outline": True,
         "outlineColor": INK, "maxLines": 1, "depth": depth}
    c.update(extra)
    comps = [c] + ([{"type": "Localize", "key": key}] if key else [])
    return node(name, pos, comps, active=active)


def press(hook, size, center=None, cue=WOOD_CUE, target="."):
    collider = {"type": "BoxCollider2D", "size": list(size)}
    if center:
        collider["center"] = list(center)
    out = [collider, {"type": "Button", "target": target, "hook": hook, "clickSound": ""}]
    out.append({"type": "LumoUIPlaySound", "cue": cue} if cue else {"type": "LumoUIPlaySound"})
    return out


# ------------------------------------------------------------------ the level

def level():
    """A level on the path, its middle on the level's position: the badge
    (playable, grey, reward, grey reward), its number in two looks, the
    holder of the clear mark, the star count and the knight's anchor."""
    return node("Level", components=[
        {"type": "LumoUIWorldMapLevel", "goActive": "Active", "goDeActive": "DeActive", "goReward": "Reward",
         "goRewardDeActive": "Reward (DeActive)", "goClearMark": "Clear Mark", "uiLevel": "Number",
         "uiStarQty": "Star Qty", "uiClearLevel": "Number (Clear)", "goNavi": "Navi"},
    ] + press("OnClickStart", (104, 104)), children=[
        sprite("Active", ART + "Level-Active", (BADGE, BADGE), LEVEL_DEPTH),
        sprite("DeActive", ART + "Level-DeActive", (BADGE, BADGE), LEVEL_DEPTH, active=False),
        sprite("Reward", ART + "Level-Reward", (REWARD_BADGE, REWARD_BADGE), LEVEL_DEPTH, active=False),
        sprite("Reward (DeActive)", ART + "Level-Reward-DeActive", (REWARD_BADGE, REWARD_BADGE), LEVEL_DEPTH,
               active=False),
        label("Number", (0, 3), (80, 44), 32, LEVEL_DEPTH + 2),
        label("Number (Clear)", (0, 3), (80, 44), 32, LEVEL_DEPTH + 2, GOLD, active=False),
        node("Clear Mark", active=False),
        label("Star Qty", (40, -30), (50, 26), 18, LEVEL_DEPTH + 4, active=False),
        node("Navi", (0, NAVI_ANCHOR_Y)),
    ])


def clear_mark():
    """Three small gold stars in an arc over a cleared level's badge."""
    return node("Clear Mark (Get)", children=[
        dict(sprite("Star-1", "UI/Icon_Star", (30, 30), LEVEL_DEPTH + 3, (-30, 40)), rotation=22),
        sprite("Star-2", "UI/Icon_Star", (36, 36), LEVEL_DEPTH + 3, (0, 50)),
        dict(sprite("Star-3", "UI/Icon_Star", (30, 30), LEVEL_DEPTH + 3, (30, 40)), rotation=-22),
    ])


# ---------------------------------------------------------------- the markers

def navi(name, frame, picture):
    """A pin standing on its tip (the object's origin): the round frame,
    the portrait in it and a shadow on the ground; it bobs while it walks."""
    fw, fh = NAVI_FRAME
    frame_y = fh / 2 - 6
    ring_y = frame_y + NAVI_RING_Y
    return node(name, components=[
        {"type": "LumoUIWorldMapNavi", "uiPicture": "Picture", "uiFrame": "Frame"},
        {"type": "Animator", "controller": "Animators/Worldmap-Navi"},
    ] + press("OnClickPicture", (96, 130), (0, frame_y), cue=None), children=[
        sprite("Shadow", "UI/Shadow_Soft", (44, 14), NAVI_SHADOW_DEPTH),
        sprite("Frame", ART + frame, (fw, fh), 35, (0, frame_y)),
        sprite("Picture", ART + picture, (76, 76), 36, (0, ring_y)),
    ])


def navi_animator():
    fh = NAVI_FRAME[1]
    frame_y = fh / 2 - 6
    ring_y = frame_y + NAVI_RING_Y

    def bob(path_, y):
        return {"path": path_, "property": "position", "keys": [[0, [0, y]], [0.14, [0, y + 12]], [0.3, [0, y]]]}

    def still(path_, y):
        return {"path": path_, "property": "position", "keys": [[0, [0, y]]]}
    return {
        "parameters": [{"name": "isNaviMoving", "type": "bool"}],
        "clips": {
            "Idle": {"length": 0.1, "tracks": [still("Frame", frame_y), still("Picture", ring_y)]},
            "Walk": {"length": 0.3, "loop": True, "tracks": [
                bob("Frame", frame_y), bob("Picture", ring_y),
                {"path": "Shadow", "property": "scale", "keys": [[0, [1, 1, 1]], [0.14, [0.8, 0.8, 1]], [0.3, [1, 1, 1]]]},
            ]},
        },
        "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Walk", "clip": "Walk"}],
        "entry": "Idle",
        "transitions": [
            {"from": "Idle", "to": "Walk", "conditions": [{"param": "isNaviMoving"}]},
            {"from": "Walk", "to": "Idle", "conditions": [{"param": "isNaviMoving", "is": False}]},
        ],
    }


def boss_mark():
    """The cat's castle badge over the boss's level; it throbs."""
    mark = sprite("Mark", ART + "Boss-Mark", (112, 112), BOSS_DEPTH, (64, 96))
    mark["components"].append({"type": "TweenScale", "from": [1, 1, 1], "to": [1.08, 1.08, 1], "duration": 0.7,
                               "style": "PingPong", "ease": "InOutQuad"})
    return node("Boss (Mark)", children=[mark])


def navi_screen():
    """Takes every tap while a marker walks (the status bar's buttons too)."""
    return node("NaviScreen", components=[{"type": "BoxCollider2D", "size": [4000, 4000], "depth": 100}])


TELEPORT = {"Princess": "#f9b3cc", "Merchant": "#ffd65c"}
PUFFS = [(-34, 10, 0.8), (30, 18, 0.9), (0, -16, 1.0), (-8, 40, 0.7)]
SPARKS = [(-44, 50), (46, 46), (4, 70)]


def teleport_fx(who):
    """A puff of cloud and sparkles where an escort vanishes; it removes itself."""
    tint = TELEPORT[who]
    children = [sprite("Ring", "Fx/Fx-Ring", (150, 150), 50, (0, 30), color=tint)]
    for k, (x, y, s) in enumerate(PUFFS, 1):
        children.append(sprite("Puff-%d" % k, ART + "Fx-Puff", (96 * s, 77 * s), 51, (x, y)))
    for k, (x, y) in enumerate(SPARKS, 1):
        children.append(sprite("Spark-%d" % k, "Result/Sparkle", (34, 34), 52, (x, y), color=tint))
    return node("Fx Navi(%s)" % who, components=[
        {"type": "Animator", "controller": "Animators/Worldmap-Teleport"},
        {"type": "SelfDestroy", "after": 1.0},
    ], children=children)


def teleport_animator():
    end = 0.9
    tracks = [
        {"path": "Ring", "property": "scale", "keys": [[0, [0.2, 0.2, 1]], [0.35, [1.2, 1.2, 1]], [end, [1.4, 1.4, 1]]]},
        {"path": "Ring", "property": "alpha", "keys": [[0, 1], [0.35, 0.8], [end, 0]]},
    ]
    for k, (x, y, s) in enumerate(PUFFS, 1):
        tracks.append({"path": "Puff-%d" % k, "property": "scale",
                       "keys": [[0, [0.3, 0.3, 1]], [0.25, [1.1, 1.1, 1]], [end, [1.3, 1.3, 1]]]})
        tracks.append({"path": "Puff-%d" % k, "property": "position",
                       "keys": [[0, [x * 0.3, y * 0.3]], [end, [x * 1.5, y * 1.5 + 20]]]})
        tracks.append({"path": "Puff-%d" % k, "property": "alpha", "keys": [[0, 1], [0.5, 0.9], [end, 0]]})
    for k, (x, y) in enumerate(SPARKS, 1):
        at = 0.1 * k
        tracks.append({"path": "Spark-%d" % k, "property": "scale",
                       "keys": [[0, [0, 0, 1]], [at, [0, 0, 1]], [at + 0.15, [1.3, 1.3, 1]], [end, [0.4, 0.4, 1]]]})
        tracks.append({"path": "Spark-%d" % k, "property": "position", "keys": [[0, [x, y]], [end, [x, y + 40]]]})
    return {"parameters": [], "clips": {"Puff": {"length": end, "tracks": tracks}},
            "states": [{"name": "Puff", "clip": "Puff"}], "entry": "Puff", "transitions": []}


# -------------------------------------------------------------------- locks

KEEPER = 92                   # the door keeper's size (a 74-unit cell drawn larger)
TALKBOX = (220, 95)


def lock(world, stop):
    """A lock on the path: the gate (the code swaps its picture once paid),
    the door keeper beside it, across the path, and his speech bubble
    (shown while the knight waits at the gate)."""
    dx, dy = keeper_offset(world, stop)
    right = dx > 0
    feet_y = dy - 26
    keeper = node("Keeper", (dx, feet_y + KEEPER * 37 / 74), [
        {"type": "Sprite", "image": "Terrain/DoorKeeper-Idle-1", "size": [KEEPER, KEEPER], "depth": LOCK_DEPTH,
         "flipX": right},
        {"type": "SpriteAnimation", "frames": ["Terrain/DoorKeeper-Idle-1", "Terrain/DoorKeeper-Idle-2"],
         "framesPerSecond": 2, "loop": True, "idle": True},
    ])
    # the bubble leans away from the path, its tail (drawn at the bubble's
    # lower left, flipped for a keeper left of the path) down at his head
    bx = dx + (84 if right else -84)
    talk = node("Talkbox", (bx, feet_y + KEEPER + 52), [
        {"type": "Sprite", "image": ART + "Talkbox", "size": list(TALKBOX), "depth": TALK_DEPTH, "flipX": not right},
        {"type": "TweenScale", "from": [0.6, 0.6, 1], "to": [1, 1, 1], "duration": 0.3, "ease": "BackOut"},
    ], [label("Text", (0, 8), (200, 52), 25, TALK_DEPTH + 1, INK, "Lock.Talk", outline=False, wrap=True,
              maxLines=2)], active=False)
    return node(stop.object_name, components=[
        {"type": "LumoUIWorldMapLock", "uiSprite": "Sprite", "Talkbox": "Talkbox"},
    ] + press("OnClickLock", (124, 112), (0, 6)), children=[
        sprite("Sprite", ART + "Stage-Lock", (110, 100), LOCK_DEPTH, (0, 8)),
        keeper,
        talk,
    ])


# --------------------------------------------------------------- the worlds

def world_panel(world):
    """A world: its picture in tiles, the level positions by stretch and the
    locks, all in the content's own units (the world's bottom at 0)."""
    n_ = world.number
    tiles = [sprite("Tile-%d" % i, ART + "World-%d/Tile-%d" % (n_, i), (TILE_W, TILE_H), TILE_DEPTH,
                    (0, TILE_H / 2 + TILE_H * i)) for i in range(world.tiles)]
    stretches = [node("Stretch-%d" % g, children=[node(s.object_name, (s.x, s.y)) for s in stops])
                 for g, stops in world.stretches()]
    locks = [{"template": WM + "Lock/" + s.object_name, "position": [s.x, s.y]} for s in world.locks()]
    content = node("Content", (0, -TILE_H / 2), children=[
        node("Background (Grid)", children=tiles),
        node("Level (Position)", children=stretches),
        node("Stage Lock", children=locks),
    ])
    # The view is the whole screen: taller phones see more of the picture and
    # scroll to its very ends; wider windows see the backdrop at the sides.
    scroll = node("Scroll", components=[
        {"type": "ScrollView", "movement": "Vertical", "content": "Scroll/Content", "screenView": True},
        {"type": "Panel"},
        {"type": "BoxCollider2D", "size": [720, 1280]},
    ], children=[content])
    backdrop = sprite("Backdrop", ART + "World-%d/Backdrop" % n_, (1000, 1800), TILE_DEPTH - 1)
    backdrop["components"].append({"type": "ScreenCover", "size": [1000, 1800]})
    return node("WorldMap %d" % n_, components=[
        {"type": "LumoWorldMap", "WorldNumber": n_, "scrollView": "Scroll"},
    ], children=[backdrop, scroll])


# --------------------------------------------------------------- status bar

def hud():
    """The status bar: hearts (with the time to the next and a refill
    button), gold and gold stars along the top; quests, options and the
    world list along the bottom. Both rows stick to the screen's edges."""
    d = 10
    heart = node("Hud (Heart)", (-224, -56), press("OnClickHeart", (224, 96)), [
        sprite("Plate", ART + "Hud-Plate", (200, 60), d, (12, 0), border=[32, 32, 30, 30]),
        sprite("Icon", "UI/Icon_Heart", (84, 84), d + 1, (-82, 2)),
        label("Count", (-82, 4), (60, 40), 30, d + 2),
        label("Time", (22, 0), (120, 40), 26, d + 2),
        node("Refill", (100, 0), [{"type": "Sprite", "image": "UI/Button_Round_Green", "size": [54, 54],
                                   "depth": d + 3}] + press("OnClickHeart", (96, 96), cue=None),
             [sprite("Plus", "UI/Icon_Plus", (38, 38), d + 4, (0, 2))], active=False),
    ])
    gold = node("Hud (Gold)", (14, -56), children=[
        sprite("Plate", ART + "Hud-Plate", (180, 60), d, (14, 0), border=[32, 32, 30, 30]),
        sprite("Icon", "UI/Icon_Gold", (74, 74), d + 1, (-70, 2)),
        label("Label", (24, 0), (120, 40), 28, d + 2),
    ])
    star = node("Hud (GoldStar)", (236, -56), children=[
        sprite("Plate", ART + "Hud-Plate", (160, 60), d, (12, 0), border=[32, 32, 30, 30]),
        sprite("Icon", "UI/Icon_Star", (76, 76), d + 1, (-62, 2)),
        label("Label", (22, 0), (100, 40), 28, d + 2),
    ])

    def round_button(name, pos, face, icon, hook, extra=()):
        return node(name, pos, [{"type": "Sprite", "image": face, "size": [104, 104], "depth": d}]
                    + press(hook, (104, 104), cue=None),
                    [sprite("Icon", icon, (68, 68), d + 1, (0, 5))] + list(extra))
    bottom = [
        round_button("Quest", (-282, 78), "UI/Button_Round_Green", "UI/Icon_Quest", "OnClickQuest",
                     [sprite("Complete", ART + "Badge-Alert", (44, 44), d + 2, (36, 36), active=False)]),
        round_button("Option", (164, 78), "UI/Button_Round_Wood", "UI/Icon_Settings", "OnClickSubMenu"),
        round_button("World List", (282, 78), "UI/Button_Round_Wood", "Result/Icon-Map", "OnClickWolrdMap"),
    ]
    # The developer's test panel (shown on a developer build only): a column
    # of small buttons under the hearts. Developer aids: their words are
    # not translated.
    tests = []
    for i, (word, hook) in enumerate([("+10 hearts", "AddHearts"), ("+100 gold", "AddGold"),
                                      ("+50 stars", "AddStars"), ("Clear 5", "ClearLevels"),
                                      ("Erase all", "ResetAll")]):
        tests.append(node(word, (-250, -160 - 104 * i),
                          [{"type": "Sprite", "image": "UI/Button_Blue", "size": [200, 96], "border": 40, "depth": d}]
                          + press(hook, (200, 96), cue=None, target="Top/Developer"),
                          [label("Label", (0, 3), (180, 40), 22, d + 1, text=word)]))
    # A second column: a stage by its number (typed, then Play or Enter) and
    # the game's speed.
    field = node("Stage Number", (-40, -160), [
        {"type": "Sprite", "image": "UI/Input_Field", "size": [200, 96], "border": 28, "depth": d},
        {"type": "BoxCollider2D", "size": [200, 96]},
        {"type": "InputField", "label": "Text", "placeholder": "Placeholder", "maxLength": 3, "caretBlink": 0.5,
         "target": "Top/Developer", "submitHook": "PlayStage"},
    ], [label("Text", (0, 3), (170, 44), 30, d + 1, colour=INK, outline=False, align="Left"),
        label("Placeholder", (0, 3), (170, 44), 24, d + 1, colour=INK + "80", outline=False, align="Left",
              text="Stage no.")])
    tests.append(field)
    for i, (word, hook) in enumerate([("Play", "PlayStage"), ("Speed x1", "ChangeTimeScale")], 1):
        tests.append(node(word, (-40, -160 - 104 * i),
                          [{"type": "Sprite", "image": "UI/Button_Blue", "size": [200, 96], "border": 40, "depth": d}]
                          + press(hook, (200, 96), cue=None, target="Top/Developer"),
                          [label("Label", (0, 3), (180, 40), 22, d + 1, text=word)]))
    developer = node("Developer", components=[{"type": "LumoUIDeveloperPanel", "uiStageNumber": "Top/Developer/Stage Number",
                                               "uiTimeScale": "Top/Developer/Speed x1/Label"}],
                     children=tests, active=True)
    return node("Panel (HUD)", components=[
        {"type": "Panel", "depth": HUD_DEPTH},
        {"type": "LumoUIWorldMapStatus", "uiGold": "Top/Hud (Gold)/Label", "uiHeart": "Top/Hud (Heart)/Count",
         "uiChargeTime": "Top/Hud (Heart)/Time", "uiStar": "Top/Hud (GoldStar)/Label",
         "goRefill": "Top/Hud (Heart)/Refill", "goQuest": "Bottom/Quest", "goQuestComplete": "Bottom/Quest/Complete",
         "goOption": "Bottom/Option", "goWorldList": "Bottom/World List", "widgetTop": "Top",
         "widgetBottom": "Bottom"},
    ], children=[
        node("Top", components=[{"type": "Anchor", "side": "Top"}], children=[heart, gold, star, developer]),
        node("Bottom", components=[{"type": "Anchor", "side": "Bottom"}], children=bottom),
    ])


def scene(worlds):
    panels = []
    for number, world in sorted(worlds.items()):
        inst = {"template": WM + "World/WorldMap %d" % number, "name": "WorldMap %d" % number}
        if number != 1:
            inst["active"] = False
        panels.append(inst)
    return {"objects": [
        node("SceneWorldMap", components=[{"type": "LumoSceneWorldMap"}]),
        node("UI Root", children=[node("Panel (Worldmap)", components=[{"type": "Panel"}], children=panels)]),
        node("UI Root Pop", children=[
            {"template": WM + "Panel (HUD)", "name": "Panel (HUD)"},
            node("Panel (UI)", components=[{"type": "Panel", "depth": UI_DEPTH}],
                 children=[node("Popup", components=[{"type": "Panel", "depth": POPUP_DEPTH}]),
                           # The knight's bubble (a new world, a reward level), under the status bar.
                           node("KnightGuide", components=[{"type": "Anchor", "side": "Top", "offset": [-8, -300]}],
                                children=[node("Anchor")])]),
        ]),
        node("Blur UI Root", components=[{"type": "UiBackdrop", "backdrop": "Blur", "layer": "Panel (Blur UI)"}],
             children=[
                 node("Blur", components=[{"type": "BackgroundBlur", "depth": 899, "passes": 3, "dim": "#1a102066"}],
                      active=False),
                 node("Panel (Blur UI)", components=[{"type": "Panel", "depth": 900}]),
             ]),
    ]}


# ---------------------------------------------------------------- the files

def templates(worlds):
    out = {
        WM + "Level.json": level(),
        WM + "Clear Mark (Get).json": clear_mark(),
        WM + "Navi(Mine).json": navi("Navi(Mine)", "Navi-Frame-Knight", "Navi-Knight"),
        WM + "Navi (Princess).json": navi("Navi (Princess)", "Navi-Frame-Princess", "Navi-Princess"),
        WM + "Navi (Merchant).json": navi("Navi (Merchant)", "Navi-Frame-Merchant", "Navi-Merchant"),
        WM + "Boss (Mark).json": boss_mark(),
        WM + "NaviScreen.json": navi_screen(),
        WM + "Panel (HUD).json": hud(),
        "Prefabs_v2/Fx/Fx Navi(Princess).json": teleport_fx("Princess"),
        "Prefabs_v2/Fx/Fx Navi(Merchant).json": teleport_fx("Merchant"),
    }
    for number, world in sorted(worlds.items()):
        out[WM + "World/WorldMap %d.json" % number] = world_panel(world)
        for stop in world.locks():
            out[WM + "Lock/%s.json" % stop.object_name] = lock(world, stop)
    return out


def files(worlds):
    data = dict(templates(worlds))
    data["Scenes/Worldmap.json"] = scene(worlds)
    data["Animators/Worldmap-Navi.json"] = navi_animator()
    data["Animators/Worldmap-Teleport.json"] = teleport_animator()
    return {rel: dumps(tidy(value)) + "\n" for rel, value in data.items()}


def main(argv):
    try:
        worlds = parse_layout()
    except ValueError as e:
        print("the layout table is not right:\n" + str(e))
        return 1
    root = next((a for a in argv if a != "--check"), None)
    table = os.path.join(root or os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources"),
                         "Localization", "Text.json")
    missing = check_texts(templates(worlds), table)
    if missing:
        print("missing from %s: %s" % (table, ", ".join(missing)))
        return 1
    return write_files(files(worlds), argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
