#!/usr/bin/env bash
# scripts/bench.sh with the Windows build's cuprena-cli.exe, run under wine,
# as the compared program: its copy and full conversion timed beside the
# Linux build's in the same rounds, as ratios (wine's start of each run
# included), and its full conversion checked to be the same bytes.
#
#   ./scripts/bench-windows.sh [SIZE_MB]      ROUNDS=5 ./scripts/bench-windows.sh 50
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset windows >/dev/null
cmake --build --preset windows --target cuprena-cli >/dev/null
wrapper=$(mktemp "${TMPDIR:-/tmp}/cuprena-cli-wine.XXXXXX")
trap 'rm -f "$wrapper"' EXIT
printf '#!/bin/sh\nexec "%s" "%s" "$@"\n' "$PWD/cmake/wine-run.sh" \
    "$PWD/build/windows/src/cli/cuprena-cli.exe" >"$wrapper"
chmod +x "$wrapper"
COMPARE=$wrapper ./scripts/bench.sh "$@"
