#!/usr/bin/env python3
"""Refuses a browser build whose code hands a callee a pointer into a frame it has just given up.

usage: check-tail-calls.py FLAGBALL.wasm

A function that keeps a copy of an argument in its own stack frame (a by-value struct or shared
pointer, a thunk's copy of one) must not end in a tail call that passes that copy's address: the frame
is released before the call, the callee's own frame takes the same bytes, and the argument is
overwritten. The text form of the module (binaryen's wasm-dis) shows it as a return_call whose
arguments read the local that held the frame's stack pointer.
"""
import re
import subprocess
import sys


def calls(body):
    """The text of every return_call in a function body, up to its closing parenthesis."""
    for match in re.finditer(r"\(return_call(?:_indirect)? ", body):
        depth = 0
        for i in range(match.start(), len(body)):
            depth += {"(": 1, ")": -1}.get(body[i], 0)
            if depth == 0:
                yield body[match.start():i]
                break


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    text = subprocess.run(["wasm-dis", sys.argv[1]], check=True, capture_output=True, text=True).stdout
    # The stack pointer is the module's first global (named only when the build keeps names).
    first = re.search(r"^ \(global (\$\S+) \(mut i32\)", text, re.M)
    pointer = "$__stack_pointer" if "$__stack_pointer" in text else first.group(1) if first else None
    if pointer is None:
        raise SystemExit(f"{sys.argv[1]}: no stack pointer global found")
    faults = []
    for body in re.split(r"\n (?=\(func )", text):
        if not body.startswith("(func "):
            continue
        frame = re.search(r"\(global\.set " + re.escape(pointer) + r"\s*\(local\.tee (\$\d+)", body)
        if frame and any(f"(local.get {frame.group(1)})" in call for call in calls(body)):
            faults.append(body.split("\n", 1)[0][len("(func "):][:160])
    if faults:
        print(f"{sys.argv[1]}: {len(faults)} tail call(s) pass a pointer into the frame they release:")
        for fault in faults:
            print("  " + fault)
        return 1
    print(f"{sys.argv[1]}: no tail call passes a pointer into a released frame")
    return 0


if __name__ == "__main__":
    sys.exit(main())
