#!/usr/bin/env bash
# The game's message catalogues (assets/locale): gettext PO files, one per language, made from the
# template tools/locale/flagball.pot that xgettext extracts from the sources.
#   tools/catalogues.sh extract   re-extracts the template and merges it into every catalogue
#   tools/catalogues.sh fonts     cuts the fonts down to what the catalogues and the game show
#   tools/catalogues.sh check     fails when a player's text is set from a literal that skips the
#                                 catalogues, the template is out of date, a catalogue misses a text, a
#                                 translation breaks a placeholder or a plural form, or shows a character
#                                 no shipped font draws (CI runs this); with --allow-untranslated a text
#                                 not translated yet is only a warning (CTest runs that form)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
locale=assets/locale
pot=tools/locale/flagball.pot

extract() { # $1: output file
    local sources
    mapfile -t sources < <(git ls-files 'src/*.cpp' 'src/*.hpp' | sort)
    xgettext --language=C++ --from-code=UTF-8 --package-name=Flagball --msgid-bugs-address=- \
        --keyword= --keyword=Tr --keyword=TrContext:1c,2 --keyword=TrCount:1,2 --keyword=TrFormat:1 \
        --keyword=TrNoop --keyword=SetMessage:1 --keyword=SetCountMessage:1,2 --keyword=Label:4 --keyword=OutlinedLabel:4 \
        --keyword=MakeButton:4 --keyword=BuildPopUpFrame:4 --keyword=Caption:3 --keyword=SetPlaceholder:1 --add-comments=TRANSLATORS: --no-wrap --sort-output --add-location=file --force-po \
        -o "$1" "${sources[@]}" 2>&1 |
        grep -v -E 'Empty msgid|returns the header entry|meta information, not the empty string' >&2 || true
    # The template's own date would make every extraction a change.
    sed -i '/^"POT-Creation-Date: /d' "$1"
}

catalogues() { # the translated catalogues (the pseudo-language is generated)
    find "$locale" -maxdepth 1 -name '*.po' ! -name 'en-XA.po' | sort
}

case "${1:-check}" in
extract)
    extract "$pot"
    for po in $(catalogues); do
        msgmerge --quiet --update --backup=none --no-fuzzy-matching --no-wrap --sort-output --add-location=file "$po" "$pot"
    done
    python3 tools/locale/pseudo.py "$pot" "$locale/en-XA.po"
    echo "extracted $(($(grep -c '^msgid ' "$pot") - 1)) texts"
    ;;
fonts)
    /usr/bin/python3 tools/locale/subset_fonts.py assets
    ;;
check)
    fresh=$(mktemp)
    trap 'rm -f "$fresh"' EXIT
    extract "$fresh"
    if ! diff -q "$pot" "$fresh" >/dev/null; then
        diff -u "$pot" "$fresh" | head -40
        echo "catalogues: $pot is out of date: run tools/catalogues.sh extract" >&2
        exit 1
    fi
    for po in $(catalogues) "$locale/en-XA.po"; do
        msgfmt --check --output-file=/dev/null "$po"
    done
    python3 tools/locale/check_literals.py src/game src/platform src/app
    python3 tools/locale/check.py ${2:+"$2"} "$pot" $(catalogues) "$locale/en-XA.po"
    /usr/bin/python3 tools/locale/check_fonts.py assets
    ;;
*)
    echo "usage: tools/catalogues.sh extract|check" >&2
    exit 2
    ;;
esac
