#!/bin/sh
# How the levels play under the autopilot, for tuning: every mode and
# progression, patient and careless, over many seeds, each run headless on
# a fresh progress store. Prints per level and style the share of runs won,
# lost and unfinished and the median game time of the runs that ended.
#
#   bench/autopilot.sh [build/lightfingers]
# Environment: SEEDS (runs per level and style, default 20), MODES
# (default "1 2 3"), PROGRESSIONS (default "1 2 3 4"), STYLES (default
# "patient careless"), BUDGET (frames per run, default 72000: twenty
# minutes of game time), JOBS (runs at once, default 2).
set -eu
game=${1:-build/lightfingers}
seeds=${SEEDS:-20}
modes=${MODES:-"1 2 3"}
progressions=${PROGRESSIONS:-"1 2 3 4"}
styles=${STYLES:-"patient careless"}
budget=${BUDGET:-72000}
jobs=${JOBS:-2}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# One run: its report line lands in $work/<mode>-<progression>-<style>-<seed>.
for mode in $modes; do
  for prog in $progressions; do
    for style in $styles; do
      s=1
      while [ "$s" -le "$seeds" ]; do
        echo "$mode $prog $style $s"
        s=$((s + 1))
      done
    done
  done
done | xargs -P "$jobs" -n 4 sh -c '
  # $0 work folder, $1 game, $2 frames; then mode, progression, style, seed.
  out="$0/$3-$4-$5-$6"
  mkdir -p "$out.data"
  "$1" --headless --mode "$3" --progression "$4" --autopilot "$5" --seed "$6" --frames "$2" \
    --data-dir "$out.data" --autopilot-report "$out" >/dev/null 2>&1 || true
  [ -s "$out" ] || echo "autopilot result=unfinished time=0 note=\"no report\"" >"$out"
  rm -rf "$out.data"' "$work" "$game" "$budget"

printf '%-22s %-9s %5s %6s %6s %6s %10s\n' level style runs won lost unfin median_s
for mode in $modes; do
  for prog in $progressions; do
    for style in $styles; do
      cat "$work/$mode-$prog-$style-"[0-9]* | awk -v style="$style" '
        {
          for (i = 1; i <= NF; i++) {
            split($i, kv, "=")
            if (kv[1] == "result") result = kv[2]
            if (kv[1] == "time") time = kv[2]
          }
          if (match($0, /level="[^"]*"/)) level = substr($0, RSTART + 7, RLENGTH - 8)
          runs++
          if (result == "won") won++
          else if (result == "lost") lost++
          else unfinished++
          if (result != "unfinished") times[++n] = time + 0
        }
        END {
          # insertion sort of the ended runs times, for the median
          for (i = 2; i <= n; i++) { t = times[i]; for (j = i - 1; j > 0 && times[j] > t; j--) times[j + 1] = times[j]; times[j + 1] = t }
          median = n ? (n % 2 ? times[(n + 1) / 2] : (times[n / 2] + times[n / 2 + 1]) / 2) : 0
          gsub(" ", "_", level)
          printf "%-22s %-9s %5d %5.0f%% %5.0f%% %5.0f%% %10.1f\n", level, style, runs, 100 * won / runs, 100 * lost / runs, 100 * unfinished / runs, median
        }'
    done
  done
done
