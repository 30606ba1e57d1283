#!/usr/bin/env python3
"""Damages one file of a data set at a time and runs the game and `mosaiq-data check` on it.

Each case is a copy of the data set (hard links where possible) with one file missing, empty,
cut to half its size or replaced by as many pseudo-random bytes (the same bytes every run).
The game runs on every case, `mosaiq-data check` on those of the tables (data/) and of the
marker (other/), or on all with --check-all. OUT/cases/ keeps each case's stderr and result,
OUT/failures/ a log of each failed case; the status is 0 only when every case passed.
"""
import argparse, concurrent.futures, itertools, os, re, shutil, signal, subprocess, sys
import tempfile, time
from collections import Counter
from pathlib import Path

DAMAGES = ("missing", "empty", "half", "random")
MAX_LINES = 5
GAME_ARGS = ["--headless", "--autoplay", "--matches", "1", "--seed", "1"]
SANITIZER = re.compile("ERROR: AddressSanitizer|runtime error:|LeakSanitizer"
                       "|ERROR: UndefinedBehaviorSanitizer|AddressSanitizer:DEADLYSIGNAL")
ROW = "{:<8} {:<7} {:<28} {:<22} {}"  # a line of the outcome table


def fail(message):
    print(f"damage_matrix: {message}", file=sys.stderr)
    sys.exit(2)


def random_bytes(name, size):
    """SIZE bytes for the file NAME: the POSIX `cksum` of the name seeds Perl's rand() (drand48)
    and each byte is int(rand(256)), the top 8 of its 48 bits. That is how the matrix made them
    when it was a shell script, so a file still gets the bytes its older logs talk about."""
    crc, data = 0, os.fsencode(name)
    # cksum reads the length after the bytes, lowest byte first, as few bytes as it needs
    for byte in data + len(data).to_bytes(8, "little").rstrip(b"\0"):
        crc ^= byte << 24
        for _ in range(8):
            crc = ((crc << 1) ^ 0x04C11DB7 if crc & 0x80000000 else crc << 1) & 0xFFFFFFFF
    state, out = ((~crc & 0xFFFFFFFF) << 16) | 0x330E, bytearray(size)
    for i in range(size):
        state = (state * 0x5DEECE66D + 0xB) & 0xFFFFFFFFFFFF
        out[i] = state >> 40
    return bytes(out)


def run(command, err_path, bound, env):
    """Runs COMMAND with no stdin and its stderr to ERR_PATH, under `timeout`: 124 when it
    outlived BOUND, 137 when SIGTERM did not end it within 5 s. Returns the stderr lines and the
    status as the shell gives it (128 + N after signal N)."""
    with open(err_path, "wb") as err:
        status = subprocess.run(["timeout", "--foreground", "-k", "5", bound, *command],
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=err,
                                env=env).returncode
    text = Path(err_path).read_bytes().decode("utf-8", "surrogateescape")
    # Lines as grep and head count them: an unended last line counts too.
    return re.findall(r"[^\n]*\n|[^\n]+\Z", text), 128 - status if status < 0 else status


def game_fault(status, err, base):
    """The game passes with 0 and at most MAX_LINES stderr lines, each naming the damaged file
    (it went on without it), or with 255 and one such line; or two, when start-up already told
    that the file did not load and the game stopped later where it needed it (shared pictures).
    Any other status (124 for a run past its bound) or a sanitizer report fails."""
    named = all(base in line for line in err)
    if SANITIZER.search("".join(err)):
        return "game: sanitizer report"
    if status == 0 and len(err) > MAX_LINES:
        return f"game: {len(err)} stderr lines"
    if status == 0 and not named:
        return f"game: a stderr line does not name {base}"
    if status == 255 and not 1 <= len(err) <= 2:
        return f"game: exit 255 with {len(err)} stderr lines"
    if status == 255 and not named:
        return f"game: exit 255 with a line that does not name {base}"
    return "" if status in (0, 255) else f"game: exit {status}"


def check_fault(status, err, base, rel, damage):
    """`mosaiq-data check` passes with 1 and at most MAX_LINES stderr lines, the first naming
    the damaged file; with 0 only when that file still loads: a half or random file that
    decodes, or an empty table (no rows). A missing file must always be found."""
    if SANITIZER.search("".join(err)):
        return "check: sanitizer report"
    if status == 1 and not 1 <= len(err) <= MAX_LINES:
        return f"check: exit 1 with {len(err)} stderr lines"
    if status == 1 and base not in err[0]:
        return f"check: the first line does not name {base}"
    # An empty table loads no rows, which the game accepts; any other empty file and every
    # missing one is a problem of the data set.
    if status == 0 and (damage == "missing" or damage == "empty" and
                        rel.startswith(("graphic/", "sound/", "music/", "other/"))):
        return f"check: a {damage} file passed"
    return "" if status in (0, 1) else f"check: exit {status}"


