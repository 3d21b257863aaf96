#!/bin/sh
# lumo --script plays the game offscreen as a file of commands says.
#   script.sh LUMO_BINARY WORK_DIR SCRIPTS_DIR LUMO_TOOL_BINARY
# The checked-in scripts open stage 1, expect its board, tap a block by its
# path and by its design coordinates (the same picture, unlike no tap), write
# a picture of the --size and dump the scene; the flows through the screens
# (buying a booster, a won and a lost stage on resource overlays, the pause
# menu, buying a heart with none left) check their steps; scripts that fail name their
# file and line on standard error and exit 1.
lumo="$1"
work="$2"
scripts="$3"
tool="$4"
rm -rf "$work" && mkdir -p "$work" || exit 1
cd "$work" || exit 1
unset DISPLAY WAYLAND_DISPLAY
export LUMO_DATA_DIR="$work/env-data"
failed=0
fail() {
  echo "FAIL $*"
  failed=1
}

# run FOLDER SCRIPT [OPTIONS...]: runs the script in its own folder (its files
# land there); the exit status goes to $rc, standard error to FOLDER/err.
run() {
  folder="$1"
  script="$2"
  shift 2
  mkdir -p "$folder"
  (cd "$folder" && "$lumo" --stage 1 --script "$script" --size 360x640 "$@" >out 2>err)
  rc=$?
}

run path "$scripts/stage1-tap.txt"
[ "$rc" -eq 0 ] || fail "stage1-tap.txt: exit $rc: $(cat path/err)"
[ -s path/err ] && fail "stage1-tap.txt said: $(cat path/err)"
# The PNG's header: width 360 and height 640 as big-endian numbers.
size=$(od -An -tu1 -j16 -N8 path/tapped.png 2>/dev/null | tr -s ' ' | sed 's/^ //')
[ "$size" = "0 0 1 104 0 0 2 128" ] || fail "tapped.png is no 360x640 PNG (header $size)"
grep -qx '  "scene": "SceneStage",' path/stage.json || fail "the dump names no scene: $(cat path/stage.json)"
grep -q '^  "stack": \[' path/stage.json || fail "the dump has no stack: $(cat path/stage.json)"
[ ! -e env-data/prefs.sqlite ] || fail "without --data-dir the script touched the player's progress"

run xy "$scripts/stage1-tap-xy.txt"
[ "$rc" -eq 0 ] || fail "stage1-tap-xy.txt: exit $rc: $(cat xy/err)"
cmp -s path/tapped.png xy/tapped.png || fail "the tap at design coordinates did not do what the tap by path did"
sed '/^tap /d' "$scripts/stage1-tap-xy.txt" >idle.txt
run idle "$work/idle.txt"
[ "$rc" -eq 0 ] || fail "idle.txt: exit $rc: $(cat idle/err)"
cmp -s path/tapped.png idle/tapped.png && fail "the tap by path changed nothing on the screen"

run kept "$scripts/stage1-tap.txt" --data-dir "$work/kept-data"
[ "$rc" -eq 0 ] || fail "with --data-dir: exit $rc: $(cat kept/err)"
[ -e kept-data/prefs.sqlite ] || fail "with --data-dir the progress was not kept there"

# The flows through the screens: each checks its own steps with expect and
# dumps the stack of open screens at its turns.
# stack FOLDER FILE: the dump's stack on one line ("A,B").
stack() {
  tr -d ' \n' <"$1/$2" | sed 's/.*"stack":\[\([^]]*\)\].*/\1/; s/"//g'
}
# title FOLDER SCRIPT [OPTIONS...]: as run, from the title (no --stage).
title() {
  folder="$1"
  script="$2"
  shift 2
  mkdir -p "$folder"
  (cd "$folder" && "$lumo" --script "$script" --size 360x640 "$@" >out 2>err)
  rc=$?
  [ "$rc" -eq 0 ] || fail "$script: exit $rc: $(cat "$folder/err")"
  [ -s "$folder/err" ] && fail "$script said: $(cat "$folder/err")"
}
# scene FOLDER FILE: the dump's scene.
scene() {
  tr -d '\n' <"$1/$2" | sed 's/.*"scene": *"\([^"]*\)".*/\1/'
}
flow() {
  run "$@"
  [ "$rc" -eq 0 ] || fail "$2: exit $rc: $(cat "$1/err")"
  [ -s "$1/err" ] && fail "$2 said: $(cat "$1/err")"
}
flow buy "$scripts/stage1-buy-booster.txt"
[ "$(stack buy offer.json)" = "LumoUIPopupBuyItem" ] || fail "the booster offer: stack $(stack buy offer.json)"
[ "$(stack buy after.json)" = "" ] || fail "after buying a booster: stack $(stack buy after.json)"
title first "$scripts/flow-first-stage.txt" --data-dir "$work/first-data"
[ "$(stack first page.json)" = "LumoUIPopupGuide" ] || fail "stage 1 shows no page: $(stack first page.json)"
[ "$(stack first hint.json)" = "LumoShowGuideEvent" ] || fail "a lone block brings no hint: $(stack first hint.json)"
title newplayer "$scripts/flow-new-player.txt"
[ "$(scene newplayer title.json)" = "Intro" ] || fail "the game does not open on the title: $(scene newplayer title.json)"
[ "$(scene newplayer loading.json)" = "Loading" ] || fail "Start shows no loading screen: $(scene newplayer loading.json)"
[ "$(scene newplayer stage.json)" = "SceneStage" ] || fail "a new player's Start is no stage: $(scene newplayer stage.json)"
title settings "$scripts/flow-title-settings.txt" --data-dir "$work/settings-data"
[ "$(stack settings asked.json)" = "LumoUIPopupExit" ] || fail "the quit button asks nothing: stack $(stack settings asked.json)"
[ "$("$tool" prefs get mylang --store "$work/settings-data/prefs.sqlite" 2>&1)" = "JA" ] ||
  fail "the language chosen on the title was not kept: $("$tool" prefs get mylang --store "$work/settings-data/prefs.sqlite" 2>&1)"
