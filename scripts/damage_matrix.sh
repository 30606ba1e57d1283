#!/usr/bin/env bash
# Damages one file of a data set at a time and runs the game and `mosaiq-data check` on it.
#
#   scripts/damage_matrix.sh [options]
#     --game BIN        the game (default build/mosaiq)
#     --data-tool BIN   mosaiq-data (default: beside the game)
#     --data DIR        the data set to damage; never written (default: data/ beside the game)
#     --out DIR         work and log folder, emptied first (default: a temporary folder)
#     --resume          keep the cases OUT already has a result for; run the rest
#     --folder LIST     only these folders of the data set, comma-separated (graphic,sound,...)
#     --damage LIST     only these damages: missing, empty, half, random (default all four)
#     --files LIST      only these files, comma-separated paths under the data set
#     --timeout S       bound of each run in seconds (default 60)
#     -j N              cases at a time (default: the number of processors)
#     --check-all       run mosaiq-data check on every case, not only on the tables
#     --no-check        run only the game, not mosaiq-data check
#     --table OUT       print the outcome table of an earlier (or stopped) run and exit
#
# Each case is a copy of the data set (hard links where possible) with one file missing, empty,
# cut to half its size or replaced by as many pseudo-random bytes (the same bytes every run).
# The game runs `--headless --autoplay --matches 1 --seed 1` on it; the case passes when
#   - it ends with 0 and writes at most MAX_LINES (5) lines to stderr, each naming the
#     damaged file (the game went on without it), or
#   - it ends with 255 and writes one stderr line, which names the damaged file; or two,
#     both naming it, when start-up already told that the file did not load and the game
#     stopped later where it needed it (the shared pictures).
# `mosaiq-data check` runs on the cases of the tables (data/) and of the marker (other/), or on
# every case with --check-all. It passes with 1 and at most MAX_LINES stderr lines, the first
# naming the damaged file; with 0 only when the damaged file still loads: a half or random file
# that decodes, or an empty table (no rows). A missing file must always be found.
# Any other status (a signal, 124 for a run that outlived its bound), a sanitizer report or
# more stderr lines fails the case. Logs of failed cases go to OUT/failures; the status is 0
# only when every case passed.
set -uo pipefail

readonly MAX_LINES=5
readonly ALL_DAMAGES="missing empty half random"

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
self="$here/$(basename "${BASH_SOURCE[0]}")"

