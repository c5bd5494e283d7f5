#!/bin/sh
# Frames per second and peak resident memory of the game in a real window,
# per building (modes 1 to 3: flat, jewellery shop, bank) and screen size,
# each under its own xvfb-run. The frame rate is the difference of two runs
# (a short and a long one), so that loading does not count.
#
#   bench/frame_rate.sh [build/lightfingers]
# Environment: LP_NUM_THREADS (the software rasteriser's threads, unset by
# default), FPS_CAP (passed as --fps-cap, default 0: uncapped; "none" passes
# nothing, for builds without the option), SIZES,
# MODES, SHORT and LONG (frame counts).
set -eu
game=${1:-build/lightfingers}
sizes=${SIZES:-"1280x720 2340x1080"}
modes=${MODES:-"1 2 3"}
short=${SHORT:-30}
long=${LONG:-330}
cap=${FPS_CAP:-0}
capargs="--fps-cap $cap"
[ "$cap" = none ] && capargs=""
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# Prints "seconds peak_kB" of one run.
run() {
  w=${1%x*}
  h=${1#*x}
  out=$(mktemp)
  xvfb-run -a -s "-screen 0 ${w}x${h}x24 -noreset" /usr/bin/time -f "%e %M" -o "$out" \
    "$game" --data-dir "$data" --mode "$2" --width "$w" --height "$h" --frames "$3" $capargs \
    --seed 1 >/dev/null 2>&1 || { echo "run failed: mode $2 at $1" >&2; rm -f "$out"; exit 1; }
  tail -n 1 "$out"
  rm -f "$out"
}

echo "threads=${LP_NUM_THREADS:-unset} fps-cap=$cap"
printf '%-6s %-10s %8s %10s\n' mode size fps peak_MB
for size in $sizes; do
  for mode in $modes; do
    set -- $(run "$size" "$mode" "$short")
    t1=$1
    set -- $(run "$size" "$mode" "$long")
    t2=$1
    peak=$2
    fps=$(echo "$t1 $t2" | awk -v n=$((long - short)) '{ d = $2 - $1; if (d <= 0) print "?"; else printf "%.1f", n / d }')
    printf '%-6s %-10s %8s %10.1f\n' "$mode" "$size" "$fps" "$(echo "$peak" | awk '{ print $1 / 1024 }')"
  done
done
