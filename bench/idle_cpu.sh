#!/bin/sh
# CPU the game uses while the player leaves it alone. SCREEN=paused (the
# default): a level is started, the pause button tapped at frame 90, and
# the game left alone. SCREEN=menu: the main menu is opened and left. After
# SETTLE seconds (the pause in place and the game at rest) the game's CPU
# time is read from /proc, again WINDOW seconds later, and the game is
# stopped; the report is the cores kept busy in between (CPU seconds per
# second of wall time), each run under its own xvfb-run.
#
#   bench/idle_cpu.sh [build/lightfingers]
# Environment: SCREEN (paused or menu), MODE (building, default 1), FPS_CAP (passed as --fps-cap;
# unset by default, so the game may rest; 60 holds every frame at 60 Hz as
# the game did before it rested), SETTLE (default 10), WINDOW (default 10),
# LP_NUM_THREADS as for frame_rate.sh.
set -eu
game=${1:-build/lightfingers}
mode=${MODE:-1}
screen=${SCREEN:-paused}
settle=${SETTLE:-10}
window=${WINDOW:-10}
capargs=""
[ -n "${FPS_CAP:-}" ] && capargs="--fps-cap $FPS_CAP"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# A store past the first run: the tutorial seen and the consent form answered.
"$game" --headless --frames 1 --data-dir "$data" --mode "$mode" >/dev/null 2>&1
sqlite3 "$data/progress.db" "insert or replace into kv values ('GTutorialStep', 'int', 1);
  insert or replace into kv values ('consentform.choice', 'int', 2);"
cat > "$data/pause.json" <<'JSON'
{"events": [{"frame": 60, "press": "HUD/PanelsCanvas/StartCanvas/Card/StartButton"},
            {"frame": 90, "tap": "Pause"}]}
JSON

case "$screen" in
  paused) startargs="--mode $mode --script \"$data/pause.json\"" ;;
  menu) startargs="--scene Menu" ;;
  *) echo "idle_cpu.sh: SCREEN must be paused or menu, not \"$screen\"" >&2; exit 2 ;;
esac

xvfb-run -a -s "-screen 0 1280x720x24 -noreset" sh -c \
  "\"$game\" --data-dir \"$data\" $startargs --frames 100000000 $capargs --seed 1 \
     >/dev/null 2>\"$data/stderr\" & echo \$! > \"$data/pid\"; wait" &
runner=$!
sleep 1
pid=$(cat "$data/pid")
ticks=$(getconf CLK_TCK)
# user + system CPU ticks of the game, all its threads
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
sleep "$settle"
c0=$(cpu)
t0=$(date +%s.%N)
sleep "$window"
c1=$(cpu)
t1=$(date +%s.%N)
kill "$pid"
wait "$runner" || true
echo "$c0 $c1 $t0 $t1" | awk -v hz="$ticks" -v screen="$screen" '{
  printf "%s: %.1f s watched, %.2f cores busy\n", screen, $4 - $3, ($2 - $1) / hz / ($4 - $3) }'
