#!/usr/bin/python3
"""Measures every figure the project keeps fast, each against a floor measured
in the same run, and prints them as one table: the analysis (Google
Benchmark), the window's start-up (under Xvfb, inside a session bus) and
norvessa-names over a seeded file of names.

    run.py --build BUILD_FOLDER [--quick]

--quick runs each measurement once and briefly, to show that all of them
still build and run; its numbers mean nothing. Nothing here asserts a time.
"""

import argparse
import json
import os
import random
import select
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


class Table:
    def __init__(self):
        self.rows = []

    def add(self, figure, value, floor, floor_value, unit, goal=None):
        """goal: ("<=", 1.5) or (">=", 20), said of value / floor_value."""
        self.rows.append((figure, value, floor, floor_value, unit, goal))

    def print(self):
        header = ("figure", "value", "floor", "floor value", "ratio", "goal")
        lines = [header]
        for figure, value, floor, floor_value, unit, goal in self.rows:
            ratio = value / floor_value if floor_value else float("nan")
            if goal:
                sign, bound = goal
                met = ratio <= bound if sign == "<=" else ratio >= bound
                goal_text = f"{sign} {bound}× {'met' if met else 'MISSED'}"
            else:
                goal_text = ""
            lines.append((figure, f"{value:.4g} {unit}", floor, f"{floor_value:.4g} {unit}",
                          f"{ratio:.2f}×", goal_text))
        widths = [max(len(line[i]) for line in lines) for i in range(len(header))]
        for n, line in enumerate(lines):
            print("  ".join(cell.ljust(width) for cell, width in zip(line, widths)).rstrip())
            if n == 0:
                print("  ".join("-" * width for width in widths))


# The analysis, with Google Benchmark: medians of repetitions, in nanoseconds.
def analysis(build, quick, table):
    program = os.path.join(build, "benchmarks", "analysis_benchmarks")
    arguments = [program, "--benchmark_format=json"]
    if quick:
        arguments += ["--benchmark_min_time=0.001"]
    else:
        # Repetitions interleaved at random, so that a figure and its floor see the same machine.
        arguments += ["--benchmark_min_time=0.2", "--benchmark_repetitions=7",
                      "--benchmark_enable_random_interleaving=true", "--benchmark_report_aggregates_only=true"]
    report = json.loads(subprocess.run(arguments, check=True, capture_output=True, text=True).stdout)
    times = {}
    for run in report["benchmarks"]:
        if run.get("aggregate_name", "median") != "median":
            continue
        name = run.get("run_name", run["name"]).split("/")[0]
        scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[run["time_unit"]]
        times[name] = run["real_time"] * scale

    def add(figure, floor, goal=None, floor_times=1):
        value, floor_value = times[figure], times[floor] * floor_times
        unit = "ns"
        if floor_value > 1e5:
            value, floor_value, unit = value / 1e6, floor_value / 1e6, "ms"
        table.add(figure, value, floor if floor_times == 1 else f"{floor_times} × {floor}", floor_value, unit, goal)

    add("GetStrokeCount", "TableRead", ("<=", 1.5))
    add("KangXiStrokes", "TableRead", ("<=", 1.5))
    table.add("LinearSearchOfRuns", times["LinearSearchOfRuns"], "GetStrokeCount", times["GetStrokeCount"],
              "ns", (">=", 20))
    add("GradeOfNumber", "GradeTableRead", ("<=", 1.5))
    add("SanCaiOf", "GradeTableRead", floor_times=3)
    add("AnalyseName", "GetStrokeCount", floor_times=3)
    add("SimpleExplanationTexts", "CopyOfFiveTexts")
    add("DetailedExplanationTexts", "CopyOfThreeTexts")
    add("Cp950FromUtf16", "IcuFromUChars")
    add("IcuOpenedEachCall", "IcuFromUChars")
    add("Utf16FromCp950", "IcuToUChars")
    add("Cp950FromInputOfBig5", "IcuFromUChars")
    add("Cp950FromInputFirstCall", "OpenCcOpen")
    add("Cp950FromInputLaterCalls", "Cp950FromInputOfBig5")
    add("ClassicsLookup", "HashProbe", ("<=", 1.5))
    add("PoolSearchOfABoy", "PoolSearchOfEitherSex", ("<=", 1.5))


