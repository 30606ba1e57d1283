#!/usr/bin/env bash
# Long runs that the test suite only samples: self-play across every battle kind with every
# record checked, the monkey for a million frames on three seeds, autoplay, the damaged-data
# matrix, the fuzzers, and an hour of autoplay in a window with its private memory sampled
# every minute. Any failure of any step fails the soak.
#
#   scripts/soak.sh [--quick] [--only STEP] BUILD SANITIZED_BUILD
#
# STEP is one of selfplay, monkey, autoplay, matrix, fuzz, window. --quick shrinks every step
# to a few seconds, to try the soak itself. Logs and records go to SANITIZED_BUILD/soak/. The
# window step runs BUILD's game (the sanitizers' own memory would drown the figures) on a
# virtual display of its own; its per-minute table is SANITIZED_BUILD/soak/window.log.
set -uo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
quick=0
only=""
while [ $# -gt 0 ]; do
  case "$1" in
    --quick) quick=1; shift ;;
    --only) only="${2:-}"; shift 2 ;;
    *) break ;;
  esac
done
if [ $# -ne 2 ]; then
  echo "usage: scripts/soak.sh [--quick] [--only STEP] BUILD SANITIZED_BUILD" >&2
  exit 2
fi
build="$1"
asan="$2"
data="$build/data"
out="$asan/soak"
mkdir -p "$out"

if [ $quick -eq 1 ]; then
  selfplay_matches=60; monkey_frames=20000; autoplay_matches=2; fuzz_runs=20000
  window_args=(--minutes 1 --every 20 --settle 0 --growth 100)
else
  selfplay_matches=10000; monkey_frames=1000000; autoplay_matches=20; fuzz_runs=10000000
  window_args=(--minutes 60 --every 60 --settle 5)
fi

# The sanitizer options the tests run with; a report ends the program with a failure.
# shellcheck source=/dev/null
source "$asan/test_environment.sh"

results=()
failed=0
note() { results+=("$(printf '%-10s %-44s %8ss  %s' "$1" "$2" "$3" "$4")"); }

# A report that did not end the program (or ended it in a way the exit code hides) still fails.
sanitizer_report() { grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$1"; }

run_step() {
  local step="$1"
  [ -z "$only" ] || [ "$only" = "$step" ]
}

# checked STEP WHAT LOG [RECORD] -- COMMAND...: runs COMMAND into LOG, then checks RECORD's
# bookkeeping if one is named; a failure or a sanitizer report in LOG fails the soak.
checked() {
  local step="$1" what="$2" log="$3" record="" start=$SECONDS status
  shift 3
  if [ "$1" != "--" ]; then record="$1"; shift; fi
  shift
  "$@" >"$log" 2>&1
  status=$?
  if [ $status -eq 0 ] && [ -n "$record" ]; then
    "$asan/mosaiq-selfplay" --check "$record" >>"$log" 2>&1
    status=$?
  fi
  sanitizer_report "$log" && status=99
  [ $status -eq 0 ] || failed=1
  note "$step" "$what" $((SECONDS - start)) \
    "$([ $status -eq 0 ] && echo ok || echo "FAILED ($status), see $log")"
}

# Self-play in the sanitized build: every battle kind, characters and stages drawn per match.
if run_step selfplay; then
  per_kind=$(( (selfplay_matches + 5) / 6 ))
  for kind in 0 1 2 3 4 5; do
    record="$out/selfplay_kind$kind.jsonl"
    checked selfplay "kind $kind: $per_kind matches, record checked" \
      "$out/selfplay_kind$kind.log" "$record" -- \
      "$asan/mosaiq-selfplay" --matches "$per_kind" --battle-kind "$kind" \
      --seed $((1000 + kind)) --data "$data" --record "$record"
  done
fi

# The monkey through every screen; it never quits, so each run lasts all its frames.
if run_step monkey; then
  for seed in 1 2 3; do
    checked monkey "seed $seed: $monkey_frames frames" "$out/monkey_seed$seed.log" -- \
      "$asan/mosaiq" --headless --monkey --frames "$monkey_frames" --seed "$seed" --data "$data"
  done
fi

if run_step autoplay; then
  checked autoplay "$autoplay_matches matches, record checked" "$out/autoplay.log" \
    "$out/autoplay.jsonl" -- "$asan/mosaiq" --headless --autoplay --matches "$autoplay_matches" \
    --seed 1 --data "$data" --record "$out/autoplay.jsonl"
fi

if run_step matrix; then
  matrix_args=(--timeout 300)
  [ $quick -eq 1 ] && matrix_args+=(--files data/yaku.csv,graphic/title_no_cursor.png,sound/pai_sute.wav)
  checked matrix "every data file x 4 damages" "$out/matrix.log" -- \
    "$here/scripts/damage_matrix.py" "${matrix_args[@]}" --game "$asan/mosaiq" \
    --data-tool "$asan/mosaiq-data" --data "$data" --out "$out/matrix" -j "$(nproc)"
fi

# The fuzzers keep their own sanitizer logs; the script's status says whether any found a fault.
if run_step fuzz; then
  start=$SECONDS
  "$here/scripts/fuzz_soak.sh" -runs="$fuzz_runs" >"$out/fuzz.log" 2>&1
  status=$?
  [ $status -eq 0 ] || failed=1
  note fuzz "every fuzzer, $fuzz_runs runs each" $((SECONDS - start)) \
    "$([ $status -eq 0 ] && echo ok || echo "FAILED ($status), see $out/fuzz.log")"
fi

# Private memory of the game in a window, at a person's pace: at most 100 MB, and flat after
# the first minutes (the script's verdict).
if run_step window; then
  checked window "autoplay in a window, memory every ${window_args[3]} s" "$out/window.log" -- \
    env -u ASAN_OPTIONS -u LSAN_OPTIONS -u UBSAN_OPTIONS \
    "$here/scripts/window_memory.sh" "${window_args[@]}" "$build/mosaiq" "$data"
fi

echo "== soak ($([ $quick -eq 1 ] && echo quick || echo full)); logs in $out"
printf '%s\n' "${results[@]}"
exit $failed
