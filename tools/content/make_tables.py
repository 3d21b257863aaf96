#!/usr/bin/env python3
"""Writes the level tables from the world layout and the stage maps there are:

  resources/Data/StageItem.csv     the two boosters of every stage and reward stage
  resources/Data/StageLock.csv     the star price of each of the 14 locks
  resources/Data/Mission.csv       the missions of every level that has a map
  resources/Data/Quest.csv         the quests of every world
  resources/Data/WorldHistory.csv  the story-so-far entries of the world list
  resources/Localization/Text.json the entries' texts, in the four languages

The rows of stages 1-10 and 175 were tuned by hand and are kept as written
below. Every other level's rows come from its maps (resources/Maps/N.txt, or
N-1.txt, N-2.txt ... for a stage in parts, RN.txt for a reward stage), so run
this again whenever maps are added or changed.

Usage: tools/content/make_tables.py [--check] [RESOURCES_DIR]"""
import collections
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from make_board_templates import write_files  # noqa: E402
from make_worldmap import WORLDS  # noqa: E402

LANGS = ("EN", "KO", "JA", "TH")
QUEST_HEADER = "level,level_reward,id,type,target_id,amount,reward_gold,descKo,descEn,descJa,descTh"
REWARD_OFFSET = 10000  # a reward stage's map id is its number plus this

# The kinds a mission or quest counts (LumoCSVQuest::E_TYPE).
KEY, MONSTER, OBSTACLE, SUMMON, BRIDGE, DOOR_KEEPER, CHECKPOINT, PRINCESS = 1, 2, 3, 4, 5, 6, 7, 8
LOCK, QUEST, ITEM, STAGE_CLEAR, RESCUER, BOSS, MBOSS, TORCH, CAMPFIRE, MERCHANT, KING = (
    9, 11, 12, 16, 17, 18, 19, 20, 21, 22, 23)

# Boosters (Item.csv ids).
HAMMER, SUMMON_ITEM, SLEEP, SWORD = 1, 2, 3, 4

# Map cell codes (LumoMapData::E_BLOCK_TYPE).
C_PRINCESS, C_CHECKPOINT, C_KEY = 3, 5, 6
C_MONSTER = range(9, 19)           # Monster1 .. Monster10
C_RIVER, C_DOOR_KEEPER = 19, 20
C_BREAK = range(23, 33)            # Obstacle_Break_1 .. 10
C_RESCUER, C_MBOSS, C_BOSS = 43, (45, 46), 47
C_KING, C_MERCHANT, C_CAMPFIRE = 51, 52, 53
# The cells that name a map's goal; the last one in reading order wins, as
# the map reader has it (a checkpoint clears the others).
GOAL_CELLS = {C_PRINCESS: PRINCESS, C_RESCUER: RESCUER, C_MBOSS[0]: MBOSS, C_MBOSS[1]: MBOSS, C_BOSS: BOSS,
              C_KING: KING, C_MERCHANT: MERCHANT, C_CAMPFIRE: CAMPFIRE, C_CHECKPOINT: CHECKPOINT}
MAP_KEYWORDS = ("Size", "CheckBlock", "MaxScore", "MaxBossHp", "MaxPrincessHp", "MaxSummon", "MaxWizard", "Score",
                "LMT", "LOG", "COIN", "C_LOG", "C_COIN", "CreateBlock", "MBossPoint", "BossPoint")

# ------------------------------------------------------------ hand-made rows

KEPT_STAGES = set(range(1, 11)) | {175}

KEPT_STAGE_ITEMS = {1: (1, 4), 2: (1, 4), 3: (1, 2), 4: (4, 2), 5: (1, 2), 6: (4, 2), 7: (1, 4), 8: (1, 2),
                    9: (1, 4), 10: (4, 2), 175: (1, 2)}

