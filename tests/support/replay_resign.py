#!/usr/bin/env python3
# Rewrites a replay file with its checksum made good again, as a careful edit would.
#   replay_resign.py FILE
import sys

path = sys.argv[1]
lines = open(path, encoding="utf-8").read().split("\n")
body = "".join(l + "\n" for l in lines if l and not l.startswith("check "))
h = 2166136261
for b in body.encode():
    h = ((h ^ b) * 16777619) & 0xFFFFFFFF
open(path, "w", encoding="utf-8").write(body + "check %08x\n" % h)
