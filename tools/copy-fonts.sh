#!/bin/sh
# Copies the game's fonts into assets/Fonts/ from the pinned Debian font package, with its licence.
# The files are the package's own, byte for byte: a different package version fails instead of
# quietly changing how every text in the game is laid out.
set -eu
package=fonts-dejavu-core
pinned=2.37-6
tools="$(cd "$(dirname "$0")" && pwd)"
out="$tools/../assets/Fonts"

installed="$(dpkg-query -W -f='${Version}' "$package" 2>/dev/null || true)"
if [ "$installed" != "$pinned" ]; then
    echo "copy-fonts: $package $pinned is needed, found '${installed:-none}' (scripts/ensure-packages.sh test)" >&2
    exit 1
fi

mkdir -p "$out"
for font in DejaVuSans.ttf DejaVuSans-Bold.ttf; do
    path="$(dpkg -L "$package" | grep "/$font\$")"
    cp "$path" "$out/$font"
done
cp "/usr/share/doc/$package/copyright" "$out/LICENSE-DejaVu.txt"
