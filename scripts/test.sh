#!/usr/bin/env bash
# Builds everything and runs every test: installs what a fresh Debian machine
# lacks, checks the layering, builds the engine without Qt and with only the
# scalar twins of the vector code, fuzzes the pass briefly, builds and runs
# everything under the address and undefined-behaviour sanitizers, builds
# everything with warnings as errors, drives the dialog in a virtual X server,
# builds and checks the Debian package, and runs the whole test suite last.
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

ctest --preset ci -j "$jobs"
