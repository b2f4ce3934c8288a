#!/usr/bin/env python3
"""Runs the benchmark programs and prints one table: each figure beside the reference measured in the
same run, their ratio, and the budget for that ratio. Called by scripts/bench.sh (which builds first and
provides a virtual display); --check runs only the battle figure briefly and fails above CHECK_LIMIT.
Every program runs pinned to one core (the idlest when it starts), so a figure does not move with the
scheduler moving it between the cores of a shared machine."""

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
# took 0.87 ms (the in-cache loop then; the scattered one that replaced it costs the same on an idle
# machine), the clear-and-copy 0.43 ms, the bare SDL program 3 ms headless.
REF_LOOP_MS, BARE_HEADLESS_MS = 0.87, 3.0
# Memory is not a speed: what a machine changes is what its libraries and display driver take, and the
# bare program takes that too. So the budget is for the game's own memory: its peak over the bare
# program's (which was 15 MB headless there).
BARE_HEADLESS_MB = 15.0
BUDGET = {
    # The battle on the biggest stage with the casual bot, counted to its end: half of the 1.12
    # reference loops per game second the idle 600 s battle (lose screen included) took in the table
    # this budget replaced.
    "battle": 0.56,
    "physics": 0.5 / REF_LOOP_MS,  # 0.5 ms per frame of a fight with 2,000 units
    "unit_cost": 1.5,              # a fighting unit among 5,000 over one among 100, at the same density
    "battle_memory": 5.0,          # MB more at the end of a 600 s battle than a second into it
    "session_objects": 0.0,        # objects besides the unit pool's: last of 20 battles over the first
    "frame": 6.0,                  # 5 ms: about 6x the clear-and-copy floor
    "window": 4.0,                 # a window frame over a bare fill-and-present of a window that size
    "start_headless": 120.0 / BARE_HEADLESS_MS,
    "start_window": 2.0,  # from the process start, less the simulated ad SDK's wait
    "mem_headless": 70.0 - BARE_HEADLESS_MB,  # MB over the bare program
    "mem_window": 40.0,   # MB over the bare program in a window of the same size
}


def idle_times():
    """cpu number -> its idle time so far (in clock ticks), from /proc/stat."""
    idle = {}
    with open("/proc/stat") as f:
        for line in f:
            name, *fields = line.split()
            if name.startswith("cpu") and name != "cpu":
                idle[int(name[3:])] = int(fields[3]) + int(fields[4])  # idle and waiting for I/O
    return idle


def pin():
    """Keeps a child on one core: the one of those this process may use that was idlest over the last tenth
    of a second (on a shared machine other benchmarks pin themselves too, often to the same core)."""
    allowed = os.sched_getaffinity(0)
    try:
        before = idle_times()
        time.sleep(0.1)
        after = idle_times()
        core = max(sorted(allowed), key=lambda c: after.get(c, 0) - before.get(c, 0))
    except (OSError, ValueError):
        core = max(allowed)
    os.sched_setaffinity(0, {core})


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


def reference(b):
    """The reference column of a row timed in turns with the reference loop, and the in-cache loop beside it."""
    return "loop %.2f ms (in cache %.2f)" % (b["ref_ms"], b["in_cache_ms"])


def battle_ratio(b):
    return b["wall_ms_per_game_s"] / b["ref_ms"]


BOTS = {"0": "nobody playing", "3": "casual bot"}


def battle_rows(runs):
    for name, results in runs.items():
        b = fastest(results, battle_ratio)
        level, seconds, bot = name.split("level:")[1].replace("/seconds:", " ").replace("/bot:", " ").split()
        key = "battle" if (level, seconds, bot) == ("29", "600", "3") else None
        hashes.append("%s/%s/%s: %08x" % (level, seconds, bot, int(b["state_hash"])))
        row("battle, level %s, %s, %.0f of %s s" % (level, BOTS.get(bot, "bot " + bot), b["battle_s"], seconds),
            "%.0fx real time" % b["game_s_per_wall_s"], reference(b), battle_ratio(b), key)
        if key:
            row("memory, end of that battle over a second in", "%.1f MB" % b["rss_end_mb"],
                "%.1f MB" % b["rss_start_mb"], b["rss_end_mb"] - b["rss_start_mb"], "battle_memory", "%+.1f MB")


# Until the battle meets its budget, --check fails where it failed before (twice the former budget of
# 1.15 reference loops per game second), so a check that passed still passes.
CHECK_LIMIT = 2.3