def case_dir(opts, rel, damage):
    return opts.out / "cases" / f"{rel.replace('/', '__')}.{damage}"


def run_case(opts, rel, damage):
    """Copies the data set, damages REL in it, runs the programs and writes the result (and
    the log of a failure); returns the FAIL line of a failed case."""
    case = case_dir(opts, rel, damage)
    root, source = case / "data", opts.data / rel
    shutil.rmtree(case, ignore_errors=True)
    case.mkdir(parents=True)
    # Hard links share the bytes; the damaged file is unlinked first and written anew, so the
    # source set is never touched. Another file system needs a real copy.
    try:
        shutil.copytree(opts.data, root, symlinks=True, copy_function=os.link)
    except OSError:
        shutil.rmtree(root, ignore_errors=True)
        shutil.copytree(opts.data, root, symlinks=True)
    (root / rel).unlink(missing_ok=True)
    size = source.stat().st_size
    if damage == "empty":
        (root / rel).write_bytes(b"")
    elif damage == "half":
        (root / rel).write_bytes(source.read_bytes()[: size // 2])
    elif damage == "random":
        (root / rel).write_bytes(random_bytes(rel, size))

    base = rel.rsplit("/", 1)[-1]
    env = {name: value for name, value in os.environ.items() if name != "MOSAIQ_DATA"}
    game = [str(opts.game), *GAME_ARGS, "--data", str(root)]
    # Its own settings folder: runs side by side must not share (or overwrite) one file.
    game_err, game_status = run(game, case / "game.err", opts.timeout,
                                {**env, "XDG_CONFIG_HOME": str(case / "config")})
    why = [game_fault(game_status, game_err, base)]
    details = [f"game: {' '.join(game)} -> {game_status}\n", *game_err[:200]]
    check_status = "-"
    if opts.check == "all" or opts.check == "tables" and rel.startswith(("data/", "other/")):
        check = [str(opts.tool), "check", str(root)]
        check_err, check_status = run(check, case / "check.err", opts.timeout, env)
        why.append(check_fault(check_status, check_err, base, rel, damage))
        details += [f"check: {' '.join(check)} -> {check_status}\n", *check_err[:200]]

    why = "; ".join(w for w in why if w)
    verdict = "fail" if why else "pass"
    (case / "result").write_text(f"{rel} {damage} {game_status} {check_status} {verdict}\n")
    if not why:
        shutil.rmtree(root)  # a failed case keeps its data set for a rerun
        return None
    log = "".join([f"case: {rel} {damage} ({why})\n", f"data: {root}\n", *details])
    (opts.out / "failures" / f"{case.name}.log").write_text(log, "utf-8", "surrogateescape")
    return f"FAIL {rel} {damage}: {why}"


def cell(statuses):
    """Each status that ran with its count, lowest first ("0x3 255x1"), or "-"."""
    counts = sorted(Counter(s for s in statuses if s != "-").items(), key=lambda c: int(c[0]))
    return " ".join(f"{status}x{n}" for status, n in counts) or "-"


def table(results):
    """The outcome table: per folder and damage, the exit statuses seen and the failures."""
    rows = [line.split() for line in results]  # file, damage, game status, check status, verdict
    folders = sorted({row[0].split("/")[0] for row in rows})
    damages = [damage for damage in DAMAGES if any(row[1] == damage for row in rows)]
    lines = ["", ROW.format("folder", "damage", "game exit: count", "check exit: count", "failed")]
    for folder, damage in itertools.product(folders, damages):
        mine = [row for row in rows if row[0].split("/")[0] == folder and row[1] == damage]
        failed = sum(row[4] == "fail" for row in mine)
        lines.append(ROW.format(folder, damage, cell(r[2] for r in mine), cell(r[3] for r in mine),
                                failed))
    lines += ["", f"{len(rows)} cases, {sum(row[4] == 'fail' for row in rows)} failed"]
    return "\n".join(lines)


def data_files(data):
    """Every file of the data set in path order, the folders taking turns (their first files,
    then their second ones...), so a run stopped early has seen some of each."""
    found = sorted(os.path.relpath(os.path.join(folder, name), data)
                   for folder, _, names in os.walk(data, followlinks=True)
                   for name in names if os.path.isfile(os.path.join(folder, name)))
    folders = [list(files) for _, files in itertools.groupby(found, lambda rel: rel.split("/")[0])]
    return [rel for turn in itertools.zip_longest(*folders) for rel in turn if rel]


def options():
    words = lambda text: text.replace(",", " ").split()  # "a,b" or "a b"
    parser = argparse.ArgumentParser(prog="damage_matrix", description=__doc__, allow_abbrev=False,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    add = parser.add_argument
    add("--game", metavar="BIN", help="the game (default build/mosaiq)")
    add("--data-tool", metavar="BIN", dest="tool", help="mosaiq-data (default: beside the game)")
    add("--data", metavar="DIR", help="the data set, never written (default: beside the game)")
    add("--out", metavar="DIR", help="work and log folder, emptied first (default: a new one)")
    add("--resume", action="store_true", help="keep the cases OUT has a result for; run the rest")
    add("--folder", type=words, default=[], help="only these folders, e.g. graphic,sound")
    add("--damage", type=words, default=DAMAGES, help="only these of missing,empty,half,random")
    add("--files", type=words, default=[], help="only these files, e.g. data/yaku.csv,other/x")
    add("--timeout", metavar="S", default="60", help="bound of each run in seconds (default 60)")
    add("-j", metavar="N", dest="jobs", type=int, default=len(os.sched_getaffinity(0)),
        help="cases at a time (default: the number of processors)")
    add("--check-all", dest="check", action="store_const", const="all", default="tables",
        help="run mosaiq-data check on every case, not only on the tables")
    add("--no-check", dest="check", action="store_const", const="none", help="run only the game")
    add("--table", metavar="OUT", help="print the outcome table of an earlier (or stopped) run")
    return parser.parse_args()


def main():
    sys.stdout.reconfigure(line_buffering=True)  # in order with stderr when one log takes both
    # Ctrl-C ends the run at once, the running cases with it; --resume takes it up again.
    signal.signal(signal.SIGINT, signal.SIG_DFL)
    opts = options()
    if opts.table:
        if not Path(opts.table).is_dir():
            fail(f"no folder {opts.table}")
        results = [path.read_text() for path in sorted(Path(opts.table).glob("cases/*/result"))]
        (Path(opts.table) / "results.txt").write_text("".join(results))
        print(table(results))
        return 0

    opts.game = Path(os.path.realpath(opts.game or Path(__file__).parent.parent / "build/mosaiq"))
    opts.tool = Path(os.path.realpath(opts.tool or opts.game.parent / "mosaiq-data"))
    opts.data = Path(os.path.realpath(opts.data or opts.game.parent / "data"))
    for damage in opts.damage:
        if damage not in DAMAGES:
            fail(f"unknown damage {damage}")
    if not os.access(opts.game, os.X_OK):
        fail(f"no game at {opts.game}")
    if opts.check != "none" and not os.access(opts.tool, os.X_OK):
        fail(f"no mosaiq-data at {opts.tool}")
    if not opts.data.is_dir():
        fail(f"no data set at {opts.data}")
    if not opts.out:
        opts.out = tempfile.mkdtemp(prefix="damage_matrix.")
    elif not opts.resume:
        shutil.rmtree(opts.out, ignore_errors=True)
    opts.out = Path(os.path.realpath(opts.out))
    for folder in ("cases", "failures"):
        (opts.out / folder).mkdir(parents=True, exist_ok=True)

    listed = [rel for rel in data_files(opts.data)
              if (not opts.folder or rel.split("/")[0] in opts.folder)
              and (not opts.files or rel in opts.files)]
    cases = [(rel, damage) for rel in listed for damage in dict.fromkeys(opts.damage)]
    if not cases:
        fail(f"no file of {opts.data} matches the filters")
    for rel in opts.files:
        if rel not in listed:
            fail(f"no file {rel} in {opts.data}")
    (opts.out / "cases.txt").write_text("".join(f"{rel} {damage}\n" for rel, damage in cases))
    done = lambda case: (case_dir(opts, *case) / "result").is_file()
    todo = [case for case in cases if not (opts.resume and done(case))]

    print(f"damage_matrix: {len(cases)} cases ({len(todo)} to run), {opts.jobs} at a time, "
          f"{opts.timeout}s bound; out {opts.out}")
    start = time.time()
    with concurrent.futures.ThreadPoolExecutor(opts.jobs or len(todo) or 1) as pool:
        futures = {pool.submit(run_case, opts, *case): case for case in todo}
        for future in concurrent.futures.as_completed(futures):
            try:
                if future.result():
                    print(future.result())
            except OSError as error:  # the case stays unfinished; the others go on
                print(f"damage_matrix: {' '.join(futures[future])}: {error}", file=sys.stderr)

    results = [(case_dir(opts, *case) / "result").read_text() for case in cases if done(case)]
    (opts.out / "results.txt").write_text("".join(results))
    print(table(results))
    print(f"time: {int(time.time() - start)}s")
    if len(results) != len(cases):
        print(f"damage_matrix: only {len(results)} of {len(cases)} cases finished", file=sys.stderr)
        return 1
    if any(line.endswith(" fail\n") for line in results):
        print(f"logs of the failed cases: {opts.out}/failures")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