KEPT_MISSIONS = """\
1,0,11,1,0,1,0,열쇠를 찾으세요.,Find the key.,カギを見つけよう。,หากุญแจให้เจอ
1,0,12,8,0,1,0,공주를 구출하세요.,Rescue the princess.,姫を救出しよう。,ช่วยเจ้าหญิง
2,0,21,1,0,1,0,열쇠를 찾으세요.,Find the key.,カギを見つけよう。,หากุญแจให้เจอ
2,0,22,7,0,1,0,체크포인트에 도착하세요.,Reach the checkpoint.,チェックポイントにたどり着こう。,ไปให้ถึงจุดเช็กพอยต์
3,0,31,1,0,1,0,열쇠를 찾으세요.,Find the key.,カギを見つけよう。,หากุญแจให้เจอ
3,0,32,8,0,1,0,공주를 구출하세요.,Rescue the princess.,姫を救出しよう。,ช่วยเจ้าหญิง
4,0,41,1,0,1,0,열쇠를 찾으세요.,Find the key.,カギを見つけよう。,หากุญแจให้เจอ
4,0,42,7,0,1,0,체크포인트에 도착하세요.,Reach the checkpoint.,チェックポイントにたどり着こう。,ไปให้ถึงจุดเช็กพอยต์
5,0,51,1,0,1,0,열쇠를 찾으세요.,Find the key.,カギを見つけよう。,หากุญแจให้เจอ
5,0,52,8,0,1,0,공주를 구출하세요.,Rescue the princess.,姫を救出しよう。,ช่วยเจ้าหญิง
6,0,61,4,0,1,0,동료를 소환하세요.,Summon a friend.,仲間を呼び出そう。,เรียกเพื่อนมาช่วย
6,0,62,1,0,1,0,열쇠를 찾으세요.,Find the key.,カギを見つけよう。,หากุญแจให้เจอ
6,0,63,8,0,1,0,공주를 구출하세요.,Rescue the princess.,姫を救出しよう。,ช่วยเจ้าหญิง
7,0,71,2,0,2,0,몬스터를 2마리 물리치세요.,Defeat 2 monsters.,モンスターを2体倒そう。,ปราบมอนสเตอร์ 2 ตัว
7,0,72,1,0,1,0,열쇠를 찾으세요.,Find the key.,カギを見つけよう。,หากุญแจให้เจอ
7,0,73,8,0,1,0,공주를 구출하세요.,Rescue the princess.,姫を救出しよう。,ช่วยเจ้าหญิง
8,0,81,1,0,1,0,열쇠를 찾으세요.,Find the key.,カギを見つけよう。,หากุญแจให้เจอ
8,0,82,7,0,1,0,체크포인트에 도착하세요.,Reach the checkpoint.,チェックポイントにたどり着こう。,ไปให้ถึงจุดเช็กพอยต์
9,0,91,19,0,1,0,중간 보스를 물리치세요.,Defeat the mid-boss.,中ボスを倒そう。,ปราบมินิบอส
10,0,101,19,0,1,0,중간 보스를 물리치세요.,Defeat the mid-boss.,中ボスを倒そう。,ปราบมินิบอส
175,0,1751,18,0,1,0,보스를 물리치세요.,Defeat the boss.,ボスを倒そう。,ปราบบอส
"""

KEPT_QUESTS = """\
1,0,1,16,1,1,10,스테이지 1을 클리어하세요.,Clear stage 1.,ステージ1をクリアしよう。,ผ่านด่าน 1
1,0,2,1,0,3,15,열쇠를 3개 획득하세요.,Pick up 3 keys.,カギを3個手に入れよう。,เก็บกุญแจ 3 ดอก
2,0,3,7,0,2,15,체크포인트에 2번 도착하세요.,Reach 2 checkpoints.,チェックポイントに2回たどり着こう。,ไปถึงจุดเช็กพอยต์ 2 ครั้ง
3,0,4,8,0,3,20,공주를 3번 구출하세요.,Rescue the princess 3 times.,姫を3回救出しよう。,ช่วยเจ้าหญิง 3 ครั้ง
3,0,5,12,0,1,10,아이템을 1번 사용하세요.,Use a booster once.,アイテムを1回使おう。,ใช้ไอเท็มช่วยเล่น 1 ครั้ง
4,0,6,16,5,1,20,스테이지 5를 클리어하세요.,Clear stage 5.,ステージ5をクリアしよう。,ผ่านด่าน 5
5,0,7,9,1,1,30,첫 번째 스테이지 잠금을 해제하세요.,Open the first stage lock.,最初のステージロックを解除しよう。,ปลดล็อกเส้นทางที่ถูกล็อกแห่งแรก
6,0,8,4,0,3,20,동료를 3번 소환하세요.,Summon a friend 3 times.,仲間を3回呼び出そう。,เรียกเพื่อนมาช่วย 3 ครั้ง
7,0,9,2,0,5,25,몬스터를 5마리 물리치세요.,Defeat 5 monsters.,モンスターを5体倒そう。,ปราบมอนสเตอร์ 5 ตัว
9,0,10,19,0,2,30,거대 게를 2번 물리치세요.,Defeat the giant crab twice.,大きなカニを2回倒そう。,ปราบปูยักษ์ 2 ครั้ง
"""

