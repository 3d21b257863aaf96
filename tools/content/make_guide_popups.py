#!/usr/bin/env python3
"""Writes the knight's guide bubbles, the level guide with its pages, their
art and their texts:
  resources/Prefabs_v2/Popup/Guide/Knight Guide (*).json   the knight's speech bubble at the top of the
                                                           stage (and the world map): a line the code
                                                           fills, or a fixed line with a button
  resources/Prefabs_v2/Popup/Guide/Guide.json              the level guide's window; the code puts a
                                                           page in "Window/Contents"
  resources/Prefabs_v2/Popup/Guide/G_Contents Lv-N.json    a page: a picture drawn with the board's own
                                                           pieces, one or two lines and "Got it!"
  resources/Art/GuideBook/*.svg                            the bubble, the picture's board plate, arrows,
                                                           the highlight ring, the tapping hand and the
                                                           portrait's disc (docs/art-ui.md's style)
  resources/Localization/Text.json                         the texts below, in the four languages
The script refuses a text of its own that lacks one of the four languages,
and a key its templates use that the table lacks.
Usage: tools/content/make_guide_popups.py [--check] [RESOURCES_DIR]"""
import collections
import json
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))

from make_board_templates import dumps, tidy, write_files  # noqa: E402
from make_popup_templates import button as popup_button, sprite  # noqa: E402
from make_result_templates import (BUTTON_H, OUTLINED, SHADOW, action_button, art,  # noqa: E402
                                   close_button, faded_root, node, pop, spring_window, used_keys,
                                   window_frame, word)
from make_flow_templates import filled  # noqa: E402
from make_ui_art import RAMP, gloss_dot  # noqa: E402
from svg_kit import INK, INKED, lg, n, svg  # noqa: E402

CREAM = "#fffdf4"
GUIDE = "Prefabs_v2/Popup/Guide/"
ART = "GuideBook/"
LANGS = ("EN", "KO", "JA", "TH")

# ================================================================== the texts

