#!/bin/sh
# lumo --replay plays a game recorded with lumo-tool to its end.
#   replay.sh LUMO_BINARY LUMO_TOOL WORK_DIR offscreen
#     offscreen (--screenshot, no display): the picture of the end is written
#     and the stage ends as it did when recorded; a replay that cannot be
#     played is refused with exit 1 before any window opens.
#   replay.sh LUMO_BINARY LUMO_TOOL WORK_DIR window
#     in a window under a virtual X server (Xvfb, keys sent with xdotool):
#     the replay plays to its end, the window stays open, Escape ends the
#     game with exit 0 and the player's progress untouched. Exits 77
#     (skipped) without Xvfb or xdotool.
here=$(cd "$(dirname "$0")" && pwd)
lumo="$1"
tool="$2"
work="$3"
mode="$4"
rm -rf "$work" && mkdir -p "$work" || exit 1
cd "$work" || exit 1
failed=0
fail() {
  echo "FAIL $*"
  failed=1
}

if [ "$mode" = offscreen ]; then
  unset DISPLAY WAYLAND_DISPLAY
  export LUMO_DATA_DIR="$work/data"
  "$tool" play 1 --bot --seed 5 --record game.json >played.json || { echo "lumo-tool play failed"; exit 1; }
  turns=$(sed -n 's/.*"turns": \([0-9]*\).*/\1/p' played.json)
  result=$(sed -n 's/.*"result": "\([a-z]*\)".*/\1/p' played.json)
  out=$("$lumo" --replay game.json --screenshot end.png --size 360x640 2>&1)
  rc=$?
  echo "$out"
  [ "$rc" -eq 0 ] || fail "the replay ended with exit $rc"
  [ -s end.png ] || fail "no picture of the end"
  echo "$out" | grep -q "replay game.json: $turns of $turns taps, the stage $result, then 60 frames" ||
    fail "the replay did not end as the recorded game ($turns taps, $result)"
  [ ! -e data/prefs.sqlite ] || fail "the replay touched the progress"

  # Refused before anything opens: with no display a window would fail with exit 2.
  sed 's/"version":1/"version":2/' game.json >v2.json
  printf '{"version": 1, "stage": 1}' >short.json
  mkdir folder.json
  for case in "v2.json|v2.json: a replay of version 2; this game plays version 1" \
              "short.json|short.json: a replay needs \"reward\"" \
              "missing.json|cannot read the replay missing.json: does not exist" \
              "folder.json|cannot read the replay folder.json: is a directory"; do
    file="${case%%|*}"
    says="lumo: ${case#*|}"
    for shot in "" "--screenshot $file.png"; do
      # shellcheck disable=SC2086
      out=$("$lumo" --replay "$file" $shot 2>&1)
      rc=$?
      [ "$rc" -eq 1 ] || fail "$file ${shot:-(window)}: exit $rc, not 1: $out"
      [ "$out" = "$says" ] || fail "$file ${shot:-(window)}: said \"$out\", not \"$says\""
      [ ! -e "$file.png" ] || fail "$file: a picture was written"
    done
  done
  out=$("$lumo" --replay game.json --stage 2 --screenshot x.png 2>&1)
  [ $? -eq 1 ] && echo "$out" | grep -q "leave out --stage" || fail "--replay with --stage: $out"
  [ "$failed" -eq 0 ] && echo "ok: the replay plays to the recorded end offscreen and refuses what it cannot play"
  exit "$failed"
fi

[ "$mode" = window ] || { echo "usage: replay.sh LUMO LUMO_TOOL WORK_DIR offscreen|window"; exit 2; }
command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb is not installed: skipped"; exit 77; }
command -v xdotool >/dev/null 2>&1 || { echo "xdotool is not installed: skipped"; exit 77; }
. "$here/xvfb.sh"
start_xvfb .
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# A short game: three turns of the built-in player.
"$tool" play 1 --bot --max-turns 3 --seed 5 --record game.json >played.json || { echo "lumo-tool play failed"; exit 1; }
"$lumo" --replay game.json --data-dir data >game.out 2>&1 &
game=$!
ended=no
for _ in $(seq 300); do grep -q "replay: 3 of 3 taps made" data/lumo.log 2>/dev/null && { ended=yes; break; }; sleep 0.1; done
[ "$ended" = yes ] || fail "the replay did not make its three taps in 30 s"
sleep 1
kill -0 "$game" 2>/dev/null || fail "the window closed by itself after the replay"
xdotool search --sync --name '^Lumo$' key Escape
for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$game" 2>/dev/null; then
  fail "still running 10 s after Escape"
  kill -s KILL "$game"
fi
wait "$game"
rc=$?
[ "$rc" -eq 0 ] || fail "Escape ended the game with exit $rc"
grep -q "the replay was stopped with Escape" data/lumo.log || fail "the log does not tell of Escape"
[ ! -e data/prefs.sqlite ] || fail "the replay touched the progress"
[ "$failed" -eq 0 ] && echo "ok: the replay plays in the window, stays open and ends on Escape" || { cat game.out data/lumo.log; }
exit "$failed"
