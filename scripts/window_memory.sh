#!/usr/bin/env bash
# Autoplay in a window on a virtual display, sampling the game's private memory: one line per
# sample, then the figures and a verdict. Fails when the game ends early, when private memory
# goes over the bound, or when it still grows after the first minutes.
#
#   scripts/window_memory.sh [--minutes N] [--every S] [--bound MB] [--settle N] [--growth MB]
#                            GAME DATA
#
# Defaults: 60 minutes, a sample every 60 s (the first after S seconds), bound 100 MB, growth
# judged from the sample at minute 5 (--settle) to the end, at most 2 MB (--growth). The
# figure judged is the game's private anonymous memory (Anonymous of /proc/PID/smaps_rollup:
# heap, other anonymous maps, the pages of libraries it wrote to); Rss adds the shared
# libraries' code, which other programs share.
# Needs Xvfb (package xvfb).
set -uo pipefail

minutes=60
every=60
bound=100
settle=5
growth_limit=2
while [ $# -gt 0 ]; do
  case "$1" in
    --minutes) minutes="$2"; shift 2 ;;
    --every) every="$2"; shift 2 ;;
    --bound) bound="$2"; shift 2 ;;
    --settle) settle="$2"; shift 2 ;;
    --growth) growth_limit="$2"; shift 2 ;;
    *) break ;;
  esac
done
if [ $# -ne 2 ]; then
  echo "usage: scripts/window_memory.sh [--minutes N] [--every S] [--bound MB] [--settle N] [--growth MB] GAME DATA" >&2
  exit 2
fi
game="$1"
data="$2"
command -v Xvfb >/dev/null || { echo "window_memory: Xvfb is missing (apt-get install xvfb)" >&2; exit 2; }

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
finish() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT

# A display number of its own: Xvfb picks a free one and writes it to the pipe.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "window_memory: Xvfb did not start" >&2; exit 1; }
display=":$(head -1 "$work/display")"

# Far more matches than the time allows: the run is ended by the sampler, not by the game.
env -u SDL_VIDEODRIVER DISPLAY="$display" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" \
  XDG_CONFIG_HOME="$work/config" "$game" --windowed --data "$data" --autoplay --matches 100000 \
  --seed 1 --mute >/dev/null 2>"$work/stderr" &
game_pid=$!

# kB of one field of smaps_rollup.
field() { awk -v f="$1:" '$1 == f { print $2 }' "/proc/$game_pid/smaps_rollup" 2>/dev/null; }

samples=()
printf '%-7s %13s %10s\n' minute anonymous_MB rss_MB
start=$SECONDS
for ((n = 1; n <= minutes * 60 / every; n++)); do
  target=$((start + n * every))
  while [ $SECONDS -lt $target ]; do sleep 1; done
  if ! kill -0 "$game_pid" 2>/dev/null; then
    echo "window_memory: the game ended after $((SECONDS - start)) s:" >&2
    cat "$work/stderr" >&2
    exit 1
  fi
  anonymous=$(field Anonymous)
  rss=$(field Rss)
  samples+=("$anonymous")
  awk -v m="$(( n * every ))" -v a="$anonymous" -v r="$rss" \
    'BEGIN { printf "%-7.1f %13.1f %10.1f\n", m / 60, a / 1024, r / 1024 }'
done

# The verdict: the highest sample against the bound, and growth after the settling minutes.
settle_index=$(( settle * 60 / every - 1 ))
[ "$settle_index" -lt 0 ] && settle_index=0
[ "$settle_index" -ge "${#samples[@]}" ] && settle_index=0
highest=0
for s in "${samples[@]}"; do [ "$s" -gt "$highest" ] && highest=$s; done
growth=$(( samples[${#samples[@]} - 1] - samples[settle_index] ))
awk -v h="$highest" -v g="$growth" -v s="$(( (settle_index + 1) * every ))" \
  'BEGIN { printf "highest %.1f MB; from %.1f min to the end %+.1f MB\n", h / 1024, s / 60, g / 1024 }'
status=0
if [ "$highest" -gt $(( bound * 1024 )) ]; then
  echo "window_memory: private memory went over $bound MB" >&2
  status=1
fi
if [ "$growth" -gt $(( growth_limit * 1024 )) ]; then
  echo "window_memory: private memory still grows after the first minutes" >&2
  status=1
fi
exit $status
