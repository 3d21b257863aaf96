#!/usr/bin/env python3
"""Writes the board's templates and their animator controllers:

  resources/Prefabs_v2/Block/*.json         one piece per map code, the colour
                                            blocks, the footstep, the fellow
                                            and the two bridges
  resources/Prefabs_v2/Tile/*.json          the corner tiles, the decoration
                                            and the boss's attack area
  resources/Prefabs_v2/Fx/*.json            the clearing effects (and the
                                            colour change's, in MonsterAttack/)
  resources/Prefabs_v2/Notification/*.json  the piece and stage notifications
  resources/Prefabs_v2/BlockManager.json    the board itself
  resources/Animators/*.json                one controller per family (each
                                            boss has its own)

Usage: tools/content/make_board_templates.py [--check] [RESOURCES_DIR]

--check writes nothing and exits with status 1 when a file is missing or
differs from what this script would write. Change the tables below and run
the script rather than editing the JSON by hand.

Conventions the templates follow:
- A piece is a root object with (except the hole) an Animator and its
  LumoBlock on the root, and its looks on children: "Sprite" is the main
  sprite (74x74, depth 10; the game re-sets the depth by row), the other
  children are poses that the animator shows and hides with "active" tracks.
  Animators never move or scale the root: the board positions and scales
  it. Nor do they touch a piece sprite's colour or alpha (the boosters tint
  pieces through them).
- Controllers are shared by a family, so they name only child objects that
  every template of the family has; the art that differs from piece to
  piece sits on those children.
- Every trigger, bool and integer that LumoBlock::eState can send to a
  piece of a kind is a parameter of that kind's controller, so setting it
  never logs "no parameter".
"""
import json
import os
import sys

# =============================================================================
# Tables (for designers)
# =============================================================================

CELL = 74
PIECE_DEPTH = 10        # main sprite (row * 4 + 10 once the piece is on a board)
POSE_DEPTH = 11         # walking, attack and selection looks (row * 4 + 11)
RIVER_DEPTH = 8         # rivers and bridges keep their template depth: under
BRIDGE_DEPTH = 9        # every piece (10 and up), over footsteps (6)
BOSS_BODY_DEPTH = 48    # the big boss art: above every piece of a 10-row board
                        # (at most 9 * 4 + 11 = 47), so field cells of lower
                        # rows never draw over it
NOTIFY_DEPTH = 60       # notifications float over everything on the board
FOOTSTEP_DEPTH = 6
TILE_DEPTH, DECO_DEPTH, ATTACK_AREA_DEPTH = 1, 2, 8
FX_DEPTH = {"Object": 12, "Land": 11, "Circle": 13}  # the game re-sets them
IDLE_FPS = 2            # breathing pairs (Idle-1, Idle-2)

# Colour blocks: colour id and over-match count (a group of that colour this
# large or larger counts as too large and is recoloured after a drop; 0 =
# never). Leaf (1) and water (3) are on nearly every map, from the first
# stages on, so a board flooded with one of them is broken up before it
# becomes one free clear; 12 is a third of a 6 x 6 board. The other colours
# never over-match.
COLOUR_BLOCKS = [
    (1, 12),
    (2, 0),
    (3, 12),
    (4, 0),
    (5, 0),
    (6, 0),
    (7, 0),
    (8, 0),
    (9, 0),
    (10, 0),
]

# Normal pieces carrying an item: template, id, item, art. They group only
# with pieces of the same id (11 and 12 are after the ten colours).
ITEM_BLOCKS = [
    ("Log", 11, "Log", "Block/Block-Log"),
    ("Coin", 12, "Coin", "Block/Block-Coin"),
]

# Still pieces: template, kind, id, frames of the main sprite (two frames
# breathe at IDLE_FPS). Controller "Static".
STILL_PIECES = [
    ("Princess", "Princess", 0, ["Character/Princess-Idle-1", "Character/Princess-Idle-2"]),
    # The checkpoint is a goal recorded in the board's princess slot.
    ("CheckPoint", "Princess", 0, ["Character/Flag"]),
    ("Rock", "Obstacle_NoneBreak", 0, ["Item/Rock"]),
    ("Key", "Key", 0, ["Item/Key"]),
    ("TorchLight", "TorchLight", 0, ["Item/Torch"]),
    ("DoorKeeper", "DoorKeeper", 0, ["Terrain/DoorKeeper-Idle-1", "Terrain/DoorKeeper-Idle-2"]),
    ("Rescuer", "Rescuer", 0, ["Character/Rescuer-Idle-1", "Character/Rescuer-Idle-2"]),
    ("King", "King", 0, ["Character/King-Idle-1", "Character/King-Idle-2"]),
    ("Merchant", "Merchant", 0, ["Character/Merchant-Idle-1", "Character/Merchant-Idle-2"]),
    ("MBossField", "MBossField", 0, ["Boss/MBoss-Field"]),
    ("BossField", "BossField", 0, ["Boss/Boss-Field"]),
] + [("Obstacle_NoneBreak_%d" % n, "Obstacle_NoneBreak", n, ["Obstacle/Obstacle-Fixed-%d" % n]) for n in range(1, 11)]

# Bridges over a river cell (drawn over the river, under the knight).
BRIDGES = [
    ("Bridge", "Terrain/Bridge-H"),
    ("Bridge (vertical)", "Terrain/Bridge-V"),
]

# Joined pieces: template, kind, art prefix. The main sprite is the
# "-Single" look; the six variants are children in the order of
# LumoBlock::E_SPRITE_TYPE, inactive until the board picks one.
JOINED_PIECES = [
    ("River", "River", "Terrain/River"),
    ("Castle", "Castle", "Terrain/Castle"),
    ("Door", "Door", "Terrain/Door"),
]
JOIN_VARIANTS = ["Top", "Center", "Bottom", "HTop", "HCenter", "HBottom"]

MONSTERS = range(1, 11)           # Monster<N>: id N, art Monster/Monster-N-*
MONSTER_STRIKE = 0.35             # seconds into a monster's attack: the striking frame
FELLOW_SHOT = 0.25                # seconds into the fellow's shot: the arrow flies
BREAKABLE_OBSTACLES = range(1, 11)  # Obstacle_Break_<N>: id N

# Which side each damage art is struck from ("R": the impact comes from the
# right, so the figure leans left). The other side shows the art mirrored.
#
# The two damage triggers do not mean the same thing on every piece:
# - on monsters, obstacles and bosses "DamageR" means the attacker stands to
#   the right of the piece, "DamageL" otherwise;
# - on the knight and the escorted princess "DamageL" means the attacker
#   stands to their right (they are knocked to the left), "DamageR" to their
#   left.
# So the knight's "DamageL" shows Knight-Damage-R (struck from the right).
DAMAGE_ART_STRUCK_FROM = {
    "Monster": "R",
    "Boss/MBoss-1": "L",
    "Boss/MBoss-2": "R",
    "Boss/Boss": "R",
    "Character/Princess2": "R",
}

# Bosses: template, kind, id, art prefix, cells (columns, rows), controller,
# field art under the anchor cell. The piece's own cell is the top-left cell
# of the boss's area: the boss looks for the knight in columns rx - 2 ..
# rx + 3 and rows ry - 2 .. ry + 2 around a mid-boss at (rx, ry), and
# rx - 2 .. rx + 4, ry - 2 .. ry + 3 around the boss, two cells of margin
# round a 2 x 1 and a 3 x 2 area starting at the anchor. The big art is a
# child offset to the centre of that area.
# Each has its own controller (named like the template) and its
# BossStatusManager type. "Location (Bullet)" is where the stage sends its
# shots from (the mouth: mid-boss 1 faces left, mid-boss 2 and the boss face
# the viewer) and "Location (Damage)" where the damage counter rises (over
# the head), both local to the anchor cell.
BOSSES = [
    ("MBoss1", "MBoss", 1, "Boss/MBoss-1", (2, 1), "MBoss1", "Boss/MBoss-Field"),
    ("MBoss2", "MBoss", 2, "Boss/MBoss-2", (2, 1), "MBoss2", "Boss/MBoss-Field"),
    ("Boss", "Boss", 0, "Boss/Boss", (3, 2), "Boss", "Boss/Boss-Field"),
]
BOSS_LOCATIONS = {  # template: (bullet, damage)
    "MBoss1": ((-8, -12), (2, 34)),
    "MBoss2": ((37, -10), (37, 32)),
    "Boss": ((74, -30), (74, 34)),
}

# The notifications: template, art, art size, controller. Bubbles (96 x 80,
# tail tip 37 below their centre) sit with the tip on the top edge of the
# cell they point at; the piece notifications lie on the piece.
BUBBLE_Y = CELL / 2 + 37
NOTIFICATIONS = [
    # The stage's notifications, placed at their anchor piece.
    ("Notification (Reach)", "Notify/Notify-Reach", (96, 80), "Notification"),
    ("Notification (Coin)", "Notify/Notify-Coin", (96, 80), "Notification"),
    ("Notification (Key)", "Notify/Notify-Key", (96, 80), "Notification"),
    ("Notification (Log)", "Notify/Notify-Log", (96, 80), "Notification"),
    ("Notification (DoorPass)", "Notify/Notify-DoorPass", (96, 80), "Notification"),
    ("Notification (TorchLight)", "Notify/Notify-TorchLight", (96, 80), "Notification"),
    # The piece's own notifications, created under the piece.
    ("Notification (TooMany)", "Notify/Notify-TooMany", (96, 80), "Notification"),
    # A move lost to a boss's attack, over the knight.
    ("Notification (Moves)", "Notify/Notify-Moves", (96, 80), "Notification"),
    ("Fx-OverBlock", "Notify/Notify-OverBlock", (74, 74), "Notification-OverBlock"),
    ("Notification (PartRefrsh)", "Notify/Notify-PartRefresh", (74, 74), "Notification-Refresh"),
]
# The marker over the knight and the partner when the player chooses who
# walks: it bobs until a tap on it (the game adds the tap) removes both.
MARKER = ("Notification (Myturn)", "Notify/Notify-MyTurn", (48, 48), "Notification-Marker")
MARKER_Y = CELL / 2 + 28
MARKER_BOB = 8  # how far the arrow bobs up

