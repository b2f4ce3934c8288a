#!/usr/bin/env python3
"""Runs the benchmark programs and prints one table: each figure beside the reference measured in the
same run, their ratio, and the budget for that ratio. Called by scripts/bench.sh (which builds first and
provides a virtual display); --check runs only the battle figure briefly and fails when it is below half
of its budget. Every program runs pinned to one core, so a figure does not move with the scheduler
moving it between the cores of a shared machine."""

import json
import os
import subprocess
import sys
import tempfile
import time

BUILD = sys.argv[1]
CHECK = "--check" in sys.argv[2:]
BENCH = os.path.join(BUILD, "bench")
GAME = os.path.join(BUILD, "src", "app", "flagball")

# Budgets as ratios to the reference measured beside each figure (lower is better). Each one is the
# figure's budget on the machines they were set on over the reference measured there: the reference loop
# took 0.87 ms, the clear-and-copy 0.43 ms, the bare SDL program 3 ms headless and 25 ms in a window.
REF_LOOP_MS, BARE_HEADLESS_MS, BARE_WINDOW_MS = 0.87, 3.0, 25.0
# Memory is not a speed: what a machine changes is what its libraries and display driver take, and the
# bare program takes that too. So the budget is for the game's own memory: its peak over the bare
# program's (which was 15 MB headless and 12 MB in a window there).
BARE_HEADLESS_MB, BARE_WINDOW_MB = 15.0, 12.0
BUDGET = {
    "battle": 1.0 / REF_LOOP_MS,   # 1000x real time: 1 ms of wall time per game second
    "physics": 0.5 / REF_LOOP_MS,  # 0.5 ms per step with 2,000 units
    "frame": 6.0,                  # 5 ms: about 6x the clear-and-copy floor
    "window": 9.0,                 # 8 ms under a virtual display
    "start_headless": 120.0 / BARE_HEADLESS_MS,
    "start_window": 250.0 / BARE_WINDOW_MS,
    "mem_headless": 70.0 - BARE_HEADLESS_MB,  # MB over the bare program
    "mem_window": 90.0 - BARE_WINDOW_MB,
}


def pin():
    """Keeps a child on one core: the last one this process may use (the first is the busiest with the
    system's own work)."""
    os.sched_setaffinity(0, {max(os.sched_getaffinity(0))})


def gbench(program, pattern, repetitions=1):
    """name -> every repetition's result of a Google Benchmark program."""
    cmd = [os.path.join(BENCH, program), "--benchmark_filter=" + pattern, "--benchmark_format=json",
           "--benchmark_repetitions=%d" % repetitions]
    out = subprocess.run(cmd, check=True, capture_output=True, text=True, preexec_fn=pin).stdout
    runs = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") != "iteration" or b.get("error_occurred"):
            continue
        runs.setdefault(b["run_name"].split("/iterations:")[0].split("/manual_time")[0], []).append(b)
    return runs


def fastest(results, key):
    return min(results, key=key)


def middle(results, key):
    return sorted(results, key=key)[len(results) // 2]


def process(cmd):
    """The wall time (ms) and the peak memory (MB) of one run of a program."""
    start = time.perf_counter()
    child = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=pin)
    _, status, usage = os.wait4(child.pid, 0)
    if status != 0:
        raise SystemExit("failed: " + " ".join(cmd))
    return (time.perf_counter() - start) * 1e3, usage.ru_maxrss / 1024.0


rows = []
hashes = []  # where each battle ended: the same before and after any change that is only for speed


def row(figure, value, reference, ratio, budget_key=None, form="%.2f"):
    budget = BUDGET.get(budget_key)
    verdict = "" if budget is None else ("ok" if ratio <= budget else "OVER")
    rows.append((figure, value, reference, form % ratio, "" if budget is None else "<= " + form % budget,
                 verdict))


def battle_ratio(b):
    return b["wall_ms_per_game_s"] / b["ref_ms"]


def battle_rows(runs):
    for name, results in runs.items():
        b = fastest(results, battle_ratio)
        level, seconds = name.split("level:")[1].split("/seconds:")
        key = "battle" if (level, seconds) == ("29", "600") else None
        hashes.append("%s/%s: %08x" % (level, seconds, int(b["state_hash"])))
        row("battle, level %s, %s s" % (level, seconds), "%.0fx real time" % b["game_s_per_wall_s"],
            "loop %.2f ms" % b["ref_ms"], battle_ratio(b), key)


