#!/usr/bin/env bash
# Runs the Windows dialog under wine in a virtual X server and works it with
# the driver program from outside (dialog_driver.cpp).
#   run_dialog_tests.sh CUPRENA.EXE DRIVER.EXE CUPRENA-CLI.EXE DESIGN SCRATCH
# SCRATCH is emptied and holds the wine prefix, the designs and the logs.
set -euo pipefail
cuprena=$(realpath "$1") driver=$(realpath "$2") cli=$(realpath "$3")
design=$4 scratch=$5

rm -rf "$scratch"
mkdir -p "$scratch/designs"
source "$(dirname "$0")/../../scripts/wine-on-xvfb.sh" "$scratch"
wineserver --wait
# One wine session from here to the end: what wine keeps only for a session
# (its display devices) stays put between the snapshots below.
wineserver -p

cp "$design" "$scratch/designs/demo.pcb"
cp "$design" "$scratch/designs/cli-input.pcb"
wine "$cli" -o "$(winepath -w "$scratch/designs/expected.pcb")" \
    "$(winepath -w "$scratch/designs/cli-input.pcb")"
wine "$cli" --ground 1 --power 6 --ground-enlargement 12 \
    -o "$(winepath -w "$scratch/designs/expected-second.pcb")" \
    "$(winepath -w "$scratch/designs/cli-input.pcb")"
printf 'NOT A DESIGN\r\n' >"$scratch/designs/bad.pcb"
cp "$cuprena" "$scratch/designs/Plane Tool.exe"
cp "$scratch/designs/demo.pcb" "$scratch/designs/original.pcb"

# What the prefix holds before the dialog runs: its registry and its files.
snapshot() {
    for key in HKEY_CURRENT_USER HKEY_LOCAL_MACHINE; do
        wine reg export "$key" "$(winepath -w "$scratch/$key-$1.reg")" /y >/dev/null 2>&1
        # The export is UTF-16. Each line with its key before it, without
        # what wine keeps for itself: its own settings and the display
        # devices that each of its desktops registers.
        iconv -f UTF-16 -t UTF-8 "$scratch/$key-$1.reg" | tr -d '\r' |
            awk '/^\[/ { key = $0; print key; next } NF { print key "|" $0 }' |
            grep -v -e '^\[HKEY_CURRENT_USER\\Software\\Wine\\' \
                -e '^\[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Video\\' \
                -e '^\[HKEY_LOCAL_MACHINE\\Hardware\\DEVICEMAP\\VIDEO' \
                >"$scratch/$key-$1.txt" || true
    done
    (cd "$WINEPREFIX/drive_c" && find . -type f -newer "$scratch/start" | sort) >"$scratch/files-$1.txt"
}
wine "$driver" --prime
touch "$scratch/start"
sleep 1
snapshot before

(cd "$scratch/designs" && exec wine "$cuprena") >"$scratch/cuprena.log" 2>&1 &
app=$!
pids+=("$app")
status=0
wine "$driver" "$(winepath -w "$scratch/designs")" || status=$?
for _ in $(seq 100); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$app" 2>/dev/null; then
    echo "cuprena.exe did not end" >&2
    status=1
fi
snapshot after
for each in HKEY_CURRENT_USER HKEY_LOCAL_MACHINE files; do
    if ! diff -u "$scratch/$each-before.txt" "$scratch/$each-after.txt" >"$scratch/$each.diff"; then
        echo "the dialog left traces in the prefix ($each):" >&2
        cat "$scratch/$each.diff" >&2
        status=1
    fi
done
cmp "$scratch/designs/demo.pcb" "$scratch/designs/original.pcb" || {
    echo "the input changed" >&2
    status=1
}
exit "$status"
