#!/bin/sh
# Writes the game's fonts into assets/Fonts/ from the pinned Debian font packages, with their licences:
# each face cut down to the characters the game shows in it (tools/locale/subset_fonts.py, which also
# fails on a different package version instead of quietly changing how every text is laid out).
set -eu
tools="$(cd "$(dirname "$0")" && pwd)"
exec /usr/bin/python3 "$tools/locale/subset_fonts.py" "$tools/../assets"
