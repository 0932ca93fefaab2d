#!/usr/bin/env bash
# Time and peak memory of cuprena-cli --preview as PNG, SVG and PDF, side by
# side: DEMO.PCB, DEMO.PCB tiled 6 x 6, and a generated design of 10 MB, all
# in /dev/shm, both planes with pads and vias. The runs are interleaved in
# rounds, each picture removed before its run; the report gives the median
# time, the largest peak resident set, and the median of each round's ratio
# of a vector picture's time to the PNG's.
#
#   bench/preview_formats.sh [--rounds N] CUPRENA_CLI GENERATE_DESIGN
set -euo pipefail

rounds=3
if [[ ${1:-} == --rounds ]]; then
    rounds=$2
    shift 2
fi
if [[ $# -ne 2 ]]; then
    echo "usage: $0 [--rounds N] CUPRENA_CLI GENERATE_DESIGN" >&2
    exit 2
fi
cli=$(realpath "$1")
generate=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d /dev/shm/cuprena-preview-formats-XXXXXX)
trap 'rm -rf "$work"' EXIT

cp "$here/../tests/data/corpus/real/DEMO.PCB" "$work/demo.pcb"
python3 "$here/tile_design.py" 6 "$work/demo.pcb" "$work/demo6x6.pcb"
"$generate" --size 10M --crlf "$work/generated10m.pcb"
designs=(demo demo6x6 generated10m)
formats=(png svg pdf)
planes=(--ground 1 --power 6 --ground-pads-vias --power-pads-vias)

for ((round = 0; round < rounds; ++round)); do
    for design in "${designs[@]}"; do
        for format in "${formats[@]}"; do
            rm -f "$work/picture.$format"
            /usr/bin/time -f "%e %M" -o "$work/time" \
                "$cli" "${planes[@]}" -o /dev/null --preview "$work/picture.$format" \
                "$work/$design.pcb"
            read -r seconds kib < "$work/time"
            echo "$design $format $round $seconds $kib $(stat -c %s "$work/picture.$format")"
        done
    done
done > "$work/runs"

python3 - "$work/runs" <<'PY'
import statistics, sys
runs = {}
for line in open(sys.argv[1]):
    design, fmt, rnd, seconds, kib, size = line.split()
    runs.setdefault((design, fmt), []).append((int(rnd), float(seconds), int(kib), int(size)))
print("| design | format | median s | times the PNG's | peak MB | picture MB |")
print("|---|---|---|---|---|---|")
for design in dict.fromkeys(d for d, _ in runs):
    png = {r: s for r, s, _, _ in runs[(design, "png")]}
    for fmt in ("png", "svg", "pdf"):
        rows = runs[(design, fmt)]
        ratio = statistics.median(s / png[r] for r, s, _, _ in rows)
        print(f"| {design} | {fmt} | {statistics.median(s for _, s, _, _ in rows):.2f} | "
              f"{ratio:.2f} | {max(k for _, _, k, _ in rows) / 1024:.0f} | "
              f"{rows[-1][3] / 1e6:.1f} |")
PY