# A notification removes itself at the end of its clip through the clip
# event below. For now that is SelfDestroy's hook "Destroy"; the event also
# carries the text "Disappear", the name of the disappearance hook of the
# stage's notification component. When that component exists, set
# NOTIFICATION_END_HOOK = "Disappear" (and add the component to the roots).
NOTIFICATION_END_HOOK = "Destroy"
NOTIFICATION_END_NAME = "Disappear"

# Clearing effects: template, art, art size, controller, default depth.
FX = (
    [("Fx-Block-Object%d" % n, "Fx/Fx-Block-Object%d" % n, (74, 74), "Fx-Block-Object", FX_DEPTH["Object"])
     for n in range(1, 11)]
    + [("Fx-Block-Land%d" % n, "Fx/Fx-Block-Land%d" % n, (74, 74), "Fx-Block-Land", FX_DEPTH["Land"])
       for n in range(1, 5)]
    + [("Fx BlockBreak(Circle)", "Fx/Fx-Burst", (148, 148), "Fx-BlockBreak", FX_DEPTH["Circle"])]
    # A recoloured block (the board's recolouring and the monsters' strike):
    # the game leaves its depth alone, so it draws over every piece.
    + [("MonsterAttack/Fx ChangeBlock", "Fx/Fx-BlockChange", (74, 74), "Fx-BlockChange", 50)]
)
FX_LINGER = 0.15  # SelfDestroy's "after" is the clip length plus this

# Log and coin blocks (ids 11, 12) are pebble grey: they burst in stone
# chips, and their item pops out and, at "GetItemCheck", flies off to the
# knight (the effect takes a GetInItem, which removes it on arrival).
# Template, item art.
ITEM_FX = [("Fx-Block-Object11", "Item/Log"), ("Fx-Block-Object12", "Item/Coin")]
ITEM_FX_DEPTH = 50      # the flying item passes over every piece
ITEM_FX_SIZE = 60
ITEM_POP = 0.12         # the item has popped out of the chips
ITEM_LEAVES = 0.15      # "GetItemCheck": it sets off
ITEM_CHIPS = 0.3        # the chips have faded

# The hole (map code Empty) draws nothing: a hole is not part of the field,
# and the field's tiles already leave it open, so the background shows
# through. It has no animator either.

# =============================================================================
# Template building blocks
# =============================================================================


def obj(name, components=None, children=None, active=True, position=None):
    node = {"name": name}
    if not active:
        node["active"] = False
    if position is not None and any(position):
        node["position"] = list(position)
    if components:
        node["components"] = components
    if children:
        node["children"] = children
    return node


def sprite(image, size=(CELL, CELL), depth=PIECE_DEPTH, flip=False):
    c = {"type": "Sprite", "image": image, "size": list(size), "depth": depth}
    if flip:
        c["flipX"] = True
    return c


def frames(images, fps, loop=True, idle=False):
    c = {"type": "SpriteAnimation", "frames": list(images), "framesPerSecond": fps, "loop": loop}
    # An idle loop may rest once the stage is left alone; it wakes on the next step.
    if idle:
        c["idle"] = True
    return c


def animator(controller):
    return {"type": "Animator", "controller": "Animators/" + controller}


def collider(size=(CELL, CELL), center=None, depth=None):
    c = {"type": "BoxCollider2D", "size": list(size)}
    if center is not None:
        c["center"] = list(center)
    if depth is not None:
        c["depth"] = depth
    return c


def self_destroy(after=0):
    return {"type": "SelfDestroy", "after": after}


def lumo_block(kind, piece_id, item=None, with_animator=True, with_sprite=True, **refs):
    c = {"type": "LumoBlock"}
    if with_animator:
        c["animator"] = "."
    c["kind"] = kind
    if item:
        c["item"] = item
    c["id"] = piece_id
    if with_sprite:
        c["sprite"] = "Sprite"
    c.update(refs)
    return c


def main_sprite(images, depth=PIECE_DEPTH, size=(CELL, CELL)):
    """The "Sprite" child: one image, or a breathing pair."""
    comps = [sprite(images[0], size, depth)]
    if len(images) > 1:
        comps.append(frames(images, IDLE_FPS, idle=True))
    return obj("Sprite", comps)


def pose(name, images, fps=10, loop=True, size=(CELL, CELL), depth=POSE_DEPTH, flip=False, position=None, idle=False):
    comps = [sprite(images[0], size, depth, flip)]
    if len(images) > 1:
        comps.append(frames(images, fps, loop, idle))
    return obj(name, comps, active=False, position=position)


def damage_poses(art, struck_from, **kw):
    """"DamageL" and "DamageR" children of one damage art for a piece whose
    "DamageR" means an attacker on its right."""
    return [pose("DamageL", [art], flip=struck_from == "R", **kw),
            pose("DamageR", [art], flip=struck_from == "L", **kw)]


def piece(name, kind, piece_id, controller, sprite_child, children=(), item=None, taps=True, hooks=None, **refs):
    # The animator comes first: components wake in order, and the piece's
    # first "Show Block" (sent when it is enabled) needs a loaded controller.
    # The hook component (the combat pieces') sits on the animated root, as
    # clip events call hooks on the animated object's components. Every
    # piece takes taps: blocks and monsters in play, any piece while a
    # booster is aimed (a tap on what it cannot target gives it back).
    comps = [animator(controller), lumo_block(kind, piece_id, item, with_sprite=sprite_child is not None, **refs)]
    if hooks:
        comps.append(hooks if isinstance(hooks, dict) else {"type": hooks})
    if taps:
        comps.append(collider())
    kids = ([sprite_child] if sprite_child is not None else []) + list(children)
    return obj(name, comps, kids)


# =============================================================================
# The pieces
# =============================================================================


def colour_block(name, piece_id, art, over_match=0, item=None):
    block = piece(name, "Normal", piece_id, "Block", main_sprite([art]),
                  [pose("Select", [art + "-Select"])], item=item, taps=True, spriteSelect="Select")
    if over_match:
        block["components"][1]["overMatchCount"] = over_match
    return block


def knight():
    c = "Character/Knight-"
    return piece("Knight", "Knight", 0, "Knight", main_sprite([c + "Idle-1", c + "Idle-2"]), [
        pose("Walk", [c + "Walk-%d" % i for i in range(1, 5)], fps=10),
        pose("Attack", [c + "Attack-%d" % i for i in range(1, 4)], fps=10, loop=False),
        # "DamageL": struck from the right (see DAMAGE_ART_STRUCK_FROM).
        pose("DamageL", [c + "Damage-R"]),
        pose("DamageR", [c + "Damage-L"]),
        obj("Location (Notification)"),
    ], hooks="KnightAttack", spriteWalk="Walk", sprAniWalk="Walk", spriteAttack="Attack", sprAniAttack="Attack")


def wizard():
    c = "Character/Wizard-"
    return piece("Wizard", "Wizard", 0, "Wizard", main_sprite([c + "Idle-1", c + "Idle-2"]), [
        pose("Walk", [c + "Walk-%d" % i for i in range(1, 5)], fps=10),
        pose("Attack", [c + "Attack-%d" % i for i in range(1, 4)], fps=10, loop=False),
        obj("AttackPos", position=(24, 8)),
    ], hooks="WizardAttacking", spriteWalk="Walk", sprAniWalk="Walk", spriteAttack="Attack", sprAniAttack="Attack",
        attackPos="AttackPos")


def princess2():
    c = "Character/Princess2-"
    # Her "DamageL" means an attacker on her right, like the knight's; her
    # damage art is struck from the right, so "DamageL" shows it as drawn.
    struck = DAMAGE_ART_STRUCK_FROM["Character/Princess2"]
    return piece("Princess2", "Princess2", 0, "Princess2", main_sprite([c + "Idle-1", c + "Idle-2"]), [
        pose("Walk", [c + "Walk-%d" % i for i in range(1, 5)], fps=10),
        pose("DamageL", [c + "Damage"], flip=struck != "R"),
        pose("DamageR", [c + "Damage"], flip=struck == "R"),
        pose("Fallen", [c + "Fallen"]),
    ], hooks="PrincessState", spriteWalk="Walk", sprAniWalk="Walk")


def campfire():
    c = "Character/CampFire-"
    return piece("CampFire", "CampFire", 0, "CampFire", main_sprite([c + "Unlit"]),
                 [pose("Lit", [c + "Lit-%d" % i for i in range(1, 4)], fps=8, idle=True)])


def fellow():
    m = "Monster/Fellow-"
    return piece("Fellow", "Summon", 0, "Fellow", main_sprite([m + "Idle-1", m + "Idle-2"]), [
        pose("Appear", [m + "Appear-1"]),
        pose("Shoot", [m + "Shoot-1"]),
        pose("Vanish", [m + "Vanish-1"]),
        obj("AttackPos", position=(20, 6)),
    ], hooks="SummonsAttacking", attackPos="AttackPos")


def monster(n):
    m = "Monster/Monster-%d-" % n
    # The attack pose winds up on its first frame and strikes on its second
    # (MONSTER_STRIKE into the clip): FxCheck restarts it each time it shows.
    attack = pose("Attack", [m + "Attack-1", m + "Attack-2"], fps=1 / MONSTER_STRIKE, loop=False)
    attack["components"].append({"type": "FxCheck"})
    return piece("Monster%d" % n, "Monster", n, "Monster", main_sprite([m + "Idle-1", m + "Idle-2"]), [
        attack,
        *damage_poses(m + "Damage", DAMAGE_ART_STRUCK_FROM["Monster"]),
    ], taps=True, hooks="MonsterAttack", spriteAttack="Attack", sprAniAttack="Attack")