TEXTS = collections.OrderedDict([
    # The bubbles.
    ("Guide.DontShow", ("Don't show again", "다시 보지 않기", "今後表示しない", "ไม่ต้องแสดงอีก")),
    ("Guide.CancelBooster", ("Tap a block to use the booster. Changed your mind? Keep it!",
                             "블록을 탭해 부스터를 쓰세요. 마음이 바뀌었다면 아껴 두세요!",
                             "ブロックをタップしてブースターを使おう。やめるなら下のボタン！",
                             "แตะบล็อกเพื่อใช้บูสเตอร์ เปลี่ยนใจก็เก็บไว้ได้!")),
    ("Guide.KeepBooster", ("Keep it", "아껴 두기", "やめる", "เก็บไว้")),
    ("Guide.LowMoves", ("Only a few moves left! Get 5 more moves for 10 gold?",
                        "이동이 얼마 안 남았어요! 10골드로 5번 더 받을까요?",
                        "残りの手数がわずか！10ゴールドで5手ふやす？",
                        "เหลือไม่กี่ตาแล้ว! รับเพิ่ม 5 ตาด้วย 10 ทองไหม?")),
    ("Guide.BuyMoves", ("+5 moves", "+5 이동", "+5手", "+5 ตา")),
    ("Guide.NewWorld", ("A new land lies ahead! New pieces and new friends are waiting.",
                        "새로운 땅이 펼쳐져요! 새 블록과 새 친구들이 기다려요.",
                        "新しい土地だ！新しいコマと新しい仲間が待っているよ。",
                        "ดินแดนใหม่อยู่ข้างหน้า! ชิ้นใหม่และเพื่อนใหม่รออยู่")),
    ("Guide.RewardLevel", ("The star path is a bonus level: play it for extra gold!",
                           "별의 길은 보너스 레벨이에요. 플레이하고 골드를 더 받으세요!",
                           "星の道はボーナスレベル。遊んでゴールドをもっともらおう！",
                           "เส้นทางดวงดาวคือด่านโบนัส เล่นเพื่อรับทองเพิ่ม!")),
    # The hints the code shows in the bubble.
    ("Touch footstetp", ("Tap a glowing footstep to walk there.",
                         "빛나는 발자국을 탭하면 그곳으로 걸어가요.",
                         "光る足あとをタップすると、そこまで歩くよ。",
                         "แตะรอยเท้าที่เรืองแสงเพื่อเดินไปตรงนั้น")),
    # Shown for a drag and for a lone block tapped: both need the same words.
    ("NotDrag", ("Tap a group of two or more touching blocks of one colour. No need to drag!",
                 "같은 색 블록이 2개 이상 붙어 있는 곳을 탭하세요. 끌 필요는 없어요!",
                 "同じ色のブロックが2つ以上くっついた所をタップしよう。ドラッグはいらないよ！",
                 "แตะกลุ่มบล็อกสีเดียวกันที่ติดกัน 2 ก้อนขึ้นไป ไม่ต้องลากนะ!")),
    ("WizardAttackGuide", ("The wizard attacked! His magic hits the monsters.",
                           "마법사의 공격! 마법이 몬스터를 맞혀요.",
                           "魔法使いの攻撃！魔法がモンスターに命中するよ。",
                           "พ่อมดโจมตีแล้ว! เวทมนตร์ของเขาเล่นงาน​มอนสเตอร์")),
    ("Cant make footstep", ("Only blocks cleared right beside the knight make footsteps.",
                            "기사 바로 옆에서 없앤 블록만 발자국이 돼요.",
                            "足あとになるのは、騎士のすぐとなりで消したブロックだけ。",
                            "เฉพาะบล็อกที่ลบข้างอัศวินเท่านั้นที่กลายเป็นรอยเท้า")),
    ("Show footstep", ("Footsteps! Tap one to walk. Clear more blocks by the knight for more.",
                       "발자국이 생겼어요! 탭해서 걸어요. 기사 옆에서 많이 없앨수록 늘어나요.",
                       "足あとだ！タップして歩こう。騎士のとなりで多く消すほどふえるよ。",
                       "รอยเท้ามาแล้ว! แตะเพื่อเดิน ยิ่งลบข้างอัศวินมาก รอยเท้ายิ่งมาก")),
    ("Key belong to knight", ("Only the knight can pick up the key.",
                              "열쇠는 기사만 주울 수 있어요.",
                              "カギをひろえるのは騎士だけだよ。",
                              "มีแต่อัศวินที่เก็บกุญแจได้")),
    ("SelectChar", ("Choose who walks: the knight or the princess.",
                    "누가 걸을지 고르세요: 기사 또는 공주.",
                    "歩くのはだれ？騎士か姫をえらんでね。",
                    "เลือกว่าใครจะเดิน: อัศวินหรือเจ้าหญิง")),
    # The level guide.
    ("Guide.Title", ("How to play", "플레이 방법", "あそびかた", "วิธีเล่น")),
    ("Guide.GotIt", ("Got it!", "알겠어요!", "わかった！", "เข้าใจแล้ว!")),
    ("Guide.Lv1.Text", ("Tap a group of 2 or more same blocks touching the knight. The cleared cells become footsteps.",
                        "기사에 닿은 같은 블록 2개 이상을 탭하세요. 없앤 칸은 발자국이 돼요.",
                        "騎士にふれている同じブロック2つ以上をタップ。消したマスが足あとになるよ。",
                        "แตะกลุ่มบล็อกเหมือนกัน 2 ก้อนขึ้นไปที่ติดกับอัศวิน ช่องที่ลบจะกลายเป็นรอยเท้า")),
    ("Guide.Lv1.Text2", ("Tap a footstep and the knight walks on it. Pick up the key on the way and reach the princess!",
                         "발자국을 탭하면 기사가 걸어가요. 가는 길에 열쇠를 줍고 공주에게 가세요!",
                         "足あとをタップすると騎士が歩くよ。とちゅうでカギをひろって姫のもとへ！",
                         "แตะรอยเท้าแล้วอัศวินจะเดินไป เก็บกุญแจระหว่างทางแล้วไปหาเจ้าหญิง!")),
    ("Guide.Lv2.Text", ("Some levels end at a checkpoint: walk the knight to the flag to clear them.",
                        "어떤 레벨은 체크포인트에서 끝나요. 기사를 깃발까지 데려가면 클리어!",
                        "チェックポイントで終わるレベルもあるよ。騎士を旗まで歩かせればクリア！",
                        "บางด่านจบที่จุดเช็กพอยต์ พาอัศวินเดินไปถึงธงเพื่อผ่านด่าน")),
    ("Guide.Lv2.Text2", ("Rocks can't be broken. Find a way around them!",
                         "바위는 부술 수 없어요. 돌아가는 길을 찾으세요!",
                         "岩はこわせないよ。よけて進む道をさがそう！",
                         "ก้อนหินทำลายไม่ได้ หาทางเดินอ้อมไปนะ!")),
    ("Guide.Lv6.Text", ("Clearing blocks fills the summon gauge. When it is full, you can call a friend.",
                        "블록을 없애면 소환 게이지가 차요. 가득 차면 친구를 부를 수 있어요.",
                        "ブロックを消すと召喚ゲージがたまるよ。満タンになると仲間をよべる！",
                        "ลบบล็อกเพื่อเติมเกจอัญเชิญ เมื่อเต็มแล้วจะเรียกเพื่อนได้")),
    ("Guide.Lv6.Text2", ("Then clear 4 or more blocks away from the knight: a friend appears there and fights the monsters for you!",
                         "그다음 기사와 떨어진 곳에서 블록 4개 이상을 없애면 친구가 나타나 몬스터와 싸워 줘요!",
                         "そのあと騎士からはなれた所で4つ以上消すと、仲間があらわれてモンスターと戦ってくれるよ！",
                         "จากนั้นลบบล็อก 4 ก้อนขึ้นไปที่ไม่ติดอัศวิน เพื่อนจะปรากฏและช่วยสู้กับมอนสเตอร์!")),
    ("Guide.Lv7.Text", ("Monsters act every few turns and mix up the blocks around them. The knight strikes a monster right beside him!",
                        "몬스터는 몇 턴마다 주변 블록을 바꿔요. 기사 바로 옆의 몬스터는 기사가 공격해요!",
                        "モンスターは何ターンかごとにまわりのブロックを変えるよ。騎士はすぐとなりのモンスターを攻撃する！",
                        "มอนสเตอร์จะเปลี่ยนบล็อกรอบตัวทุกไม่กี่ตา อัศวินจะโจมตีมอนสเตอร์ที่อยู่ข้างๆ!")),
    ("Guide.Lv7.Text2", ("Clear book blocks to fill the wizard's gauge: when it is full, his magic hits a monster.",
                         "책 블록을 없애면 마법사 게이지가 차요. 가득 차면 마법으로 몬스터를 공격해요.",
                         "本のブロックを消すと魔法使いのゲージがたまるよ。満タンで魔法がモンスターに命中！",
                         "ลบบล็อกหนังสือเพื่อเติมเกจพ่อมด เมื่อเต็มแล้วเวทมนตร์จะโจมตีมอนสเตอร์")),
    ("Guide.Lv9.Text", ("A giant boar blocks the way! Walk the knight right beside it to hit it.",
                        "거대한 멧돼지가 길을 막았어요! 기사를 바로 옆으로 걸어가게 해서 공격하세요.",
                        "巨大なイノシシが道をふさいでいる！騎士をすぐとなりまで歩かせて攻撃しよう。",
                        "หมูป่ายักษ์ขวางทางอยู่! พาอัศวินเดินไปข้างๆ เพื่อโจมตีมัน")),
    ("Guide.Lv9.Text2", ("Every hit takes away some of its health. Empty its health bar to win! It jumps around, so follow it.",
                         "공격할 때마다 체력이 줄어요. 체력 바를 다 비우면 승리! 멧돼지가 뛰어다니니 따라가세요.",
                         "攻撃するたびに体力がへるよ。体力ゲージを空にすれば勝ち！イノシシははねて動くので追いかけよう。",
                         "โจมตีแต่ละครั้งพลังของมันจะลดลง ทำให้หลอดพลังหมดเพื่อชนะ! มันกระโดดไปมา ตามมันไปนะ")),
    ("Guide.Lv3.Text", ("Boosters wait under the board: tap one, then tap a block. The hammer smashes one block.",
                        "보드 아래에 부스터가 있어요. 하나를 탭하고 블록을 탭하세요. 망치는 블록 하나를 부숴요.",
                        "ボードの下にブースターがあるよ。1つタップしてからブロックをタップ。ハンマーはブロックを1つ壊すよ。",
                        "บูสเตอร์อยู่ใต้กระดาน แตะหนึ่งอัน แล้วแตะบล็อก ค้อนจะทุบบล็อกหนึ่งก้อน")),
    ("Guide.Lv3.Text2", ("The summon calls a friend to strike once. Out of boosters? The + buys more with gold.",
                         "소환은 친구를 불러 한 번 공격해요. 부스터가 없으면 +를 눌러 골드로 사세요.",
                         "召喚は仲間をよんで1回攻撃するよ。なくなったら＋でゴールドを使って買えるよ。",
                         "การเรียกเพื่อนจะให้เพื่อนโจมตีหนึ่งครั้ง บูสเตอร์หมด? กด + เพื่อซื้อด้วยทอง")),
    ("Guide.Lv175.Text", ("The final boss! Hit it from right beside it, and call friends to shoot it too. Empty its health bar to win.",
                          "최종 보스예요! 바로 옆에서 공격하고 친구를 불러 함께 쏘세요. 체력 바를 비우면 승리!",
                          "ラスボスだ！すぐとなりから攻撃して、仲間もよんでうってもらおう。体力ゲージを空にすれば勝ち！",
                          "บอสตัวสุดท้าย! โจมตีจากข้างๆ และเรียกเพื่อนมาช่วยยิง ทำให้หลอดพลังหมดเพื่อชนะ")),
    ("Guide.Lv175.Text2", ("The red cells show where it is looking: keep the knight out of them! When it flies up, a hit brings it down.",
                           "빨간 칸은 보스가 노리는 곳이에요. 기사를 피하게 하세요! 날아오르면 공격해서 떨어뜨려요.",
                           "赤いマスはボスがねらっている所。騎士を近づけないで！飛び上がったら攻撃で落とそう。",
                           "ช่องสีแดงคือที่ที่บอสเล็งอยู่ อย่าให้อัศวินเข้าไป! ถ้ามันบินขึ้น โจมตีเพื่อให้มันตกลงมา")),
    ("Guide.Lv8.Text", ("Escort the princess! When a cleared group touches her, she walks its footsteps instead of the knight.",
                        "공주를 호위하세요! 없앤 그룹이 공주에게 닿으면 기사 대신 공주가 발자국을 따라 걸어요.",
                        "姫を守って進もう！消したグループが姫にふれていると、騎士のかわりに姫が足あとを歩くよ。",
                        "คุ้มกันเจ้าหญิง! ถ้ากลุ่มที่ลบติดกับเจ้าหญิง เธอจะเดินตามรอยเท้าแทนอัศวิน")),
    ("Guide.Lv8.Text2", ("Monsters beside her hurt her after she walks. If her hearts run out, the level is lost!",
                         "공주가 걸은 뒤 옆에 몬스터가 있으면 공주가 다쳐요. 하트가 다 떨어지면 실패!",
                         "歩いたあと、となりにモンスターがいると姫がダメージを受けるよ。ハートがなくなると失敗！",
                         "หลังเดิน ถ้ามีมอนสเตอร์อยู่ข้างๆ เจ้าหญิงจะบาดเจ็บ ถ้าหัวใจหมด ด่านนี้จะแพ้!")),
    ("Guide.Lv10.Text", ("Bales and crates break with one hit: the knight beside them, a friend or a booster. Stone walls never break.",
                         "짚단과 상자는 한 번 맞으면 부서져요. 옆의 기사, 친구, 부스터로 부수세요. 돌벽은 부서지지 않아요.",
                         "わらたばや木箱は1回の攻撃でこわれるよ。となりの騎士、仲間、ブースターでこわそう。石のかべはこわれない。",
                         "ฟ่อนฟางและลังไม้แตกได้ด้วยการโจมตีครั้งเดียว จากอัศวินที่อยู่ข้างๆ เพื่อน หรือบูสเตอร์ กำแพงหินทำลายไม่ได้")),
    ("Guide.Lv10.Text2", ("A rock crab guards this level. Hit it from right beside it until its health bar is empty!",
                          "바위 게가 이 레벨을 지켜요. 바로 옆에서 공격해 체력 바를 비우세요!",
                          "岩ガニがこのレベルを守っている。すぐとなりから攻撃して、体力ゲージを空にしよう！",
                          "ปูหินเฝ้าด่านนี้อยู่ โจมตีจากข้างๆ จนหลอดพลังของมันหมด!")),
    ('Guide.Logs.Text', ('Logs fall in with the blocks. Tap two or more touching logs to collect them.',
        '통나무가 블록과 함께 떨어져요. 붙어 있는 통나무 2개 이상을 탭해서 모으세요.',
        '丸太がブロックといっしょに落ちてくるよ。くっついた丸太を2つ以上タップして集めよう。',
        'ท่อนไม้จะตกลงมาพร้อมบล็อก แตะท่อนไม้ที่ติดกัน 2 ท่อนขึ้นไปเพื่อเก็บ')),
    ('Guide.Logs.Text2', ('With enough logs, walk the knight next to the river: he builds a bridge and can cross.',
        '통나무가 충분하면 기사를 강 옆으로 데려가세요. 다리를 놓고 건널 수 있어요.',
        '丸太が足りたら騎士を川のとなりへ。橋をかけてわたれるよ。',
        'เมื่อมีท่อนไม้พอ พาอัศวินไปข้างแม่น้ำ เขาจะสร้างสะพานข้ามไป')),
    ('Guide.Coins.Text', ('Coins fall in with the blocks. Tap two or more touching coins to collect them.',
        '동전이 블록과 함께 떨어져요. 붙어 있는 동전 2개 이상을 탭해서 모으세요.',
        'コインがブロックといっしょに落ちてくるよ。くっついたコインを2つ以上タップして集めよう。',
        'เหรียญจะตกลงมาพร้อมบล็อก แตะเหรียญที่ติดกัน 2 เหรียญขึ้นไปเพื่อเก็บ')),
    ('Guide.Coins.Text2', ('The door keeper wants coins: with enough of them, stand beside him and he lets the knight through.',
        '문지기는 동전을 원해요. 동전이 충분하면 옆에 서세요. 길을 열어 줄 거예요.',
        '門番はコインがほしい。コインが足りたらとなりに立とう。通してくれるよ。',
        'ผู้เฝ้าประตูต้องการเหรียญ เมื่อมีพอแล้วไปยืนข้างเขา เขาจะให้อัศวินผ่านไป')),
    ('Guide.Linked.Text', ('This level has more than one map! Reach the goal of one map to go on to the next.',
        '이 레벨은 맵이 여러 개예요! 한 맵의 목표에 도착하면 다음 맵으로 넘어가요.',
        'このレベルはマップがいくつもあるよ！ゴールにつくと次のマップへ進むよ。',
        'ด่านนี้มีหลายแผนที่! ไปถึงเป้าหมายของแผนที่หนึ่งเพื่อไปแผนที่ถัดไป')),
    ('Guide.Linked.Text2', ('The stops at the top show which map you are on. Each map brings its own moves.',
        '위쪽의 점이 지금 어느 맵인지 알려 줘요. 맵마다 이동 횟수가 새로 주어져요.',
        '上の丸で今どのマップかわかるよ。マップごとに手数がもらえるよ。',
        'จุดด้านบนบอกว่าอยู่แผนที่ไหน แต่ละแผนที่มีจำนวนตาเดินของตัวเอง')),
    ('Guide.Torch.Text', ("It's dark! Walk the knight beside the torch to pick it up.",
        '어두워요! 기사를 횃불 옆으로 데려가 횃불을 집으세요.',
        '暗いよ！騎士をたいまつのとなりへ歩かせて拾おう。',
        'มืดจัง! พาอัศวินไปข้างคบเพลิงเพื่อหยิบมัน')),
    ('Guide.Torch.Text2', ('Then bring the torch to the campfire and light it to clear the level.',
        '그다음 횃불을 모닥불로 가져가 불을 붙이면 클리어!',
        'それからたき火まで運んで火をつければクリア！',
        'แล้วนำคบเพลิงไปจุดกองไฟเพื่อผ่านด่าน')),
    ('Guide.Merchant.Text', ('The merchant waits down the road. Get the key, then walk the knight beside him.',
        '상인이 길 끝에서 기다려요. 열쇠를 챙겨서 기사를 상인 옆으로 데려가세요.',
        '商人が道の先で待っているよ。カギを取って、騎士を商人のとなりへ。',
        'พ่อค้ารออยู่ปลายทาง เก็บกุญแจ แล้วพาอัศวินไปข้างเขา')),
    ('Guide.Merchant.Text2', ("He knows the way to the king's castle: help him along through the market towns!",
        '상인은 왕의 성으로 가는 길을 알아요. 시장 마을을 지나도록 도와주세요!',
        '商人は王さまのお城への道を知っているよ。市場の町を進もう！',
        'พ่อค้ารู้ทางไปปราสาทของพระราชา ช่วยเขาผ่านเมืองตลาดไปนะ!')),
    ('Guide.King.Text', ("The king's castle at last! Get the key and walk the knight to the king.",
        '드디어 왕의 성이에요! 열쇠를 챙겨 기사를 왕에게 데려가세요.',
        'ついに王さまのお城！カギを取って騎士を王さまのもとへ。',
        'ในที่สุดก็ถึงปราสาทพระราชา! เก็บกุญแจแล้วพาอัศวินไปหาพระราชา')),
    ('Guide.King.Text2', ('Bring the princess home: this is the end of the journey!',
        '공주를 집으로 데려다주세요. 여행의 마지막이에요!',
        '姫をおうちへ送りとどけよう。旅のおわりだ！',
        'พาเจ้าหญิงกลับบ้าน นี่คือจุดหมายของการเดินทาง!')),
    ('Guide.Columns.Text', ("Some columns bring no new blocks: cleared there, their cells stay empty.",
        "어떤 줄은 새 블록이 내려오지 않아요. 그곳에서 없앤 칸은 비어 있게 돼요.",
        "新しいブロックが落ちてこない列もあるよ。そこで消したマスは空いたままになるよ。",
        "บางแถวไม่มีบล็อกใหม่ตกลงมา ช่องที่ลบตรงนั้นจะว่างอยู่")),
    ('Guide.Columns.Text2', ("Empty cells make no footsteps: clear the blocks the knight needs before they run out!",
        "빈 칸에는 발자국이 생기지 않아요. 기사에게 필요한 블록이 떨어지기 전에 없애세요!",
        "空いたマスには足あとができないよ。騎士に必要なブロックはなくなる前に消そう！",
        "ช่องว่างไม่เกิดรอยเท้า ลบบล็อกที่อัศวินต้องใช้ก่อนมันจะหมด!")),
])