if CHECK:
    # The least disturbed of three runs: a couple of seconds in all.
    started = time.perf_counter()
    runs = gbench("battle_bench", "BM_GameplayBattle/level:29/seconds:600/bot:3", repetitions=3)
    battle_rows(runs)
    b = fastest(next(iter(runs.values())), battle_ratio)
    ratio = battle_ratio(b)
    limit = CHECK_LIMIT
    print("battle on the biggest stage: %.0fx real time, %.2f reference loops per game second "
          "(budget %.2f, failing above %.2f; %.1f s)"
          % (b["game_s_per_wall_s"], ratio, BUDGET["battle"], limit, time.perf_counter() - started))
    print("state after the battle: " + hashes[0])
    sys.exit(1 if ratio > limit else 0)

# The least disturbed of three runs, as for --check. Each battle is timed in turns with the reference
# loop (which touches memory scattered as a frame's objects are), so both feel the same load.
battle_rows(gbench("battle_bench", "BM_GameplayBattle", repetitions=3))
for b in gbench("battle_bench", "BM_BattleSession").get("BM_BattleSession", []):
    row("session of 20 battles, biggest stage (casual bot): objects besides the units, last over first",
        "%.0f" % b["others_last"], "%.0f" % b["others_first"], b["others_last"] - b["others_first"],
        "session_objects", "%+.0f")
    rows.append(("session of 20 battles: memory after the first, the last, the most", "%.1f MB" % b["rss_last_mb"],
                 "%.1f MB" % b["rss_first_mb"], "most %.1f MB" % b["rss_most_mb"], "", ""))

# Frames of a real fight (two fractions' streams meeting head on, fighting and landing), 100 units to an
# arena at every count; dense:1 puts them all in one arena (the crowd grows with the count).
fights = {}
for name, results in gbench("battle_bench", "BM_FightingStreams", repetitions=3).items():
    b = fastest(results, lambda b: b["ns_per_unit"] / b["ref_ms"])
    units, dense = name.split("units:")[1].split("/dense:")
    fights[(units, dense)] = b
    us = b["real_time"]  # microseconds
    label = "one arena" if dense == "1" else "same density"
    row("fight frame, %s units, %s" % (units, label), "%.0f us (%.0f ns/unit)" % (us, b["ns_per_unit"]),
        reference(b), us / 1e3 / b["ref_ms"], "physics" if (units, dense) == ("2000", "0") else None)
if ("100", "0") in fights and ("5000", "0") in fights:
    per_ref = lambda b: b["ns_per_unit"] / b["ref_ms"]
    few, many = fights[("100", "0")], fights[("5000", "0")]
    row("cost per fighting unit, 5000 over 100", "%.0f ns" % many["ns_per_unit"], "%.0f ns" % few["ns_per_unit"],
        per_ref(many) / per_ref(few), "unit_cost")

# The region under the pointer on the biggest stage, per pointer move, beside testing every region's
# outline for the same points in the same run (and the whole node query, the balls' test included).
for b in gbench("battle_bench", "BM_NodeQuery").get("BM_NodeQuery", []):
    per = b["real_time"] / b["queries"]  # microseconds
    row("region under the pointer, biggest stage (whole query %.2f us)" % b["node_query_us"], "%.3f us" % per,
        "every outline %.3f us" % b["every_outline_us"], per / b["every_outline_us"])

# Each run's median frame over its median clear-and-copy, both taken in turn in the same run; the
# table shows the run in the middle of five by that ratio.
frame_ratio = lambda b: b["frame_ms"] / b["copy_ms"]
display = bool(os.environ.get("DISPLAY"))
frames = gbench("render_bench", "BM_BattleFrame|BM_WindowFrame" if display else "BM_BattleFrame", repetitions=5)
for name, label, key in (("BM_BattleFrame", "off screen", "frame"),
                         ("BM_BattleFrameAccessible", "off screen, accessibility on", "frame"),
                         ("BM_BattleFrameAllEffects", "off screen, every effect", "frame"),
                         ("BM_WindowFrame", "window", None)):
    if name in frames:
        b = middle(frames[name], frame_ratio)
        row("battle frame 1080x1920, " + label, "%.2f ms" % b["frame_ms"], "copy %.2f ms" % b["copy_ms"],
            frame_ratio(b), key)
if "BM_WindowFrame" in frames:
    # The window's frame against the bare fill-and-present of a second window of its size, taken in turn.
    present_ratio = lambda b: b["frame_ms"] / b["present_ms"]
    b = middle(frames["BM_WindowFrame"], present_ratio)
    row("battle frame 1080x1920, window, over a bare present", "%.2f ms" % b["frame_ms"],
        "present %.2f ms" % b["present_ms"], present_ratio(b), "window")


