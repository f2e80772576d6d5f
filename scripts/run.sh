#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program in its program
# folder (VADREL_HOME, by default ./oficina beside the sources; its "datos"
# subfolder holds the tables). Without a display it runs under Xvfb.
# With arguments, runs the command-line driver on that folder instead:
#   bash scripts/run.sh dump Tablas
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
bash "$top/scripts/deps.sh"
bash "$top/scripts/build.sh" "$top/build"
home="${VADREL_HOME:-$top/oficina}"
mkdir -p "$home"
if [ $# -gt 0 ]; then
  exec "$top/build/cli/vadrel-cli" --dir "$home" "$@"
fi
cd "$home"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1366x768x24" "$top/build/ui/vadrel"
fi
exec "$top/build/ui/vadrel"