def text_table(path):
    """The localisation table with this script's texts put in (the ones it
    already has keep their place), written one key a line as the table is."""
    with open(path, encoding="utf-8") as f:
        table = json.load(f, object_pairs_hook=collections.OrderedDict)
    for key, words in TEXTS.items():
        table[key] = collections.OrderedDict(zip(LANGS, words))
    lines = ["  %s: %s" % (json.dumps(k, ensure_ascii=False), json.dumps(v, ensure_ascii=False))
             for k, v in table.items()]
    return "{\n" + ",\n".join(lines) + "\n}\n"


def incomplete_texts():
    return ["%s (%s)" % (key, lang) for key, words in TEXTS.items()
            for lang, w in zip(LANGS, tuple(words) + ("",) * (len(LANGS) - len(words))) if not w.strip()]


# ==================================================================== the art

def pts(points):
    return "M" + "L".join("%s %s" % (n(x), n(y)) for x, y in points) + "Z"


BUBBLE_ART = (546, 170)   # wide enough to hide the HUD row it lies over
BUBBLE_TIP = (4, 58)         # the tail's point, in the art's units


def bubble_svg():
    """A cream speech bubble on a darker lip, its tail at the left towards the
    speaker's portrait."""
    w, h = BUBBLE_ART
    c = RAMP["cream"]
    x0, y0, x1, y1, r = 28, 6, w - 6, h - 14, 34
    tail = [(x0 + 6, 40), BUBBLE_TIP, (x0 + 6, 88)]
    body = ('<rect x="%d" y="%d" width="%d" height="%d" rx="%d" fill="%s"%s/>'
            % (x0, y0 + 8, x1 - x0, y1 - y0, r, c[3], INKED)
            + '<path d="%s" fill="%s"%s/>' % (pts(tail), c[1], INKED)
            + '<rect x="%d" y="%d" width="%d" height="%d" rx="%d" fill="url(#f)"%s/>'
            % (x0, y0, x1 - x0, y1 - y0, r, INKED)
            # The seam between the tail and the body is covered.
            + '<path d="%s" fill="%s"/>' % (pts([(x0 + 10, 43), (BUBBLE_TIP[0] + 7, BUBBLE_TIP[1]), (x0 + 10, 85)]),
                                            c[1])
            + '<path d="M%d %dH%d" stroke="%s" stroke-width="6" opacity=".9"/>' % (x0 + 34, y0 + 12, x1 - 60, CREAM)
            + gloss_dot(x0 + 22, y0 + 22, 8, 4, -40, ".9"))
    return svg(w, h, body, lg("f", CREAM, c[1]))