def obstacle_break(n):
    o = "Obstacle/Obstacle-Break-%d" % n
    return piece("Obstacle_Break_%d" % n, "Obstacle_Break", n, "Obstacle", main_sprite([o]),
                 [pose("Crack", [o + "-Crack"])], hooks="ObstacleDamage")


def joined(name, kind, prefix):
    depth = RIVER_DEPTH if kind == "River" else PIECE_DEPTH
    variants = [pose(v, [prefix + "-" + v], depth=depth) for v in JOIN_VARIANTS]
    # Rivers lie under the footsteps that cross them: they take no taps.
    return piece(name, kind, 0, "Terrain", main_sprite([prefix + "-Single"], depth=depth), variants, taps=kind != "River",
                 sprType=list(JOIN_VARIANTS))


def boss_offset(cells):
    cols, rows = cells
    return ((cols - 1) * CELL / 2, -(rows - 1) * CELL / 2)


def boss(name, kind, piece_id, art, cells, controller, field):
    size = (cells[0] * CELL, cells[1] * CELL)
    at = boss_offset(cells)
    kw = dict(size=size, depth=BOSS_BODY_DEPTH, position=at)
    poses = [
        obj("Body", [sprite(art + "-Idle-1", size, BOSS_BODY_DEPTH),
                     frames([art + "-Idle-1", art + "-Idle-2"], IDLE_FPS, idle=True)], position=at),
        pose("Attack", [art + "-Attack"], **kw),
        *damage_poses(art + "-Damage", DAMAGE_ART_STRUCK_FROM[art], **kw),
        # The boss has no jump frame: it hops on its first flying frame.
        pose("Jump", [art + "-Jump" if kind == "MBoss" else art + "-Fly-1"], **kw),
        pose("Fallen", [art + "-Fallen"], **kw),
    ]
    if kind == "Boss":
        poses.append(pose("Fly", [art + "-Fly-1", art + "-Fly-2"], fps=4, idle=True, **kw))
    bullet, damage = BOSS_LOCATIONS[name]
    poses += [obj("Location (Bullet)", position=bullet), obj("Location (Damage)", position=damage)]
    # The anchor cell shows the field's ground like the other cells of the
    # area; the body stands over all of them.
    return piece(name, kind, piece_id, controller, main_sprite([field]), poses,
                 hooks={"type": "BossStatusManager", "m_BossType": name})


def still(name, kind, piece_id, images, depth=PIECE_DEPTH):
    # A bridge lies under the footsteps that cross it: it takes no taps.
    return piece(name, kind, piece_id, "Static", main_sprite(images, depth=depth), taps=kind != "Bridge")


def empty():
    return obj("Empty", [lumo_block("Empty", 0, with_animator=False, with_sprite=False)])


def footstep():
    return obj("FootStep", [animator("FootStep"), collider()],
               [obj("Sprite", [sprite("Board/FootStep", depth=FOOTSTEP_DEPTH)])])


def block_templates():
    out = {}
    for n, over in COLOUR_BLOCKS:
        out["Block-%d" % n] = colour_block("Block-%d" % n, n, "Block/Block-%d" % n, over)
    for name, piece_id, item, art in ITEM_BLOCKS:
        out[name] = colour_block(name, piece_id, art, item=item)
    for name, kind, piece_id, images in STILL_PIECES:
        out[name] = still(name, kind, piece_id, images)
    for name, art in BRIDGES:
        out[name] = still(name, "Bridge", 0, [art], depth=BRIDGE_DEPTH)
    for name, kind, prefix in JOINED_PIECES:
        out[name] = joined(name, kind, prefix)
    for n in MONSTERS:
        out["Monster%d" % n] = monster(n)
    for n in BREAKABLE_OBSTACLES:
        out["Obstacle_Break_%d" % n] = obstacle_break(n)
    for row in BOSSES:
        out[row[0]] = boss(*row)
    out["Knight"] = knight()
    out["Wizard"] = wizard()
    out["Princess2"] = princess2()
    out["CampFire"] = campfire()
    out["Fellow"] = fellow()
    out["Empty"] = empty()
    out["FootStep"] = footstep()
    return out


# =============================================================================
# Tiles, effects, notifications, the board
# =============================================================================


def tile_templates():
    out = {}
    for i in range(16):
        digits = format(i, "04b")
        name = "Tile_" + digits
        # Tile_0000 (no field cell around the corner) draws nothing.
        out[name] = obj(name) if i == 0 else obj(name, [sprite("Board/" + name, depth=TILE_DEPTH)])
    out["Tile_Deco"] = obj("Tile_Deco", [sprite("Board/Tile_Deco", depth=DECO_DEPTH)])
    # The game scales the tile's root, so the pulse works on a child. It
    # waits hidden for its trigger and goes by itself after the warning.
    out["Tile_BossAttackArea"] = obj(
        "Tile_BossAttackArea", [animator("Tile_BossAttackArea"), self_destroy(round(ATTACK_AREA_LENGTH + 0.6, 2))],
        [obj("Sprite", [sprite("Board/Tile_BossAttackArea", depth=ATTACK_AREA_DEPTH)])])
    return out


def fx_templates():
    out = {}
    for name, art, size, controller, depth in FX:
        length = CONTROLLER_LENGTH[controller]
        out[name] = obj(name.split("/")[-1], [animator(controller), self_destroy(round(length + FX_LINGER, 2))],
                        [obj("Sprite", [sprite(art, size, depth)])])
    for name, item in ITEM_FX:
        # The animated child's hooks act on the root, which flies.
        out[name] = obj(name, None, [obj("Fx", [animator("Fx-Block-Item"), {"type": "LumoBlockBreak"}], [
            obj("Sprite", [sprite("Fx/Fx-Break-Obstacle", (CELL, CELL), FX_DEPTH["Object"])]),
            obj("Item", [sprite(item, (ITEM_FX_SIZE, ITEM_FX_SIZE), ITEM_FX_DEPTH)])])])
    return out


def notification_templates():
    out = {}
    for name, art, size, controller in NOTIFICATIONS:
        y = BUBBLE_Y if size == (96, 80) else 0
        out[name] = obj(name, [animator(controller), self_destroy()],
                        [obj("Icon", [sprite(art, size, NOTIFY_DEPTH)], position=(0, y))])
    name, art, size, controller = MARKER
    # The marker takes taps on the piece it stands over and on its arrow
    # (from the cell's top edge to the arrow's highest bob). When the knight
    # stands right above his partner, the partner's arrow lies over the
    # knight's cell: the cell part is one depth higher, so a tap on a cell
    # always chooses the one standing there.
    low, high = CELL / 2 - MARKER_Y, size[1] / 2 + MARKER_BOB
    out[name] = obj(name, [animator(controller), collider(depth=NOTIFY_DEPTH + 1)],
                    [obj("Icon", [sprite(art, size, NOTIFY_DEPTH),
                                  collider((CELL, high - low), (0, (high + low) / 2), NOTIFY_DEPTH)],
                         position=(0, MARKER_Y))])
    return out


def board_template():
    return obj("BlockManager", [{"type": "LumoBlockManager"}], [obj("Block"), obj("Tiles"), obj("Road")])


# =============================================================================
# Animator controllers
# =============================================================================


def trig(name):
    return {"name": name, "type": "trigger"}


def flag(name):
    return {"name": name, "type": "bool", "default": False}


def integer(name):
    return {"name": name, "type": "int", "default": 0}


def track(path, prop, keys):
    """A property track; path "" is the animated object itself."""
    t = {"path": path} if path else {}
    t["property"] = prop
    t["keys"] = [list(k) for k in keys]
    return t


def shown(poses, visible):
    """Active tracks showing one pose of the list and hiding the others."""
    return [track(p, "active", [(0, p == visible)]) for p in poses]


def clip(length, tracks, loop=False, events=None, idle=False):
    c = {"length": length}
    if loop:
        c["loop"] = True
    # A looping idle motion may rest once the stage is left alone.
    if idle:
        c["idle"] = True
    if events:
        c["events"] = events
    c["tracks"] = tracks
    return c


def at(base, dx=0, dy=0):
    return [base[0] + dx, base[1] + dy]


def pop_in(path, length=0.25):
    return track(path, "scale", [(0, [0.6, 0.6, 1]), (0.15, [1.1, 1.1, 1]), (length, [1, 1, 1])])


def rest(path, base=(0, 0)):
    return [track(path, "scale", [(0, [1, 1, 1])]), track(path, "position", [(0, list(base))]),
            track(path, "rotation", [(0, 0)])]


def squash(path, base=(0, 0), height=CELL):
    """The landing bounce: 8 % wider, 10 % lower, on the same floor."""
    drop = height * 0.05
    return [track(path, "scale", [(0, [1, 1, 1]), (0.06, [1.08, 0.9, 1]), (0.2, [1, 1, 1])]),
            track(path, "position", [(0, list(base)), (0.06, at(base, 0, -drop)), (0.2, list(base))])]


def shake(path, first, base=(0, 0)):
    """A knock: first towards `first` (-1 left, +1 right), settling back."""
    s = first
    return track(path, "position", [(0, list(base)), (0.05, at(base, 5 * s)), (0.1, at(base, -4 * s)),
                                    (0.15, at(base, 3 * s)), (0.2, at(base, -2 * s)), (0.3, list(base))])


def any_on(to, param, **extra):
    t = {"from": "Any", "to": to, "conditions": [{"param": param}]}
    t.update(extra)
    return t


