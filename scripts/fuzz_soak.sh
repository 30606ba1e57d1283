#!/usr/bin/env bash
# Builds the libFuzzer targets in build-fuzz/ and runs each in turn from its kept corpus.
#   scripts/fuzz_soak.sh [-runs=N] [-seconds=S] [-merge] [target ...]
# -runs=N     executions per target (default 10000000; MOSAIQ_FUZZ_RUNS)
# -seconds=S  time budget per target instead, or as well: whichever ends first
# -merge      afterwards, add the work corpus inputs that reach new code to fuzz/corpus/
# target      e.g. yaku_table or fuzz_yaku_table; default: every fuzz/fuzz_*.cpp
# Seeds come from fuzz/corpus/<target>/ (checked in), words from fuzz/dict/<target>.dict when
# there is one; new inputs go to build-fuzz/corpus/<target>/, so the next soak goes on from
# there. Any crash, leak, timeout or out-of-memory is kept in build-fuzz/findings/ and makes
# the script fail.
# MOSAIQ_FUZZ_BUILD_DIR moves the build folder; MOSAIQ_FUZZ_NICE (default 10) its niceness.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
absolute() { case "$1" in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }
build="$(absolute "${MOSAIQ_FUZZ_BUILD_DIR:-$here/build-fuzz}")"
runs="${MOSAIQ_FUZZ_RUNS:-10000000}"
seconds=0
merge=0
targets=()
for arg in "$@"; do
  case "$arg" in
    -runs=*) runs="${arg#-runs=}" ;;
    -seconds=*) seconds="${arg#-seconds=}" ;;
    -merge) merge=1 ;;
    -*) echo "unknown option $arg" >&2; exit 2 ;;
    *) name="${arg#fuzz_}"; targets+=("${name%.cpp}") ;;
  esac
done
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$here"/fuzz/fuzz_*.cpp; do
    name="$(basename "$f" .cpp)"
    targets+=("${name#fuzz_}")
  done
fi

# Longest input per target. libFuzzer would otherwise grow inputs to 4 KB or the largest seed;
# these bounds still hold every case the loaders tell apart (more rows than a table takes:
# 256 short yaku rows fit in 8 KB), and longer inputs only repeat them more slowly.
max_len_of() {
  case "$1" in
    tile_table) echo 1024 ;;
    yaku_table) echo 8192 ;;
    record_check) echo 4096 ;;     # a whole match of the seed record fits
    platform_encoding) echo 4096 ;;
    platform_lines) echo 8192 ;;   # past the line reader's 4 KB buffer, so lines cross refills
    platform_zip) echo 4096 ;;
    platform_image | platform_sound) echo 16384 ;;   # the largest seed picture is 4 KB
    *) echo 4096 ;;
  esac
}

if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMOSAIQ_BUILD_FUZZ=ON -DMOSAIQ_BUILD_DATA=OFF
fi
build_targets=()
for t in "${targets[@]}"; do build_targets+=("fuzz_$t"); done
cmake --build "$build" -j "$(nproc)" --target "${build_targets[@]}"

