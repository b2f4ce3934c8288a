#!/bin/sh
# The same seeded session played in English and in other languages writes the same stores and analytics
# files, byte for byte: what a player reads never leaks into what the game keeps or reports. Only the
# logs (which quote shown texts) and the stored language choice (the session's taps in the settings
# step through the languages) may differ. Usage: language_neutral_data.sh <binary> [LANGUAGE...]
set -u
binary="$1"
shift
languages="${*:-ar ja}"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/flagball-languages.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

play() { # <language> <folder>
    "$binary" --headless --data-dir "$2" --seed 4 --now 2026-05-01T10:00 --autoplay 1 --language "$1" \
        >"$2.out" 2>&1 </dev/null
}
# The files to compare: everything but the logs.
kept() {
    (cd "$1" && find . -type f ! -name '*.log' ! -name '*.log.*' | LC_ALL=C sort)
}

play en "$scratch/en" || { echo "the English session failed:"; tail -20 "$scratch/en.out"; exit 1; }
failed=0
for language in $languages; do
    play "$language" "$scratch/$language" ||
        { echo "the $language session failed:"; tail -20 "$scratch/$language.out"; failed=1; continue; }
    if [ "$(kept "$scratch/en")" != "$(kept "$scratch/$language")" ]; then
        echo "$language: the session wrote other files than the English one:"
        kept "$scratch/en" >"$scratch/en.files"; kept "$scratch/$language" >"$scratch/$language.files"
        diff "$scratch/en.files" "$scratch/$language.files"
        failed=1
        continue
    fi
    for file in $(kept "$scratch/en"); do
        case "$file" in
        ./settings.json*)
            # The settings less the language the player chose.
            grep -v '^ *"Language": ' "$scratch/en/$file" >"$scratch/en.settings"
            grep -v '^ *"Language": ' "$scratch/$language/$file" >"$scratch/$language.settings"
            cmp -s "$scratch/en.settings" "$scratch/$language.settings" && continue
            ;;
        esac
        if ! cmp -s "$scratch/en/$file" "$scratch/$language/$file"; then
            echo "$language: $file differs from the English session's"
            diff "$scratch/en/$file" "$scratch/$language/$file" | head -10
            failed=1
        fi
    done
done
[ "$failed" -eq 0 ] && echo "stores and analytics match English in: $languages ($(kept "$scratch/en" | wc -l) files)"
exit "$failed"