def when(frm, to, condition):
    return {"from": frm, "to": to, "conditions": [condition]}


def back(frm, to="Idle"):
    return {"from": frm, "to": to, "exitTime": 1}


def controller(params, clips, states, transitions, entry="Idle"):
    return {"parameters": params, "clips": clips, "states": [{"name": s, "clip": c} if c else {"name": s}
                                                             for s, c in states],
            "entry": entry, "transitions": transitions}


def block_controller():
    """Colour blocks and the log and coin blocks."""
    both = ["Sprite", "Select"]
    clips = {
        "Idle": clip(0.1, rest("Sprite") + [track("Select", "active", [(0, False)])]),
        "Show": clip(0.25, [pop_in("Sprite"), track("Select", "active", [(0, False)])]),
        "Select": clip(0.3, [track("Select", "active", [(0, True)])] + [
            track(p, "scale", [(0, [1, 1, 1]), (0.1, [1.12, 1.12, 1]), (0.2, [0.97, 0.97, 1]), (0.3, [1.04, 1.04, 1])])
            for p in both]),
        "Cancel": clip(0.12, [track("Select", "active", [(0, False)])] + [
            track(p, "scale", [(0, [1.04, 1.04, 1]), (0.12, [1, 1, 1])]) for p in both]),
        "Arrived": clip(0.2, squash("Sprite")),
        "ChangeBlock": clip(0.3, [track("Sprite", "rotation", [(0, 0), (0.3, 360)]),
                                  track("Sprite", "scale",
                                        [(0, [1, 1, 1]), (0.15, [0.75, 0.75, 1]), (0.3, [1, 1, 1])])]),
    }
    states = [(s, s) for s in clips]
    return controller(
        [trig("Show Block"), trig("Select Block"), trig("Select Block Cancel"), trig("Arrived Block"),
         trig("ChangeBlock")],
        clips, states,
        [any_on("Show", "Show Block"), any_on("Select", "Select Block"), any_on("Cancel", "Select Block Cancel"),
         any_on("Arrived", "Arrived Block"), any_on("ChangeBlock", "ChangeBlock"),
         back("Show"), back("Cancel"), back("Arrived"), back("ChangeBlock")])


def static_controller():
    """Pieces that only appear and land."""
    clips = {"Idle": clip(0.1, rest("Sprite")), "Show": clip(0.25, [pop_in("Sprite")]),
             "Arrived": clip(0.2, squash("Sprite"))}
    return controller([trig("Show Block"), trig("Arrived Block")], clips, [(s, s) for s in clips],
                      [any_on("Show", "Show Block"), any_on("Arrived", "Arrived Block"), back("Show"), back("Arrived")])


def terrain_controller():
    """Rivers, walls and doors: their joined looks stay still (a pop would
    show the single look under the variant)."""
    return controller([trig("Show Block"), trig("Arrived Block")], {}, [("Idle", None)],
                      [any_on("Idle", "Show Block"), any_on("Idle", "Arrived Block")])


def walker_controller(poses, params, extra_clips, extra_transitions):
    """Shared shape of the knight, the wizard and the escorted princess."""
    clips = {
        "Idle": clip(0.1, shown(poses, "Sprite") + rest("Sprite")),
        "Show": clip(0.25, shown(poses, "Sprite") + [pop_in("Sprite")]),
        "Arrived": clip(0.2, shown(poses, "Sprite") + squash("Sprite")),
        "Walk": clip(0.4, shown(poses, "Walk"), loop=True),
    }
    clips.update(extra_clips)
    return controller(
        [trig("Show Block"), trig("Arrived Block"), trig("GoIdle")] + params, clips, [(s, s) for s in clips],
        [any_on("Show", "Show Block"), any_on("Arrived", "Arrived Block"), any_on("Idle", "GoIdle")]
        + extra_transitions + [back("Show"), back("Arrived")])


WHITE, HURT = [1, 1, 1, 1], [1, 0.55, 0.5, 1]


def hurt_flash(path):
    """Two red flashes on a damage pose (never on the main sprite, which the
    boosters tint)."""
    return track(path, "color", [(0, WHITE), (0.04, HURT), (0.14, WHITE), (0.2, HURT), (0.32, WHITE)])


def damage_clip(poses, which, first, length=0.35, events=None):
    return clip(length, shown(poses, which) + [shake(which, first), hurt_flash(which)], events=events)


def knight_controller():
    """The blow: a wind-up on the first attack frame, the strike on the third
    ("AttackPoint", the sound just before it), a recoil; a hit ends with
    "GetDamage"."""
    poses = ["Sprite", "Walk", "Attack", "DamageL", "DamageR"]
    hit = [{"time": 0.45, "hook": "GetDamage"}]
    return walker_controller(
        poses, [trig("Knight_Walk"), trig("Knight_Attack"), trig("DamageL"), trig("DamageR")],
        {"Attack": clip(0.5, shown(poses, "Attack") + [
            track("Attack", "scale", [(0, [1, 1, 1]), (0.1, [0.94, 1.06, 1]), (0.2, [1.14, 0.92, 1]),
                                      (0.3, [1.04, 1, 1]), (0.5, [1, 1, 1])])],
            events=[{"time": 0.18, "hook": "AttackAudioPlay"}, {"time": 0.2, "hook": "AttackPoint"}]),
         # "DamageL": the attacker stands to his right; he is knocked left.
         "DamageL": damage_clip(poses, "DamageL", -1, 0.45, hit),
         "DamageR": damage_clip(poses, "DamageR", 1, 0.45, hit)},
        [any_on("Walk", "Knight_Walk"), any_on("Attack", "Knight_Attack"), any_on("DamageL", "DamageL"),
         any_on("DamageR", "DamageR"), back("Attack"), back("DamageL"), back("DamageR")])


def wizard_controller():
    """The spell: he turns to the target ("WizardFlip"), raises the staff
    (the sound) and casts on the third frame ("AttackAnimator": the stage
    sends the projectile from his attack anchor)."""
    poses = ["Sprite", "Walk", "Attack"]
    return walker_controller(
        poses, [trig("Wizard_Walk"), trig("Wizard Attack")],
        {"Attack": clip(0.55, shown(poses, "Attack") + [
            track("Attack", "position", [(0, [0, 0]), (0.12, [0, 5]), (0.2, [0, -2]), (0.35, [0, 0])]),
            track("Attack", "scale", [(0, [1, 1, 1]), (0.12, [0.96, 1.05, 1]), (0.2, [1.1, 0.93, 1]),
                                      (0.35, [1, 1, 1])])],
            events=[{"time": 0, "hook": "WizardFlip"}, {"time": 0.1, "hook": "AttackAudioPlay"},
                    {"time": 0.2, "hook": "AttackAnimator"}])},
        [any_on("Walk", "Wizard_Walk"), any_on("Attack", "Wizard Attack"), back("Attack")])


def princess2_controller():
    """A hit ends with "GetDamage", her fall with "PrincessDie"."""
    poses = ["Sprite", "Walk", "DamageL", "DamageR", "Fallen"]
    hit = [{"time": 0.45, "hook": "GetDamage"}]
    return walker_controller(
        poses, [trig("Princess_Walk"), trig("DamageL"), trig("DamageR"), trig("Princess_Die"), trig("Attack")],
        {"DamageL": damage_clip(poses, "DamageL", -1, 0.45, hit),
         "DamageR": damage_clip(poses, "DamageR", 1, 0.45, hit),
         # She sinks down and stays down.
         "Die": clip(0.5, shown(poses, "Fallen") + [
             track("Fallen", "scale", [(0, [1.1, 0.85, 1]), (0.2, [0.95, 1.05, 1]), (0.4, [1, 1, 1])])],
             events=[{"time": 0.5, "hook": "PrincessDie"}]),
         "Attack": clip(0.25, shown(poses, "Sprite") + [
             track("Sprite", "position", [(0, [0, 0]), (0.12, [0, 8]), (0.25, [0, 0])])])},
        [any_on("Walk", "Princess_Walk"), any_on("DamageL", "DamageL"), any_on("DamageR", "DamageR"),
         any_on("Die", "Princess_Die"), any_on("Attack", "Attack"),
         back("DamageL"), back("DamageR"), back("Attack")])


# A monster's clips (seconds): the colour-change strike lands at
# MONSTER_SLAM ("ChangeAttack"), the struck block changes at MONSTER_CHANGE
# ("ChangeBlock"), the attack ends at MONSTER_ATTACK_END ("AttackEnd").
MONSTER_SLAM, MONSTER_CHANGE, MONSTER_ATTACK_END = 0.42, 0.6, 0.9
MONSTER_SWAP_END = 0.8
# A struck monster: the hit, "Defeated" (its voice), "normalMobDie" at the end.
MONSTER_DEFEATED, MONSTER_DIE = 0.35, 0.7