# A returning player whose first quest waits for its reward.
mkdir -p quests-data
for kv in "init 0" "stageIdNow 2" "stageIdNext 2" "score 1&100" "questAccept 1&1,2&0" "gold 30"; do
  "$tool" prefs set $kv --store quests-data/prefs.sqlite >/dev/null || fail "cannot set up the quests' player"
done
title quests "$scripts/flow-quests.txt" --data-dir "$work/quests-data"
[ "$(stack quests screen.json)" = "LumoUIQuest" ] || fail "the quest button opens no quest screen: $(stack quests screen.json)"
[ "$(stack quests closed.json)" = "" ] || fail "the quest screen did not close: $(stack quests closed.json)"
"$tool" quests show --data-dir "$work/quests-data" | tr -d ' \n' | grep -q '"accepted":\[{"id":2,.*"completed":\[1\]' ||
  fail "the collected quest was not kept: $("$tool" quests show --data-dir "$work/quests-data" | tr -d ' \n')"
"$tool" profile show --data-dir "$work/quests-data" | tr -d ' \n' | grep -q '"gold":40,' ||
  fail "the quest's gold was not paid: $("$tool" profile show --data-dir "$work/quests-data" | grep '"gold"')"
overlays="$scripts/../overlays"
title won "$scripts/stage1-won.txt" --resources "$overlays/won"
[ "$(stack won cleared.json)" = "LumoUILevelClear" ] || fail "a won stage: stack $(stack won cleared.json)"
[ "$(scene won loading.json)" = "Loading" ] || fail "Next shows no loading screen: $(scene won loading.json)"
[ "$(stack won quests.json)" = "LumoUIPopupNewQuest" ] || fail "stage 1 won announces no quest: $(stack won quests.json)"
[ "$(scene won next.json)" = "Worldmap" ] && [ "$(stack won next.json)" = "LumoUIWorldMapStart" ] ||
  fail "after the walk: $(scene won next.json) $(stack won next.json)"
[ "$(scene won stage2.json)" = "SceneStage" ] || fail "Go plays no stage: $(scene won stage2.json)"
# A returning player before the first lock, with 30 gold and no gold stars.
mkdir -p lock-data
for kv in "init 0" "stageIdNow 20" "stageIdNext 21" "gold 30" "Star 0"; do
  "$tool" prefs set $kv --store lock-data/prefs.sqlite >/dev/null || fail "cannot set up the lock's player"
done
title lock "$scripts/flow-lock.txt" --resources "$overlays/lock" --data-dir "$work/lock-data"
[ "$(scene lock map.json)" = "Worldmap" ] || fail "a returning player's Start: $(scene lock map.json)"
[ "$(scene lock title.json)" = "Intro" ] || fail "the world map's back key: $(scene lock title.json)"
"$tool" profile show --data-dir "$work/lock-data" | tr -d ' \n' | grep -q '"gold":0,.*"stageIdNow":21,.*"locks":\[false,' ||
  fail "the lock opened for gold was not kept: $("$tool" profile show --data-dir "$work/lock-data" | grep -E '"(gold|stageIdNow)"')"
