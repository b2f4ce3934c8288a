#!/bin/sh
# The layout checks (tests/layout) at every screen size we support, phones, tablets and desktops in both
# orientations, one run per size in parallel; CTest runs the same files at fewer sizes. Prints one line per
# size and file and exits non-zero when any run fails; each failing run's faults are in its log.
#   scripts/layout-sizes.sh [BUILD_DIR] [SIZE...]
# LANGUAGES="ar ja en-XA" plays every_panel in those languages as well (LANGUAGES=all: every catalogue).
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
[ $# -gt 0 ] && shift
sizes="$*"
[ -n "$sizes" ] || sizes="1080x1920 540x960 720x1280 480x854 1080x2400 1440x3200 390x844 1536x2048 1080x1080
400x2000 1920x1080 1280x720 2400x1080 3200x1440 2048x1536 844x390 800x600 2000x400 1366x768 2560x1440"
binary="$build/src/app/flagball"
out="$build/layout-sizes"
mkdir -p "$out"
for size in $sizes; do
    (
        "$root/tests/support/run_scenario.sh" "$binary" "$root/tests/layout/every_panel.scn" "$out/$size" \
            --seed 7 --screen "$size" >"$out/every_panel.$size.log" 2>&1
        echo "every_panel $size $?" >"$out/every_panel.$size.rc"
        "$root/tests/layout/run_welcome_back.sh" "$binary" "$root/tests/layout/welcome_back.scn" "$out/$size" \
            "$size" >"$out/welcome_back.$size.log" 2>&1
        echo "welcome_back $size $?" >"$out/welcome_back.$size.rc"
    ) &
done
wait
languages="${LANGUAGES:-}"
if [ "$languages" = all ]; then
    languages=$(cd "$root/assets/locale" && ls *.po | sed 's/\.po$//')
fi
for language in $languages; do
    for size in $sizes; do
        "$root/tests/support/run_scenario.sh" "$binary" "$root/tests/layout/every_panel.scn" \
            "$out/$language/$size" --seed 7 --screen "$size" --language "$language" \
            >"$out/every_panel.$language.$size.log" 2>&1 &
    done
    wait
done
failed=0
for language in $languages; do
    for size in $sizes; do
        if grep -q '^\[error\]' "$out/every_panel.$language.$size.log"; then
            failed=1
            echo "FAILED every_panel $language $size: $(grep '^\[error\]' "$out/every_panel.$language.$size.log" | tail -1 | cut -c1-300)"
        else
            echo "ok     every_panel $language $size"
        fi
    done
done
for size in $sizes; do
    for file in every_panel welcome_back; do
        read -r name s rc <"$out/$file.$size.rc"
        if [ "$rc" = 0 ]; then
            echo "ok     $name $s"
        else
            failed=1
            echo "FAILED $name $s: $(grep -v '^\[' "$out/$file.$size.log" | tail -1 | cut -c1-300)"
        fi
    done
done
exit $failed