def monster_controller():
    poses = ["Sprite", "Attack", "DamageL", "DamageR"]
    slam = MONSTER_SLAM

    def struck(which, first):
        # It stays on its damage pose, visible, until the stage removes it.
        return clip(MONSTER_DIE, shown(poses, which) + [
            shake(which, first), hurt_flash(which),
            track(which, "scale", [(0, [1.12, 0.88, 1]), (0.12, [0.95, 1.05, 1]), (0.3, [1, 1, 1]),
                                   (0.5, [1.04, 0.94, 1])])],
            events=[{"time": MONSTER_DEFEATED, "hook": "Defeated"}, {"time": MONSTER_DIE, "hook": "normalMobDie"}])

    clips = {
        # IdleMotion 1: a slow bob.
        "Idle": clip(1.2, shown(poses, "Sprite") + [
            track("Sprite", "scale", [(0, [1, 1, 1])]), track("Sprite", "rotation", [(0, 0)]),
            track("Sprite", "position", [(0, [0, 0]), (0.6, [0, 2.5]), (1.2, [0, 0])])], loop=True, idle=True),
        # IdleMotion 2: a livelier squash.
        "Idle2": clip(0.8, shown(poses, "Sprite") + [
            track("Sprite", "position", [(0, [0, 0])]),
            track("Sprite", "scale", [(0, [1, 1, 1]), (0.4, [1.05, 0.95, 1]), (0.8, [1, 1, 1])])],
            loop=True, idle=True),
        "Show": clip(0.25, shown(poses, "Sprite") + [pop_in("Sprite")]),
        "Arrived": clip(0.2, shown(poses, "Sprite") + squash("Sprite")),
        "Select": clip(0.3, shown(poses, "Sprite") + [
            track("Sprite", "scale", [(0, [1, 1, 1]), (0.12, [1.12, 1.12, 1]), (0.3, [1.05, 1.05, 1])])]),
        "Cancel": clip(0.12, shown(poses, "Sprite") + [
            track("Sprite", "scale", [(0, [1.05, 1.05, 1]), (0.12, [1, 1, 1])])]),
        # The colour-change strike: crouch, leap, slam, settle.
        "Attack": clip(MONSTER_ATTACK_END, [
            track("Sprite", "active", [(0, False), (0.75, True)]), track("Attack", "active", [(0, True), (0.75, False)]),
            track("DamageL", "active", [(0, False)]), track("DamageR", "active", [(0, False)]),
            track("Attack", "rotation", [(0, 0)]),
            track("Attack", "scale", [(0, [1, 1, 1]), (0.25, [1.12, 0.86, 1]), (0.33, [0.9, 1.14, 1]),
                                      (slam, [1.16, 0.88, 1]), (0.55, [0.96, 1.04, 1]), (0.75, [1, 1, 1])]),
            track("Attack", "position", [(0, [0, 0]), (0.25, [0, -4]), (0.33, [0, 10]), (slam, [0, 0]),
                                         (0.55, [0, 2]), (0.75, [0, 0])])] + rest("Sprite"),
            events=[{"time": slam, "hook": "ChangeAttack"}, {"time": MONSTER_CHANGE, "hook": "ChangeBlock"},
                    {"time": MONSTER_ATTACK_END, "hook": "AttackEnd"}]),
        # The swap: a shake, then a whirl on the spot.
        "SwapAttack": clip(MONSTER_SWAP_END, shown(poses, "Attack") + [
            track("Attack", "position", [(0, [0, 0])]),
            track("Attack", "rotation", [(0, 0), (0.1, -10), (0.2, 10), (0.3, 0), (0.6, 360)]),
            track("Attack", "scale", [(0, [1, 1, 1]), (0.3, [1, 1, 1]), (0.45, [0.85, 0.85, 1]),
                                      (0.6, [1.06, 1.06, 1]), (MONSTER_SWAP_END, [1, 1, 1])])],
            events=[{"time": 0, "hook": "SwapAttack"}, {"time": MONSTER_SWAP_END, "hook": "AttackEnd"}]),
        # "DamageR": the attacker stands to its right; it is knocked left.
        "DamageL": struck("DamageL", 1),
        "DamageR": struck("DamageR", -1),
    }
    return controller(
        [trig("Show Block"), trig("Arrived Block"), trig("Select Block"), trig("Select Block Cancel"), trig("Attack"),
         trig("SwapAttack"), trig("DamageL"), trig("DamageR"), integer("IdleMotion")],
        clips, [(s, s) for s in clips],
        [any_on("Show", "Show Block"), any_on("Arrived", "Arrived Block"), any_on("Select", "Select Block"),
         any_on("Cancel", "Select Block Cancel"), any_on("Attack", "Attack"), any_on("SwapAttack", "SwapAttack"),
         any_on("DamageL", "DamageL"), any_on("DamageR", "DamageR"),
         when("Idle", "Idle2", {"param": "IdleMotion", "equals": 2}),
         when("Idle2", "Idle", {"param": "IdleMotion", "notEquals": 2})]
        + [back(s) for s in ("Show", "Arrived", "Cancel", "Attack", "SwapAttack")])


OBSTACLE_BREAK = 0.5  # a struck obstacle cracks, then "DestroyObstacle"


def obstacle_controller():
    """Breakable obstacles: struck, they crack, shudder and call
    "DestroyObstacle"; they stay cracked until they are taken off the board."""
    poses = ["Sprite", "Crack"]

    def struck(first):
        return clip(OBSTACLE_BREAK, shown(poses, "Crack") + [
            shake("Crack", first), hurt_flash("Crack"),
            track("Crack", "scale", [(0, [1, 1, 1]), (0.05, [1.08, 0.94, 1]), (0.2, [1, 1, 1]), (0.4, [1.03, 0.97, 1]),
                                     (OBSTACLE_BREAK, [1, 1, 1])])],
            events=[{"time": OBSTACLE_BREAK, "hook": "DestroyObstacle"}])

    clips = {
        "Idle": clip(0.1, shown(poses, "Sprite") + rest("Sprite")),
        "Show": clip(0.25, shown(poses, "Sprite") + [pop_in("Sprite")]),
        "Arrived": clip(0.2, shown(poses, "Sprite") + squash("Sprite")),
        "DamageL": struck(1),
        "DamageR": struck(-1),
    }
    return controller(
        [trig("Show Block"), trig("Arrived Block"), trig("DamageL"), trig("DamageR")], clips, [(s, s) for s in clips],
        [any_on("Show", "Show Block"), any_on("Arrived", "Arrived Block"), any_on("DamageL", "DamageL"),
         any_on("DamageR", "DamageR"), back("Show"), back("Arrived")])


def campfire_controller():
    poses = ["Sprite", "Lit"]
    clips = {
        "Idle": clip(0.1, shown(poses, "Sprite") + rest("Sprite")),
        "Show": clip(0.25, shown(poses, "Sprite") + [pop_in("Sprite")]),
        "Arrived": clip(0.2, shown(poses, "Sprite") + squash("Sprite")),
        # Lit: the flames flare up and keep burning.
        "Lit": clip(0.3, shown(poses, "Lit") + [
            track("Lit", "scale", [(0, [0.6, 0.6, 1]), (0.15, [1.15, 1.15, 1]), (0.3, [1, 1, 1])])]),
    }
    return controller(
        [trig("Show Block"), trig("Arrived Block"), trig("OnFire")], clips, [(s, s) for s in clips],
        [any_on("Show", "Show Block"), any_on("Arrived", "Arrived Block"), any_on("Lit", "OnFire"),
         back("Show"), back("Arrived")])


def fellow_controller():
    """The summoned ally. Its shot draws the bow and lets go at FELLOW_SHOT
    ("AttackAnimator": SummonsAttacking sets "IsShootBullet", which the stage
    reads and clears; then "PlayAttackSound"); its vanishing ends with
    "DeleteSummons" (which sets "IsLifeEnd")."""
    m = "Monster/Fellow-"
    poses = ["Sprite", "Appear", "Shoot", "Vanish"]
    shot = FELLOW_SHOT
    clips = {
        "Appear": clip(0.3, shown(poses, "Appear") + [
            track("Appear", "sprite", [(0, m + "Appear-1"), (0.1, m + "Appear-2"), (0.2, m + "Appear-3")])]),
        "Idle": clip(0.1, shown(poses, "Sprite") + rest("Sprite")),
        "Arrived": clip(0.2, shown(poses, "Sprite") + squash("Sprite")),
        "Shoot": clip(0.45, shown(poses, "Shoot") + [
            track("Shoot", "sprite", [(0, m + "Shoot-1"), (shot, m + "Shoot-2")]),
            track("Shoot", "scale", [(0, [1, 1, 1]), (shot - 0.05, [1.04, 0.97, 1]), (shot + 0.05, [0.92, 1.06, 1]),
                                     (0.4, [1, 1, 1])])],
            events=[{"time": shot, "hook": "AttackAnimator"}, {"time": shot, "hook": "PlayAttackSound"}]),
        # Vanishes and stays hidden until the game takes it off the board.
        "Vanish": clip(0.36, shown(poses, "Vanish") + [
            track("Vanish", "sprite", [(0, m + "Vanish-1"), (0.12, m + "Vanish-2"), (0.24, m + "Vanish-3")]),
            track("Vanish", "active", [(0, True), (0.36, False)])],
            events=[{"time": 0.36, "hook": "DeleteSummons"}]),
    }
    return controller(
        [trig("Show Block"), trig("Arrived Block"), trig("Fellow Attack"), trig("Fellow Disappear"),
         flag("IsShootBullet"), flag("IsLifeEnd")],
        clips, [(s, s) for s in clips],
        [any_on("Appear", "Show Block"), any_on("Arrived", "Arrived Block"), any_on("Shoot", "Fellow Attack"),
         any_on("Vanish", "Fellow Disappear"), back("Appear"), back("Arrived"), back("Shoot")],
        entry="Appear")