# The window's start-up: run inside a session bus, under one Xvfb. Its floor is
# the same widget tree built of plain Qt widgets; the windows with the fonts
# alone and with nothing are for reference.
def startup(build, quick, table):
    with tempfile.TemporaryDirectory() as folder:
        tree = os.path.join(folder, "tree.json")
        with open(tree, "wb") as file:
            subprocess.run([os.path.join(build, "benchmarks", "dump_window_tree")], stdout=file,
                           stderr=subprocess.DEVNULL, check=True)
        norvessa = os.path.join(build, "ui", "norvessa")
        commands = {
            "norvessa": [norvessa],
            "kangxi": [norvessa, "--strokes=kangxi"],
            "finder": [os.path.join(build, "finder", "norvessa-finder")],
            "tree": [os.path.join(build, "benchmarks", "widget_tree"), tree],
            "fonts": [os.path.join(build, "benchmarks", "font_window")],
            "empty": [os.path.join(build, "benchmarks", "empty_window")],
        }
        rounds = 1 if quick else 15
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        try:
            display = ":" + xvfb.stdout.readline().strip()
            environment = dict(os.environ, DISPLAY=display)
            environment.pop("QT_QPA_PLATFORM", None)
            output = subprocess.run(["dbus-run-session", "--", sys.executable, os.path.abspath(__file__),
                                     "--startup-inner", str(rounds), json.dumps(commands)],
                                    env=environment, check=True, stdout=subprocess.PIPE, text=True).stdout
        finally:
            xvfb.kill()
            xvfb.wait()
    results = json.loads(output)
    start = {name: statistics.median(result["start"]) * 1e3 for name, result in results.items()}
    memory = {name: statistics.median(result["memory"]) / 1024 for name, result in results.items()}
    table.add("window start (norvessa)", start["norvessa"], "its widget tree, plain", start["tree"], "ms",
              ("<=", 1.05))
    table.add("window peak memory (norvessa)", memory["norvessa"], "its widget tree, plain", memory["tree"],
              "MiB", ("<=", 1.0))
    table.add("window start, 康熙 (--strokes=kangxi)", start["kangxi"], "norvessa", start["norvessa"], "ms",
              ("<=", 1.05))
    table.add("window peak memory, 康熙", memory["kangxi"], "norvessa", memory["norvessa"], "MiB", ("<=", 1.0))
    table.add("window start (norvessa)", start["norvessa"], "window with the fonts", start["fonts"], "ms")
    # The finder reads no readings until its first search with a surname.
    table.add("window start (norvessa-finder)", start["finder"], "norvessa", start["norvessa"], "ms")
    table.add("window peak memory (norvessa-finder)", memory["finder"], "norvessa", memory["norvessa"], "MiB")
    table.add("window with the fonts: start", start["fonts"], "empty window", start["empty"], "ms")
    table.add("window with the fonts: peak memory", memory["fonts"], "empty window", memory["empty"], "MiB")