# ------------------------------------------------------------------ the world

def world_stages():
    """[(world, first stage, last stage, {after stage: reward number}, {before stage: lock id})]."""
    return [(w, r["stages"][0], r["stages"][1], r["rewards"], r["locks"]) for w, r in sorted(WORLDS.items())]


def reward_count():
    return sum(len(r["rewards"]) for r in WORLDS.values())


def levels_before(stage):
    """The stages and reward stages a player has passed on reaching `stage`."""
    rewards = sum(1 for r in WORLDS.values() for after in r["rewards"] if after < stage)
    return stage - 1 + rewards


# ------------------------------------------------------------------- the maps

class StageMaps:
    """What a level's maps hold: cell counts over all its parts, the goal of
    its last part and the summon gauge."""

    def __init__(self, texts):
        self.counts = collections.Counter()
        self.goal = CHECKPOINT
        self.summon = False
        for text in texts:
            size, row, goal = 0, 0, CHECKPOINT
            for line in text.splitlines():
                line = line.strip()
                if not line:
                    continue
                word = next((k for k in MAP_KEYWORDS if line.startswith(k)), None)
                if word is None:
                    if row < size:
                        for code in (int(c) for c in line.split()[:size]):
                            self.counts[code] += 1
                            goal = GOAL_CELLS.get(code, goal)
                    row += 1
                    continue
                values = line[len(word):].split()
                if word == "Size":
                    size = int(values[0])
                elif word == "MaxSummon":
                    self.summon = self.summon or 0 < int(values[0]) <= 100  # a gauge the HUD shows
            self.goal = goal

    def has(self, codes):
        return any(self.counts[c] for c in ([codes] if isinstance(codes, int) else codes))

    def kinds(self, codes):
        """{kind number from 1: count} of the kinds present."""
        return {i + 1: self.counts[c] for i, c in enumerate(codes) if self.counts[c]}


def read_maps(root, stage, reward):
    """The map texts of a level in play order, [] when it has none."""
    base = os.path.join(root, "Maps", ("R%d" if reward else "%d") % stage)
    if os.path.exists(base + ".txt"):
        with open(base + ".txt", encoding="utf-8-sig") as f:
            return [f.read()]
    texts = []
    while os.path.exists("%s-%d.txt" % (base, len(texts) + 1)):
        with open("%s-%d.txt" % (base, len(texts) + 1), encoding="utf-8-sig") as f:
            texts.append(f.read())
    return texts


# ---------------------------------------------------------------- the boosters

ROTATION = ((HAMMER, SWORD), (HAMMER, SUMMON_ITEM), (SWORD, SUMMON_ITEM))


def boosters(stage, maps):
    """The two boosters of a level: what its pieces call for first, then the
    rotation's."""
    wanted = []
    if maps:
        if maps.goal in (BOSS, MBOSS):
            wanted.append(SUMMON_ITEM)
        if maps.has(C_MONSTER):
            wanted.append(SLEEP)
        if maps.has(C_BREAK) or maps.has(C_DOOR_KEEPER):
            wanted += [HAMMER, SWORD] if stage % 2 else [SWORD, HAMMER]
    for item in ROTATION[stage % len(ROTATION)] + (HAMMER, SWORD):
        if item not in wanted:
            wanted.append(item)
    return tuple(wanted[:2])


def stage_items(root):
    rows = ["level,level_reward,item1,item2"]
    for stage in range(1, WORLDS[7]["stages"][1] + 1):
        pair = KEPT_STAGE_ITEMS.get(stage) or boosters(stage, stage_maps(root, stage, False))
        rows.append("%d,0,%d,%d" % ((stage,) + pair))
    for reward in range(1, reward_count() + 1):
        rows.append("%d,1,%d,%d" % ((reward,) + boosters(reward, stage_maps(root, reward, True))))
    return rows


def stage_maps(root, stage, reward):
    texts = read_maps(root, stage, reward)
    return StageMaps(texts) if texts else None


# ------------------------------------------------------------------- the locks

# Opening a lock with stars spends them. The prices rise evenly along the
# map, and a player who wins every level on the first visit with two stars
# can pay every lock with stars (the popup also takes 30 gold).
LOCK_FIRST, LOCK_LAST = 20, 80
LOCK_STARS_PER_LEVEL = 2