# The bosses' clips. Each waited-on clip calls the stage's hook at its
# moment (seconds in); the sound hooks of each boss are in BOSS_SOUNDS.
# - "Move": the jump; "EffectCreate" (dust) as it leaves the ground, the jump
#   sound, "MovePoint" at the top (the end): the stage slides the pieces while
#   it hangs in "Air" and sets "isReach" (at once when the move is blocked).
# - "Reach": the landing; the sound at the touch-down, "BlockDestroy" at the
#   end, where the stage clears "isReach".
# - "ChangeBlock": the recolouring spell; "BlockChange" at its peak,
#   "PlayContinue" at the end.
# - "Attack": the sound on the wind-up, "AttackToKnight" at the strike.
# - "DamageL" / "DamageR": "Attacked" as the blow lands, the defeat voice,
#   "PlayContinue" at the end.
# - "Die": the die voice, the fall (fading out), "BossDie" at the end.
# - "TakeOff": the jump and wing sounds, "BossCreateToDust" at the end (the
#   stage then sets "isFlying"); "Land" (on "isFlying" false): the landing
#   sounds and "BossCreateToDust" at the touch-down. Flying, the boss moves,
#   settles, attacks and takes hits with the same hooks ("FlyMove",
#   "FlyAir", "FlyReach", "FlyAttack", "FlyDamageL", "FlyDamageR") and beats
#   its wings now and then ("FlyIdle").
BOSS_MOVE_DUST, BOSS_MOVE_SOUND, BOSS_MOVE = 0.05, 0.1, 0.45
BOSS_REACH_TOUCH, BOSS_REACH = 0.12, 0.4
BOSS_SPELL_PEAK, BOSS_SPELL = 0.4, 0.8
BOSS_ATTACK_SOUND, BOSS_STRIKE, BOSS_ATTACK = 0.2, 0.35, 0.7
BOSS_HIT, BOSS_HIT_VOICE, BOSS_DAMAGE = 0.08, 0.2, 0.6  # a killing blow (Die at "Attacked") cuts the voice
BOSS_DIE = 0.9
BOSS_TAKEOFF_SOUND, BOSS_TAKEOFF_WING, BOSS_TAKEOFF = 0.1, 0.25, 0.7
BOSS_LAND_TOUCH, BOSS_LAND = 0.2, 0.5
BOSS_FLY_LOOP, BOSS_FLY_WING = 1.6, 0.2
BOSS_JUMP_LIFT, BOSS_FLY_LIFT = 16, 22  # design units above the floor

BOSS_SOUNDS = {
    "MBoss1": {"jump": ["MBoss1Jump"], "land": ["MBoss1Landing"], "attack": ["MBoss1Attack"],
               "defeat": ["MBoss1Defeat"], "die": ["MBoss1Die"], "takeoff": ["MBoss1Jump"], "wing": []},
    "MBoss2": {"jump": ["MBoss2Jump"], "land": ["MBoss2Landing"], "attack": ["MBoss2Attack"],
               "defeat": ["MBoss2Defeat"], "die": ["MBoss2Die"], "takeoff": ["MBoss2Jump"], "wing": []},
    "Boss": {"jump": ["BossJump", "FxBossMove"], "land": ["BossLanding", "FxBossLanding"], "attack": ["FxBossAttack"],
             "defeat": ["BossDefeat"], "die": ["BossDieVoice"], "takeoff": ["BossJump", "FxBossJump"],
             "wing": ["BossWing"]},
}

# The stage's triggers and the state each starts, on the ground and flying.
BOSS_TRIGGERS = ["Show Block", "Arrived Block", "Move", "ChangeBlock", "Attack", "DamageL", "DamageR", "DownToAir"]
BOSS_ON_GROUND = {"Show Block": "Show", "Arrived Block": "Arrived", "Move": "Move", "ChangeBlock": "ChangeBlock",
                  "Attack": "Attack", "DamageL": "DamageL", "DamageR": "DamageR", "DownToAir": "TakeOff"}
# Flying, the looks of appearing, settling and taking off only restart the
# flight; a hit shakes the flying boss, which flies on until the stage lands
# it (before the hit or after it).
BOSS_IN_AIR = dict(BOSS_ON_GROUND, **{"Show Block": None, "Arrived Block": None, "Move": "FlyMove",
                                      "Attack": "FlyAttack", "DamageL": "FlyDamageL", "DamageR": "FlyDamageR",
                                      "DownToAir": None})


def events(*pairs):
    """Clip events from (time, [hooks]) pairs, in order."""
    return [{"time": t, "hook": h} for t, hooks in pairs for h in hooks]


def exit_on(frm, to, condition):
    return {"from": frm, "to": to, "exitTime": 1, "conditions": [condition]}


def boss_transitions(free_ground, free_air, waited_ground, waited_air):
    """The stage's triggers start their clip at once from a resting state
    (the flying ones restart themselves for the triggers BOSS_IN_AIR leaves
    out); a clip the stage waits on is never cut: a trigger set while it
    plays starts its clip when it ends (the looks of appearing and settling
    then only end it). Only "Die" cuts everything."""
    out = [{"from": "Any", "to": "Die", "conditions": [{"param": "Die"}]}]
    reach, flying, grounded = {"param": "isReach"}, {"param": "isFlying"}, {"param": "isFlying", "is": False}
    # Resting: flight first, so a boss told to land lands before its hit.
    for s in free_ground:
        out.append(when(s, "FlyIdle", flying))
    out.append(when("FlyIdle", "Land", grounded))
    out.append(when("Hover", "FlyIdle", flying))
    for s in free_ground + free_air:
        table = BOSS_ON_GROUND if s in free_ground else BOSS_IN_AIR
        for t in BOSS_TRIGGERS:
            out.append(when(s, table[t] or s, {"param": t}))
    out.append(when("Idle", "Idle2", {"param": "IdleMotion", "equals": 2}))
    out.append(when("Idle2", "Idle", {"param": "IdleMotion", "notEquals": 2}))
    out += [back("Show"), back("Arrived")]
    # Hanging while the pieces slide: only "isReach" lands it.
    for hang, settle in (("Air", "Reach"), ("FlyAir", "FlyReach")):
        out.append(when(hang, settle, reach))
        out.append(when(hang, hang, {"param": "Arrived Block"}))
    # Waited-on clips: their natural end, after the triggers that came meanwhile.
    natural = {"Move": [exit_on("Move", "Reach", reach), back("Move", "Air")],
               "FlyMove": [exit_on("FlyMove", "FlyReach", reach), back("FlyMove", "FlyAir")],
               "TakeOff": [back("TakeOff", "Hover")], "FlyReach": [back("FlyReach", "FlyIdle")],
               "FlyAttack": [back("FlyAttack", "FlyIdle")], "FlyDamageL": [back("FlyDamageL", "FlyIdle")],
               "FlyDamageR": [back("FlyDamageR", "FlyIdle")]}
    for s in waited_ground + waited_air:
        table = BOSS_ON_GROUND if s in waited_ground else BOSS_IN_AIR
        ends = natural.get(s, [back(s)])
        for t in BOSS_TRIGGERS:
            to = table[t]
            if to is None or t in ("Show Block", "Arrived Block"):
                # The look only ends the clip (it goes where it would).
                out.append(dict(ends[-1], conditions=[{"param": t}]))
            else:
                out.append(exit_on(s, to, {"param": t}))
        out += ends
    return out