def start_up(data, label, flags):
    # Straight into the menu: the title scene waits on the ad layer.
    return [GAME, *flags, "--scene", "Menu", "--frames", "1", "--offline", "--data-dir", os.path.join(data, label)]


def timed_lines(cmd, marks):
    """Runs a program, noting when each of the given log texts first shows in its output (ms from the
    start); gives the wall time (ms), the peak memory (MB) and those moments."""
    start = time.perf_counter()
    child = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, preexec_fn=pin)
    seen = {}
    for line in child.stdout:
        for mark in marks:
            if mark in line and mark not in seen:
                seen[mark] = (time.perf_counter() - start) * 1e3
    _, status, usage = os.wait4(child.pid, 0)
    if status != 0:
        raise SystemExit("failed: " + " ".join(cmd))
    return (time.perf_counter() - start) * 1e3, usage.ru_maxrss / 1024.0, seen


SDK_STARTING, SDK_DONE = "Ad SDK starting", "Ad SDK initialised"
WINDOW = "1080x1920"

with tempfile.TemporaryDirectory() as data:
    # The game and the bare program take turns, so both see the same load on a shared machine; each
    # figure is the fastest (and smallest) of seven runs.
    programs = {"headless": (start_up(data, "headless", ["--headless"]), [os.path.join(BENCH, "bare_sdl"), "--headless"])}
    runs = {label: ([], []) for label in programs}
    for _ in range(7):
        for label, (game, bare) in programs.items():
            runs[label][0].append(process(game))
            runs[label][1].append(process(bare))
    for label, (game, bare) in runs.items():
        ms, mb = min(t for t, _ in game), min(m for _, m in game)
        bare_ms, bare_mb = min(t for t, _ in bare), min(m for _, m in bare)
        row("start to first menu frame, %s, straight into the menu" % label, "%.0f ms" % ms,
            "bare %.0f ms" % bare_ms, ms / bare_ms, "start_" + label)
        row("peak memory, " + label, "%.0f MB" % mb, "bare %.0f MB" % bare_mb, mb - bare_mb, "mem_" + label,
            "%+.0f MB")
    if display:
        # As a returning player starts the game: from the process start through the start-up scene to
        # the first menu frame in a 1080 x 1920 window (terms and consent answered in an earlier start).
        # The simulated ad SDK's start-up wait (from its start to its "initialised") is part of that
        # and is shown apart; the budget is for the rest.
        steps = os.path.join(data, "steps")
        os.makedirs(steps)
        first, menu = os.path.join(steps, "first.scn"), os.path.join(steps, "menu.scn")
        with open(first, "w") as f:
            f.write("wait 0.3\ntap TermsAcceptButton\nwait-scene Menu 10\nwait 0.5\ntap ConsentAcceptButton\n"
                    "wait 0.3\nquit\n")
        with open(menu, "w") as f:
            # The frame a scene is built in shows the last one still: the menu is drawn in the next, so
            # the run goes one frame past the scene's arrival before it quits.
            f.write("wait-scene Menu 30\nwait 0.001\nquit\n")
        player = os.path.join(data, "player")
        game = [GAME, "--offline", "--screen", WINDOW, "--data-dir", player, "--script"]
        process(game + [first])
        starts, bares = [], []
        for _ in range(7):
            ms, mb, seen = timed_lines(game + [menu], (SDK_STARTING, SDK_DONE))
            starts.append((ms, mb, seen.get(SDK_DONE, 0) - seen.get(SDK_STARTING, 0)))
            bares.append(process([os.path.join(BENCH, "bare_sdl"), WINDOW]))
        ms, _, wait = min(starts, key=lambda s: s[0] - s[2])
        mb = min(m for _, m, _ in starts)
        bare_ms, bare_mb = min(t for t, _ in bares), min(m for _, m in bares)
        rows.append(("start to first menu frame, window %s, from the process start" % WINDOW, "%.0f ms" % ms,
                     "", "", "", ""))
        rows.append(("  of which the simulated ad SDK's start-up wait", "%.0f ms" % wait, "", "", "", ""))
        row("  the rest, against the bare window program", "%.0f ms" % (ms - wait), "bare %.0f ms" % bare_ms,
            (ms - wait) / bare_ms, "start_window")
        row("peak memory at the menu, window %s" % WINDOW, "%.0f MB" % mb, "bare %.0f MB" % bare_mb,
            mb - bare_mb, "mem_window", "%+.0f MB")
        # The memory of a 600 s battle in a window of that size (the casual bot playing), against the
        # same bare program.
        for b in gbench("render_bench", "BM_WindowBattleMemory").get("BM_WindowBattleMemory", []):
            row("peak memory, %.0f s battle in a window %s" % (b["battle_s"], WINDOW), "%.0f MB" % b["peak_rss_mb"],
                "bare %.0f MB" % bare_mb, b["peak_rss_mb"] - bare_mb, "mem_window", "%+.0f MB")
            row("memory, end of that battle over 10 s in", "%.1f MB" % b["rss_end_mb"], "%.1f MB" % b["rss_start_mb"],
                b["rss_end_mb"] - b["rss_start_mb"], "battle_memory", "%+.1f MB")
    else:
        rows.append(("start to first menu frame, window", "", "no display", "", "", ""))

