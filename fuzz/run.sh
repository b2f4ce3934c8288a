#!/usr/bin/env bash
# Builds the fuzz preset and runs every fuzz target for a short, fixed time.
#   fuzz/run.sh [seconds per target, default 20] [target ...]
# Seeds come from fuzz/corpus/<target>/ (committed); inputs the run discovers go to the ignored
# fuzz/corpus-work/<target>/. A crashing input is saved in fuzz/regressions/<target>/, where the unit
# tests replay it; commit it together with the fix.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-20}"
shift || true

cd "$root"
if [[ $# -gt 0 ]]; then
    targets=("$@")
else
    targets=()
    for src in fuzz/*.cpp; do
        targets+=("$(basename "$src" .cpp)")
    done
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]}" -j"$(nproc)"

failed=()
for target in "${targets[@]}"; do
    corpus="fuzz/corpus/$target"
    work="fuzz/corpus-work/$target"
    crashes="fuzz/regressions/$target"
    mkdir -p "$corpus" "$work" "$crashes"
    echo "== $target: ${seconds}s"
    # The work folder comes first: libFuzzer adds new inputs to the first folder only.
    if ! "build/fuzz/fuzz/$target" "$work" "$corpus" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -artifact_prefix="$crashes/" -print_final_stats=1; then
        failed+=("$target")
    fi
done

if [[ ${#failed[@]} -gt 0 ]]; then
    echo "crashing inputs found by: ${failed[*]} (see fuzz/regressions/)" >&2
    exit 1
fi
echo "no crashes"
