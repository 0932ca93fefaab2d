#!/bin/sh
# Runs a Windows program under wine for the tests of the windows preset:
#   wine-run.sh PROGRAM.exe [ARGUMENTS...]
#   wine-run.sh --prepare BUILD_TREE     makes the prefix, runs nothing
# The prefix is the build tree's own (CUPRENA_WINEPREFIX, or "wine-prefix"
# in the nearest folder above the program that holds a CMakeCache.txt), made
# once and silently: no debug output, and no offer to install Mono or Gecko,
# so nothing ever waits for a download or a click.
set -eu

program=$1
if [ "$program" = --prepare ]; then
    program=$2/prepare
fi
if [ -z "${CUPRENA_WINEPREFIX:-}" ]; then
    folder=$(cd "$(dirname "$program")" && pwd -P)
    while [ "$folder" != / ] && [ ! -f "$folder/CMakeCache.txt" ]; do
        folder=$(dirname "$folder")
    done
    if [ "$folder" = / ]; then
        echo "wine-run.sh: no build tree above $program; set CUPRENA_WINEPREFIX" >&2
        exit 125
    fi
    CUPRENA_WINEPREFIX=$folder/wine-prefix
    # Wine refuses a prefix of another user: one run as someone else (the
    # tests run as nobody) gets a prefix of its own in its home.
    if [ -d "$CUPRENA_WINEPREFIX" ] && [ ! -O "$CUPRENA_WINEPREFIX" ]; then
        CUPRENA_WINEPREFIX=$HOME/wine-prefix
    fi
fi
export WINEPREFIX=$CUPRENA_WINEPREFIX
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# No display: wine must never try to open a window on one.
unset DISPLAY WAYLAND_DISPLAY

if [ ! -f "$WINEPREFIX/.cuprena-ready" ]; then
    mkdir -p "$WINEPREFIX"
    # Tests started in parallel wait for one of them to make the prefix.
    exec 9>"$WINEPREFIX/.lock"
    flock 9
    if [ ! -f "$WINEPREFIX/.cuprena-ready" ]; then
        wineboot --init >/dev/null 2>&1
        wineserver --wait
        touch "$WINEPREFIX/.cuprena-ready"
    fi
    exec 9>&-
fi
# A server that outlives each program a while: one that is shutting down as
# the next program starts refuses it ("cannot connect"), which parallel tests
# would otherwise meet now and then. When this call starts it, wine's own
# background programs are started too, with no standard streams, so that
# none keeps a caller's pipe open after the program has ended.
if wineserver -p30 </dev/null >/dev/null 2>&1; then
    wine wineboot --start </dev/null >/dev/null 2>&1 || true
fi
if [ "$1" = --prepare ]; then
    exit 0
fi
# A small file system to fill, when the caller has one, is drive S:.
if [ -n "${CUPRENA_SMALL_FS:-}" ]; then
    ln -sfn "$CUPRENA_SMALL_FS" "$WINEPREFIX/dosdevices/s:"
fi
exec wine "$@"
