#!/bin/sh
# Validates the desktop entry and the AppStream metadata (offline).
set -eu
data="$(cd "$(dirname "$0")/../data" && pwd)"
desktop-file-validate "$data/flagball.desktop"
appstreamcli validate --no-net --explain "$data/io.github.flagball.Flagball.metainfo.xml"
echo "desktop entry and metainfo are valid"
