#!/usr/bin/env bash
# Times start-up to the frames the game shows: from exec to the first and second presented
# frame (the loading picture, then the title) and to the exit, for a number of runs.
#
#   scripts/first_frame.sh [-n RUNS] [GAME] [-- GAME OPTIONS]
#
# GAME defaults to build/mosaiq, its options to `--headless --frames 1`. Needs perf (Debian's
# linux-perf) and the right to add uprobes (root); the probe is removed again at the end.
set -euo pipefail

runs=5
if [ "${1:-}" = "-n" ]; then runs="$2"; shift 2; fi
game="${1:-build/mosaiq}"
[ $# -gt 0 ] && shift
[ "${1:-}" = "--" ] && shift
options=("$@")
[ ${#options[@]} -eq 0 ] && options=(--headless --frames 1)

command -v perf >/dev/null || { echo "first_frame: perf is missing (apt-get install linux-perf)" >&2; exit 2; }
[ -x "$game" ] || { echo "first_frame: no game at $game" >&2; exit 2; }

symbol=$(nm "$game" | awk '$3 == "_ZN8platform7presentEv" {print $3}')
[ -n "$symbol" ] || { echo "first_frame: $game has no platform::present symbol" >&2; exit 2; }
perf probe -q -d 'probe_mosaiq:mosaiq_present' 2>/dev/null || true
perf probe -q -x "$game" --add "mosaiq_present=$symbol"
data=$(mktemp)
trap 'perf probe -q -d "probe_mosaiq:mosaiq_present" 2>/dev/null || true; rm -f "$data"' EXIT

for _ in $(seq "$runs"); do
  perf record -q -o "$data" -e sched:sched_process_exec -e probe_mosaiq:mosaiq_present \
    -e sched:sched_process_exit -- "$game" "${options[@]}" >/dev/null 2>&1 || true
  perf script -i "$data" -F event,time 2>/dev/null | awk '
    /sched_process_exec/ && !e { e = $1 + 0 }
    /mosaiq_present/ { if (!p1) p1 = $1 + 0; else if (!p2) p2 = $1 + 0 }
    /sched_process_exit/ { x = $1 + 0 }
    END { printf "first frame %.0f ms, second frame %.0f ms, exit %.0f ms\n",
                 (p1 - e) * 1000, (p2 - e) * 1000, (x - e) * 1000 }'
done
