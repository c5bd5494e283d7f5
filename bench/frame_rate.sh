#!/bin/sh
# Frames per second and peak resident memory of the game in a real window,
# per building (modes 1 to 3: flat, jewellery shop, bank) and screen size,
# each under its own xvfb-run. The frame rate is the difference of two runs
# (a short and a long one), so that loading does not count. By default the
# heist is being played: the privacy question is answered and the tutorial
# done beforehand, and Start is pressed on the fourth frame, so the guards
# walk and the HUD is up (PLAY=0 measures the first launch's privacy card
# over the level instead).
#
#   bench/frame_rate.sh [build/lightfingers]
# Environment: LP_NUM_THREADS (the software rasteriser's threads, unset by
# default), FPS_CAP (passed as --fps-cap, default 0: uncapped; "none" passes
# nothing, for builds without the option), SPLIT (default 1: the long run
# also prints the game's frame-time split, --frame-stats; 0 for builds
# without it), PLAY (default 1), CONTENT (a --content-dir to pass, for an
# older build), SIZES, MODES, SHORT and LONG (frame counts).
set -eu
game=${1:-build/lightfingers}
sizes=${SIZES:-"1280x720 2340x1080"}
modes=${MODES:-"1 2 3"}
short=${SHORT:-30}
long=${LONG:-330}
cap=${FPS_CAP:-0}
capargs="--fps-cap $cap"
[ "$cap" = none ] && capargs=""
split=${SPLIT:-1}
play=${PLAY:-1}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
playargs=""
if [ "$play" = 1 ]; then
  sqlite3 "$data/progress.db" "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK (type IN ('int', 'float')), value NOT NULL); INSERT INTO kv VALUES ('GTutorialStep', 'int', 1), ('consentform.choice', 'int', 1);"
  echo '{"events": [{"frame": 4, "press": "HUD/PanelsCanvas/StartCanvas/Card/StartButton"}]}' > "$data/start.json"
  playargs="--script $data/start.json"
fi
[ -n "${CONTENT:-}" ] && playargs="$playargs --content-dir $CONTENT"

# Prints "seconds peak_kB" of one run; with a fourth argument the game's
# frame-time split goes to the file it names.
run() {
  w=${1%x*}
  h=${1#*x}
  out=$(mktemp)
  extra=""
  [ -n "${4:-}" ] && extra="--frame-stats"
  xvfb-run -a -s "-screen 0 ${w}x${h}x24 -noreset" /usr/bin/time -f "%e %M" -o "$out" \
    "$game" --data-dir "$data" --mode "$2" --width "$w" --height "$h" --frames "$3" $capargs $extra $playargs \
    --seed 1 >/dev/null 2>"$data/stderr" || { echo "run failed: mode $2 at $1" >&2; rm -f "$out"; exit 1; }
  [ -n "${4:-}" ] && grep '^frame-stats:' "$data/stderr" > "$4"
  tail -n 1 "$out"
  rm -f "$out"
}

echo "threads=${LP_NUM_THREADS:-unset} fps-cap=$cap play=$play load=$(cut -d' ' -f1 /proc/loadavg)"
printf '%-6s %-10s %8s %10s  %s\n' mode size fps peak_MB "split (ms per frame)"
for size in $sizes; do
  for mode in $modes; do
    set -- $(run "$size" "$mode" "$short")
    t1=$1
    splitfile=""
    [ "$split" = 1 ] && splitfile="$data/split"
    set -- $(run "$size" "$mode" "$long" "$splitfile")
    t2=$1
    peak=$2
    fps=$(echo "$t1 $t2" | awk -v n=$((long - short)) '{ d = $2 - $1; if (d <= 0) print "?"; else printf "%.1f", n / d }')
    parts=""
    [ -n "$splitfile" ] && parts=$(sed 's/^frame-stats: [0-9]* frames, //' "$splitfile")
    printf '%-6s %-10s %8s %10.1f  %s\n' "$mode" "$size" "$fps" "$(echo "$peak" | awk '{ print $1 / 1024 }')" "$parts"
  done
done
