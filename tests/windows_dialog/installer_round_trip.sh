#!/usr/bin/env bash
# The installer's round trip under wine, in a prefix of its own:
#   installer_round_trip.sh BUILD-DIR DESIGN SCRATCH
# makes the installer with cpack, installs it silently (/S), checks the
# programs under Program Files, the Start-menu entry in its folder Cuprena and
# the entry among the installed programs, converts DESIGN with the installed
# cuprena-cli.exe and compares the result with the build tree's, then
# uninstalls silently and checks that nothing of it is left. SCRATCH is
# emptied first.
set -euo pipefail
build=$(realpath "$1") design=$(realpath "$2") scratch=$3

rm -rf "$scratch"
mkdir -p "$scratch/package" "$scratch/designs"
scratch=$(realpath "$scratch")
export WINEPREFIX=$scratch/wine-prefix WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY
trap 'wineserver -k 2>/dev/null || true' EXIT
fail() {
    echo "installer_round_trip: $*" >&2
    exit 1
}

(cd "$build" && cpack -G NSIS64 -B "$scratch/package" >"$scratch/cpack.log") ||
    fail "cpack failed: $(cat "$scratch/cpack.log")"
installer=$(ls "$scratch"/package/cuprena-*-setup.exe)
wineboot --init >/dev/null 2>&1
wineserver --wait

programs=$WINEPREFIX/drive_c/Program\ Files/Cuprena
menus=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs
uninstallKey='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Cuprena'

wine "$installer" /S
wineserver --wait
for file in cuprena.exe cuprena-cli.exe README.md LICENSE Uninstall.exe; do
    [ -f "$programs/$file" ] || fail "not installed: $file"
done
# The Start-menu folder is the program's name alone, without the version.
[ -f "$menus/Cuprena/Cuprena.lnk" ] ||
    fail "no Start-menu entry Cuprena\\Cuprena.lnk: $(cd "$menus" && ls -R)"
[ "$(cd "$menus" && ls -d Cuprena*)" = Cuprena ] ||
    fail "Start-menu folders besides Cuprena: $(cd "$menus" && ls -d Cuprena*)"
wine reg query "$uninstallKey" /v UninstallString >/dev/null 2>&1 ||
    fail "no entry among the installed programs"

cp "$design" "$scratch/designs/installed.pcb"
cp "$design" "$scratch/designs/built.pcb"
wine "$programs/cuprena-cli.exe" --ground 6 --power 1 --ground-pads-vias \
    "$(winepath -w "$scratch/designs/installed.pcb")"
wine "$build/src/cli/cuprena-cli.exe" --ground 6 --power 1 --ground-pads-vias \
    "$(winepath -w "$scratch/designs/built.pcb")"
cmp "$scratch/designs/_nstalled.pcb" "$scratch/designs/_uilt.pcb" ||
    fail "the installed cuprena-cli.exe converts differently"

wine "$programs/Uninstall.exe" /S
wineserver --wait  # the uninstaller runs on from a copy of itself
[ ! -e "$programs" ] || fail "left behind: $(ls -A "$programs")"
! ls -d "$menus"/Cuprena* >/dev/null 2>&1 || fail "the Start-menu entry is left"
! wine reg query "$uninstallKey" >/dev/null 2>&1 || fail "the uninstall entry is left"
echo "installer_round_trip: installed, converted, uninstalled"