def boss_controller(name, cells):
    """A boss's controller (see BOSS_SOUNDS and the clip notes above): rests
    ("IdleMotion" 2), moves, the mid-bosses' recolouring, attacks, hits,
    death, take-off ("DownToAir"), flight ("isFlying") and landing. The boss
    flies on "Fly"; the mid-bosses, which never fly, answer the same
    parameters on their jump pose."""
    base = boss_offset(cells)
    height = cells[1] * CELL
    snd = BOSS_SOUNDS[name]
    air = "Fly" if name == "Boss" else "Jump"
    poses = ["Body", "Attack", "DamageL", "DamageR", "Jump", "Fallen"] + (["Fly"] if name == "Boss" else [])
    jump, fly = BOSS_JUMP_LIFT, BOSS_FLY_LIFT
    drop = height * 0.05

    def up(dy):
        return at(base, 0, dy)

    def bob(path, lift, amount, length, times=1):
        keys = []
        for k in range(times):
            t0 = length * k / times
            keys += [(t0, up(lift)), (t0 + length / times / 2, up(lift + amount))]
        return track(path, "position", keys + [(length, up(lift))])

    def crouch(path, t):
        """Down on the floor before a leap, `t` seconds."""
        return track(path, "scale", [(0, [1, 1, 1]), (t, [1.08, 0.86, 1]), (t + 0.1, [0.94, 1.08, 1]),
                                     (t + 0.25, [1, 1, 1])])

    def touch_down(path, t, length):
        """The landing squash from `t` (the touch-down) on the floor."""
        return [track(path, "scale", [(0, [1, 1, 1]), (t, [1.1, 0.86, 1]), (t + 0.1, [0.97, 1.04, 1]),
                                      (length - 0.05, [1, 1, 1])]),
                track(path, "position", [(0, list(base)), (t, up(-drop * 1.4)), (t + 0.1, list(base))])]

    def leap(path, lift, t_air):
        """From the floor (after the crouch) up to `lift` at `t_air`."""
        return track(path, "position", [(0, list(base)), (0.1, up(-drop)), (t_air * 0.65, up(lift + 4)),
                                        (t_air, up(lift))])

    def switch(first, second, t):
        """`first` shown until `t`, then `second`; the other poses hidden."""
        return [track(p, "active", [(0, p == first), (t, p == second)]) for p in poses]

    def struck(which, first, flying=False):
        """A hit: on the ground on its damage pose, flying on its flight pose."""
        pose_, floor = (air, up(fly)) if flying else (which, list(base))
        return clip(BOSS_DAMAGE, shown(poses, pose_) + [
            shake(pose_, first, floor), hurt_flash(pose_),
            track(pose_, "scale", [(0, [1.08, 0.9, 1]), (0.12, [0.96, 1.04, 1]), (0.3, [1, 1, 1])])],
            events=events((BOSS_HIT, ["Attacked"]), (BOSS_HIT_VOICE, snd["defeat"]), (BOSS_DAMAGE, ["PlayContinue"])))

    spell_tint = [0.85, 0.72, 1, 1]
    clips = {
        "Idle": clip(0.1, shown(poses, "Body") + rest("Body", base)),
        "Idle2": clip(0.8, shown(poses, "Body") + [
            track("Body", "scale", [(0, [1, 1, 1]), (0.4, [1.03, 0.97, 1]), (0.8, [1, 1, 1])])], loop=True, idle=True),
        "Show": clip(0.3, shown(poses, "Body") + [pop_in("Body", 0.3)]),
        "Arrived": clip(0.2, shown(poses, "Body") + squash("Body", base, height)),
        "Move": clip(BOSS_MOVE, shown(poses, "Jump") + [crouch("Jump", 0.1), leap("Jump", jump, BOSS_MOVE)],
                     events=events((BOSS_MOVE_DUST, ["EffectCreate"]), (BOSS_MOVE_SOUND, snd["jump"]),
                                   (BOSS_MOVE, ["MovePoint"]))),
        "Air": clip(0.4, shown(poses, "Jump") + [track("Jump", "scale", [(0, [1, 1, 1])]), bob("Jump", jump, 3, 0.4)],
                    loop=True),
        "Reach": clip(BOSS_REACH, switch("Jump", "Body", BOSS_REACH_TOUCH) + [
            track("Jump", "position", [(0, up(jump)), (BOSS_REACH_TOUCH, list(base))]),
            track("Jump", "scale", [(0, [1, 1, 1]), (BOSS_REACH_TOUCH, [0.96, 1.05, 1])]),
            *touch_down("Body", BOSS_REACH_TOUCH, BOSS_REACH)],
            events=events((BOSS_REACH_TOUCH, snd["land"]), (BOSS_REACH, ["BlockDestroy"]))),
        # Gathers (down), casts on the attack pose with a magic glow, settles.
        "ChangeBlock": clip(BOSS_SPELL, [
            track(p, "active", [(0, p == "Body"), (0.3, p == "Attack"), (0.55, p == "Body")]) for p in poses] + [
            track("Body", "scale", [(0, [1, 1, 1]), (0.25, [1.05, 0.94, 1]), (0.3, [1, 1, 1]), (0.55, [1, 1, 1]),
                                    (0.65, [1.03, 0.98, 1]), (BOSS_SPELL, [1, 1, 1])]),
            track("Body", "rotation", [(0, 0), (0.55, 0), (0.62, -3), (0.7, 3), (BOSS_SPELL, 0)]),
            track("Body", "position", [(0, list(base))]),
            track("Attack", "scale", [(0, [1, 1, 1]), (0.3, [0.98, 1.02, 1]), (BOSS_SPELL_PEAK, [1.1, 1.1, 1]),
                                      (0.55, [1, 1, 1])]),
            track("Attack", "color", [(0, WHITE), (0.3, WHITE), (BOSS_SPELL_PEAK, spell_tint), (0.55, WHITE)])],
            events=events((BOSS_SPELL_PEAK, ["BlockChange"]), (BOSS_SPELL, ["PlayContinue"]))),
        # Rears up, strikes (a lunge down and wide), recovers.
        "Attack": clip(BOSS_ATTACK, shown(poses, "Attack") + [
            track("Attack", "color", [(0, WHITE)]),
            track("Attack", "scale", [(0, [1, 1, 1]), (0.25, [0.95, 1.06, 1]), (BOSS_STRIKE, [1.12, 0.92, 1]),
                                      (0.5, [0.98, 1.02, 1]), (BOSS_ATTACK, [1, 1, 1])]),
            track("Attack", "position", [(0, list(base)), (0.25, up(4)), (BOSS_STRIKE, up(-3)), (0.5, list(base))])],
            events=events((BOSS_ATTACK_SOUND, snd["attack"]), (BOSS_STRIKE, ["AttackToKnight"]))),
        # "DamageL": the attacker stands to its left; it is knocked right.
        "DamageL": struck("DamageL", 1),
        "DamageR": struck("DamageR", -1),
        # Struck down: it slumps on its fallen pose, lies a moment and fades.
        "Die": clip(BOSS_DIE, shown(poses, "Fallen") + [
            hurt_flash("Fallen"),
            track("Fallen", "scale", [(0, [1.1, 0.84, 1]), (0.15, [0.95, 1.06, 1]), (0.3, [1, 1, 1])]),
            track("Fallen", "position", [(0, up(6)), (0.15, list(base)), (0.55, list(base)), (BOSS_DIE, up(-6))]),
            track("Fallen", "alpha", [(0, 1), (0.55, 1), (BOSS_DIE, 0)])],
            events=events((0, snd["die"]), (BOSS_DIE, ["BossDie"]))),
        "TakeOff": clip(BOSS_TAKEOFF, shown(poses, air) + [crouch(air, 0.12), leap(air, fly, BOSS_TAKEOFF - 0.1)],
                        events=events((BOSS_TAKEOFF_SOUND, snd["takeoff"]), (BOSS_TAKEOFF_WING, snd["wing"]),
                                      (BOSS_TAKEOFF, ["BossCreateToDust"]))),
        "Hover": clip(0.6, shown(poses, air) + [track(air, "scale", [(0, [1, 1, 1])]), bob(air, fly, 4, 0.6)],
                      loop=True, idle=True),
        "FlyIdle": clip(BOSS_FLY_LOOP, shown(poses, air) + [track(air, "scale", [(0, [1, 1, 1])]),
                                                           bob(air, fly, 4, BOSS_FLY_LOOP, 2)],
                        loop=True, idle=True, events=events((BOSS_FLY_WING, snd["wing"]))),
        "Land": clip(BOSS_LAND, switch(air, "Body", BOSS_LAND_TOUCH) + [
            track(air, "position", [(0, up(fly)), (BOSS_LAND_TOUCH, list(base))]),
            track(air, "scale", [(0, [1, 1, 1])]),
            *touch_down("Body", BOSS_LAND_TOUCH, BOSS_LAND)],
            events=events((BOSS_LAND_TOUCH, snd["land"] + ["BossCreateToDust"]))),
        # Flying: a swoop higher (the gust raises dust), hanging while the
        # pieces slide, settling back into the hover.
        "FlyMove": clip(BOSS_MOVE, shown(poses, air) + [
            track(air, "scale", [(0, [1, 1, 1]), (0.1, [1.04, 0.95, 1]), (BOSS_MOVE, [1, 1, 1])]),
            track(air, "position", [(0, up(fly)), (0.1, up(fly - 4)), (BOSS_MOVE, up(fly + jump))])],
            events=events((BOSS_MOVE_DUST, ["EffectCreate"]), (BOSS_MOVE_SOUND, snd["jump"]),
                          (BOSS_MOVE, ["MovePoint"]))),
        "FlyDamageL": struck("FlyDamageL", 1, flying=True),
        "FlyDamageR": struck("FlyDamageR", -1, flying=True),
        "FlyAir": clip(0.4, shown(poses, air) + [bob(air, fly + jump, 3, 0.4)], loop=True),
        "FlyReach": clip(BOSS_REACH, shown(poses, air) + [
            track(air, "position", [(0, up(fly + jump)), (BOSS_REACH_TOUCH, up(fly - 3)), (BOSS_REACH, up(fly))])],
            events=events((BOSS_REACH_TOUCH, snd["wing"]), (BOSS_REACH, ["BlockDestroy"]))),
        # Flying, it dives at the knight and climbs back.
        "FlyAttack": clip(BOSS_ATTACK, shown(poses, air) + [
            track(air, "scale", [(0, [1, 1, 1]), (0.25, [0.95, 1.05, 1]), (BOSS_STRIKE, [1.1, 0.94, 1]),
                                 (BOSS_ATTACK, [1, 1, 1])]),
            track(air, "position", [(0, up(fly)), (0.25, up(fly + 6)), (BOSS_STRIKE, up(fly - 10)),
                                    (BOSS_ATTACK, up(fly))])],
            events=events((BOSS_ATTACK_SOUND, snd["attack"]), (BOSS_STRIKE, ["AttackToKnight"]))),
    }
    return controller(
        [trig("Show Block"), trig("Arrived Block"), trig("Move"), flag("isReach"), integer("IdleMotion"),
         trig("ChangeBlock"), trig("Attack"), flag("Die"), flag("isFlying"), trig("DownToAir"), trig("DamageL"),
         trig("DamageR")],
        clips, [(s, s) for s in clips],
        boss_transitions(["Idle", "Idle2", "Show", "Arrived"], ["FlyIdle", "Hover"],
                         ["Move", "Reach", "ChangeBlock", "Attack", "DamageL", "DamageR", "TakeOff", "Land"],
                         ["FlyMove", "FlyReach", "FlyAttack", "FlyDamageL", "FlyDamageR"]))


def footstep_controller():
    """Played by name ("FootSetp Show") after the game made it transparent:
    the stone grows in through its appear frames and ends on the footstep."""
    b = "Board/FootStep"
    return controller([], {"FootSetp Show": clip(0.25, [
        track("Sprite", "alpha", [(0, 1)]),
        track("Sprite", "sprite", [(0, b + "-Appear-1"), (0.05, b + "-Appear-2"), (0.1, b + "-Appear-3"),
                                   (0.15, b + "-Appear-4"), (0.2, b)])])},
        [("Idle", None), ("FootSetp Show", "FootSetp Show")], [])


# The boss's attack area: fade in, two pulses, fade out (seconds).
ATTACK_AREA_SHOW, ATTACK_AREA_PULSE, ATTACK_AREA_FADE = 0.3, 0.8, 0.3
ATTACK_AREA_LENGTH = ATTACK_AREA_SHOW + ATTACK_AREA_PULSE + ATTACK_AREA_FADE


