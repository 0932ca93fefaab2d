#!/usr/bin/env bash
# GCC for Windows x64 does not align the stack beyond 16 bytes (GCC bug
# 54412), yet may spill 32- and 64-byte vectors there with aligned moves,
# which fault at the AVX2 and AVX-512 levels. The windows toolchain has the
# assembler turn every aligned vector move into an unaligned one: this checks
# that the programs given hold no aligned move of a ymm or zmm register to or
# from memory.
#
#   no_aligned_vector_moves.sh PROGRAM.exe...
set -euo pipefail

status=0
for program in "$@"; do
    code=$(x86_64-w64-mingw32-objdump -d --no-show-raw-insn "$program")
    found=$(grep -E $'\tvmov(dqa|dqa32|dqa64|aps|apd|ntdq|ntps|ntpd) ' <<<"$code" |
        grep -E '%[yz]mm' | grep -c '(' || true)
    if [ "$found" -ne 0 ]; then
        echo "no_aligned_vector_moves.sh: $program has $found aligned moves of 32- or 64-byte vectors" >&2
        status=1
    fi
done
[ "$status" -eq 0 ] && echo "no_aligned_vector_moves.sh: none in $#"
exit "$status"