def stage_locks():
    rows = ["id,star"]
    locks = sorted((lock, stage) for r in WORLDS.values() for stage, lock in r["locks"].items())
    spent = 0
    for i, (lock, stage) in enumerate(locks):
        price = round(LOCK_FIRST + (LOCK_LAST - LOCK_FIRST) * i / max(len(locks) - 1, 1))
        spent += price
        if spent > LOCK_STARS_PER_LEVEL * levels_before(stage):
            raise SystemExit("lock %d: %d stars spent by then, more than %d a level before it can give"
                             % (lock, spent, LOCK_STARS_PER_LEVEL))
        rows.append("%d,%d" % (lock, price))
    return rows


# ---------------------------------------------------------------- the missions

def ko_object(number):
    """The object particle after a number read in Sino-Korean (일, 이, 삼 ...)."""
    last = str(number).rstrip("0")
    if len(last) < len(str(number)):
        return "을"  # 십, 백, 천 end in a consonant
    return "을" if last[-1] in "013678" else "를"


def side_text(kind, amount, any_kind):
    n = amount
    if kind == MONSTER:
        if any_kind:
            en = "Defeat a monster." if n == 1 else "Defeat %d monsters." % n
            return ("몬스터를 %d마리 물리치세요." % n, en, "モンスターを%d体倒そう。" % n, "ปราบมอนสเตอร์ %d ตัว" % n)
        en = "Defeat this monster." if n == 1 else "Defeat %d of these monsters." % n
        return ("이 몬스터를 %d마리 물리치세요." % n, en, "このモンスターを%d体倒そう。" % n,
                "ปราบมอนสเตอร์ชนิดนี้ %d ตัว" % n)
    if kind == OBSTACLE:
        en = "Break this obstacle." if n == 1 else "Break %d of these obstacles." % n
        return ("이 장애물을 %d개 부수세요." % n, en, "この障害物を%d個壊そう。" % n,
                "ทำลายสิ่งกีดขวางชนิดนี้ %d ชิ้น" % n)
    if kind == SUMMON:
        if n == 1:
            return ("동료를 소환하세요.", "Summon a friend.", "仲間を呼び出そう。", "เรียกเพื่อนมาช่วย")
        return ("동료를 %d번 소환하세요." % n, "Summon a friend %d times." % n, "仲間を%d回呼び出そう。" % n,
                "เรียกเพื่อนมาช่วย %d ครั้ง" % n)
    raise ValueError(kind)


ONE_OFF_TEXTS = {
    KEY: ("열쇠를 찾으세요.", "Find the key.", "カギを見つけよう。", "หากุญแจให้เจอ"),
    BRIDGE: ("다리를 놓으세요.", "Build the bridge.", "橋をかけよう。", "สร้างสะพานข้ามแม่น้ำ"),
    DOOR_KEEPER: ("문지기를 물리치세요.", "Beat the door keeper.", "門番を倒そう。", "ปราบผู้เฝ้าประตู"),
    PRINCESS: ("공주를 구출하세요.", "Rescue the princess.", "姫を救出しよう。", "ช่วยเจ้าหญิง"),
    CHECKPOINT: ("체크포인트에 도착하세요.", "Reach the checkpoint.", "チェックポイントにたどり着こう。",
                 "ไปให้ถึงจุดเช็กพอยต์"),
    BOSS: ("보스를 물리치세요.", "Defeat the boss.", "ボスを倒そう。", "ปราบบอส"),
    MBOSS: ("중간 보스를 물리치세요.", "Defeat the mid-boss.", "中ボスを倒そう。", "ปราบมินิบอส"),
    RESCUER: ("구조자를 만나세요.", "Meet the rescuer.", "救助者に会おう。", "ไปพบผู้ช่วยเหลือ"),
    CAMPFIRE: ("모닥불을 피우세요.", "Light the campfire.", "たき火をともそう。", "จุดกองไฟ"),
    MERCHANT: ("상인에게 도착하세요.", "Reach the merchant.", "商人のもとへたどり着こう。", "ไปให้ถึงพ่อค้า"),
    KING: ("왕에게 도착하세요.", "Reach the king.", "王様のもとへたどり着こう。", "ไปให้ถึงพระราชา"),
}


