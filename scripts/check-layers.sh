#!/usr/bin/env bash
# Checks that no layer includes what it must never include (the table in
# docs/architecture.md): each folder of src/ may name headers of the folders
# listed for it (or a single header named there) and no others, only the Qt
# side of the dialog framework may include Qt, and only the Windows
# implementations include Windows.
set -euo pipefail
cd "$(dirname "$0")/../src"

declare -A allowed=(
    [platform]="platform"
    [platform/simd]="platform platform/simd"
    [platform/gui]="platform platform/gui"
    [platform/gui/qt]="platform platform/gui platform/gui/qt"
    [platform/gui/win32]="platform platform/win32 platform/gui platform/gui/win32"
    [platform/posix]="platform platform/posix"
    [platform/win32]="platform platform/win32"
    [pcbfile]="pcbfile platform/simd"
    [planes]="planes pcbfile platform platform/simd"
    [files]="files planes pcbfile platform"
    [preview]="preview pcbfile platform planes/plane_options.h"
    [cli]="cli files planes preview pcbfile platform"
    [ui]="ui files planes pcbfile platform platform/gui"
)
qtAllowed=" platform/gui/qt "
windowsAllowed=" platform/win32 platform/gui/win32 "

status=0
for layer in "${!allowed[@]}"; do
    for file in "$layer"/*.h "$layer"/*.cpp; do
        [ -e "$file" ] || continue
        while IFS= read -r header; do
            folder=$(dirname "$header")
            ok=no
            for permitted in ${allowed[$layer]}; do
                [ "$folder" = "$permitted" ] || [ "$header" = "$permitted" ] && ok=yes
            done
            if [ "$ok" = no ]; then
                echo "check-layers: $file includes $header, outside its layers" >&2
                status=1
            fi
        done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
        if [[ $qtAllowed != *" $layer "* ]] && grep -q '^#include <Q' "$file"; then
            echo "check-layers: $file includes Qt" >&2
            status=1
        fi
        if [[ $windowsAllowed != *" $layer "* ]] && grep -qE '^#include <(windows|io)\.h>' "$file"; then
            echo "check-layers: $file includes Windows" >&2
            status=1
        fi
    done
done
[ "$status" -eq 0 ] && echo "check-layers: every layer includes only what it may"
exit "$status"
