#!/usr/bin/env bash
# Installs the Debian packages that building and testing Cuprena needs, when
# they are missing. Safe to run again: it does nothing when all are present.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    clang-14 libclang-rt-14-dev
    qt6-base-dev libgl-dev libxcb1-dev fonts-dejavu-core fonts-dejavu-extra
    libcairo2-dev libpng-dev libfontconfig-dev poppler-utils
    xvfb xauth xdotool imagemagick
    dos2unix time dpkg-dev
    scdoc lintian appstream desktop-file-utils bash-completion
    # The Windows build: the cross compiler, wine to run its tests,
    # GoogleTest's sources to build for the target, and script(1) for the
    # tests on a console.
    g++-mingw-w64-x86-64-posix wine wine64 googletest bsdutils
    # The Windows dialog: its icon drawn from the SVG, and the installer.
    librsvg2-bin nsis
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