if CHECK:
    # The least disturbed of three runs: a couple of seconds in all.
    started = time.perf_counter()
    runs = gbench("battle_bench", "BM_GameplayBattle/level:29/seconds:600", repetitions=3)
    battle_rows(runs)
    b = fastest(next(iter(runs.values())), battle_ratio)
    ratio = battle_ratio(b)
    limit = 2 * BUDGET["battle"]
    print("battle on the biggest stage: %.0fx real time, %.2f reference loops per game second "
          "(budget %.2f, failing above %.2f; %.1f s)"
          % (b["game_s_per_wall_s"], ratio, BUDGET["battle"], limit, time.perf_counter() - started))
    print("state after the battle: " + hashes[0])
    sys.exit(1 if ratio > limit else 0)

# The least disturbed of three runs, as for --check: a battle is long enough for other work on the
# machine to take a share of it, and the reference loop, small and inside the cache, feels that less.
battle_rows(gbench("battle_bench", "BM_GameplayBattle", repetitions=3))
for name, results in gbench("battle_bench", "BM_PhysicsStep", repetitions=3).items():
    b = fastest(results, lambda b: b["real_time"] / b["ref_ms"])
    units = name.split("units:")[1]
    us = b["real_time"]  # microseconds
    row("physics step, %s units" % units, "%.0f us (%.0f ns/unit)" % (us, us * 1e3 / int(units)),
        "loop %.2f ms" % b["ref_ms"], us / 1e3 / b["ref_ms"], "physics" if units == "2000" else None)

# Each run's median frame over its median clear-and-copy, both taken in turn in the same run; the
# table shows the run in the middle of five by that ratio.
frame_ratio = lambda b: b["frame_ms"] / b["copy_ms"]
display = bool(os.environ.get("DISPLAY"))
frames = gbench("render_bench", "BM_BattleFrame|BM_WindowFrame" if display else "BM_BattleFrame", repetitions=5)
for name, label, key in (("BM_BattleFrame", "off screen", "frame"),
                         ("BM_BattleFrameAccessible", "off screen, accessibility on", "frame"),
                         ("BM_BattleFrameAllEffects", "off screen, every effect", "frame"),
                         ("BM_WindowFrame", "window", "window")):
    if name in frames:
        b = middle(frames[name], frame_ratio)
        row("battle frame 1080x1920, " + label, "%.2f ms" % b["frame_ms"], "copy %.2f ms" % b["copy_ms"],
            frame_ratio(b), key)


def start_up(data, label, flags):
    # Straight into the menu: the title scene waits on the ad layer, which is not start-up work.
    return [GAME, *flags, "--scene", "Menu", "--frames", "1", "--offline", "--data-dir", os.path.join(data, label)]


with tempfile.TemporaryDirectory() as data:
    # The game and the bare program take turns, so both see the same load on a shared machine; each
    # figure is the fastest (and smallest) of seven runs.
    programs = {"headless": (start_up(data, "headless", ["--headless"]), [os.path.join(BENCH, "bare_sdl"), "--headless"])}
    if display:
        programs["window"] = (start_up(data, "window", []), [os.path.join(BENCH, "bare_sdl")])
    runs = {label: ([], []) for label in programs}
    for _ in range(7):
        for label, (game, bare) in programs.items():
            runs[label][0].append(process(game))
            runs[label][1].append(process(bare))
    for label, (game, bare) in runs.items():
        ms, mb = min(t for t, _ in game), min(m for _, m in game)
        bare_ms, bare_mb = min(t for t, _ in bare), min(m for _, m in bare)
        row("start to first menu frame, " + label, "%.0f ms" % ms, "bare %.0f ms" % bare_ms, ms / bare_ms,
            "start_" + label)
        row("peak memory, " + label, "%.0f MB" % mb, "bare %.0f MB" % bare_mb, mb - bare_mb, "mem_" + label,
            "%+.0f MB")
    if not display:
        rows.append(("start to first menu frame, window", "", "no display", "", "", ""))

for name, results in gbench("engine_bench", ".").items():
    b = fastest(results, lambda b: b["real_time"])
    for k in [k for k in b if k.startswith("ns_per")]:
        rows.append(("engine: " + name.split("/")[0][3:], "%.2f %s" % (b[k], k.replace("_", " ")), "", "", "", ""))

head = ("figure", "value", "reference", "ratio", "budget", "")
widths = [max(len(str(r[i])) for r in rows + [head]) for i in range(6)]
for r in [head] + rows:
    print("  ".join(str(c).ljust(w) for c, w in zip(r, widths)).rstrip())
print("battle end states (level/seconds: hash): " + ", ".join(hashes))