def side_mission(maps):
    """(type, target, amount, texts) of the one piece mission a map gives, or
    None: its door keeper or bridge first, the summon on a boss stage, then
    its monsters, its obstacles, the summon. The HUD shows two missions, so a
    level has one of these beside its key."""
    if maps.has(C_DOOR_KEEPER):
        return DOOR_KEEPER, 0, 1, ONE_OFF_TEXTS[DOOR_KEEPER]
    if maps.has(C_RIVER):
        return BRIDGE, 0, 1, ONE_OFF_TEXTS[BRIDGE]
    # A fellow comes only while a monster is on the board.
    summon = maps.summon and maps.has(C_MONSTER)
    if summon and maps.goal in (BOSS, MBOSS):
        return SUMMON, 0, 1, side_text(SUMMON, 1, False)
    monsters = maps.kinds(C_MONSTER)
    if monsters:
        # One kind: that kind, as many as there are (each blow on one counts,
        # so a monster that takes several blows only helps). Several: any.
        if len(monsters) == 1:
            (kind, count), = monsters.items()
            return MONSTER, kind, min(count, 5), side_text(MONSTER, min(count, 5), False)
        count = min(sum(monsters.values()), 5)
        return MONSTER, 0, count, side_text(MONSTER, count, True)
    obstacles = maps.kinds(C_BREAK)
    if obstacles:
        # Only the knight's own blows count and he strikes only what stands
        # beside his path, so ask for half of the most common kind.
        kind, count = max(obstacles.items(), key=lambda kc: (kc[1], -kc[0]))
        amount = max(1, min(count // 2, 3))
        return OBSTACLE, kind, amount, side_text(OBSTACLE, amount, False)
    if summon:
        return SUMMON, 0, 1, side_text(SUMMON, 1, False)
    return None


def missions_of(maps):
    """[(type, target, amount, texts)]: the piece mission, the key and the
    goal. A torch has no mission of its own: the campfire goal needs it."""
    side = side_mission(maps)
    rows = [side] if side else []
    if maps.has(C_KEY):
        rows.append((KEY, 0, 1, ONE_OFF_TEXTS[KEY]))
    rows.append((maps.goal, 0, 1, ONE_OFF_TEXTS[maps.goal]))
    return rows


def mission_table(root):
    rows = [QUEST_HEADER] + KEPT_MISSIONS.splitlines()
    levels = [(s, False) for s in range(1, WORLDS[7]["stages"][1] + 1) if s not in KEPT_STAGES]
    levels += [(r, True) for r in range(1, reward_count() + 1)]
    made = []
    for stage, reward in levels:
        maps = stage_maps(root, stage, reward)
        if not maps:
            continue
        map_id = stage + (REWARD_OFFSET if reward else 0)
        for i, (kind, target, amount, (ko, en, ja, th)) in enumerate(missions_of(maps)):
            made.append((map_id * 10 + i + 1, "%d,%d,%d,%d,%d,%d,0,%s,%s,%s,%s" % (
                stage, 1 if reward else 0, map_id * 10 + i + 1, kind, target, amount, ko, en, ja, th)))
    kept = [(int(r.split(",")[2]), r) for r in rows[1:]]
    return [QUEST_HEADER] + [r for _, r in sorted(kept + made)]


# ------------------------------------------------------------------ the quests

ORDINALS = ("first", "second", "third", "fourth", "fifth", "sixth", "seventh", "eighth", "ninth", "tenth",
            "eleventh", "twelfth", "thirteenth", "fourteenth")


def quest_texts(kind, target, amount):
    n = amount
    if kind == STAGE_CLEAR:
        return ("스테이지 %d%s 클리어하세요." % (target, ko_object(target)), "Clear stage %d." % target,
                "ステージ%dをクリアしよう。" % target, "ผ่านด่าน %d" % target)
    if kind == KEY:
        return ("열쇠를 %d개 획득하세요." % n, "Pick up %d keys." % n, "カギを%d個手に入れよう。" % n,
                "เก็บกุญแจ %d ดอก" % n)
    if kind == LOCK and target == 1:
        return ("첫 번째 스테이지 잠금을 해제하세요.", "Open the first stage lock.", "最初のステージロックを解除しよう。",
                "ปลดล็อกเส้นทางที่ถูกล็อกแห่งแรก")
    if kind == LOCK:
        return ("%d번째 스테이지 잠금을 해제하세요." % target, "Open the %s stage lock." % ORDINALS[target - 1],
                "%d番目のステージロックを解除しよう。" % target, "ปลดล็อกเส้นทางที่ถูกล็อกแห่งที่ %d" % target)
    if kind == ITEM:
        return ("아이템을 %d번 사용하세요." % n, "Use a booster %d times." % n, "アイテムを%d回使おう。" % n,
                "ใช้ไอเท็มช่วยเล่น %d ครั้ง" % n)
    if kind == QUEST:
        return ("퀘스트 보상을 %d번 받으세요." % n, "Collect %d quest rewards." % n,
                "クエストの報酬を%d回受け取ろう。" % n, "รับรางวัลเควสต์ %d ครั้ง" % n)
    raise ValueError(kind)


def quest_plan():
    """[(level, type, target, amount)] for every world: a run of keys, each
    lock of the world, boosters, the world's last stage and, from the second
    world on, quest rewards. Each is taken a few levels before it can be met."""
    plan = []
    for w, first, last, _, locks in world_stages():
        lock_items = sorted(locks.items())
        start = max(first, 11) if w == 1 else first
        plan.append((start, KEY, 0, 5 + w // 4))  # about one a level, over a handful of levels
        if w > 1:  # the first world's first lock has its quest among the first ones
            plan.append((lock_items[0][0] - 6, LOCK, lock_items[0][1], 1))
        plan.append((lock_items[0][0] + 2, ITEM, 0, 2 + w // 2))
        if w > 1:
            plan.append((lock_items[0][0] + 4, QUEST, 0, 3))
        plan.append((lock_items[1][0] - 6, LOCK, lock_items[1][1], 1))
        plan.append((last - 8, STAGE_CLEAR, last, 1))
    return sorted(plan)


def quest_table():
    rows = [QUEST_HEADER] + KEPT_QUESTS.splitlines()
    next_id = len(rows)
    for i, (level, kind, target, amount) in enumerate(quest_plan()):
        # Gold rises along the map, above the first quests' rewards.
        gold = 35 + 5 * i
        ko, en, ja, th = quest_texts(kind, target, amount)
        rows.append("%d,0,%d,%d,%d,%d,%d,%s,%s,%s,%s" % (level, next_id + i, kind, target, amount, gold, ko, en, ja, th))
    return rows


# ----------------------------------------------------------------- the story

# (level the entry shows from, world, texts in EN, KO, JA, TH). The first
# three were written with the first world and keep their words.
HISTORY = [
    (1, 1, None),
    (3, 1, None),
    (5, 1, None),
    (30, 1, ("Past the forest lie green meadows. A shepherd saw a dark carriage race towards the sea.",
             "숲 너머에는 초록 들판이 펼쳐져 있습니다. 양치기가 바다 쪽으로 달려가는 검은 마차를 보았습니다.",
             "森の向こうには緑の草原が広がる。羊飼いは、海へ走る黒い馬車を見たという。",
             "เลยป่าไปคือทุ่งหญ้าเขียวขจี คนเลี้ยงแกะเห็นรถม้าสีดำควบไปทางทะเล")),
    (61, 2, ("The knight reaches the coast. Waves roll over the sand and gulls cry above the cliffs.",
             "기사는 바닷가에 도착합니다. 파도가 모래 위로 밀려오고 절벽 위에서는 갈매기가 웁니다.",
             "騎士は海岸にたどり着いた。波が砂浜に打ち寄せ、崖の上ではカモメが鳴いている。",
             "อัศวินมาถึงชายฝั่ง คลื่นซัดเข้าหาผืนทราย และนกนางนวลส่งเสียงร้องอยู่เหนือหน้าผา")),
    (90, 2, ("Fishermen saw the carriage cross the bay at low tide. Its tracks lead to the mountains.",
             "어부들은 썰물 때 마차가 만을 건너는 것을 보았습니다. 바퀴 자국은 산으로 이어집니다.",
             "漁師たちは、引き潮のときに馬車が入り江を渡るのを見ていた。わだちは山へと続いている。",
             "ชาวประมงเห็นรถม้าข้ามอ่าวตอนน้ำลง รอยล้อของมันมุ่งหน้าไปยังภูเขา")),
    (119, 3, ("The road climbs into the mountains. Cold winds blow and the paths grow steep and narrow.",
              "길은 산속으로 올라갑니다. 찬 바람이 불고 길은 점점 가파르고 좁아집니다.",
              "道は山の中へと登っていく。冷たい風が吹き、道はしだいに険しく狭くなっていく。",
              "เส้นทางไต่ขึ้นสู่ภูเขา ลมหนาวพัดแรง และทางเดินก็ยิ่งชันและแคบลงเรื่อย ๆ")),
    (150, 3, ("High on the peak stands a black castle. The princess is held inside by the monster lord.",
              "봉우리 높은 곳에 검은 성이 서 있습니다. 공주는 그 안에 괴물 군주에게 붙잡혀 있습니다.",
              "山の頂に黒い城がそびえている。姫はその中で魔物の王に捕らえられている。",
              "บนยอดเขาสูงมีปราสาทสีดำตั้งอยู่ เจ้าหญิงถูกจอมอสูรขังไว้ข้างใน")),
    (175, 3, ("The knight storms the castle and faces the monster lord. Only a brave heart can win this fight.",
              "기사는 성으로 뛰어들어 괴물 군주와 맞섭니다. 오직 용감한 마음만이 이 싸움에서 이길 수 있습니다.",
              "騎士は城に攻め込み、魔物の王と向かい合う。勇気ある心だけがこの戦いに勝てる。",
              "อัศวินบุกเข้าปราสาทและเผชิญหน้ากับจอมอสูร มีเพียงหัวใจที่กล้าหาญเท่านั้นที่จะชนะศึกนี้ได้")),
    (176, 4, ("The princess is free! But the way home crosses a burning desert where the sand never rests.",
              "공주가 풀려났습니다! 하지만 집으로 가는 길은 모래가 쉬지 않고 움직이는 뜨거운 사막을 지납니다.",
              "姫は自由になった！けれど帰り道は、砂がやむことなく動く灼熱の砂漠を越えていく。",
              "เจ้าหญิงเป็นอิสระแล้ว! แต่ทางกลับบ้านต้องข้ามทะเลทรายที่ร้อนระอุ ซึ่งผืนทรายไม่เคยหยุดนิ่ง")),
    (205, 4, ("At an oasis the two rest under the palms and share the last of their water.",
              "두 사람은 오아시스의 야자수 아래에서 쉬며 마지막 남은 물을 나눠 마십니다.",
              "二人はオアシスのヤシの木の下で休み、残りわずかな水を分け合った。",
              "ทั้งสองพักใต้ต้นปาล์มที่โอเอซิส และแบ่งน้ำหยดสุดท้ายกันดื่ม")),
    (220, 5, ("Past the desert the land turns white with snow. The princess wraps herself in the knight's cloak.",
              "사막을 지나자 땅이 눈으로 하얗게 변합니다. 공주는 기사의 망토로 몸을 감쌉니다.",
              "砂漠を越えると、大地は雪で真っ白になった。姫は騎士のマントにくるまる。",
              "เมื่อพ้นทะเลทราย ผืนดินก็กลายเป็นสีขาวด้วยหิมะ เจ้าหญิงห่อตัวด้วยผ้าคลุมของอัศวิน")),
    (240, 5, ("A warm campfire in the snow keeps them going. The lights of a town shine far below.",
              "눈 속의 따뜻한 모닥불이 두 사람에게 힘을 줍니다. 저 아래 멀리 마을의 불빛이 반짝입니다.",
              "雪の中の温かいたき火が二人を元気づける。はるか下に町の明かりが輝いている。",
              "กองไฟอันอบอุ่นกลางหิมะทำให้ทั้งสองมีแรงเดินต่อ แสงไฟของเมืองส่องประกายอยู่ไกลลิบเบื้องล่าง")),
    (251, 6, ("In the busy market towns a friendly merchant offers to show them the road to the sea.",
              "북적이는 시장 마을에서 친절한 상인이 바다로 가는 길을 알려 주겠다고 합니다.",
              "にぎやかな市場の町で、親切な商人が海への道を案内しようと申し出た。",
              "ในเมืองตลาดที่คึกคัก พ่อค้าใจดีอาสาพาพวกเขาไปยังเส้นทางสู่ทะเล")),
    (280, 6, ("The merchant's cart rolls from town to town. Each market has its own songs and sweets.",
              "상인의 수레는 마을에서 마을로 굴러갑니다. 시장마다 저마다의 노래와 과자가 있습니다.",
              "商人の荷車は町から町へと進んでいく。市場ごとにそれぞれの歌とお菓子がある。",
              "เกวียนของพ่อค้าแล่นจากเมืองหนึ่งไปอีกเมืองหนึ่ง แต่ละตลาดมีเพลงและขนมเป็นของตัวเอง")),
    (301, 7, ("A little boat carries them across the sea to the islands. The king's castle waits on the last one.",
              "작은 배가 두 사람을 태우고 바다 건너 섬들로 향합니다. 마지막 섬에는 왕의 성이 기다리고 있습니다.",
              "小さな舟が二人を乗せて海を渡り、島々へと向かう。最後の島で王の城が待っている。",
              "เรือลำน้อยพาทั้งสองข้ามทะเลไปยังหมู่เกาะ ปราสาทของพระราชารออยู่บนเกาะสุดท้าย")),
    (340, 7, ("From island to island the knight leads the princess on. The castle towers rise out of the mist.",
              "기사는 공주를 이끌고 섬에서 섬으로 나아갑니다. 안개 속에서 성의 탑들이 모습을 드러냅니다.",
              "騎士は姫を連れて島から島へと進む。霧の中から城の塔が姿を現した。",
              "อัศวินพาเจ้าหญิงเดินทางจากเกาะหนึ่งสู่อีกเกาะหนึ่ง ยอดหอคอยของปราสาทโผล่ขึ้นมาจากม่านหมอก")),
    (380, 7, ("At last the princess is home. The king opens his gates and the whole kingdom cheers the knight.",
              "마침내 공주가 집으로 돌아왔습니다. 왕은 성문을 활짝 열고 온 왕국이 기사에게 환호를 보냅니다.",
              "ついに姫は家に帰ってきた。王は城の門を開き、王国じゅうが騎士に歓声を送った。",
              "ในที่สุดเจ้าหญิงก็กลับถึงบ้าน พระราชาเปิดประตูปราสาท และทั้งอาณาจักรต่างโห่ร้องยินดีให้อัศวิน")),
]


def history_keys():
    """[(level, world, key, texts or None)] with each world's entries numbered from 1."""
    out, seen = [], collections.Counter()
    for level, world, texts in HISTORY:
        seen[world] += 1
        out.append((level, world, "History.World%d.%d" % (world, seen[world]), texts))
    return out


def history_table():
    return ["Level,worldNum,histroyKey"] + ["%d,%d,%s" % (level, world, key) for level, world, key, _ in history_keys()]


def text_table(path):
    """The localisation table with the story's texts put in (keys it has keep
    their place), one key a line as the table is written."""
    with open(path, encoding="utf-8") as f:
        table = json.load(f, object_pairs_hook=collections.OrderedDict)
    for _, _, key, texts in history_keys():
        if texts:
            table[key] = collections.OrderedDict(zip(LANGS, texts))
    lines = ["  %s: %s" % (json.dumps(k, ensure_ascii=False), json.dumps(v, ensure_ascii=False))
             for k, v in table.items()]
    return "{\n" + ",\n".join(lines) + "\n}\n", table


# -------------------------------------------------------------------- checks

def problems(files, table):
    """What the tables must never do: a text that breaks a cell, a lock that
    asks for more stars than can be had, a story key without its languages."""
    out = []
    for rel, text in files.items():
        if rel.endswith(".csv"):
            lines = text.splitlines()
            width = len(lines[0].split(","))
            out += ["%s:%d has %d cells" % (rel, i + 1, len(l.split(",")))
                    for i, l in enumerate(lines) if len(l.split(",")) != width or "\t" in l or '"' in l]
    prices = [int(r.split(",")[1]) for r in stage_locks()[1:]]
    stages = sorted(s for r in WORLDS.values() for s in r["locks"])
    for i, (price, stage) in enumerate(zip(prices, stages)):
        if not 0 < price <= 3 * levels_before(stage) or (i and price <= prices[i - 1]):
            out.append("lock %d asks %d stars" % (i + 1, price))
    for _, _, key, _ in history_keys():
        out += ["%s lacks %s" % (key, lang) for lang in LANGS if not table.get(key, {}).get(lang, "").strip()]
    return out


def main(argv):
    rest = [a for a in argv if a != "--check"]
    root = os.path.normpath(rest[0] if rest else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                                              "resources"))
    text, table = text_table(os.path.join(root, "Localization", "Text.json"))
    csv = lambda rows: "\n".join(rows) + "\n"  # noqa: E731
    files = {
        "Data/StageItem.csv": csv(stage_items(root)),
        "Data/StageLock.csv": csv(stage_locks()),
        "Data/Mission.csv": csv(mission_table(root)),
        "Data/Quest.csv": csv(quest_table()),
        "Data/WorldHistory.csv": csv(history_table()),
        "Localization/Text.json": text,
    }
    bad = problems(files, table)
    if bad:
        print("\n".join(bad))
        return 1
    return write_files(files, argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
