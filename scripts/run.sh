#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program. Until the window
# arrives this is the command-line driver; arguments are passed to it.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
bash "$top/scripts/deps.sh"
bash "$top/scripts/build.sh" "$top/build"
if [ $# -eq 0 ]; then
  exec "$top/build/cli/vadrel-cli" --help
fi
exec "$top/build/cli/vadrel-cli" "$@"