usage() {
  sed -n '3,18p' "$self" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

# One case: copy, damage, run, classify. Arguments: relative path, damage.
run_case() {
  local rel="$1" damage="$2"
  local id="${rel//\//__}.$damage"
  local dir="$MATRIX_OUT/cases/$id"
  local root="$dir/data"
  local base="${rel##*/}"
  rm -rf "$dir"
  mkdir -p "$dir"
  # Hard links share the bytes; the damaged file is unlinked first and written anew, so the
  # source set is never touched. Another file system needs a real copy.
  cp -al "$MATRIX_DATA/." "$root" 2>/dev/null || { rm -rf "$root"; cp -a "$MATRIX_DATA/." "$root"; }
  local target="$root/$rel"
  local size
  size=$(stat -L -c %s "$MATRIX_DATA/$rel")
  rm -f "$target"
  case "$damage" in
    missing) ;;
    empty) : >"$target" ;;
    half) head -c "$((size / 2))" "$MATRIX_DATA/$rel" >"$target" ;;
    random)
      local seed
      seed=$(printf '%s' "$rel" | cksum | cut -d' ' -f1)
      perl -e 'srand($ARGV[0]); my $n = $ARGV[1]; binmode STDOUT;
               while ($n > 0) { my $k = $n < 65536 ? $n : 65536; $n -= $k;
                 print pack("C*", map { int(rand(256)) } 1 .. $k); }' "$seed" "$size" >"$target"
      ;;
  esac

  local verdict="pass" why=""
  local sanitizer='ERROR: AddressSanitizer|runtime error:|LeakSanitizer|ERROR: UndefinedBehaviorSanitizer|AddressSanitizer:DEADLYSIGNAL'

  # Its own settings folder: runs side by side must not share (or overwrite) one file.
  env -u MOSAIQ_DATA XDG_CONFIG_HOME="$dir/config" \
    timeout --foreground -k 5 "$MATRIX_TIMEOUT" "$MATRIX_GAME" --headless --autoplay \
    --matches 1 --seed 1 --data "$root" >/dev/null 2>"$dir/game.err"
  local game_rc=$?
  local lines
  lines=$(grep -c '' "$dir/game.err")
  if grep -Eq "$sanitizer" "$dir/game.err"; then
    verdict=fail why="game: sanitizer report"
  elif [ "$game_rc" -eq 0 ]; then
    if [ "$lines" -gt "$MAX_LINES" ]; then
      verdict=fail why="game: $lines stderr lines"
    elif grep -vqF "$base" "$dir/game.err"; then
      verdict=fail why="game: a stderr line does not name $base"
    fi
  elif [ "$game_rc" -eq 255 ]; then
    if [ "$lines" -lt 1 ] || [ "$lines" -gt 2 ]; then
      verdict=fail why="game: exit 255 with $lines stderr lines"
    elif grep -vqF "$base" "$dir/game.err"; then
      verdict=fail why="game: exit 255 with a line that does not name $base"
    fi
  else
    verdict=fail why="game: exit $game_rc"
  fi

  local check_rc="-" run_check=0
  case "$MATRIX_CHECK:$rel" in
    all:*) run_check=1 ;;
    tables:data/* | tables:other/*) run_check=1 ;;
  esac
  if [ "$run_check" = 1 ]; then
    env -u MOSAIQ_DATA timeout --foreground -k 5 "$MATRIX_TIMEOUT" "$MATRIX_TOOL" check "$root" \
      >/dev/null 2>"$dir/check.err"
    check_rc=$?
    lines=$(grep -c '' "$dir/check.err")
    local why_check=""
    if grep -Eq "$sanitizer" "$dir/check.err"; then
      why_check="check: sanitizer report"
    elif [ "$check_rc" -eq 1 ]; then
      if [ "$lines" -gt "$MAX_LINES" ] || [ "$lines" -eq 0 ]; then
        why_check="check: exit 1 with $lines stderr lines"
      elif ! head -n 1 "$dir/check.err" | grep -qF "$base"; then
        why_check="check: the first line does not name $base"
      fi
    elif [ "$check_rc" -eq 0 ]; then
      # An empty table loads no rows, which the game accepts; any other empty file and every
      # missing one is a problem of the data set.
      case "$damage:$rel" in
        missing:* | empty:graphic/* | empty:sound/* | empty:music/* | empty:other/*)
          why_check="check: a $damage file passed" ;;
      esac
    else
      why_check="check: exit $check_rc"
    fi
    if [ -n "$why_check" ]; then
      verdict=fail
      why="${why:+$why; }$why_check"
    fi
  fi

  printf '%s %s %s %s %s\n' "$rel" "$damage" "$game_rc" "$check_rc" "$verdict" >"$dir/result"
  if [ "$verdict" = fail ]; then
    local log="$MATRIX_OUT/failures/$id.log"
    {
      echo "case: $rel $damage ($why)"
      echo "data: $root"
      echo "game: $MATRIX_GAME --headless --autoplay --matches 1 --seed 1 --data $root -> $game_rc"
      head -n 200 "$dir/game.err"
      if [ "$run_check" = 1 ]; then
        echo "check: $MATRIX_TOOL check $root -> $check_rc"
        head -n 200 "$dir/check.err"
      fi
    } >"$log"
    echo "FAIL $rel $damage: $why"
  else
    rm -rf "$root"   # a failed case keeps its data set for a rerun
  fi
}

# The outcome table of a results file: per folder and damage, the exit statuses seen with
# their counts ("-" where the program was not run).
print_table() {
awk '
  function add(map, key, rc) { if (rc == "-") return; map[key, rc]++; if (!((key, rc) in seen)) { seen[key, rc] = 1; order[key] = order[key] " " rc } }
  function cell(map, key,    n, parts, i, s, rc) {
    n = split(order[key], parts, " "); s = ""
    asort_keys(parts, n)
    for (i = 1; i <= n; i++) { rc = parts[i]; if ((key, rc) in map) s = s (s == "" ? "" : " ") rc "x" map[key, rc] }
    return s == "" ? "-" : s
  }
  function asort_keys(a, n,    i, j, t) { for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] + 0 > a[j] + 0; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t } }
  {
    split($1, p, "/"); folder = p[1]; folders[folder] = 1; damages[$2] = 1
    add(game, folder SUBSEP $2, $3)
    add(chk, folder SUBSEP $2, $4)
    cases++; if ($5 == "fail") { fails++; bad[folder, $2]++ }
  }
  END {
    nd = split("missing empty half random", dn, " ")
    printf "\n%-8s %-7s %-28s %-22s %s\n", "folder", "damage", "game exit: count", "check exit: count", "failed"
    nf = 0; for (f in folders) fl[++nf] = f
    for (i = 2; i <= nf; i++) for (j = i; j > 1 && fl[j - 1] > fl[j]; j--) { t = fl[j]; fl[j] = fl[j - 1]; fl[j - 1] = t }
    for (i = 1; i <= nf; i++) for (k = 1; k <= nd; k++) {
      key = fl[i] SUBSEP dn[k]; if (!(dn[k] in damages)) continue
      printf "%-8s %-7s %-28s %-22s %d\n", fl[i], dn[k], cell(game, key), cell(chk, key), bad[fl[i], dn[k]]
    }
    printf "\n%d cases, %d failed\n", cases, fails
  }' "$1"
}

if [ "${1:-}" = "--run-case" ]; then
  run_case "$2" "$3"
  exit 0
fi
if [ "${1:-}" = "--table" ]; then
  cat "$2"/cases/*/result >"$2/results.txt" 2>/dev/null
  print_table "$2/results.txt"
  exit 0
