#!/usr/bin/env bash
# Renders the stock stage offscreen many times, a few at once, and counts the
# runs that did not end cleanly (the renderer rasterises on several threads).
#   bench/render-stress.sh LUMO_BINARY [RUNS] [AT_ONCE] [STAGE]
set -u
lumo="${1:?usage: render-stress.sh LUMO_BINARY [RUNS] [AT_ONCE] [STAGE]}"
runs="${2:-200}"
parallel="${3:-3}"
stage="${4:-1}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
one() {
  local n="$1" dir="$work/$1"
  mkdir -p "$dir"
  LUMO_DATA_DIR="$dir" "$lumo" --screenshot "$dir/shot.png" --frames 60 --stage "$stage" >"$dir/out" 2>&1
  local rc=$?
  if [ "$rc" -ne 0 ]; then
    echo "run $n failed (exit $rc):" >&2
    tail -n 5 "$dir/out" >&2
    echo fail >"$work/fail.$n"
  fi
  rm -rf "$dir"
}
export -f one
export lumo stage work
seq 1 "$runs" | xargs -P "$parallel" -I{} bash -c 'one {}'
failed=$(find "$work" -maxdepth 1 -name 'fail.*' | wc -l)
echo "runs $runs, at once $parallel, failed $failed"
[ "$failed" -eq 0 ]
