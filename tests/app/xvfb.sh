# Sourced by the window tests: starts a virtual X server for this shell and
# points the game at it; the server ends with the shell.
#   start_xvfb DIR   (DIR receives the display number and the server's log)
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 720x1280x24 -nolisten tcp 3>"$1/display" 2>"$1/xvfb.log" &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null' EXIT
  for _ in $(seq 100); do [ -s "$1/display" ] && break; sleep 0.1; done
  [ -s "$1/display" ] || { echo "Xvfb did not start:"; cat "$1/xvfb.log"; exit 1; }
  export DISPLAY=":$(cat "$1/display")"
  unset WAYLAND_DISPLAY SDL_VIDEODRIVER
}