def board_svg():
    """The picture's board: the field's grass under an ink rim with a darker
    lip, 9-sliced (border 24)."""
    s = 120
    grass, edge = "#7db15c", "#578f43"
    body = ('<rect x="4" y="10" width="%d" height="%d" rx="18" fill="%s"%s/>' % (s - 8, s - 16, edge, INKED)
            + '<rect x="4" y="4" width="%d" height="%d" rx="18" fill="%s"%s/>' % (s - 8, s - 16, grass, INKED)
            + '<rect x="12" y="11" width="%d" height="5" rx="2.5" fill="#a3cf7c" opacity=".8"/>' % (s - 40))
    return svg(s, s, body)


def arrow_head_svg():
    """The head of the pictures' fat gold arrows, pointing right."""
    w, h = 48, 48
    g = RAMP["gold"]
    shape = pts([(6, 5), (42, 24), (6, 43)])
    body = ('<path d="%s" fill="%s" transform="translate(0 3)"%s/>' % (shape, g[4], INKED)
            + '<path d="%s" fill="url(#f)"%s/>' % (shape, INKED)
            + '<path d="M12 15L24 21" stroke="%s" stroke-width="3" opacity=".8"/>' % g[0])
    return svg(w, h, body, lg("f", g[1], g[2]))


def arrow_shaft_svg():
    """The arrows' shaft, drawn stretched to its length (the ink edges run
    along it, so a stretch keeps them)."""
    w, h = 64, 48
    g = RAMP["gold"]
    body = ('<rect x="0" y="19" width="%d" height="16" fill="%s"/>' % (w, g[4])
            + '<rect x="0" y="16" width="%d" height="16" fill="url(#f)"/>' % w
            + '<path d="M0 14H%dM0 34H%d" stroke="%s" stroke-width="4" stroke-linecap="butt"/>' % (w, w, INK)
            + '<path d="M0 20H%d" stroke="%s" stroke-width="3" stroke-linecap="butt" opacity=".8"/>' % (w, g[0]))
    return svg(w, h, body, lg("f", g[1], g[2]))


def ring_svg():
    """A glowing gold ring round a cell: the group to tap."""
    s = 96
    g = RAMP["gold"]
    body = ('<rect x="6" y="6" width="84" height="84" rx="20" fill="none" stroke="%s" stroke-width="10" '
            'opacity=".45"/>' % g[0]
            + '<rect x="10" y="10" width="76" height="76" rx="17" fill="none" stroke="%s" stroke-width="9"/>' % INK
            + '<rect x="10" y="10" width="76" height="76" rx="17" fill="none" stroke="%s" stroke-width="5"/>' % g[1])
    return svg(s, s, body)


