#!/usr/bin/env bash
# Builds everything and runs every test: installs what a fresh Debian machine
# lacks, checks the layering, builds the engine without Qt and with only the
# scalar twins of the vector code, fuzzes the pass briefly, builds and runs
# everything under the address and undefined-behaviour sanitizers, builds
# everything with warnings as errors, drives the dialog in a virtual X server,
# builds and checks the Debian package, cross-builds the Windows program and
# runs its tests under wine, and runs the whole test suite last.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
./scripts/check-layers.sh

jobs=$(nproc)
cmake --preset engine
cmake --build --preset engine -j "$jobs"
ctest --preset engine -j "$jobs"

./scripts/fuzz.sh 30

cmake --preset sanitize
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$jobs"

cmake --preset ci
cmake --build --preset ci -j "$jobs"

# The real program in a virtual X server, worked with real keyboard and mouse
# input (about ten seconds); its pictures go to a scratch folder here.
shots=$(mktemp -d)
./scripts/xvfb-demo.sh --build-dir build/ci --shots "$shots"
rm -rf "$shots"

./scripts/check-package.sh

# --- Windows -----------------------------------------------------------------
# cuprena-cli.exe and its tests, cross-built with mingw-w64 and run under wine
# with no display (every SIMD level the processor has among them); no vector
# move that needs an aligned stack; its conversions compared byte for byte
# with the Linux build's (every corpus design under four settings, generated
# designs); the native dialog cuprena.exe worked from outside in a virtual X
# server and the installer's round trip (tests/windows_dialog); and the zip
# and the installer they ship in.
cmake --preset windows
cmake --build --preset windows -j "$jobs"
ctest --preset windows -j "$jobs"
./tests/windows/no_aligned_vector_moves.sh build/windows/src/cli/cuprena-cli.exe \
    build/windows/src/ui/cuprena.exe build/windows/tests/engine/cuprena_engine_tests.exe
./tests/windows/same_as_linux.sh build/ci/src/cli/cuprena-cli \
    build/windows/src/cli/cuprena-cli.exe build/ci/bench/cuprena-generate-design
(cd build/windows && cpack >/dev/null)
version=$(sed -n 's/^project(Cuprena VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
zip=build/windows/cuprena-$version-win64.zip
# The listing is read whole first: grep -q stops at its first match, and under
# pipefail the lister's broken pipe would fail the check on a good zip.
members=$(cmake -E tar tf "$zip")
for member in cuprena-cli.exe cuprena.exe README.md LICENSE; do
    grep -qx "cuprena-$version-win64/$member" <<<"$members" ||
        { echo "test.sh: $zip lacks $member" >&2; exit 1; }
done
[ -f "build/windows/cuprena-$version-setup.exe" ] ||
    { echo "test.sh: no installer cuprena-$version-setup.exe" >&2; exit 1; }
# --- end of Windows ------------------------------------------------------------

ctest --preset ci -j "$jobs"
