#!/usr/bin/env bash
# The Windows build writes what the Linux build writes: every corpus design
# under four settings, and generated designs of a few sizes with LF and with
# CR LF line ends, converted by both, compared byte for byte. The Windows
# program runs under wine, in the Windows build tree's prefix.
#
#   same_as_linux.sh LINUX_CLI WINDOWS_CLI GENERATOR
# GENERATOR is the Linux build's cuprena-generate-design.
set -euo pipefail

linux_cli=$1
windows_cli=$2
generate=$3
root=$(cd "$(dirname "$0")/../.." && pwd)
wine_run=$root/cmake/wine-run.sh

work=$(mktemp -d "${TMPDIR:-/tmp}/cuprena-same-as-linux.XXXXXX")
trap 'rm -rf "$work"' EXIT

settings=(
    ""
    "--ground 6 --power 1 --ground-pads-vias"
    "--ground off --power 6 --power-pads-vias --power-enlargement 0"
    "--ground 1 --power 2 --ground-pads-vias --power-pads-vias --ground-enlargement 100 --power-enlargement 25"
)
designs=()
while IFS= read -r -d '' design; do
    designs+=("$design")
done < <(find "$root/tests/data/corpus" -iname '*.pcb' -print0 | sort -z)
for seed in 1 2 3; do
    "$generate" --size "$((seed * 700))K" --seed "$seed" "$work/generated-$seed.pcb"
    "$generate" --size "$((seed * 700))K" --seed "$seed" --crlf "$work/generated-crlf-$seed.pcb"
    designs+=("$work/generated-$seed.pcb" "$work/generated-crlf-$seed.pcb")
done

compared=0
failed=0
for design in "${designs[@]}"; do
    for setting in "${settings[@]}"; do
        # shellcheck disable=SC2086 # the settings are words
        linux_status=0
        "$linux_cli" $setting -o "$work/linux.out" "$design" 2>"$work/linux.err" || linux_status=$?
        windows_status=0
        "$wine_run" "$windows_cli" $setting -o "$work/windows.out" "$design" \
            2>"$work/windows.err" || windows_status=$?
        compared=$((compared + 1))
        if [ "$linux_status" -ne "$windows_status" ] || ! cmp -s "$work/linux.out" "$work/windows.out"; then
            echo "same_as_linux.sh: $design [$setting]: Linux $linux_status, Windows $windows_status, outputs differ" >&2
            failed=$((failed + 1))
        fi
        rm -f "$work/linux.out" "$work/windows.out"
    done
done
echo "same_as_linux.sh: $compared conversions compared, $failed differ"
[ "$failed" -eq 0 ]