def tap_svg():
    """A pointing glove, its fingertip at the art's top left quarter, with two
    tap marks."""
    c = RAMP["cream"]
    hand = ("M30 20C30 13 40 13 40 20V46C42 41 52 41 52 48C55 43 64 44 64 51C67 47 76 48 76 56"
            "V72C76 86 66 94 54 94H46C38 94 32 90 28 84L14 64C10 58 17 52 23 57L30 64Z")
    body = ('<path d="M18 14L10 6M34 4V-4M50 14L58 6" stroke="%s" stroke-width="5" transform="translate(0 6)"/>'
            % RAMP["gold"][2]
            + '<path d="%s" fill="%s" transform="translate(2 3)"/>' % (hand, INK + "55")
            + '<path d="%s" fill="url(#f)"%s/>' % (hand, INKED)
            + '<path d="M40 46V60M52 48V60M64 51V62" stroke="%s" stroke-width="3" opacity=".9"/>' % c[4]
            + '<path d="M34 58V24" stroke="%s" stroke-width="3" opacity=".9"/>' % CREAM)
    return svg(88, 100, body, lg("f", CREAM, c[2], True))


def portrait_svg():
    """The knight's portrait disc: a sky-blue face in a wooden rim."""
    s = 120
    b, w = RAMP["blue"], RAMP["wood"]
    body = ('<circle cx="60" cy="63" r="55" fill="%s"%s/>' % (w[3], INKED)
            + '<circle cx="60" cy="59" r="55" fill="url(#w)"%s/>' % INKED
            + '<circle cx="60" cy="59" r="44" fill="url(#s)" stroke="%s" stroke-width="3"/>' % INK
            + '<path d="M24 72Q60 56 96 72V80Q60 104 24 80Z" fill="%s" opacity=".55"/>' % RAMP["green"][1]
            + '<path d="M30 30A42 42 0 0 1 60 15" fill="none" stroke="%s" stroke-width="4" opacity=".7"/>' % w[0])
    return svg(s, s, body, lg("w", w[1], w[2], True) + lg("s", b[0], b[1]))


def art_files():
    return {"Bubble": bubble_svg(), "Board": board_svg(), "Arrow-Head": arrow_head_svg(), "Arrow-Shaft": arrow_shaft_svg(), "Ring": ring_svg(),
            "Tap": tap_svg(), "Portrait": portrait_svg()}


# ============================================================== the bubbles

DEPTH = 300                  # over the stage's HUD (its top row draws at 201..206)
BODY = (512, 150)            # the bubble's body, without its tail and lip
BUBBLE_X = 67                # the bubble art's centre
BODY_X = BUBBLE_X + (28 + (BUBBLE_ART[0] - 6)) / 2 - BUBBLE_ART[0] / 2   # the body's centre
BODY_Y = BUBBLE_ART[1] / 2 - (6 + BUBBLE_ART[1] - 14) / 2 + 4
PORTRAIT = 108
PORTRAIT_X = BUBBLE_X - BUBBLE_ART[0] / 2 - PORTRAIT / 2 + 8
RIGHT = BODY_X + BODY[0] / 2
TOP = BODY_Y + BODY[1] / 2


def portrait():
    return node("Portrait", (PORTRAIT_X, 18), children=[
        art("Shadow", SHADOW, (PORTRAIT * 0.8, 24), DEPTH, (0, -PORTRAIT / 2 + 2)),
        art("Disc", ART + "Portrait", (PORTRAIT, PORTRAIT), DEPTH + 1),
        art("Knight", "Character/Knight-Idle-1", (PORTRAIT * 0.92, PORTRAIT * 0.92), DEPTH + 2, (0, 2)),
    ])


def plate():
    """The bubble itself; a tap on it closes the bubble (the toggle and the
    buttons lie above it)."""
    return node("Plate", (BUBBLE_X, 0), components=[
        {"type": "Sprite", "image": ART + "Bubble", "size": list(BUBBLE_ART), "depth": DEPTH + 3},
        {"type": "BoxCollider2D", "size": list(BODY), "center": [BODY_X - BUBBLE_X, BODY_Y]},
        {"type": "Button", "target": ".", "hook": "OnGuideClose", "clickSound": ""},
        {"type": "LumoUIPlaySound"},
    ])


def small_close():
    b = close_button((RIGHT - 8, TOP - 6), "OnGuideClose", DEPTH + 10)
    b["components"][0]["size"] = [60, 60]
    b["components"][1]["size"] = [84, 84]
    return b


def dont_show():
    """A small box with a check, and its words at its left: the toggle the
    code reads when the bubble closes."""
    box = 34
    x, y = RIGHT - 34, -TOP + 30 + BODY_Y
    label_w = 250
    return node("Dont Show", (x, y), components=[
        {"type": "BoxCollider2D", "size": [label_w + box + 24, 52], "center": [-label_w / 2, 0]},
        {"type": "Toggle", "checkmark": "Bubble/Dont Show/Check"},
        {"type": "LumoUIPlaySound"},
    ], children=[
        art("Box", "UI/Toggle_Box", (box, box), DEPTH + 6),
        art("Check", "UI/Toggle_Check", (box + 4, box + 4), DEPTH + 7, (2, 2), active=False),
        word("Label", "Guide.DontShow", (-box / 2 - 8 - label_w / 2, 0), (label_w, 30), 20, DEPTH + 6,
             colour=RAMP["wood"][3], bold=True, align="Right"),
    ])


def small_button(name, pos, image, size, hook, key, depth=DEPTH + 8):
    b = action_button(name, pos, image, size, hook, key, depth=depth, font=24)
    b["components"][0]["border"] = 26
    b["components"][1]["size"] = [size[0] + 16, size[1] + 24]
    b["children"][0]["components"][0]["size"] = [size[0] - 24, 36]
    b["children"][0]["position"] = [0, 3]
    return b


def buy_moves_button(pos):
    """The gold offer: "+5 moves", a coin and its price."""
    w, h = 236, 60
    b = small_button("Buy Moves", pos, "UI/Button_Gold", (w, h), "OnBuyMove", "Guide.BuyMoves")
    label = b["children"][0]
    label["position"] = [-36, 3]
    label["components"][0]["size"] = [130, 36]
    b["children"] += [
        art("Coin", "UI/Icon_Gold", (36, 36), DEPTH + 9, (52, 4)),
        node("Price", (86, 3), components=[dict({"type": "Label", "text": "10", "size": [44, 36], "fontSize": 24,
                                                  "color": CREAM, "maxLines": 1, "depth": DEPTH + 9}, **OUTLINED)]),
    ]
    return b


def bubble(name, line, extras=(), fields=None):
    """The knight's bubble: his portrait, the bubble with its line, the close
    X and whatever the kind adds; it pops in."""
    shown = node("Bubble", components=[pop(0, 0.3, 0.6)], children=[
        portrait(), plate(), line, small_close(), *extras])
    shown["scale"] = [0.6, 0.6, 1]
    return node(name, components=[dict({"type": "LumoShowGuideEvent"}, **(fields or {}))], children=[shown])


