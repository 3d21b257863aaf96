#!/bin/sh
# The game ends cleanly on the first stop signal in every scene, also when
# its screen has been still for a while, and saves the progress on the way.
#   stop-signals.sh LUMO_BINARY WORK_DIR
# Runs the game under a virtual X server (Xvfb); exits 77 (skipped) without one.
here=$(cd "$(dirname "$0")" && pwd)
lumo="$1"
work="$2"
command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb is not installed: skipped"; exit 77; }
rm -rf "$work" && mkdir -p "$work" || exit 1
. "$here/xvfb.sh"
start_xvfb "$work"
# In sanitised builds: the GL driver and X11 extensions keep allocations for
# the whole run that SDL unloads at exit, nameless in a leak report; the unit
# tests check our own leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

failed=0
for case in Sandbox:TERM Sandbox:INT SceneStage:TERM SceneStage:HUP; do
  scene="${case%%:*}"
  signal="${case#*:}"
  data="$work/$scene-$signal"
  "$lumo" --data-dir "$data" --scene "$scene" >"$data.out" 2>&1 &
  game=$!
  for _ in $(seq 200); do grep -q "first frame drawn" "$data/lumo.log" 2>/dev/null && break; sleep 0.1; done
  # Past the showcase's opening animation, so the screen is still and the
  # loop waits for events instead of drawing.
  sleep 3
  kill -s "$signal" "$game"
  ended=no
  for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || { ended=yes; break; }; sleep 0.1; done
  if [ "$ended" = no ]; then
    echo "FAIL $scene: still running 10 s after SIG$signal"
    kill -s KILL "$game"
    failed=1
    continue
  fi
  wait "$game"
  rc=$?
  if [ "$rc" -ne 0 ] || ! grep -q "stopping on SIG$signal" "$data/lumo.log" || ! grep -q "^.* frames [0-9]" "$data/lumo.log" ||
     [ ! -s "$data/prefs.sqlite" ]; then
    echo "FAIL $scene: SIG$signal ended it with exit $rc"
    cat "$data.out" "$data/lumo.log"
    failed=1
  else
    echo "ok $scene: SIG$signal ends the game and saves"
  fi
done
exit "$failed"
