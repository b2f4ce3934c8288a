#!/usr/bin/env python3
"""The online load test, in real time: N concurrent two-player quick matches of headless clients (one
process of client threads, bench/online_load) against one flagball-server, N doubling until a turn's p99
lateness passes 50 ms or a client ends apart from the server; then the same across two server processes
sharing a Redis the script starts itself. Prints, for each N, the p99 and worst lateness of the turns
while every match was playing, and the server's CPU (share of one core) and memory per match.
    scripts/online-load.py BUILD_DIR [--start N] [--most N] [--json]
--json prints the largest N one process held, with its figures, as one JSON line (for scripts/bench.py)."""
import json
import os
import re
import subprocess
import sys
import tempfile
import time

BUILD = sys.argv[1] if len(sys.argv) > 1 else "build/release"
SERVER = os.path.join(BUILD, "src", "server", "flagball-server")
LOAD = os.path.join(BUILD, "bench", "online_load")
LIMIT_MS = 50
TICK = os.sysconf("SC_CLK_TCK")


def option(name, default):
    return int(sys.argv[sys.argv.index(name) + 1]) if name in sys.argv else default


def cpu_seconds(pid):
    fields = open("/proc/%d/stat" % pid).read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


def rss_mb(pid):
    for line in open("/proc/%d/status" % pid):
        if line.startswith("VmRSS:"):
            return int(line.split()[1]) / 1024
    return 0


def start_server(work, name, redis=None):
    log = open(os.path.join(work, name + ".log"), "w+")
    # A match still going after a minute ends there with no winner (two simple players can take long).
    cmd = [SERVER, "--report", "1", "--longest", "60", "--data-dir", os.path.join(work, name)]
    if redis:
        cmd += ["--redis", "unix:" + redis]
    proc = subprocess.Popen(cmd, stdout=log, stderr=subprocess.STDOUT)
    for _ in range(200):
        log.seek(0)
        m = re.search(r"Listening on port (\d+)", log.read())
        if m:
            return proc, log, int(m.group(1))
        time.sleep(0.05)
    raise RuntimeError("the server did not start")


def run(n, servers):
    """Plays n matches against the servers [(proc, log, port)]; returns the figures."""
    idle = [rss_mb(p.pid) for p, _, _ in servers]
    addresses = ",".join("127.0.0.1:%d" % port for _, _, port in servers)
    clients = subprocess.Popen([LOAD, str(n), addresses], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                               text=True)
    # The figures are taken while nearly every match is playing: from the report after the first that
    # shows nine in ten of them (all N matches start within the same second here, which a server meeting
    # players as they come never sees) to the first that shows fewer (matches end after 20 game seconds
    # or so, and the clients of the last ones take a while to start).
    windows, cpu, peak, full, settled = [], None, [0] * len(servers), False, False
    seen = [0] * len(servers)
    start = time.time()
    while clients.poll() is None and time.time() - start < 300:
        time.sleep(0.25)
        playing, lines = 0, []
        for i, (proc, log, _) in enumerate(servers):
            log.seek(0)
            reports = re.findall(r"Turns: (\d+) matches playing, (\d+) turns, lateness p50 [\d.]+ ms, p99 ([\d.]+) ms, "
                                 r"worst ([\d.]+) ms", log.read())
            new = reports[seen[i]:]
            seen[i] = len(reports)
            lines += [(i, r) for r in new]
            playing += int(reports[-1][0]) if reports else 0
            peak[i] = max(peak[i], rss_mb(proc.pid))
        if playing >= 0.9 * n and not full:
            if not lines:
                continue
            if not settled:
                settled = True
                continue
            full, cpu, cpu_start = True, [cpu_seconds(p.pid) for p, _, _ in servers], time.time()
            continue
        if full:
            if playing < 0.9 * n:
                break
            windows += [(float(r[2]), float(r[3])) for _, r in lines]
    if full:
        cpu = sum(cpu_seconds(p.pid) for p, _, _ in servers) - sum(cpu)
        seconds = time.time() - cpu_start
    out = clients.communicate()[0]
    alike = clients.returncode == 0
    if not windows:
        return {"matches": n, "alike": alike, "p99_ms": None}
    return {"matches": n, "alike": alike, "p99_ms": max(w[0] for w in windows), "worst_ms": max(w[1] for w in windows),
            "cpu_per_match": cpu / seconds / n, "mb_per_match": (sum(peak) - sum(idle)) / n,
            "server_mb": sum(peak), "clients": out.strip().splitlines()[-1] if out.strip() else ""}


def ramp(work, processes, redis=None):
    n, most, held = option("--start", 25), option("--most", 800), None
    while n <= most:
        servers = [start_server(work, "server%d" % i, redis) for i in range(processes)]
        try:
            r = run(n, servers)
        finally:
            for proc, log, _ in servers:
                proc.kill()
                proc.wait()
                log.close()
        ok = r["alike"] and r["p99_ms"] is not None and r["p99_ms"] < LIMIT_MS
        if "--json" not in sys.argv:
            if r["p99_ms"] is None:
                print("%d processes, %d matches: never nine in ten playing at once" % (processes, n), flush=True)
            else:
                print("%d process%s, %d matches: p99 lateness %.1f ms, worst %.1f ms, CPU %.2f%% of a core and "
                      "%.2f MB per match (servers %.0f MB), %s" %
                      (processes, "" if processes == 1 else "es", n, r["p99_ms"], r["worst_ms"],
                       100 * r["cpu_per_match"], r["mb_per_match"], r["server_mb"],
                       "all alike" if r["alike"] else "NOT all alike: " + r["clients"]), flush=True)
        if not ok:
            break
        held = r
        n *= 2
    return held


with tempfile.TemporaryDirectory(prefix="flagball-load.") as work:
    one = ramp(work, 1)
    if "--json" in sys.argv:
        print(json.dumps(one))
        sys.exit(0)
    print("one process held %s matches with every turn's p99 lateness under %d ms" %
          (one["matches"] if one else "no", LIMIT_MS))
    sock = os.path.join(work, "redis.sock")
    redis = subprocess.Popen(["redis-server", "--port", "0", "--unixsocket", sock, "--save", "", "--appendonly", "no",
                              "--dir", work], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        for _ in range(100):
            if os.path.exists(sock):
                break
            time.sleep(0.05)
        two = ramp(work, 2, sock)
        print("two processes over Redis held %s matches with every turn's p99 lateness under %d ms" %
              (two["matches"] if two else "no", LIMIT_MS))
    finally:
        redis.kill()
        redis.wait()
