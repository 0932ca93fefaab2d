#!/usr/bin/env bash
# Times cuprena-cli side by side with cat, the floor and unix2dos on a
# generated design of SIZE_MB megabytes (default 150) with LF line ends, all
# files in a tmpfs:
#   cat       cat of the design to a file
#   floor     cuprena-crlf-floor: the same bytes LF to CR LF, block by block,
#             with the text files' AVX2 code and no per-line work
#   unix2dos  unix2dos -n of the design
#   copy      cuprena-cli --ground off: a pure copy to CR LF
#   full      cuprena-cli --ground 1 --power 2 --ground-pads-vias
#             --power-pads-vias
# The cases run in ROUNDS rounds (default 11), interleaved, each round in
# another order; every output is removed before its run. A ratio is the median
# of the per-round ratios, so that a slow moment of the machine weighs on one
# round only. COMPARE=path/to/another/cuprena-cli adds its copy and full
# conversion as two more cases. Also reports the peak memory of the full
# conversion on a 1 MB and on the large design.
#
#   ./scripts/bench.sh [SIZE_MB]        ROUNDS=21 ./scripts/bench.sh 300
set -euo pipefail
cd "$(dirname "$0")/.."

size_mb=${1:-150}
rounds=${ROUNDS:-11}
if ! [[ $size_mb =~ ^[0-9]+$ && $rounds =~ ^[0-9]+$ ]] || ((size_mb == 0 || rounds == 0)); then
    echo "usage: [ROUNDS=N] [COMPARE=CLI] $0 [SIZE_MB]" >&2
    exit 2
fi
for tool in unix2dos /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done

build=build/bench-release
cmake --preset release -B "$build" -DCUPRENA_GUI=OFF -DCUPRENA_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target cuprena-cli cuprena-generate-design cuprena-crlf-floor >/dev/null
cli=$build/src/cli/cuprena-cli
generate=$build/bench/cuprena-generate-design
floor=$build/bench/cuprena-crlf-floor
compare=${COMPARE:-}