def startup_inner(rounds, commands):
    """Inside the session bus: each program in turn, round after round."""
    from Xlib import X, Xatom, display, protocol

    screen = display.Display()
    root = screen.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    screen.sync()
    pid_atom = screen.intern_atom("_NET_WM_PID")
    programs = list(commands)
    results = {program: {"start": [], "memory": []} for program in programs}
    for round_number in range(rounds):
        order = programs[round_number % len(programs):] + programs[:round_number % len(programs)]
        for program in order:
            started = time.monotonic()
            process = subprocess.Popen(commands[program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            window = None
            deadline = started + 30
            while window is None:
                if time.monotonic() > deadline:
                    process.kill()
                    sys.exit(f"{program}: no window mapped")
                if not screen.pending_events():
                    select.select([screen.fileno()], [], [], 0.1)
                    continue
                event = screen.next_event()
                if event.type == X.MapNotify:
                    # The program's own window: the one that names its process.
                    try:
                        owner = event.window.get_full_property(pid_atom, Xatom.CARDINAL)
                        if owner and owner.value[0] == process.pid:
                            window = event.window
                    except Exception:
                        pass
            mapped = time.monotonic()
            time.sleep(0.5)  # painted, fonts and all
            prop = window.get_full_property(pid_atom, Xatom.CARDINAL)
            pid = prop.value[0] if prop else process.pid
            with open(f"/proc/{pid}/status") as status:
                peak = next(int(line.split()[1]) for line in status if line.startswith("VmHWM:"))
            close = protocol.event.ClientMessage(
                window=window, client_type=screen.intern_atom("WM_PROTOCOLS"),
                data=(32, [screen.intern_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
            window.send_event(close)
            screen.flush()
            process.wait(timeout=30)
            while screen.pending_events():
                screen.next_event()
            results[program]["start"].append(mapped - started)
            results[program]["memory"].append(peak)
    print(json.dumps(results))


# A command's time in seconds, reading that file and writing to that one;
# cores: the process kept to that many of the cores this one may use.
def timed(command, stdin=None, stdout=subprocess.DEVNULL, status=0, cores=None):
    lent = sorted(os.sched_getaffinity(0))[:cores] if cores else None
    started = time.monotonic()
    with open(stdin or os.devnull, "rb") as source:
        if subprocess.run(command, stdin=source, stdout=stdout, stderr=subprocess.DEVNULL,
                          preexec_fn=(lambda: os.sched_setaffinity(0, lent)) if lent else None).returncode != status:
            raise RuntimeError(f"{command} did not exit {status}")
    return time.monotonic() - started


# One name with its reading, in seconds, the readings cache in that folder:
# made anew (fresh), read warm, or read with it, the index and the program
# dropped from the page cache (evicted).
def one_reading(build, cache, fresh=False, evicted=False):
    program = os.path.join(build, "names", "norvessa-names")
    index = os.path.join(build, "share", "norvessa", "classics.index")
    if fresh:
        subprocess.run(["rm", "-rf", cache], check=True)
    if evicted:
        for dropped in (os.path.join(cache, "norvessa", "readings"), index, program):
            descriptor = os.open(dropped, os.O_RDONLY)
            os.fsync(descriptor)
            os.posix_fadvise(descriptor, 0, 0, os.POSIX_FADV_DONTNEED)
            os.close(descriptor)
    started = time.monotonic()
    subprocess.run([program, "王小明"], env={**os.environ, "XDG_CACHE_HOME": cache},
                   stdout=subprocess.DEVNULL, check=True)
    return time.monotonic() - started


# The files the names are timed over, in that folder: count seeded names of the
# frequently used block, as many lines that are no names, each an error line,
# the TSV of those names, and the candidates of a search printed.
def names_files(program, folder, frequent, count, candidates):
    files = {key: os.path.join(folder, name) for key, name in (
        ("names", "names.txt"), ("bad", "bad.txt"), ("tsv", "names.tsv"), ("printed", "printed.tsv"))}
    with open(files["names"], "w", encoding="utf-8") as file:
        for _ in range(count):
            file.write("".join(random.choice(frequent) for _ in range(3)) + "\n")
    with open(files["bad"], "w", encoding="utf-8") as file:
        file.write("abcde\n" * count)  # five characters: no name of any shape
    subprocess.run([program, *candidates, "--element", "地格=金", "--element", "外格=火"],
                   stdout=open(files["printed"], "wb"), check=True)
    subprocess.run([program, "--format", "tsv"], stdin=open(files["names"], "rb"),
                   stdout=open(files["tsv"], "wb"), check=True)
    return files


# Each measure's times over the rounds, in seconds.
def names_runs(build, folder, frequent, count, rounds):
    program = os.path.join(build, "names", "norvessa-names")
    candidates = ["--surname", "王", "--given-from", "".join(frequent)]
    files = names_files(program, folder, frequent, count, candidates)
    path, bad, printed, tsv_output = files["names"], files["bad"], files["printed"], files["tsv"]
    # The finder's largest kind of search, decided and counted, not printed.
    finder_search = ["--surname", "王", "--common", "--element", "天格=土", "--element", "人格=木", "--count"]
    luck_search = ["--surname", "王", "--common", "--lucky", "all", "--sancai", "吉", "--count"]
    # The pool of name characters with every filter of characters and sounds.
    pool_search = ["--surname", "王", "--name-chars", "--no-unfit", "--sex", "male", "--tones", "alternate",
                   "--no-puns", "--count"]
    # The largest pool, kept to the names with a source in the classics.
    source_search = ["--surname", "王", "--common", "--name-chars", "--with-source", "--count"]
    # A single given name's largest search; a compound surname's beside the same search of a single surname.
    single_search = ["--surname", "王", "--single", "--common"]
    compound_search = ["--surname", "歐陽", "--common", "--first-from", "志"]
    single_surname_search = ["--surname", "王", "--common", "--first-from", "志"]
    runs = {key: [] for key in ("tsv", "tsv_one_core", "tsv_two_cores", "json", "iconv", "decide", "empty",
                                "print", "cat", "count", "luck_count", "pool_count", "source_count", "made",
                                "warm", "evicted", "version", "cat_tsv", "bad", "iconv_one_core",
                                "cat_tsv_one_core", "single", "single_count", "compound", "single_surname")}
    # One name with its reading: the readings cache made anew (libchewing
    # typed through), read warm, and read with it, the index and the
    # program dropped from the page cache, each against a bare --version.
    cache = os.path.join(folder, "cache")
    for _ in range(rounds):
        runs["made"].append(one_reading(build, cache, fresh=True))
        runs["evicted"].append(one_reading(build, cache, evicted=True))
        for _ in range(5):  # short runs: more of them
            runs["warm"].append(one_reading(build, cache))
            runs["version"].append(timed([program, "--version"]))
        runs["tsv"].append(timed([program, "--format", "tsv"], path))
        runs["tsv_one_core"].append(timed([program, "--format", "tsv"], path, cores=1))
        runs["iconv_one_core"].append(timed(["iconv", "-f", "UTF-8", "-t", "CP950"], path, cores=1))
        runs["cat_tsv_one_core"].append(timed(["cat"], tsv_output, cores=1))
        runs["tsv_two_cores"].append(timed([program, "--format", "tsv"], path, cores=2))
        runs["json"].append(timed([program, "--format", "json"], path))
        runs["bad"].append(timed([program, "--format", "tsv"], bad, status=1))
        runs["count"].append(timed([program, *finder_search]))
        runs["luck_count"].append(timed([program, *luck_search]))
        runs["pool_count"].append(timed([program, *pool_search]))
        runs["source_count"].append(timed([program, *source_search]))
        # As of the pairs: 王's 天格 is 土 of a single given name too (4 + 1), so 水 decides each and prints none.
        runs["single"].append(timed([program, *single_search, "--element", "天格=水", "--element", "person=water"]))
        runs["single_count"].append(timed([program, *single_search, "--count"]))
        runs["compound"].append(timed([program, *compound_search]))
        runs["single_surname"].append(timed([program, *single_surname_search]))
        runs["iconv"].append(timed(["iconv", "-f", "UTF-8", "-t", "CP950"], path))
        # 王's heaven grid is 土, so asking for 水 decides every pair and prints none.
        runs["decide"].append(timed([program, *candidates, "--element", "天格=水", "--element", "person=water"]))
        runs["empty"].append(timed([program]))
        runs["print"].append(timed([program, *candidates, "--element", "地格=金", "--element", "外格=火"]))
        runs["cat"].append(timed(["cat"], printed))
        runs["cat_tsv"].append(timed(["cat"], tsv_output))
    rows = sum(1 for _ in open(printed, "rb")) - 1
    return runs, rows


# norvessa-names over a seeded file of names, against iconv of the same file.
def names(build, quick, table):
    frequent = [bytes([lead, trail]).decode("cp950")
                for lead in range(0xA4, 0xC7)
                for trail in list(range(0x40, 0x7F)) + list(range(0xA1, 0xFF))
                if (lead, trail) < (0xC6, 0x7F)]
    count = 10_000 if quick else 1_000_000
    rounds = 1 if quick else 7
    random.seed(20261216)
    with tempfile.TemporaryDirectory() as folder:
        runs, rows = names_runs(build, folder, frequent, count, rounds)
    median = {key: statistics.median(times) * 1e3 for key, times in runs.items()}
    pairs = len(frequent) ** 2
    # Its floor reads the same input, converting it as iconv does, and writes the same bytes out.
    table.add(f"norvessa-names TSV, {count:,} names", median["tsv"], "iconv of the same file and cat of the output",
              median["iconv"] + median["cat_tsv"], "ms", ("<=", 2))
    # Long input is read by a worker a core, up to eight: on one core, both it and its floor.
    table.add(f"norvessa-names TSV, {count:,} names, on one core", median["tsv_one_core"],
              "iconv of the same file and cat of the output, on one core",
              median["iconv_one_core"] + median["cat_tsv_one_core"], "ms", ("<=", 2.5))
    table.add(f"norvessa-names TSV, {count:,} names, on two cores", median["tsv_two_cores"],
              "iconv of the same file and cat of the output", median["iconv"] + median["cat_tsv"], "ms")
    table.add(f"norvessa-names JSON Lines, {count:,} names", median["json"], "its TSV", median["tsv"], "ms",
              ("<=", 2))
    table.add(f"norvessa-names: {count:,} lines that are no names", median["bad"], f"its TSV of {count:,} names",
              median["tsv"], "ms", ("<=", 1.2))
    for key, cached, goal in (("warm", "its files in the page cache", ("<=", 3)),
                              ("evicted", "the readings cache, the index and the program dropped from the page cache",
                               ("<=", 10)),
                              ("made", "the readings cache made anew (libchewing typed through)", None)):
        table.add(f"norvessa-names: one name with its reading, {cached}", median[key], "norvessa-names --version",
                  median["version"], "ms", goal)
    table.add(f"candidates: {pairs:,} pairs decided, none printed", median["decide"],
              "norvessa-names on no input", median["empty"], "ms")
    table.add(f"candidates: {rows:,} of {pairs:,} pairs printed", median["print"], "cat of that output",
              median["cat"], "ms")
    table.add(f"candidates: a single given name's largest search, {len(frequent):,} names decided, none printed",
              median["single"], "norvessa-names deciding it (--count)", median["single_count"], "ms", ("<=", 2))
    table.add("candidates: a compound surname's search (歐陽 + 志 + 常用字), printed", median["compound"],
              "the same search of a single surname (王)", median["single_surname"], "ms", ("<=", 1.2))
    return median["count"], median["luck_count"], median["pool_count"], median["source_count"]


# What the 康熙 table adds to a program: its arrays, as the linker kept them.
def kangxi_table(build, quick, table):
    program = os.path.join(build, "names", "norvessa-names")
    symbols = subprocess.run(["nm", "--size-sort", "-S", "-C", program], check=True, capture_output=True,
                             text=True).stdout
    size = sum(int(line.split()[1], 16) for line in symbols.splitlines() if "analysis::kangxi::" in line)
    table.add("康熙 table in norvessa-names", size / 1024, "its budget", 256, "KiB", ("<=", 1.0))


# The index of the classics, as the build made it.
def classics_index(build, quick, table):
    size = os.path.getsize(os.path.join(build, "share", "norvessa", "classics.index"))
    table.add("index of the classics", size / 2**20, "its budget", 8, "MiB", ("<=", 1.0))


# The finder on the whole frequently used block with two element filters, and
# judged by luck: all five grids lucky and 三才 吉.
def finder(build, quick, table, names_counts):
    names_count, luck_count, pool_count, source_count = names_counts
    arguments = [os.path.join(build, "benchmarks", "finder_benchmark")] + (["--quick"] if quick else [])
    result = json.loads(subprocess.run(arguments, check=True, capture_output=True, text=True).stdout)
    rows = result["rows"]
    table.add("finder: a shortlist of 100,000 names read and shown in its tab", result["shortlist"]["list"] * 1e3,
              "its file read and parsed as JSON", result["shortlist"]["json"] * 1e3, "ms", ("<=", 2))
    table.add(f"finder: table filled, {rows:,} names", result["fill"] * 1e3,
              "norvessa-names deciding it (--count)", names_count, "ms", ("<=", 2))
    table.add("finder: memory of its rows", result["bytes"] / rows, "8 bytes a row", 8, "B/row", ("<=", 1.0))
    table.add(f"finder: slowest sort by a column, {rows:,} names", result["sort"] * 1e3, "0.5 s", 500, "ms",
              ("<=", 1.0))
    table.add(f"finder: slower sort by 三才 or 吉數, {rows:,} names", result["sort_by_luck"] * 1e3, "0.5 s", 500,
              "ms", ("<=", 1.0))
    table.add(f"finder: sort by 推薦, {rows:,} names", result["sort_recommended"] * 1e3, "0.5 s", 500, "ms",
              ("<=", 1.0))
    table.add("finder: the engine deciding it, in the window's process", result["decide"] * 1e3,
              "norvessa-names deciding it (--count)", names_count, "ms")
    luck = result["luck"]
    table.add(f"finder: table filled, all five 吉數 and 三才 吉, {luck['rows']:,} names", luck["fill"] * 1e3,
              "norvessa-names deciding it (--count)", luck_count, "ms", ("<=", 2))
    table.add("finder: memory of its rows, judged by luck", luck["bytes"] / max(luck["rows"], 1), "8 bytes a row", 8,
              "B/row", ("<=", 1.0))
    sounds = result["sounds"]
    table.add(f"finder: table filled, also 平仄相間 and 排除不雅諧音, {sounds['rows']:,} names", sounds["fill"] * 1e3,
              "the same without them", result["fill"] * 1e3, "ms", ("<=", 3))
    table.add("finder: the engine deciding it, with the sounds", sounds["decide"] * 1e3, "the same without them",
              result["decide"] * 1e3, "ms")
    table.add("finder: memory of its rows, with the sounds", sounds["bytes"] / max(sounds["rows"], 1), "8 bytes a row",
              8, "B/row", ("<=", 1.0))
    pool = result["pool"]
    table.add(f"finder: table filled, 名字用字 and every filter of characters and sounds, {pool['rows']:,} names",
              pool["fill"] * 1e3, "norvessa-names deciding it (--count)", pool_count, "ms", ("<=", 2))
    sourced = result["sourced"]
    table.add(f"finder: table filled, 常用字 and 名字用字 with 只要有出處, {sourced['rows']:,} names",
              sourced["fill"] * 1e3, "norvessa-names deciding it (--count)", source_count, "ms", ("<=", 2))
    exported = result["export"]
    table.add(f"finder: 匯出… of {rows:,} names beside the window", exported["beside"] * 1e3,
              "the same rows written on one thread", exported["here"] * 1e3, "ms", ("<=", 1.2))
    table.add("finder: the window's longest pause during that export", exported["longest_pause"] * 1e3,
              "a tenth of a second", 100, "ms", ("<=", 1.0))


# The finder's largest search, the whole frequently used block at both
# positions and no filter: its table filled against norvessa-names counting
# the same names, and what the finder's whole process holds with it shown
# over what it held idle, as the system counts it (Rss and Pss of
# /proc/PID/smaps_rollup), a row.
def largest_search(build, quick, table):
    rounds = 1 if quick else 5
    program = os.path.join(build, "names", "norvessa-names")
    counts = []
    for _ in range(rounds):
        started = time.monotonic()
        subprocess.run([program, "--surname", "王", "--common", "--count"], stdout=subprocess.DEVNULL, check=True)
        counts.append(time.monotonic() - started)
    finder = subprocess.Popen([os.path.join(build, "benchmarks", "finder_benchmark"), "--largest"]
                              + (["--quick"] if quick else []),
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)

    def weighed(said):
        if finder.stdout.readline().strip() != said:
            raise RuntimeError(f"finder_benchmark did not say {said}")
        with open(f"/proc/{finder.pid}/smaps_rollup") as rollup:
            kib = {line.split(":")[0]: int(line.split()[1]) for line in rollup if line.split(":")[0] in ("Rss", "Pss")}
        finder.stdin.write("\n")
        finder.stdin.flush()
        return kib

    idle = weighed("idle")
    shown = weighed("shown")
    result = json.loads(finder.stdout.readline())
    if finder.wait() != 0:
        raise RuntimeError("finder_benchmark --largest failed")
    rows = result["rows"]
    table.add(f"finder: table filled, the whole 常用字 at both positions, {rows:,} names", result["fill"] * 1e3,
              "norvessa-names deciding it (--count)", statistics.median(counts) * 1e3, "ms", ("<=", 2))
    # Most of the fill is the engine's 推薦 order, which the command counting them needs not.
    table.add("finder: the engine deciding it and its 推薦 order, in the window's process", result["engine"] * 1e3,
              "norvessa-names deciding it (--count)", statistics.median(counts) * 1e3, "ms")
    table.add("finder: that table filled", result["fill"] * 1e3, "the engine deciding it and its 推薦 order",
              result["engine"] * 1e3, "ms")
    for key in ("Rss", "Pss"):
        table.add(f"finder: its process's {key} with them shown, over an idle finder's",
                  (shown[key] - idle[key]) * 1024 / rows, "2 bytes a row", 2, "B/row", ("<=", 1.0))


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "--startup-inner":
        return startup_inner(int(sys.argv[2]), json.loads(sys.argv[3]))
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--quick", action="store_true")
    args = parser.parse_args()
    table = Table()
    build = os.path.abspath(args.build)
    for measure in (analysis, kangxi_table, classics_index, startup):
        measure(build, args.quick, table)
    finder(build, args.quick, table, names(build, args.quick, table))
    largest_search(build, args.quick, table)
    table.print()
    if args.quick:
        print("(--quick: every measurement ran once; the numbers mean nothing)")


main()
