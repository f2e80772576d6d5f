#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
bash "$top/scripts/deps.sh"
bash "$top/scripts/build.sh" "$top/build" -DVADREL_WERROR=ON
cd "$top/build"
ctest --output-on-failure --parallel "$(nproc)"
