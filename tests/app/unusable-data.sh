#!/bin/sh
# A player's data folder the game cannot use: the game still plays, and says
# so in one sentence, once, however often it would have saved.
#   unusable-data.sh LUMO_BINARY WORK_DIR
# Runs the game under a virtual X server (Xvfb); exits 77 (skipped) without one.
here=$(cd "$(dirname "$0")" && pwd)
lumo="$1"
work="$2"
command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb is not installed: skipped"; exit 77; }
rm -rf "$work" && mkdir -p "$work" || exit 1
cd "$work" || exit 1
. "$here/xvfb.sh"
start_xvfb .
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

failed=0
fail() {
  echo "FAIL $*"
  failed=1
}
mkdir -p folder-store/prefs.sqlite
echo "shopping list" >notes.txt
# Each case: the data folder and the one line the game says about it. Stage 1
# takes a heart at its start, so the game saves while it runs.
for case in \
  "folder-store|error: stored settings: folder-store/prefs.sqlite is a directory, not a store; it is left alone and this run's progress will not be saved" \
  "notes.txt/player|lumo: cannot use the data folder notes.txt/player (Not a directory): this run keeps no log and saves no progress"; do
  data="${case%%|*}"
  says="${case#*|}"
  "$lumo" --data-dir "$data" --stage 1 >out 2>err &
  game=$!
  sleep 6
  kill -s TERM "$game"
  for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$game" 2>/dev/null && { kill -s KILL "$game"; fail "$data: still running after SIGTERM"; }
  wait "$game"
  rc=$?
  [ "$rc" -eq 0 ] || fail "$data: exit $rc"
  [ "$(cat err)" = "$says" ] || fail "$data: said \"$(cat err)\", not \"$says\""
  grep -q "^Stage 1: " out || fail "$data: the stage did not open: $(cat out)"
done
[ "$(cat notes.txt)" = "shopping list" ] || fail "the file in the way was changed"
[ "$failed" -eq 0 ] && echo "ok: a data folder the game cannot use is said once, and the game plays"
exit "$failed"