tmpfs=/dev/shm
[ -d "$tmpfs" ] && [ -w "$tmpfs" ] || tmpfs=${TMPDIR:-/tmp}
work=$(mktemp -d "$tmpfs/cuprena-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

design=$work/design.pcb
"$generate" --size "${size_mb}M" "$design"
"$generate" --size 1M --seed 2 "$work/small.pcb"
input_bytes=$(stat -c %s "$design")

# The floor's LF to CR LF is AVX2's, as on most machines, where the
# processor has it; its best level otherwise.
floor_level=avx2
"$floor" --level "$floor_level" "$work/small.pcb" /dev/null 2>/dev/null || floor_level=
full_options=(--ground 1 --power 2 --ground-pads-vias --power-pads-vias)
run_cat() { cat "$design" >"$1"; }
run_floor() { "$floor" ${floor_level:+--level "$floor_level"} "$design" "$1"; }
run_unix2dos() { unix2dos -q -n "$design" "$1"; }
run_copy() { "$cli" --ground off -o "$1" "$design"; }
run_full() { "$cli" "${full_options[@]}" -o "$1" "$design"; }
run_copy_compared() { "$compare" --ground off -o "$1" "$design"; }
run_full_compared() { "$compare" "${full_options[@]}" -o "$1" "$design"; }

cases=(cat floor unix2dos copy full)
[ -n "$compare" ] && cases+=(copy_compared full_compared)

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
declare -A times  # times[case] = the wall times of the rounds, in round order
for ((round = 0; round < rounds; round++)); do
    n=${#cases[@]}
    for ((k = 0; k < n; k++)); do
        name=${cases[$(((k + round) % n))]}
        output=$work/$name.out
        rm -f "$output"
        start=$EPOCHREALTIME
        "run_$name" "$output"
        end=$EPOCHREALTIME
        times[$name]+="$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.6f", e - s }') "
    done
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

for name in floor unix2dos copy; do
    if ! cmp -s "$work/$name.out" "$work/unix2dos.out"; then
        echo "$0: the output of $name differs from unix2dos's" >&2
        exit 1
    fi
done
if [ -n "$compare" ] && ! cmp -s "$work/full.out" "$work/full_compared.out"; then
    echo "$0: the full conversions of $cli and $compare differ" >&2
    exit 1
fi
full_bytes=$(stat -c %s "$work/full.out")

peak_kib() {
    /usr/bin/time -f %M "$cli" "${full_options[@]}" -o "$work/peak.pcb" "$1" 2>&1 >/dev/null | tail -n 1
}
peak_small=$(peak_kib "$work/small.pcb")
peak_large=$(peak_kib "$design")

# ratio A B: the median over the rounds of time(A) / time(B).
# seconds A: the median of the times of A.
median_awk='
function median(v, n,    i, j, x) {
    for (i = 2; i <= n; i++) {
        x = v[i]
        for (j = i - 1; j >= 1 && v[j] > x; j--) v[j + 1] = v[j]
        v[j + 1] = x
    }
    return (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
}'
ratio() {
    awk -v a="${times[$1]}" -v b="${times[$2]}" "$median_awk"'
    BEGIN {
        n = split(a, ta, " "); split(b, tb, " ")
        for (i = 1; i <= n; i++) r[i] = ta[i] / tb[i]
        print median(r, n)
    }'
}
seconds() {
    awk -v a="${times[$1]}" "$median_awk"'
    BEGIN {
        n = split(a, t, " ")
        print median(t, n)
    }'
}

echo
echo "Design: $(awk -v b="$input_bytes" 'BEGIN { printf "%.1f MB", b / 1e6 }') (LF line ends) in $tmpfs;" \
    "$rounds rounds; $(nproc) cores; load $load_before before, $load_after after;" \
    "the floor's LF to CR LF at the ${floor_level:-best} level"
printf '%-14s %10s %10s %10s\n' case "median s" "x cat" "MB/s"
for name in "${cases[@]}"; do
    s=$(seconds "$name")
    r=$(ratio "$name" cat)
    awk -v n="$name" -v s="$s" -v r="$r" -v b="$input_bytes" \
        'BEGIN { printf "%-14s %10.3f %10.2f %10.0f\n", n, s, r, b / 1e6 / s }'
done
echo
copy_cat=$(ratio copy cat)
full_cat=$(ratio full cat)
copy_speed=$(ratio unix2dos copy)
awk -v cc="$copy_cat" -v fc="$full_cat" -v cs="$copy_speed" -v fl="$(ratio floor cat)" \
    -v inb="$input_bytes" -v out="$full_bytes" -v small="$peak_small" -v large="$peak_large" 'BEGIN {
    printf "floor time / cat time                  %6.2f\n", fl
    printf "copy time / cat time                   %6.2f  (target <= 3.5)  %s\n", cc, (cc <= 3.5 ? "met" : "MISSED")
    printf "copy speed / unix2dos speed            %6.2f  (target >= 4)    %s\n", cs, (cs >= 4 ? "met" : "MISSED")
    printf "full time / cat time                   %6.2f  (target <= 8)    %s\n", fc, (fc <= 8 ? "met" : "MISSED")
    printf "full output / input size               %6.2f\n", out / inb
    printf "peak memory, 1 MB design               %6d KiB\n", small
    printf "peak memory, large design              %6d KiB\n", large
    printf "peak memory difference                 %6d KiB (target <= 1024)  %s\n", large - small, ((large - small <= 1024) ? "met" : "MISSED")
}'
if [ -n "$compare" ]; then
    awk -v c="$(ratio copy_compared copy)" -v f="$(ratio full_compared full)" 'BEGIN {
        printf "compared cli / this cli, copy          %6.2f\n", c
        printf "compared cli / this cli, full          %6.2f\n", f
    }'
fi