def line_label(key, y, height, lines=2, font=26, width=476, x=BODY_X):
    if key is None:
        return filled("Text", (x, y), (width, height), 24, DEPTH + 5, INK, lines, bold=True, lineSpacing=0.95)
    return word("Text", key, (x, y), (width, height), font, DEPTH + 5, lines, bold=True, lineSpacing=0.95)


def bubbles():
    text_x = BODY_X - 6
    return {
        "Knight Guide (Instant)": bubble(
            "Knight Guide (Instant)", line_label(None, BODY_Y + 16, 74, x=text_x), [dont_show()],
            {"guideToggle": "Bubble/Dont Show", "GuideKey": "Bubble/Text"}),
        "Knight Guide (CancelBooster)": bubble(
            "Knight Guide (CancelBooster)", line_label("Guide.CancelBooster", BODY_Y + 24, 64, font=22, width=456,
                                                       x=text_x - 8),
            [small_button("Keep", (RIGHT - 104, BODY_Y - 42), "UI/Button_Green", (176, 58), "OnCancelUseItem",
                          "Guide.KeepBooster")]),
        "Knight Guide (AddMoves)": bubble(
            "Knight Guide (AddMoves)", line_label("Guide.LowMoves", BODY_Y + 24, 64, font=23, width=456, x=text_x - 8),
            [buy_moves_button((RIGHT - 138, BODY_Y - 42))]),
        "Knight Guide (Worldmap)": bubble(
            "Knight Guide (Worldmap)", line_label("Guide.NewWorld", BODY_Y, 80, x=text_x)),
        "Knight Guide (RewardLevel)": bubble(
            "Knight Guide (RewardLevel)", line_label("Guide.RewardLevel", BODY_Y, 80, x=text_x)),
    }


# ============================================================ the level guide

GUIDE_H = 860


def guide_window():
    children = window_frame(GUIDE_H, "Ribbon-Blue", "Guide.Title") + [node("Contents", (0, -14))]
    root = faded_root("Guide", {"type": "LumoUIPopupGuide", "tmContents": "Window/Contents"})
    root["children"] = [spring_window(children)]
    return root


# ------------------------------------------------------------- the pictures

P = 20                       # a page's depth: over the window (10 .. 18)
PICTURE = (500, 300)
PICTURE_Y = 176
PIECES = {
    "L": "Block/Block-1", "B": "Block/Block-2", "D": "Block/Block-3", "S": "Block/Block-4",
    "l": "Block/Block-1-Select", "b": "Block/Block-2-Select",
    "K": "Character/Knight-Idle-1", "P": "Character/Princess-Idle-1", "k": "Item/Key", "F": "Board/FootStep",
    "f": "Character/Flag", "R": "Item/Rock", "M": "Monster/Monster-1-Idle-1", "m": "Monster/Monster-2-Idle-1",
    "a": "Monster/Monster-3-Idle-1", "W": "Character/Wizard-Idle-1", "C": "Obstacle/Obstacle-Break-2",
    "U": "Monster/Fellow-Shoot-1", "X": "Board/Tile_BossAttackArea", "E": "Character/Princess2-Idle-1",
    "O": "Obstacle/Obstacle-Break-6", "T": "Obstacle/Obstacle-Fixed-1", "H": "Obstacle/Obstacle-Break-1",
    "g": "Block/Block-Log", "c": "Block/Block-Coin", "1": "Terrain/River-Top", "2": "Terrain/Bridge-V",
    "3": "Terrain/River-Bottom", "G": "Terrain/DoorKeeper-Idle-1", "t": "Item/Torch", "Y": "Character/CampFire-Unlit",
    "N": "Character/Merchant-Idle-1", "Q": "Character/King-Idle-1",
}


def cell_at(rows, cell, x, y):
    """The centre of cell (x, y) of a board of `rows`, from the board's centre."""
    w, h = len(rows[0]), len(rows)
    return ((x - (w - 1) / 2) * cell, ((h - 1) / 2 - y) * cell)


def board(name, pos, rows, cell, extras=()):
    """A small board: the grass plate and the pieces of `rows` (one letter a
    cell, "." for bare grass), then what the picture lays over them."""
    w, h = len(rows[0]), len(rows)
    kids = [art("Shadow", SHADOW, (w * cell + 10, 30), P + 1, (0, -h * cell / 2 - 8)),
            sprite("Plate", ART + "Board", (w * cell + 18, h * cell + 22), P + 2, (0, -2), {"border": 24})]
    for y, row in enumerate(rows):
        for x, code in enumerate(row):
            if code == ".":
                continue
            kids.append(art("%s %d,%d" % (code, x, y), PIECES[code], (cell, cell), P + 3, cell_at(rows, cell, x, y)))
    return node(name, pos, children=kids + list(extras))