title boss "$scripts/flow-boss.txt" --stage 175
[ "$(scene boss loading.json)" = "Loading (Boss)" ] || fail "stage 175 loads without the boss's look: $(scene boss loading.json)"
flow lost "$scripts/stage1-lost.txt" --resources "$overlays/lost"
[ "$(stack lost lost.json)" = "LumoUILevelFail" ] || fail "a lost stage: stack $(stack lost lost.json)"
[ "$(stack lost continued.json)" = "" ] || fail "a continued stage: stack $(stack lost continued.json)"
flow pause "$scripts/stage1-pause.txt" --data-dir "$work/pause-data"
[ "$(stack pause paused.json)" = "LumoUIPopupPause" ] || fail "paused: stack $(stack pause paused.json)"
[ "$(stack pause resumed.json)" = "" ] || fail "resumed: stack $(stack pause resumed.json)"
[ "$("$tool" prefs get bgm --store "$work/pause-data/prefs.sqlite" 2>&1)" = "1" ] ||
  fail "the music toggle was not kept: $("$tool" prefs get bgm --store "$work/pause-data/prefs.sqlite" 2>&1)"
# No heart left: a data folder whose store says so.
mkdir -p hearts-data && "$tool" prefs set heart 0 --store hearts-data/prefs.sqlite >/dev/null || fail "cannot set up the hearts"
flow hearts "$scripts/stage1-hearts.txt" --data-dir "$work/hearts-data"
[ "$(stack hearts no-heart.json)" = "LumoUIPopupNotEnoughHeart" ] || fail "no heart: stack $(stack hearts no-heart.json)"
[ "$(stack hearts added.json)" = "LumoUIHeartAdded" ] || fail "hearts bought: stack $(stack hearts added.json)"
"$tool" profile show --data-dir "$work/hearts-data" | tr -d ' \n' | grep -q '"gold":26,.*"heart":1,' ||
  fail "the heart bought was not kept with its price: $("$tool" profile show --data-dir "$work/hearts-data" | grep -E '"(gold|heart)"')"

# Each case: the script (printf escapes) and what it says on standard error.
# A line that is no command stops the script before anything runs, so the
# shot before it is never written.
for case in \
  'wait 150\n# one map only\nexpect "UI Root/Blocks/SpritePosition/[BlockManager] 2"\nshot never.png|bad.txt:3: expect "UI Root/Blocks/SpritePosition/[BlockManager] 2": "UI Root/Blocks/SpritePosition" has no child "[BlockManager] 2"' \
  'expect "Nowhere/Board"|bad.txt:1: expect "Nowhere/Board": no scene root is named "Nowhere"' \
  'wait 150\nexpect-not "UI Root/Blocks/SpritePosition/[BlockManager] 1"|bad.txt:2: expect-not "UI Root/Blocks/SpritePosition/[BlockManager] 1": it is there and active' \
  'shot never.png\n\nwait 5\njump 3|bad.txt:4: unknown command "jump"' \
  'shot never.png\nwait soon|bad.txt:2: wait needs a number of frames from 0 to 100000, not "soon"' \
  'shot never.png\ntap 800,10|bad.txt:2: tap 800,10 is outside the design area (0,0 to 720,1280)' \
  'wait 150\ntap "Blur UI Root/Blur"\nshot never.png|bad.txt:2: tap "Blur UI Root/Blur": it is inactive' \
  'wait 150\ntap "UI Root Pop/Pause"|bad.txt:2: tap "UI Root Pop/Pause": "UI Root Pop" has no child "Pause"'; do
  text="${case%%|*}"
  says="${case#*|}"
  rm -rf bad && mkdir bad
  printf "$text\n" >bad/bad.txt
  # Stage 4: a stage without a page, so nothing covers its board.
  (cd bad && "$lumo" --stage 4 --script bad.txt --size 90x160 >out 2>err)
  rc=$?
  [ "$rc" -eq 1 ] || fail "\"$text\": exit $rc, not 1"
  [ "$(cat bad/err)" = "$says" ] || fail "\"$text\": said \"$(cat bad/err)\", not \"$says\""
  [ ! -e bad/never.png ] || fail "\"$text\": ran on after the line that failed"
done

out=$("$lumo" --script "$scripts/stage1-tap.txt" --screenshot x.png 2>&1)
[ $? -eq 1 ] && echo "$out" | grep -q "leave out --screenshot" || fail "--script with --screenshot: $out"
out=$("$lumo" --script missing.txt 2>&1)
[ $? -eq 1 ] && [ "$out" = "lumo: cannot read the script missing.txt: does not exist" ] || fail "a missing script: $out"

[ "$failed" -eq 0 ] && echo "ok: scripts play offscreen, and a failing line names its file and line"
exit "$failed"