def attack_area_controller():
    """Waits hidden; "AttackArear Show" fades it in, it pulses twice, fades
    out and removes itself."""
    s = "Sprite"
    show, pulse, fade = ATTACK_AREA_SHOW, ATTACK_AREA_PULSE, ATTACK_AREA_FADE
    q = pulse / 4
    return controller([trig("AttackArear Show")], {
        "Hidden": clip(0.1, [track(s, "alpha", [(0, 0)])]),
        "Show": clip(show, [track(s, "alpha", [(0, 0), (show, 0.85)]),
                            track(s, "scale", [(0, [0.8, 0.8, 1]), (show, [1, 1, 1])])]),
        "Pulse": clip(pulse, [track(s, "alpha", [(0, 0.85), (q, 1), (2 * q, 0.7), (3 * q, 1), (pulse, 0.85)]),
                              track(s, "scale", [(0, [1, 1, 1]), (q, [1.06, 1.06, 1]), (2 * q, [1, 1, 1]),
                                                 (3 * q, [1.06, 1.06, 1]), (pulse, [1, 1, 1])])]),
        "Fade": clip(fade, [track(s, "alpha", [(0, 0.85), (fade, 0)])], events=[{"time": fade, "hook": "Destroy"}]),
    }, [("Hidden", "Hidden"), ("Show", "Show"), ("Pulse", "Pulse"), ("Fade", "Fade")],
        [any_on("Show", "AttackArear Show"), back("Show", "Pulse"), back("Pulse", "Fade")], entry="Hidden")


def fx_controller(tracks, length):
    return controller([], {"Play": clip(length, tracks, events=[{"time": length, "hook": "Destroy"}])},
                      [("Play", "Play")], [], entry="Play")


FX_CONTROLLERS = {
    # The clearing burst: grows and fades.
    "Fx-Block-Object": (0.35, [track("Sprite", "scale", [(0, [0.6, 0.6, 1]), (0.35, [1.35, 1.35, 1])]),
                               track("Sprite", "alpha", [(0, 1), (0.15, 1), (0.35, 0)])]),
    # The landing puff: spreads along the floor, rises a little, fades.
    "Fx-Block-Land": (0.3, [track("Sprite", "scale", [(0, [0.8, 0.7, 1]), (0.3, [1.2, 1.05, 1])]),
                            track("Sprite", "position", [(0, [0, 0]), (0.3, [0, 6])]),
                            track("Sprite", "alpha", [(0, 1), (0.1, 1), (0.3, 0)])]),
    # The colour change: a swirl that spins open and fades.
    "Fx-BlockChange": (0.4, [track("Sprite", "scale", [(0, [0.7, 0.7, 1]), (0.4, [1.2, 1.2, 1])]),
                             track("Sprite", "rotation", [(0, 0), (0.4, -180)]),
                             track("Sprite", "alpha", [(0, 1), (0.25, 1), (0.4, 0)])]),
    # The ring: expands from a quarter of its size and fades.
    "Fx-BlockBreak": (0.4, [track("Sprite", "scale", [(0, [0.25, 0.25, 1]), (0.4, [1, 1, 1])]),
                            track("Sprite", "rotation", [(0, 0), (0.4, 30)]),
                            track("Sprite", "alpha", [(0, 1), (0.4, 0)])]),
}
CONTROLLER_LENGTH = {name: length for name, (length, _) in FX_CONTROLLERS.items()}


def item_fx_controller():
    """The chips burst and fade; the item pops out of them and sets off at
    "GetItemCheck" (its flight removes the effect)."""
    return controller([], {"Play": clip(ITEM_CHIPS, [
        track("Sprite", "scale", [(0, [0.6, 0.6, 1]), (ITEM_CHIPS, [1.35, 1.35, 1])]),
        track("Sprite", "alpha", [(0, 1), (0.12, 1), (ITEM_CHIPS, 0)]),
        track("Item", "scale", [(0, [0.4, 0.4, 1]), (ITEM_POP * 0.7, [1.15, 1.15, 1]), (ITEM_POP, [1, 1, 1])]),
        track("Item", "position", [(0, [0, 0]), (ITEM_POP, [0, 10])])],
        events=[{"time": ITEM_LEAVES, "hook": "GetItemCheck"}])}, [("Play", "Play")], [], entry="Play")


def notification_end(length):
    return [{"time": length, "hook": NOTIFICATION_END_HOOK, "text": NOTIFICATION_END_NAME}]


def notification_controller(tracks, length):
    return controller([], {"Pop": clip(length, tracks, events=notification_end(length))}, [("Pop", "Pop")], [],
                      entry="Pop")


def bubble_controller():
    """Pops in, floats up a little and fades, then ends."""
    return notification_controller([
        track("Icon", "scale", [(0, [0, 0, 1]), (0.12, [1.15, 1.15, 1]), (0.22, [1, 1, 1])]),
        track("Icon", "position", [(0, [0, BUBBLE_Y]), (1.2, [0, BUBBLE_Y + 12])]),
        track("Icon", "alpha", [(0, 1), (0.9, 1), (1.2, 0)])], 1.2)


def overblock_controller():
    """A ring hugging the block: pops on, pulses, fades."""
    return notification_controller([
        track("Icon", "scale", [(0, [0.8, 0.8, 1]), (0.15, [1.12, 1.12, 1]), (0.3, [1, 1, 1]), (0.45, [1.1, 1.1, 1]),
                                (0.6, [1, 1, 1])]),
        track("Icon", "alpha", [(0, 1), (0.55, 1), (0.8, 0)])], 0.8)


def refresh_controller():
    """The arrows pop on, turn once and fade."""
    return notification_controller([
        track("Icon", "scale", [(0, [0, 0, 1]), (0.15, [1.15, 1.15, 1]), (0.25, [1, 1, 1])]),
        track("Icon", "rotation", [(0, 0), (0.9, -360)]),
        track("Icon", "alpha", [(0, 1), (0.7, 1), (0.9, 0)])], 0.9)


def marker_controller():
    """Pops in and bobs until the game removes it."""
    return controller([], {
        "Pop": clip(0.2, [track("Icon", "scale", [(0, [0, 0, 1]), (0.12, [1.15, 1.15, 1]), (0.2, [1, 1, 1])])]),
        "Bob": clip(0.6, [track("Icon", "position",
                                [(0, [0, MARKER_Y]), (0.3, [0, MARKER_Y + MARKER_BOB]), (0.6, [0, MARKER_Y])])],
                    loop=True, idle=True)},
        [("Pop", "Pop"), ("Bob", "Bob")], [back("Pop", "Bob")], entry="Pop")


def animator_controllers():
    out = {
        "Block": block_controller(),
        "Static": static_controller(),
        "Terrain": terrain_controller(),
        "Knight": knight_controller(),
        "Wizard": wizard_controller(),
        "Princess2": princess2_controller(),
        "Monster": monster_controller(),
        "Obstacle": obstacle_controller(),
        "CampFire": campfire_controller(),
        "Fellow": fellow_controller(),
        "MBoss1": boss_controller("MBoss1", (2, 1)),
        "MBoss2": boss_controller("MBoss2", (2, 1)),
        "Boss": boss_controller("Boss", (3, 2)),
        "FootStep": footstep_controller(),
        "Tile_BossAttackArea": attack_area_controller(),
        "Notification": bubble_controller(),
        "Notification-OverBlock": overblock_controller(),
        "Notification-Refresh": refresh_controller(),
        "Notification-Marker": marker_controller(),
    }
    for name, (length, tracks) in FX_CONTROLLERS.items():
        out[name] = fx_controller(tracks, length)
    out["Fx-Block-Item"] = item_fx_controller()
    return out


# =============================================================================
# Writing
# =============================================================================


def tidy(value):
    """Whole numbers as integers (settings such as depths must be whole),
    others rounded."""
    if isinstance(value, float):
        r = round(value, 4)
        return int(r) if r == int(r) else r
    if isinstance(value, list):
        return [tidy(v) for v in value]
    if isinstance(value, dict):
        return {k: tidy(v) for k, v in value.items()}
    return value


def dumps(value, indent=0):
    """JSON with short arrays and small objects on one line."""
    flat = json.dumps(value, ensure_ascii=False)
    nested = isinstance(value, dict) and any(
        isinstance(v, dict) or (isinstance(v, list) and any(isinstance(e, dict) for e in v)) for v in value.values())
    if len(flat) + indent <= 100 and not nested:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        items = [pad + json.dumps(k, ensure_ascii=False) + ": " + dumps(v, indent + 2) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    if isinstance(value, list):
        items = [pad + dumps(v, indent + 2) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    return flat


def all_files():
    files = {}
    for name, t in block_templates().items():
        files["Prefabs_v2/Block/%s.json" % name] = t
    for name, t in tile_templates().items():
        files["Prefabs_v2/Tile/%s.json" % name] = t
    for name, t in fx_templates().items():
        files["Prefabs_v2/Fx/%s.json" % name] = t
    for name, t in notification_templates().items():
        files["Prefabs_v2/Notification/%s.json" % name] = t
    files["Prefabs_v2/BlockManager.json"] = board_template()
    for name, c in animator_controllers().items():
        files["Animators/%s.json" % name] = c
    return {path: dumps(tidy(value)) + "\n" for path, value in sorted(files.items())}


def write_files(files, argv):
    """Writes {path under resources: text} (or, with --check in argv, only
    reports the files that are not current); the first other argument is
    another resources folder. Returns the exit status."""
    check = "--check" in argv
    rest_args = [a for a in argv if a != "--check"]
    root = rest_args[0] if rest_args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                                       "resources")
    root = os.path.normpath(root)
    stale = []
    written = 0
    for rel, text in files.items():
        path = os.path.join(root, rel)
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old = f.read()
        if old == text:
            continue
        if check:
            stale.append(rel)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        written += 1
    if check:
        for rel in stale:
            print("out of date: " + rel)
        return 1 if stale else 0
    print("%d files written, %d unchanged, under %s" % (written, len(files) - written, root))
    return 0


def main(argv):
    return write_files(all_files(), argv)

if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
