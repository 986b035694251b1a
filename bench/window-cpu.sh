#!/usr/bin/env bash
# CPU time of the game in a real window under a virtual display: a fresh player's idle
# main screen shown for SECONDS, then the same game in the background (minimised) for
# SECONDS. Prints the share of one core each phase used.
#
#   bench/window-cpu.sh [BINARY] [SECONDS]     (default build/release/zorvgun, 30 s)
#
# Needs Xvfb (Debian package xvfb; installed here when missing and running as root).
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=${1:-build/release/zorvgun}
SECONDS_PER_PHASE=${2:-30}
SIZE=${ZORV_WINDOW_SIZE:-450x800}
WARMUP=8

if ! command -v Xvfb >/dev/null 2>&1; then
  if [ "$(id -u)" -eq 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends xvfb >/dev/null
  else
    echo "window-cpu: Xvfb is missing (apt-get install xvfb)" >&2
    exit 1
  fi
fi
[ -x "$BIN" ] || { echo "window-cpu: no game binary at $BIN" >&2; exit 1; }

work=$(mktemp -d /tmp/zorv-window-cpu.XXXXXX)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display number nobody uses.
display=""
for n in $(seq 90 140); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=$n; break; fi
done
[ -n "$display" ] || { echo "window-cpu: no free display number" >&2; exit 1; }
Xvfb ":$display" -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done

# The script sends the game to the background once the shown phase is over (a virtual
# display has no window manager to minimise it), then keeps it there.
shown_end=$((WARMUP + SECONDS_PER_PHASE + 1))
cat >"$work/phases.play" <<EOF
wait $shown_end
background
wait 100000
EOF

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)

DISPLAY=":$display" SDL_AUDIODRIVER=dummy "$BIN" --size "$SIZE" --data-dir "$work/data" --seed 1 \
  --script "$work/phases.play" >"$work/game.log" 2>&1 &
game_pid=$!

sleep "$WARMUP"
kill -0 "$game_pid" 2>/dev/null || { echo "window-cpu: the game did not start:" >&2; cat "$work/game.log" >&2; exit 1; }
t0=$(ticks "$game_pid")
sleep "$SECONDS_PER_PHASE"
t1=$(ticks "$game_pid")
sleep 4  # the script's background step, and the loop settling into it
t2=$(ticks "$game_pid")
sleep "$SECONDS_PER_PHASE"
t3=$(ticks "$game_pid")

awk -v a="$t0" -v b="$t1" -v c="$t2" -v d="$t3" -v hz="$hz" -v s="$SECONDS_PER_PHASE" -v size="$SIZE" 'BEGIN {
  printf "window %s, %d s per phase\n", size, s
  printf "idle main screen shown: %.1f %% of one core\n", 100 * (b - a) / hz / s
  printf "in the background:      %.1f %% of one core\n", 100 * (d - c) / hz / s
}'