def arrow(name, a, b, depth=P + 6, thick=34):
    """An arrow from point a to point b, stopping a little short of both: a
    shaft and a head, each turned to the arrow's heading (sliced art does not
    turn, so the shaft is a plain stretch)."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    angle = math.degrees(math.atan2(dy, dx))
    head = thick
    tip = (b[0] - ux * 6, b[1] - uy * 6)
    start = (a[0] + ux * 6, a[1] + uy * 6)
    base = (tip[0] - ux * head * 0.8, tip[1] - uy * head * 0.8)
    shaft_len = max(math.hypot(base[0] - start[0], base[1] - start[1]), 4)
    parts = [sprite("Shaft", ART + "Arrow-Shaft", (shaft_len + 4, thick), depth,
                    ((start[0] + base[0]) / 2, (start[1] + base[1]) / 2)),
             sprite("Head", ART + "Arrow-Head", (head, thick), depth + 1,
                    (tip[0] - ux * head / 2, tip[1] - uy * head / 2))]
    for part in parts:
        part["rotation"] = angle
    return node(name, children=parts)


def rings(rows, cell, cells):
    return [art("Ring %d,%d" % (x, y), ART + "Ring", (cell + 10, cell + 10), P + 5, cell_at(rows, cell, x, y))
            for x, y in cells]


def tap(rows, cell, x, y):
    cx, cy = cell_at(rows, cell, x, y)
    return art("Tap", ART + "Tap", (cell * 0.85, cell * 0.97), P + 8, (cx + cell * 0.34, cy - cell * 0.4))


def along(rows, cell, cells, name="Path"):
    """Arrows from cell to cell along a walk."""
    return [arrow("%s %d" % (name, i), cell_at(rows, cell, *cells[i]), cell_at(rows, cell, *cells[i + 1]), thick=28)
            for i in range(len(cells) - 1)]


def gauge(name, pos, icon, fill=1.0, width=110):
    """A guide icon of the HUD with its bar: the gauge the page talks about."""
    return node(name, pos, children=[
        art("Frame", "Guide/Guide-Frame", (86, 86), P + 3, (0, 14)),
        art("Icon", icon, (64, 64), P + 4, (0, 14)),
        art("Back", "Guide/Guide-Bar-Back", (width, 22), P + 3, (0, -42)),
        sprite("Fill", "Guide/Guide-Bar-Fill", (width, 22), P + 4, (0, -42), {"fillAmount": fill}),
    ])


def health_bar(name, pos, fill, width=230, fill_image="Boss/Boss-Bar-Fill"):
    return node(name, pos, children=[
        sprite("Back", "UI/Bar_Back", (width, 30), P + 3, extra={"border": 14}),
        sprite("Fill", fill_image, (width, 30), P + 4, extra={"border": 14, "fillAmount": fill}),
        art("Heart", "UI/Icon_Heart", (44, 44), P + 5, (-width / 2 - 6, 2)),
    ])


def picture(children):
    return node("Picture", (0, PICTURE_Y), children=[
        sprite("Inset", "UI/Panel_Inset", PICTURE, P, extra={"border": 28}),
        art("Glow", "Result/Star-Glow", (340, 340), P + 1, colour="#ffffff70"),
    ] + children)


def picture_lv1():
    """Before and after: the leaves touching the knight are tapped; where
    they were lie footsteps, and he walks on them towards the key and the
    princess."""
    cell = 58
    before = ["DBL", "llk", "KlD"]
    after = ["DBL", "FFk", "KFD"]
    return picture([
        board("Before", (-152, 0), before, cell, rings(before, cell, [(0, 1), (1, 1), (1, 2)])
              + [tap(before, cell, 1, 1)]),
        arrow("Then", (-50, 0), (-6, 0), thick=40),
        board("After", (86, 0), after, cell, along(after, cell, [(0, 2), (1, 2), (1, 1), (2, 1)])),
        art("Princess", "Character/Princess-Idle-1", (84, 84), P + 4, (206, 24)),
        art("Heart", "UI/Icon_Heart", (34, 34), P + 5, (214, 80)),
    ])


def picture_lv2():
    cell = 60
    rows = ["BDRLD", "LBRDf", "KFFFF"]
    return picture([
        board("Board", (0, -6), rows, cell, along(rows, cell, [(0, 2), (4, 2), (4, 1)])
              + [art("Sparkle", "Result/Sparkle", (40, 40), P + 7, (cell * 2 + 22, 24))]),
    ])


def picture_lv3():
    """The boosters under the board: the hammer chosen, then a block tapped
    and smashed; the summon beside it."""
    cell = 60
    rows = ["DBL", "LSD", "KBL"]
    target = cell_at(rows, cell, 1, 1)
    bx = 96
    return picture([
        art("Hammer", "ItemBar/Booster-Hammer", (96, 96), P + 4, (-178, 30)),
        art("Chosen", "ItemBar/Ring-Chosen", (112, 112), P + 5, (-178, 30)),
        art("Summon", "ItemBar/Booster-Summon", (76, 76), P + 4, (-178, -66)),
        arrow("Then", (-116, 30), (-60, 20), thick=34),
        board("Board", (bx, -6), rows, cell, [
            art("Hit", "Fx/Fx-Burst", (cell * 1.2, cell * 1.2), P + 7, target),
            tap(rows, cell, 1, 1),
        ]),
    ])


def picture_lv6():
    cell = 60
    rows = ["DBLM", "BDUL", "KLDB"]
    at = cell_at(rows, cell, 2, 1)
    target = cell_at(rows, cell, 3, 0)
    bx = 70
    return picture([
        gauge("Summon", (-170, 8), "Guide/Guide-Summon"),
        arrow("Full", (-100, 8), (-58, 8), thick=36),
        board("Board", (bx, -6), rows, cell, [
            arrow("Shot", at, target, thick=26),
            art("Hit", "Fx/Fx-Burst", (cell * 1.1, cell * 1.1), P + 7, target),
            art("Sparkle", "Result/Sparkle", (34, 34), P + 7, (at[0] - 26, at[1] + 26)),
        ]),
    ])


def picture_lv7():
    cell = 58
    rows = ["LDSBW", "KmBDa", "BSLbb"]
    knight_hit = cell_at(rows, cell, 1, 1)
    wizard, bat = cell_at(rows, cell, 4, 0), cell_at(rows, cell, 4, 1)
    return picture([
        gauge("Wizard", (-186, 8), "Guide/Guide-Wizard", 0.8, 96),
        board("Board", (54, -6), rows, cell, [
            art("Slash", "Fx/Fx-Slash", (cell, cell), P + 7, knight_hit),
            art("Spell", "Fx/Fx-Spell", (cell * 0.9, cell * 0.9), P + 7, bat),
            arrow("Magic", (wizard[0] - 24, wizard[1] - 4), (bat[0] - 24, bat[1] + 4), thick=22),
        ] + rings(rows, cell, [(3, 2), (4, 2)])),
    ])


def picture_lv9():
    """The knight strikes the armoured boar beside him; its health bar over the board."""
    cell = 60
    rows = ["DLBDL", "BK..D", "LDBLB"]
    boar = ((cell_at(rows, cell, 2, 1)[0] + cell_at(rows, cell, 3, 1)[0]) / 2, cell_at(rows, cell, 2, 1)[1])
    return picture([
        health_bar("Health", (20, 112), 0.6),
        board("Board", (0, -26), rows, cell, [
            art("Field", "Boss/MBoss-Field", (cell * 2, cell), P + 3, boar),
            art("Boar", "Boss/MBoss-1-Idle-1", (cell * 2.2, cell * 1.1), P + 4, (boar[0], boar[1] + 4)),
            art("Slash", "Fx/Fx-Slash", (cell, cell), P + 7, (boar[0] - cell * 0.6, boar[1])),
        ]),
    ])


def picture_lv175():
    cell = 50
    rows = ["L...D", "B...K", "DXXXB", "LBUDS"]
    top, low = cell_at(rows, cell, 2, 0), cell_at(rows, cell, 2, 1)
    boss = (top[0], (top[1] + low[1]) / 2)
    fellow = cell_at(rows, cell, 2, 3)
    return picture([
        health_bar("Health", (14, 120), 0.75),
        board("Board", (0, -22), rows, cell, [
            art("Boss", "Boss/Boss-Idle-1", (cell * 3.3, cell * 2.2), P + 4, (boss[0], boss[1] + 6)),
            art("Slash", "Fx/Fx-Slash", (cell, cell), P + 7, cell_at(rows, cell, 3, 1)),
            arrow("Shot", fellow, (boss[0] - 30, boss[1] - 30), thick=22),
            art("Hit", "Fx/Fx-Burst", (cell, cell), P + 7, (boss[0] - 34, boss[1] - 24)),
        ]),
    ])


def picture_lv8():
    """The princess walks the footsteps of a group that touched her, towards
    the flag, with her hearts over the board and a monster waiting by the
    way."""
    cell = 58
    rows = ["LDllf", "BSlEM", "KDBLB"]
    her = cell_at(rows, cell, 3, 1)
    return picture([
        health_bar("Hearts", (20, 112), 1.0, width=200, fill_image="Guide/Guide-Bar-Fill"),
        board("Board", (0, -26), rows, cell, rings(rows, cell, [(2, 0), (3, 0), (2, 1)])
              + [tap(rows, cell, 2, 1),
                 arrow("Her walk", (her[0] + cell * 0.42, her[1] + cell * 0.1), (her[0] + cell * 0.42, her[1] + cell * 0.9),
                       thick=24)]),
    ])


def picture_lv10():
    """The knight strikes the bale beside him; the stone wall stays; the
    rock crab waits behind."""
    cell = 56
    rows = ["LDH..", "KOTBD", "BSLDL"]
    crab = ((cell_at(rows, cell, 3, 0)[0] + cell_at(rows, cell, 4, 0)[0]) / 2, cell_at(rows, cell, 3, 0)[1])
    return picture([
        board("Board", (0, -6), rows, cell, [
            art("Slash", "Fx/Fx-Slash", (cell, cell), P + 7, cell_at(rows, cell, 1, 1)),
            art("Field", "Boss/MBoss-Field", (cell * 2, cell), P + 3, crab),
            art("Crab", "Boss/MBoss-2-Idle-1", (cell * 2.2, cell * 1.1), P + 4, (crab[0], crab[1] + 4)),
        ]),
    ])


def picture_logs():
    """Two logs tapped together; the knight crosses the bridge they built."""
    cell = 58
    rows = ["gg1DB", "KF2Ff", "DB3LS"]
    return picture([
        gauge("Logs", (-186, 8), "Item/Log"),
        board("Board", (54, -6), rows, cell, rings(rows, cell, [(0, 0), (1, 0)]) + [tap(rows, cell, 1, 0)]
              + along(rows, cell, [(0, 1), (1, 1), (2, 1), (3, 1)])),
    ])


def picture_coins():
    """Coins collected; the door keeper beside the knight lets him pass."""
    cell = 58
    rows = ["ccBDL", "KFGFf", "DBLSL"]
    keeper = cell_at(rows, cell, 2, 1)
    return picture([
        gauge("Coins", (-186, 8), "Item/Coin"),
        board("Board", (54, -6), rows, cell, rings(rows, cell, [(0, 0), (1, 0)]) + along(rows, cell, [(0, 1), (1, 1)]) + [
            art("Pass", "Notify/Notify-DoorPass", (cell * 0.8, cell * 0.8), P + 7, (keeper[0], keeper[1] + cell * 0.7)),
        ]),
    ])


def picture_linked():
    """Two maps side by side: the goal of the first leads on to the second."""
    cell = 50
    first, second = ["LDf", "KBL", "DLB"], ["KDL", "BLS", "DBP"]
    return picture([
        board("First", (-120, 0), first, cell, rings(first, cell, [(2, 0)])),
        arrow("Next", (-30, 0), (30, 0), thick=40),
        board("Second", (120, 0), second, cell),
        art("Stop 1", "UI/Switch_Knob", (30, 30), P + 3, (-120, 112)),
        art("Stop 2", "UI/Switch_Knob", (30, 30), P + 3, (120, 112)),
        art("Marker", "Character/Knight-Idle-1", (44, 44), P + 4, (120, 116)),
    ])


def picture_torch():
    """The knight picks up the torch, then walks to the campfire."""
    cell = 58
    rows = ["LtBDS", "KFFFY", "DBLSL"]
    return picture([
        board("Board", (0, -6), rows, cell, rings(rows, cell, [(1, 0)]) + along(rows, cell, [(0, 1), (1, 1), (2, 1), (3, 1)])),
    ])


def picture_merchant():
    cell = 58
    rows = ["LkBDS", "KFFFN", "DBLSL"]
    return picture([
        board("Board", (0, -6), rows, cell, along(rows, cell, [(0, 1), (1, 1), (2, 1), (3, 1)])),
    ])


def picture_king():
    cell = 58
    rows = ["LkBDS", "KFFFQ", "DBLSL"]
    return picture([
        art("Castle", "Intro/Castle-King", (130, 96), P + 1, (170, 78)),
        board("Board", (-52, -20), rows, cell, along(rows, cell, [(0, 1), (1, 1), (2, 1), (3, 1)])),
    ])


def picture_columns():
    """New blocks fall into the middle columns; the edge column has run dry."""
    cell = 58
    rows = ["LDBS.", "BLDB.", "KFFL."]
    arrows = [arrow("Fall %d" % x, (cell_at(rows, cell, x, 0)[0], 122), (cell_at(rows, cell, x, 0)[0], 80), thick=24)
              for x in range(4)]
    return picture([board("Board", (0, -24), rows, cell, rings(rows, cell, [(4, 0), (4, 1), (4, 2)]))] + arrows)


# Pages by what they teach, for the levels that bring a piece in; the level
# list assigns them (a level with a page of its own above keeps that).
TOPICS = {"Logs": picture_logs, "Coins": picture_coins, "Linked": picture_linked, "Torch": picture_torch,
          "Merchant": picture_merchant, "King": picture_king, "Columns": picture_columns}
TOPIC_LEVELS = {30: "Columns", 61: "Logs", 119: "Coins", 176: "Merchant", 180: "Torch", 220: "Linked", 380: "King"}


PAGES = {1: picture_lv1, 2: picture_lv2, 3: picture_lv3, 6: picture_lv6, 7: picture_lv7, 8: picture_lv8,
         9: picture_lv9, 10: picture_lv10, 175: picture_lv175}


def page(level):
    topic = TOPIC_LEVELS.get(level)
    draw, key = (TOPICS[topic], "Guide.%s" % topic) if topic else (PAGES[level], "Guide.Lv%d" % level)
    got_it = action_button("Got It", (0, -272), "UI/Button_Green", (400, BUTTON_H), "OnClickConfirm", "Guide.GotIt",
                           depth=P + 10, font=38)
    got_it["components"][3]["cue"] = "Button (Guide)"
    return node("G_Contents Lv-%d" % level, components=[{"type": "LumoUIPopupGuideContents"}], children=[
        draw(),
        # Three lines of each text fit between the picture and the button.
        word("Text", key + ".Text", (0, -36), (510, 100), 26, P + 2, 3, bold=True, lineSpacing=0.95),
        word("Text2", key + ".Text2", (0, -148), (510, 100), 26, P + 2, 3, colour=RAMP["wood"][3],
             bold=True, lineSpacing=0.95),
        got_it,
    ])


# ================================================================== the files

def templates():
    out = {GUIDE + name + ".json": t for name, t in bubbles().items()}
    out[GUIDE + "Guide.json"] = guide_window()
    for level in sorted(set(PAGES) | set(TOPIC_LEVELS)):
        out[GUIDE + "G_Contents Lv-%d.json" % level] = page(level)
    return out


def main(argv):
    missing = incomplete_texts()
    if missing:
        print("texts without all four languages: " + ", ".join(missing))
        return 1
    root = next((a for a in argv if a != "--check"), None) or os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")
    table = os.path.join(root, "Localization", "Text.json")
    out = {rel: dumps(tidy(value)) + "\n" for rel, value in templates().items()}
    out.update({"Art/" + ART + name + ".svg": text for name, text in art_files().items()})
    out["Localization/Text.json"] = text_table(table)
    # The templates' keys are checked against the table as it will be written.
    known = json.loads(out["Localization/Text.json"])
    lacking = ["%s (%s)" % (k, lang) for k in sorted(used_keys(list(templates().values()), set()))
               for lang in LANGS if not known.get(k, {}).get(lang)]
    if lacking:
        print("missing from %s: %s" % (table, ", ".join(lacking)))
        return 1
    return write_files(out, argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
