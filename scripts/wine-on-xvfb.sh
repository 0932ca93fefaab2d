# Sourced, not run: a wine prefix of its own in FOLDER and a virtual X server
# for it, both ended when the sourcing script exits.
#   source scripts/wine-on-xvfb.sh FOLDER
# Sets WINEPREFIX, WINEDEBUG, WINEDLLOVERRIDES (no Mono, no Gecko, no menu
# entries) and DISPLAY; adds to `pids` the processes that cleanup ends.
wineFolder=$1
export WINEPREFIX=$wineFolder/wine-prefix WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
pids=()
cleanupWine() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wineserver -k 2>/dev/null || true
}
trap cleanupWine EXIT

source "$(dirname "${BASH_SOURCE[0]}")/start-xvfb.sh"
start_xvfb "$wineFolder" || { echo "Xvfb did not start" >&2; exit 1; }
wineboot --init >/dev/null 2>&1
