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

# A display number that other X servers are unlikely to use.
for _ in $(seq 10); do
    display=$((100 + RANDOM % 800))
    [ -e "/tmp/.X$display-lock" ] && continue
    Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp -noreset 2>"$wineFolder/xvfb.log" &
    pid=$!
    sleep 0.5
    if kill -0 "$pid" 2>/dev/null; then
        pids+=("$pid")
        export DISPLAY=":$display"
        break
    fi
done
[ -n "${DISPLAY:-}" ] || { echo "Xvfb did not start" >&2; exit 1; }
wineboot --init >/dev/null 2>&1
