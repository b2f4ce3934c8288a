#!/usr/bin/env python3
"""Runs the benchmark programs and prints one table: each figure beside the reference measured in the
same run, their ratio, and the budget for that ratio. Called by scripts/bench.sh (which builds first and
provides a virtual display); --check runs only the battle figure briefly and fails when it is below half
of its budget."""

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
# took 0.87 ms, the clear-and-copy 0.43 ms, the bare SDL program 65 ms and 85 MB in a window.
REF_LOOP_MS, BARE_MS, BARE_MB = 0.87, 65.0, 85.0
BUDGET = {
    "battle": 1.0 / REF_LOOP_MS,   # 1000x real time: 1 ms of wall time per game second
    "physics": 0.5 / REF_LOOP_MS,  # 0.5 ms per step with 2,000 units
    "frame": 6.0,                  # 5 ms: about 6x the clear-and-copy floor
    "window": 9.0,                 # 8 ms under a virtual display
    "start_headless": 120.0 / BARE_MS,
    "start_window": 250.0 / BARE_MS,
    "mem_headless": 70.0 / BARE_MB,
    "mem_window": 90.0 / BARE_MB,
}


def gbench(program, pattern, repetitions=1, extra=()):
    """name -> the fastest repetition's result of a Google Benchmark program."""
    cmd = [os.path.join(BENCH, program), "--benchmark_filter=" + pattern, "--benchmark_format=json",
           "--benchmark_repetitions=%d" % repetitions, *extra]
    out = subprocess.run(cmd, check=True, capture_output=True, text=True).stdout
    best = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") != "iteration" or b.get("error_occurred"):
            continue
        name = b["run_name"]
        if name not in best or b["real_time"] < best[name]["real_time"]:
            best[name] = b
    return best


def process(cmd, runs):
    """The fastest wall time (ms) and the smallest peak memory (MB) of a few runs of a program."""
    times, mems = [], []
    for _ in range(runs):
        start = time.perf_counter()
        child = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(child.pid, 0)
        times.append((time.perf_counter() - start) * 1e3)
        mems.append(usage.ru_maxrss / 1024.0)
        if status != 0:
            raise SystemExit("failed: " + " ".join(cmd))
    return min(times), min(mems)


rows = []
hashes = []  # where each battle ended: the same before and after any change that is only for speed


def row(figure, value, reference, ratio, budget_key=None):
    budget = BUDGET.get(budget_key)
    verdict = "" if budget is None else ("ok" if ratio <= budget else "OVER")
    rows.append((figure, value, reference, "%.2f" % ratio, "" if budget is None else "<= %.2f" % budget, verdict))


def battle_rows(runs):
    for name, b in runs.items():
        level, seconds = name.split("level:")[1].split("/seconds:")
        seconds = seconds.split("/")[0]
        ratio = b["wall_ms_per_game_s"] / b["ref_ms"]
        key = "battle" if (level, seconds) == ("29", "600") else None
        hashes.append("%s/%s: %08x" % (level, seconds, int(b["state_hash"])))
        row("battle, level %s, %s s" % (level, seconds), "%.0fx real time" % b["game_s_per_wall_s"],
            "loop %.2f ms" % b["ref_ms"], ratio, key)


if CHECK:
    runs = gbench("battle_bench", "BM_GameplayBattle/level:29/seconds:600", repetitions=2)
    battle_rows(runs)
    b = next(iter(runs.values()))
    ratio = b["wall_ms_per_game_s"] / b["ref_ms"]
    limit = 2 * BUDGET["battle"]
    print("battle on the biggest stage: %.0fx real time, %.2f reference loops per game second "
          "(budget %.2f, failing above %.2f)" % (b["game_s_per_wall_s"], ratio, BUDGET["battle"], limit))
    print("state after the battle: " + hashes[0])
    sys.exit(1 if ratio > limit else 0)

battle_rows(gbench("battle_bench", "BM_GameplayBattle"))
for name, b in gbench("battle_bench", "BM_PhysicsStep", repetitions=3).items():
    units = name.split("units:")[1]
    us = b["real_time"]  # microseconds
    row("physics step, %s units" % units, "%.0f us (%.0f ns/unit)" % (us, us * 1e3 / int(units)),
        "loop %.2f ms" % b["ref_ms"], us / 1e3 / b["ref_ms"], "physics" if units == "2000" else None)

frames = gbench("render_bench", "BM_ClearAndCopy|BM_BattleFrame", repetitions=3)
floor = frames["BM_ClearAndCopy"]["real_time"]
for name, label in (("BM_BattleFrame", "off screen"), ("BM_BattleFrameAllEffects", "off screen, every effect")):
    if name in frames:
        frame = frames[name]["real_time"]
        row("battle frame 1080x1920, " + label, "%.2f ms" % frame, "copy %.2f ms" % floor, frame / floor, "frame")
window = gbench("render_bench", "BM_WindowFrame", repetitions=3)
if window and os.environ.get("DISPLAY"):
    w = window["BM_WindowFrame"]["real_time"]
    row("battle frame 1080x1920, window", "%.2f ms" % w, "copy %.2f ms" % floor, w / floor, "window")

def start_up(data, label, flags):
    # Straight into the menu: the title scene waits on the ad layer, which is not start-up work.
    return [GAME, *flags, "--scene", "Menu", "--frames", "1", "--offline", "--data-dir", os.path.join(data, label)]


with tempfile.TemporaryDirectory() as data:
    # The game and the bare program take turns, so both see the same load on a shared machine.
    display = bool(os.environ.get("DISPLAY"))
    runs = {"bare": [], "headless": [], "window": []}
    for _ in range(7):
        runs["headless"].append(process(start_up(data, "headless", ["--headless"]), 1))
        if display:
            runs["bare"].append(process([os.path.join(BENCH, "bare_sdl")], 1))
            runs["window"].append(process(start_up(data, "window", []), 1))
    best = {k: (min(t for t, _ in v), min(m for _, m in v)) for k, v in runs.items() if v}
    for label in ("headless", "window"):
        if label not in best:
            continue
        ms, mb = best[label]
        if "bare" in best:
            bare_ms, bare_mb = best["bare"]
            row("start to first menu frame, " + label, "%.0f ms" % ms, "bare %.0f ms" % bare_ms, ms / bare_ms,
                "start_" + label)
            row("peak memory, " + label, "%.0f MB" % mb, "bare %.0f MB" % bare_mb, mb / bare_mb, "mem_" + label)
        else:
            rows.append(("start to first menu frame, " + label, "%.0f ms" % ms, "no display", "", "", ""))

for name, b in gbench("engine_bench", ".").items():
    counters = [k for k in b if k.startswith("ns_per")]
    for k in counters:
        rows.append(("engine: " + name.split("/")[0][3:], "%.2f %s" % (b[k], k.replace("_", " ")), "", "", "", ""))

head = ("figure", "value", "reference", "ratio", "budget", "")
widths = [max(len(str(r[i])) for r in rows + [head]) for i in range(6)]
for r in [head] + rows:
    print("  ".join(str(c).ljust(w) for c, w in zip(r, widths)).rstrip())
print("battle end states (level/seconds: hash): " + ", ".join(hashes))
