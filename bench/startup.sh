#!/usr/bin/env bash
# Start-up of cuprena-cli beside an empty C++ program, side by side:
#   bench/startup.sh [--runs N] [--rounds N] BUILD_DIR [OTHER_BUILD_DIR]
# Each round runs, interleaved, `perf stat -r N -e task-clock` of an empty C++
# program built with the same compiler and flags and linked to the C++
# runtime as cuprena-cli is (statically, unless the build is sanitized), and
# of a conversion of DEMO.PCB (both planes, pads and vias; the output in
# /dev/shm, removed before each run); with a second build folder, of that
# build's conversion beside an empty program linked as it is. Prints each
# case's median time per run and the median of the per-round ratios to the
# empty program linked the same way. ldd shows what loads.
set -euo pipefail
runs=200
rounds=5
while [[ ${1-} == --* ]]; do
    case $1 in
        --runs) runs=$2; shift 2 ;;
        --rounds) rounds=$2; shift 2 ;;
        *) echo "startup.sh: unknown option $1" >&2; exit 2 ;;
    esac
done
build=${1:?"usage: bench/startup.sh [--runs N] [--rounds N] BUILD_DIR [OTHER_BUILD_DIR]"}
other_build=${2-}
cd "$(dirname "$0")/.."

work=$(mktemp -d /dev/shm/cuprena-startup.XXXXXX)
trap 'rm -rf "$work"' EXIT
cp tests/data/corpus/real/DEMO.PCB "$work/DEMO.PCB"
compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
flags="$(sed -n 's/^CMAKE_CXX_FLAGS:[A-Z]*=//p' "$build/CMakeCache.txt") $(sed -n 's/^CMAKE_CXX_FLAGS_RELEASE:[A-Z]*=//p' "$build/CMakeCache.txt")"
echo 'int main() { return 0; }' >"$work/empty.cpp"
# shellcheck disable=SC2086
"$compiler" $flags -std=c++20 "$work/empty.cpp" -o "$work/empty"
# shellcheck disable=SC2086
"$compiler" $flags -std=c++20 -static-libstdc++ -static-libgcc "$work/empty.cpp" -o "$work/empty-static"

convert=(-o "$work/out.pcb" --ground 1 --ground-pads-vias --power 6 --power-pads-vias "$work/DEMO.PCB")
# A build whose program loads libstdc++ is measured against the empty program
# that does too.
linking() { if grep -q libstdc++ <<<"$(ldd "$1/src/cli/cuprena-cli")"; then echo shared; else echo static; fi; }
names=()
commands=()
for dir in "$build" ${other_build:+"$other_build"}; do
    kind=$(linking "$dir")
    empty=empty
    [ "$kind" = static ] && empty=empty-static
    if [[ " ${names[*]-} " != *" $empty "* ]]; then
        names+=("$empty")
        commands+=("$work/$empty")
    fi
    # The second build's case is named apart even when it links alike.
    if [ "$dir" = "$build" ]; then names+=("$kind"); else names+=("other-$kind"); fi
    commands+=("$dir/src/cli/cuprena-cli ${convert[*]}")
done

echo "ldd $build/src/cli/cuprena-cli:"
ldd "$build/src/cli/cuprena-cli" | sed 's/^/  /'

declare -A times
for round in $(seq "$rounds"); do
    for i in "${!names[@]}"; do
        # shellcheck disable=SC2086
        ms=$(perf stat -x, -e task-clock -r "$runs" --pre "rm -f $work/out.pcb" \
            ${commands[$i]} 2>&1 >/dev/null | awk -F, '/task-clock/ { print $1 }')
        times[${names[$i]},$round]=$ms
    done
done

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
printf '%-14s %10s %10s\n' case "ms/run" ratio
for name in "${names[@]}"; do
    base=empty
    [[ $name == *static* ]] && base=empty-static
    ms=$(for r in $(seq "$rounds"); do echo "${times[$name,$r]}"; done | median)
    ratio=$(for r in $(seq "$rounds"); do
        awk -v a="${times[$name,$r]}" -v b="${times[$base,$r]}" 'BEGIN { print a / b }'
    done | median)
    printf '%-14s %10.3f %10.2f\n' "$name" "$ms" "$ratio"
done