for name, results in gbench("engine_bench", ".").items():
    b = fastest(results, lambda b: b["real_time"])
    for k in [k for k in b if k.startswith("ns_per")]:
        rows.append(("engine: " + name.split("/")[0][3:], "%.2f %s" % (b[k], k.replace("_", " ")), "", "", "", ""))


def browser_rows():
    """The browser build in headless Chromium (tests/web/browser-bench.mjs): the battle's frame rate beside a
    page that only clears a WebGL canvas of the same size, in the same browser, as the clear page's frames
    over the battle's (so lower is better, as everywhere here); what a first visit downloads before the
    menu, and how long it waits for it, on a 1.6 Mbit/s link with 150 ms of latency."""
    site = os.path.join(os.path.dirname(BUILD.rstrip("/")), "web")
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web", "browser-bench.mjs")
    if not os.path.exists(os.path.join(site, "flagball.wasm")):
        rows.append(("browser battle", "", "no browser build", "", "", ""))
        return
    out = subprocess.run(["node", script, site], check=True, capture_output=True, text=True).stdout
    b = json.loads(out)
    fps = b["fps"]
    row("browser battle 390x844 at ratio 3, biggest stage", "%.1f fps" % fps["battle"], "clear %.1f fps" % fps["clear"],
        fps["clear"] / fps["battle"], "browser_fps")
    d = b["download"]
    kinds = {}
    for name, f in d["files"].items():
        kinds[name] = f["bytes"]
    row("browser download to the menu", "%.2f MB" % (d["bytes"] / 1e6),
        ", ".join("%s %.2f" % (k, v / 1e6) for k, v in sorted(kinds.items(), key=lambda kv: -kv[1]) if v > 50e3),
        d["bytes"] / 1e6, "browser_menu_mb")
    row("browser download in all (packs after the menu too)", "%.2f MB" % (d["allBytes"] / 1e6),
        ", ".join("%s %.2f" % (k, v / 1e6) for k, v in sorted(d["allFiles"].items(), key=lambda kv: -kv[1])
                  if v > 100e3), d["allBytes"] / 1e6, "browser_mb")
    row("browser time to the menu, 1.6 Mbit/s, 150 ms", "%.1f s" % d["menuSeconds"], "", d["menuSeconds"],
        "browser_menu_s", "%.1f")


def online_rows():
    """The online load test (scripts/online-load.py): how many concurrent two-player matches one server
    process holds with its turns' p99 lateness under 50 ms, and the server's CPU and memory per match
    there. Figures, not ratios: the clients run on the same machine and share its cores."""
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "online-load.py")
    out = subprocess.run([sys.executable, script, BUILD, "--json"], check=True, capture_output=True, text=True).stdout
    b = json.loads(out.strip().splitlines()[-1])
    if not b:
        rows.append(("online: two-player matches one server process holds", "", "none under 50 ms", "", "", ""))
        return
    rows.append(("online: two-player matches one server process holds", "%d" % b["matches"],
                 "p99 turn lateness %.1f ms (< 50)" % b["p99_ms"], "", "", ""))
    rows.append(("  server per match: CPU, memory", "%.2f%% core, %.2f MB" % (100 * b["cpu_per_match"], b["mb_per_match"]),
                 "", "", "", ""))


if "--no-online" not in sys.argv[2:]:
    online_rows()

# The browser's budgets: the battle at 0.95 of the clear page's frame rate or better; under 6 MB in all
# for a Latin-script language; the menu within 10 s on that link (about 1.5 MB before it; that row has
# no budget of its own).
BUDGET.update({"browser_fps": 1 / 0.95, "browser_mb": 6.0, "browser_menu_s": 10.0})
if "--no-browser" not in sys.argv[2:]:
    browser_rows()

head = ("figure", "value", "reference", "ratio", "budget", "")
widths = [max(len(str(r[i])) for r in rows + [head]) for i in range(6)]
for r in [head] + rows:
    print("  ".join(str(c).ljust(w) for c, w in zip(r, widths)).rstrip())
print("battle end states (level/seconds: hash): " + ", ".join(hashes))