fi

build_dir="$(cd "$here/.." && pwd)/build"
game="$build_dir/mosaiq" tool="" data="" out="" folders="" damages="$ALL_DAMAGES" files=""
timeout_s=60 jobs="$(nproc)" check=tables resume=0
while [ $# -gt 0 ]; do
  case "$1" in
    --game) game="$2"; shift ;;
    --data-tool) tool="$2"; shift ;;
    --data) data="$2"; shift ;;
    --out) out="$2"; shift ;;
    --resume) resume=1 ;;
    --folder) folders="${2//,/ }"; shift ;;
    --damage) damages="${2//,/ }"; shift ;;
    --files) files="${2//,/ }"; shift ;;
    --timeout) timeout_s="$2"; shift ;;
    -j) jobs="$2"; shift ;;
    --check-all) check=all ;;
    --no-check) check=none ;;
    -h | --help) usage ;;
    *) echo "damage_matrix: unknown option $1" >&2; usage ;;
  esac
  [ $# -gt 0 ] && shift
done

game="$(realpath "$game")" || exit 2
[ -n "$tool" ] || tool="$(dirname "$game")/mosaiq-data"
[ -n "$data" ] || data="$(dirname "$game")/data"
for d in $damages; do
  case " $ALL_DAMAGES " in *" $d "*) ;; *) echo "damage_matrix: unknown damage $d" >&2; exit 2 ;; esac
done
[ -x "$game" ] || { echo "damage_matrix: no game at $game" >&2; exit 2; }
[ "$check" = none ] || [ -x "$tool" ] || { echo "damage_matrix: no mosaiq-data at $tool" >&2; exit 2; }
[ -d "$data" ] || { echo "damage_matrix: no data set at $data" >&2; exit 2; }
data="$(realpath "$data")"
tool="$(realpath "$tool" 2>/dev/null || echo "$tool")"
if [ -z "$out" ]; then
  out="$(mktemp -d "${TMPDIR:-/tmp}/damage_matrix.XXXXXX")"
else
  [ "$resume" = 1 ] || rm -rf "$out"
  mkdir -p "$out"
  out="$(realpath "$out")"
fi
mkdir -p "$out/cases" "$out/failures"

# The case list: file, damage.
list="$out/cases.txt"
while IFS= read -r rel; do
  folder="${rel%%/*}"
  if [ -n "$folders" ] && [[ " $folders " != *" $folder "* ]]; then continue; fi
  if [ -n "$files" ] && [[ " $files " != *" $rel "* ]]; then continue; fi
  for d in $damages; do echo "$rel $d"; done
done >"$list" < <(cd "$data" && find -L . -type f | sed 's|^\./||' | LC_ALL=C sort |
  # The folders take turns, so a run stopped early has seen some of each.
  awk -F/ '{ print n[$1]++ "\t" $0 }' | LC_ALL=C sort -n -s -k1,1 | cut -f2-)
total=$(grep -c '' "$list")
if [ "$total" -eq 0 ]; then
  echo "damage_matrix: no file of $data matches the filters" >&2
  exit 2
fi
if [ -n "$files" ]; then
  for f in $files; do
    grep -q "^$f " "$list" || { echo "damage_matrix: no file $f in $data" >&2; exit 2; }
  done
fi

todo="$out/todo.txt"
while read -r rel damage; do
  [ "$resume" = 1 ] && [ -f "$out/cases/${rel//\//__}.$damage/result" ] && continue
  echo "$rel $damage"
done <"$list" >"$todo"

echo "damage_matrix: $total cases ($(grep -c '' "$todo") to run), $jobs at a time," \
  "${timeout_s}s bound; out $out"
start=$(date +%s)
export MATRIX_GAME="$game" MATRIX_TOOL="$tool" MATRIX_DATA="$data" MATRIX_OUT="$out"
export MATRIX_TIMEOUT="$timeout_s" MATRIX_CHECK="$check"
xargs -P "$jobs" -L 1 "$self" --run-case <"$todo"
elapsed=$(($(date +%s) - start))
while read -r rel damage; do
  result="$out/cases/${rel//\//__}.$damage/result"
  [ -f "$result" ] && echo "$(<"$result")"
done <"$list" >"$out/results.txt"
print_table "$out/results.txt"

done_count=$(grep -c '' "$out/results.txt")
failed=$(grep -c ' fail$' "$out/results.txt")
echo "time: ${elapsed}s"
if [ "$done_count" -ne "$total" ]; then
  echo "damage_matrix: only $done_count of $total cases finished" >&2
  exit 1
fi
if [ "$failed" -gt 0 ]; then
  echo "logs of the failed cases: $out/failures"
  exit 1
fi
exit 0
