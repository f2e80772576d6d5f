#!/usr/bin/env bash
# Writes pictures of the main window, one per ribbon tab, into a folder
# (default: ./screenshots), so the program can be seen without running it.
# The program starts in a scratch program folder on Qt's offscreen screen.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
# The folder is made first, so its absolute name can be taken from inside it
# (a relative name is relative to where the script was started).
mkdir -p -- "${1:-screenshots}"
out="$(cd -- "${1:-screenshots}" && pwd)"
bash "$top/scripts/deps.sh"
bash "$top/scripts/build.sh" "$top/build"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
(cd "$home" && QT_QPA_PLATFORM=offscreen VADREL_SCREENSHOTS="$out" "$top/build/ui/vadrel")
ls "$out"/main-window-*.png
