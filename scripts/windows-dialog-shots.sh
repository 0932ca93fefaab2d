#!/usr/bin/env bash
# Takes the pictures of the Windows dialog for the README: cuprena.exe under
# wine in a virtual X server, its main dialog and its help.
#
#   scripts/windows-dialog-shots.sh [--build-dir DIR] [--shots DIR]
#
# DIR is a build of the windows preset (build/windows by default, built here
# when it has no cuprena.exe yet); the pictures go to docs/ unless --shots
# names another folder. It works in a wine prefix of its own, made and
# removed here.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$root/build/windows
shots=$root/docs
while [ $# -gt 0 ]; do
    case $1 in
        --build-dir) build_dir=$(cd "$2" && pwd); shift 2 ;;
        --shots) mkdir -p "$2"; shots=$(cd "$2" && pwd); shift 2 ;;
        *) echo "usage: $0 [--build-dir DIR] [--shots DIR]" >&2; exit 2 ;;
    esac
done
cuprena=$build_dir/src/ui/cuprena.exe
driver=$build_dir/tests/windows_dialog/cuprena_dialog_driver.exe
if [ ! -f "$cuprena" ] || [ ! -f "$driver" ]; then
    (cd "$root" && cmake --preset windows >/dev/null &&
        cmake --build "$build_dir" --target cuprena cuprena_dialog_driver)
fi

work=$(mktemp -d)
source "$root/scripts/wine-on-xvfb.sh" "$work"
trap 'cleanupWine; rm -rf "$work"' EXIT
# No window manager runs here: wine draws the captions and frames itself.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
wineserver --wait
xdotool mousemove 0 0  # no control under the pointer

find_window() {
    for _ in $(seq 300); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    echo "windows-dialog-shots: no window named $1" >&2
    exit 1
}

(cd "$work" && exec wine "$cuprena") >"$work/cuprena.log" 2>&1 &
pids+=("$!")
main=$(find_window '^Cuprena \(Version C\)$')
sleep 1
import -window "$main" "$shots/windows-dialog.png"
wine "$driver" --open-help
help=$(find_window '^Help$')
sleep 1
import -window "$help" "$shots/windows-help-dialog.png"
echo "windows-dialog-shots: pictures in $shots"