findings="$build/findings"
mkdir -p "$findings" "$build/logs"
# The decoders' own messages are silenced around each load, so sanitizer reports go to a file.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
failed=0
rows=()
for t in "${targets[@]}"; do
  exe="$build/fuzz_$t"
  seeds="$here/fuzz/corpus/$t"
  work="$build/corpus/$t"
  log="$build/logs/$t.log"
  mkdir -p "$work"
  [ -d "$seeds" ] || { echo "no seed corpus $seeds" >&2; exit 1; }
  # Images and sounds declare sizes the allocator may refuse: the loaders must cope with that
  # (each refusal leaves a warning in the sanitizer log). Any sanitizer report still ends the
  # target with a crash- or leak- input in findings/.
  # A small quarantine: with the default 256 MB each decoded picture lands on fresh pages, and
  # the page faults took more time than the decoding.
  # Two frames of each allocation's stack, not 30: unwinding and storing them was 3-4 % of the
  # table and record targets. A finding's input is kept, and its replay (printed) has full stacks.
  # Leak checks stay on: libFuzzer runs them only after a run that kept memory (1 % here).
  export ASAN_OPTIONS="allocator_may_return_null=1:quarantine_size_mb=16:malloc_context_size=2:log_path=$build/logs/$t-sanitizer"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$build/logs/$t-sanitizer"
  # A hang is any input taking 30 s: generous, as a soak shares the machine at low priority.
  args=(-runs="$runs" -max_len="$(max_len_of "$t")" -timeout=30 -rss_limit_mb=2048
        -artifact_prefix="$findings/$t-" -print_final_stats=1 -print_pcs=0)
  [ "$seconds" != 0 ] && args+=(-max_total_time="$seconds")
  # The text readers' words, as their builds trace no comparisons to learn them from.
  [ -f "$here/fuzz/dict/$t.dict" ] && args+=(-dict="$here/fuzz/dict/$t.dict")
  echo "== fuzz_$t: ${args[*]}"
  marker="$build/logs/$t.start"
  touch "$marker"
  start=$(date +%s.%N)
  status=0
  # CPU seconds as well as wall time: on a shared machine only the first says how fast it is.
  TIMEFORMAT='%U %S'
  { time nice -n "${MOSAIQ_FUZZ_NICE:-10}" "$exe" "${args[@]}" "$work" "$seeds" >"$log" 2>&1; } \
    2>"$build/logs/$t.cpu" || status=$?
  end=$(date +%s.%N)
  done_runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  done_runs="${done_runs:-0}"
  cpu="$(awk '{ printf "%.0f", $1 + $2 }' "$build/logs/$t.cpu")"
  cpu_rate="$(awk -v n="$done_runs" '{ c = $1 + $2; printf "%.0f", (c > 0 ? n / c : n) }' \
              "$build/logs/$t.cpu")"
  secs="$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.0f", b - a }')"
  rate="$(awk -v n="$done_runs" -v a="$start" -v b="$end" 'BEGIN { printf "%.0f", (b > a ? n / (b - a) : n) }')"
  # Only this run's findings count; earlier ones stay in the folder until removed.
  found="$(find "$findings" -maxdepth 1 -type f -newer "$marker" \( -name "$t-crash-*" -o -name "$t-leak-*" \
           -o -name "$t-timeout-*" -o -name "$t-oom-*" \) | wc -l)"
  if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
    failed=1
    [ "$found" -eq 0 ] && found="exit $status"
    echo "fuzz_$t: FINDING; see $findings/, $log and $build/logs/$t-sanitizer.*" >&2
    cat "$build/logs/$t-sanitizer".* 2>/dev/null | grep -m 5 -E '(ERROR|SUMMARY|runtime error)' >&2 || true
    find "$findings" -maxdepth 1 -type f -newer "$marker" -name "$t-*" \
      -exec echo "  replay with full stacks: ASAN_OPTIONS=allocator_may_return_null=1" \
        "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy $exe {}" \; >&2
  fi
  rows+=("$(printf '%-24s %10s %8s %8s %8s %10s %9s' "fuzz_$t" "$done_runs" "$secs" "$rate" "$cpu" \
            "$cpu_rate" "$found")")
  if [ "$merge" -eq 1 ] && [ "$status" -eq 0 ]; then
    nice -n "${MOSAIQ_FUZZ_NICE:-10}" "$exe" -merge=1 -max_len="$(max_len_of "$t")" \
      "$seeds" "$work" >>"$log" 2>&1
  fi
done

printf '%-24s %10s %8s %8s %8s %10s %9s\n' target runs seconds runs/s cpu-s runs/cpu-s findings
printf '%s\n' "${rows[@]}"
[ "$failed" -eq 0 ] || { echo "fuzzing found faults: $findings" >&2; exit 1; }
